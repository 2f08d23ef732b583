// DbStampRivov: the stamp callbacks of the loaded hooks first, then the item written on
// every note of the table by internal saves.
#include <string_view>
#include <vector>

#include "bytes/little_endian.h"
#include "extension/hook_calls.h"
#include "db/database.h"
#include "note/note_access.h"
#include "rivov/db.h"
#include "rivov/extension.h"
#include "rivov/idtable.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/status.h"
#include "status/status_registry.h"

namespace rivov {
namespace {

const StatusText kExtensionStatuses[] = {
    {STATUS_STAMP_VALUE_INVALID, "The stamp value has no data type"},
};
RIVOV_STATUS_TABLE(kExtensionStatuses);

std::vector<NOTEID> IdsOf(DHANDLE table) {
  std::vector<NOTEID> ids;
  NOTEID id = 0;
  for (int first = 1; IdTableScan(table, first, &id); first = 0) ids.push_back(id);
  return ids;
}

// Replaces the item on one note and saves it as an internal save.
STATUS StampNote(DBHANDLE db, NOTEID id, std::string_view name, uint16_t type, const uint8_t* data,
                 uint32_t length) {
  NOTEHANDLE note = NULLHANDLE;
  if (STATUS status = OpenNoteForPlatform(db, id, &note)) return status;
  const uint16_t name_length = static_cast<uint16_t>(name.size());
  STATUS status = ItemDelete(note, name.data(), name_length);
  if (status == STATUS_ITEM_NOT_FOUND) status = NOERROR;
  if (!status) status = ItemAppend(note, ITEM_SUMMARY, name.data(), name_length, type, data, length);
  if (!status) status = NoteSave(note, UPDATE_INTERNAL);
  NoteClose(note);
  return status;
}

}  // namespace
}  // namespace rivov

// The hooks see the stamp whatever the handle opened: a stamp of no notes through a
// directory (this machine's data directory where there is no address book yet) reaches
// them as one through a database does.
RIVOV_API STATUS DbStampRivov(DBHANDLE db, DHANDLE id_table, const char* item_name, uint16_t name_length,
                              void* value, uint32_t value_length) {
  using namespace rivov;
  if (!item_name || name_length == 0 || (value_length && !value)) return STATUS_ARGUMENT_INVALID;
  if (!FindDatabase(db)) return STATUS_INVALID_HANDLE;
  if (STATUS status = RunStampHooks(db, id_table, item_name, name_length, value, value_length)) return status;
  const std::vector<NOTEID> ids = IdsOf(id_table);
  if (ids.empty()) return NOERROR;
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  if (value_length < 2) return STATUS_STAMP_VALUE_INVALID;
  const auto* bytes = static_cast<const uint8_t*>(value);
  const std::string_view name(item_name, name_length);
  for (NOTEID id : ids) {
    if (STATUS status = StampNote(db, id, name, ReadU16(bytes), bytes + 2, value_length - 2)) return status;
  }
  return NOERROR;
}

// The current location: its name and document id from rivov.ini, its items from the
// address book.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "address_book.h"
#include "note/note_access.h"
#include "rivov/db.h"
#include "rivov/environment.h"
#include "rivov/item.h"
#include "rivov/location.h"
#include "rivov/note.h"
#include "names/whole_text_out.h"
#include "status/status_registry.h"

namespace {

const rivov::StatusText kLocationStatuses[] = {
    {STATUS_LOCATION_NOT_SET, "No current location is set"},
};
RIVOV_STATUS_TABLE(kLocationStatuses);

constexpr const char* kLocationVariable = "Location";

// "name,hex id,...": false when the name is empty or the id is not hexadecimal.
bool ParseLocation(const std::string& value, std::string* name, NOTEID* id) {
  // "Office,1A2," gives the name "Office" and the id 0x1A2. Without a second comma the length
  // computed below is huge, and substr then takes the rest of the text.
  const size_t comma = value.find(',');
  *name = value.substr(0, comma);
  if (name->empty() || comma == std::string::npos) return false;
  const std::string hex = value.substr(comma + 1, value.find(',', comma + 1) - comma - 1);
  // At most 8 hex digits fit a 32-bit id, and checking them first means std::stoul has nothing to
  // throw about.
  if (hex.empty() || hex.size() > 8 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return false;
  *id = static_cast<NOTEID>(std::stoul(hex, nullptr, 16));
  return *id != 0;
}

STATUS CurrentLocation(std::string* name, NOTEID* id) {
  char value[512];
  // A variable that is absent and one that does not parse give the same status.
  if (!EnvironmentGetText(kLocationVariable, value, sizeof value)) return STATUS_LOCATION_NOT_SET;
  return ParseLocation(value, name, id) ? NOERROR : STATUS_LOCATION_NOT_SET;
}

}  // namespace

RIVOV_API STATUS LocationGet(char* name, uint16_t size, NOTEID* note_id) {
  rivov::CopyTextOut("", name, size);
  std::string location;
  NOTEID id = 0;
  if (STATUS status = CurrentLocation(&location, &id)) return status;
  // Either output may be null to skip it. When the name can't be copied whole, `note_id` is left
  // unwritten.
  if (name)
    if (STATUS status = rivov::CopyWholeTextOut(location, name, size)) return status;
  if (note_id) *note_id = id;
  return NOERROR;
}

RIVOV_API STATUS LocationSet(const char* name, NOTEID note_id) {
  // A comma would end the name early when ParseLocation reads it back, and an id of 0 would be
  // refused there.
  if (!name || !*name || std::strchr(name, ',') || !note_id) return STATUS_ARGUMENT_INVALID;
  char id[16];
  // Writes the form ParseLocation reads: "Office" with 0x1A2 is stored as "Office,1A2,".
  std::snprintf(id, sizeof id, "%" PRIX32, note_id);
  return EnvironmentSetText(kLocationVariable, (std::string(name) + "," + id + ",").c_str());
}

// Reads from this machine's address book on each call, opening the database directly instead of
// going through the cached book.
RIVOV_API STATUS LocationItemGet(const char* item, char* buffer, uint16_t size) {
  rivov::CopyTextOut("", buffer, size);
  if (!item) return STATUS_ARGUMENT_INVALID;
  std::string location;
  NOTEID id = 0;
  if (STATUS status = CurrentLocation(&location, &id)) return status;
  DBHANDLE db = NULLHANDLE;
  if (STATUS status = DbOpenByPath(rivov::AddressBookPath().c_str(), &db)) return status;
  NOTEHANDLE note = NULLHANDLE;
  STATUS status = rivov::OpenNoteForPlatform(db, id, &note);
  if (status == NOERROR) {
    // The status tells only whether the note could be opened; the outcome of reading the item does
    // not change it.
    ItemGetText(note, item, buffer, size);
    NoteClose(note);
  }
  // Reached whether or not the note opened, so the database handle is released on both paths.
  DbClose(db);
  return status;
}

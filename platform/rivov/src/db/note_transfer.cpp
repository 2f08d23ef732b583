/*
 * Copies notes between database files and reads text items from stored notes. CopyNotes scans the
 * source's note headers, loads each note in full so that `skip` can judge its items, and saves the
 * rest together with their objects.
 */
#include "db/note_transfer.h"

#include "attach/object_carry.h"
#include "db/database.h"
#include "note/open_note.h"
#include "rivov/status.h"

namespace rivov {

std::string StoredText(const StoredNote& note, std::string_view name) {
  for (const StoredItem& item : note.items) {
    // The first item of that name decides: if it is not text, the result is "" and later items are
    // not tried.
    if (SameItemName(item.name, name))
      return item.type() == TYPE_TEXT ? std::string(item.value.begin() + 2, item.value.end()) : std::string();
  }
  return {};
}

STATUS CopyNotes(DatabaseFile& source, DatabaseFile& target, uint16_t class_mask, int64_t since_key,
                 const std::function<bool(const StoredNote& note)>& skip) {
  return source.ForEachNote(class_mask, false, since_key, [&](const StoredNoteHeader& header) -> STATUS {
    StoredNote note;
    if (STATUS status = source.ReadNote(header.id, &note)) return status;
    if (skip && skip(note)) return NOERROR;
    return SaveCopyWithObjects(source, target, note);
  });
}

}  // namespace rivov

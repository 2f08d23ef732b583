// Special notes: the default element of a class, and the notes a database holds at
// most one of (help-about, icon, ACL, help-using), which count as their own default.
#include "db/database.h"
#include "note/note_access.h"
#include "rivov/db.h"
#include "rivov/status.h"

namespace rivov {

namespace {
constexpr uint16_t kSingletonClasses = NOTE_CLASS_INFO | NOTE_CLASS_ICON | NOTE_CLASS_ACL | NOTE_CLASS_HELP;
}  // namespace

STATUS FindSpecialNote(DatabaseFile& file, uint16_t index, NOTEID* id) {
  const uint16_t note_class = index & ~NOTE_CLASS_DEFAULT;
  if (note_class == 0) return STATUS_ARGUMENT_INVALID;
  DatabaseFile::ChangeStamp stamp;
  if (file.CachedSpecialNote(index, id, &stamp)) return *id ? NOERROR : STATUS_SPECIAL_NOTE_NOT_FOUND;
  std::vector<StoredNoteHeader> headers;
  if (STATUS status = file.NotesOfClass(note_class, &headers)) return status;
  NOTEID fallback = 0;
  NOTEID found = 0;
  for (const StoredNoteHeader& header : headers) {
    if (header.note_class & NOTE_CLASS_DEFAULT) {
      found = header.id;
      break;
    }
    if (!fallback && (note_class & kSingletonClasses)) fallback = header.id;
  }
  *id = found ? found : fallback;
  file.RememberSpecialNote(index, stamp, *id);
  return *id ? NOERROR : STATUS_SPECIAL_NOTE_NOT_FOUND;
}

}  // namespace rivov

RIVOV_API STATUS SpecialNoteIdGet(DBHANDLE db, uint16_t index, NOTEID* id) {
  std::shared_ptr<rivov::DatabaseFile> file;
  if (STATUS status = rivov::DatabaseFileOf(db, &file)) return status;
  NOTEID found = 0;
  if (STATUS status = rivov::FindSpecialNote(*file, index, &found)) return status;
  if (id) *id = found;
  return NOERROR;
}

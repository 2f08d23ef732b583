// The target record of one item, and the database path a cached note stands for.
#include "hook/InstrumentTarget.h"

#include <cstdlib>
#include <cstring>

#include "common/DesignCacheDatabase.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/names.h"
#include "rivov/note.h"

namespace {

// Items of a design-cache note naming its source, the item registered under another name,
// and the title of a note without one.
constexpr char kSourceDbPath[] = "$SourceDbPath";
constexpr char kSourceSeqTime[] = "$SourceSeqTime";
constexpr char kSourceUrl[] = "$SourceURL";
constexpr char kScriptLib[] = "$ScriptLib";
constexpr char kScriptLibObject[] = "$ScriptLib_O";
constexpr char kUntitled[] = "(Untitled)";
// Text buffers: one item text or list entry, one built network path.
enum : uint16_t { TARGET_TEXT_BUFFER = 1024 };

CKRVString DatabasePathOf(NOTEHANDLE note) {
  DBHANDLE db = NULLHANDLE;
  NoteHeaderGet(note, NOTE_FIELD_DB, &db);
  char path[DB_PATH_SIZE] = {};
  DbPathGet(db, path, nullptr);
  return CKRVString(path);
}

// The note id after the last "/" of the first "$SourceURL" entry, when it reads as hexadecimal.
bool SourceNoteId(NOTEHANDLE note, uint32_t* id) {
  char url[TARGET_TEXT_BUFFER] = {};
  if (!ItemTextListEntryGet(note, kSourceUrl, 0, url, sizeof url)) return false;
  const char* slash = std::strrchr(url, '/');
  if (!slash || !slash[1]) return false;
  char* end = nullptr;
  const unsigned long value = std::strtoul(slash + 1, &end, 16);
  if (*end) return false;
  *id = static_cast<uint32_t>(value);
  return true;
}

// The database, the sequence time and the id a design-cache note stands for.
void ApplyCacheSource(NOTEHANDLE note, InstrumentTarget& target) {
  target.databasePath = NoteDatabasePath(note);
  TIMEDATE time{};
  if (ItemGetTime(note, kSourceSeqTime, &time)) std::memcpy(target.noteTime, &time, sizeof target.noteTime);
  SourceNoteId(note, &target.noteId);
}

CKRVString TitleOf(NOTEHANDLE note) {
  char title[TARGET_TEXT_BUFFER] = {};
  ItemTextListEntryGet(note, "$TITLE", 0, title, sizeof title);
  return CKRVString(title[0] ? title : kUntitled);
}

}  // namespace

CKRVString NoteDatabasePath(NOTEHANDLE note) {
  CKRVString path = DatabasePathOf(note);
  if (!IsDesignCacheDatabase(path)) return path;
  char source[TARGET_TEXT_BUFFER] = {};
  return ItemGetText(note, kSourceDbPath, source, sizeof source) ? CKRVString(source) : path;
}

InstrumentTarget BuildInstrumentTarget(const CLSProfileApp& profile, NOTEHANDLE note, const char* itemName,
                                       uint32_t flags) {
  InstrumentTarget target;
  target.note = note;
  target.flags = flags;
  target.databasePath = DatabasePathOf(note);
  if (!profile.serverName.IsEmpty()) {
    char built[TARGET_TEXT_BUFFER] = {};
    if (PathBuildNetwork(nullptr, profile.serverName, target.databasePath, built, sizeof built) == NOERROR)
      target.databasePath = CKRVString(built);
  }
  DBHANDLE db = NULLHANDLE;
  NoteHeaderGet(note, NOTE_FIELD_DB, &db);
  DBID id{};
  DbIdGet(db, &id);
  std::memcpy(target.databaseId, &id, sizeof target.databaseId);
  ORIGINATORID oid{};
  NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
  std::memcpy(target.noteTime, &oid.SequenceTime, sizeof target.noteTime);
  NoteHeaderGet(note, NOTE_FIELD_ID, &target.noteId);
  if (IsDesignCacheDatabase(DatabasePathOf(note))) ApplyCacheSource(note, target);
  target.noteItem = CKRVString(itemName);
  target.itemName = CKRVString(std::strcmp(itemName, kScriptLib) == 0 ? kScriptLibObject : itemName);
  target.title = TitleOf(note);
  return target;
}

/*
 * Answers whether a database and a note are under control, and passes opens and updates on to the
 * work they need. Both callbacks ask IsDatabaseManaged first, a test on the file name that reads
 * no configuration. An open may then refresh the cached configuration, while an update gets a
 * NoteUpdateHandling of its own, which calls back into IsNoteWatchable. The object shares its
 * engine context and the last warning shown among all callers.
 */
#include "SourceControlHook.h"

#include <cstdio>
#include <cstring>

#include "core/databases/DbPaths.h"
#include "core/design/DesignElementKind.h"
#include "core/items/ItemInstances.h"
#include "core/platformcalls/EntryPoints.h"
#include "core/settings/CommaList.h"
#include "core/string/LmbcsText.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/state/Eligibility.h"
#include "HookReport.h"
#include "NoteUpdateHandling.h"
#include "rivov/rivov.h"

namespace {

// Extensions of files that are never databases under control (desktop, cache, mail box).
constexpr const char* NEVER_MANAGED_EXTENSIONS[] = {".ncf", ".ndk", ".dsk", ".box"};
// The console line of a failed watch decision, and the steps it names.
constexpr char WATCH_ERROR_LINE[] = "NOLVA: error: %x. %s";
constexpr char WATCH_ERROR_ELIGIBILITY[] = "in NOLVANoteIsWatchable";
constexpr char WATCH_ERROR_CONFIG[] = "in NOLVADbGetConfig";
// Items the note-open test reads: a folder's index options (at most 255 bytes), and the
// marker of a title-bearing document.
constexpr char INDEX_ITEM[] = "$Index";
constexpr uint16_t INDEX_BYTES = 255;
constexpr char INDEX_TEMPORARY_MARK[] = "/T";
// Bytes of a console line.
constexpr size_t CONSOLE_LINE_BUFFER = 512;

typedef int (*DbIsRemoteProc)(DBHANDLE db);

// The platform's remote test, looked up once per process (null when absent).
DbIsRemoteProc DbIsRemote() {
  // A static local is initialised once even when several threads arrive together. Without the
  // entry point, FolderNeedsRefresh judges every database by its index alone.
  static const DbIsRemoteProc proc = reinterpret_cast<DbIsRemoteProc>(LookupRivovEntryPoint("NSFDbIsRemote"));
  return proc;
}

bool HasItem(NOTEHANDLE note, const char* name) {
  return ItemInfo(note, name, ItemNameLength(name), nullptr, nullptr, nullptr, nullptr) == NOERROR;
}

bool SameText(const char* a, const char* b) {
  return CompareText(a, static_cast<uint32_t>(std::strlen(a)), b, static_cast<uint32_t>(std::strlen(b)), 0) == 0;
}

void WriteWatchError(KRVSTATUS status, const char* step) {
  // The mask drops the two top bits of a 16-bit status, so a refusal that carries either of them
  // is still recognised and not written as an error.
  if (!IsServerProcess() || (status & 0x3FFF) == HOOK_REFUSED) return;
  char line[CONSOLE_LINE_BUFFER] = {};
  std::snprintf(line, sizeof line, WATCH_ERROR_LINE, static_cast<unsigned>(status), step);
  ConsoleLogLine(line);
}

// Whether a folder (or a view opened for its design) needs its database's configuration
// read: a remote database always, a local one unless its index is temporary.
bool FolderNeedsRefresh(DBHANDLE db, NOTEHANDLE note) {
  if (DbIsRemoteProc remote = DbIsRemote(); remote && remote(db)) return true;
  // Zero-filled, so a missing item reads as an empty text, which has no temporary mark and asks
  // for a refresh.
  char index[INDEX_BYTES + 1] = {};
  ItemGetText(note, INDEX_ITEM, index, sizeof index);
  return !std::strstr(index, INDEX_TEMPORARY_MARK);
}

}  // namespace

SourceControlHook::SourceControlHook() { m_context.Open(); }

SourceControlHook::~SourceControlHook() { m_context.Close(); }

KRVSTATUS SourceControlHook::IsDatabaseManaged(DBHANDLE db, bool* managed) const {
  *managed = true;
  char canonical[DB_PATH_SIZE] = {};
  CKRVString server, file;
  // On failure managed stays true, so callers must look at the status first; both callers here
  // treat a failure as not managed.
  if (KRVSTATUS status = DbPathGet(db, canonical, nullptr)) return status;
  if (KRVSTATUS status = SplitNetPath(canonical, &server, &file)) return status;
  const char* path = file;
  // The drive is skipped first because "c:mail.box" has no slash to end it. For "c:\data\mail.box"
  // the base becomes "mail.box" and the extension ".box".
  if (std::strlen(path) >= 2 && path[1] == ':') path += 2;
  const char* base = path;
  for (const char* c = path; *c; ++c)
    if (*c == '\\' || *c == '/') base = c + 1;
  // Searched in the base name, so a dot in a folder name is not taken for an extension.
  const char* dot = std::strrchr(base, '.');
  for (const char* extension : NEVER_MANAGED_EXTENSIONS)
    if (dot && SameText(dot, extension)) *managed = false;
  // Entries are matched against the file name without its folders, so one entry covers files of
  // that name in every folder.
  if (*managed && FindInList(m_context.NeverManaged(), base)) *managed = false;
  return NOERROR;
}

KRVSTATUS SourceControlHook::IsNoteWatchable(DBHANDLE db, NOTEHANDLE note, bool* watched, NolvaDbConfigPtr* config,
                                             uint32_t refreshMode, NolvaConfigProblem* problem) {
  *watched = false;
  bool eligible = false;
  if (KRVSTATUS status = IsManageableElement(note, &eligible)) {
    WriteWatchError(status, WATCH_ERROR_ELIGIBILITY);
    return status;
  }
  // Leaves config untouched, as the failures do. A caller may use it after NOERROR with watched
  // true.
  if (!eligible) return NOERROR;
  NolvaDbConfigPtr found;
  if (KRVSTATUS status = Engine().Cache().GetConfig(db, found, refreshMode, problem)) {
    // An unusable configuration database is left to the caller, which has the details in problem
    // and reports them itself.
    if (status != MSG_NOLVA_CONFIG_DB_UNUSABLE) WriteWatchError(status, WATCH_ERROR_CONFIG);
    return status;
  }
  uint16_t noteClass = 0;
  NoteHeaderGet(note, NOTE_FIELD_CLASS, &noteClass);
  *watched = (noteClass & NOTE_CLASS_DOCUMENT) ? found->WatchesData() : found->IsActive();
  // Filled for an eligible note even when watched came out false.
  if (config) *config = std::move(found);
  return NOERROR;
}

void SourceControlHook::WarnOnce(const CKRVString& text) {
  {
    std::lock_guard guard(m_warnedLock);
    // Remembers the last text alone: the same warning twice in a row is shown once, but A, B, A is
    // shown three times.
    if (m_warned == text.GetText()) return;
    m_warned = text.GetText();
  }
  // Outside the lock, since a box can wait for the user and would hold up other threads.
  ShowHookText(HUI_BOX_OK, text);
}

void SourceControlHook::HandleNoteOpen(DBHANDLE db, NOTEHANDLE note, uint32_t openFlags) {
  bool managed = false;
  if (IsDatabaseManaged(db, &managed) || !managed) return;
  DesignElementKind kind = DESIGN_KIND_NONE;
  GetDesignElementKind(note, &kind);
  bool refresh;
  switch (kind) {
    case DESIGN_KIND_VIEW:
      // Compares the low 16 bits, so flags in the upper half do not matter. A view opened for any
      // other purpose causes no refresh.
      refresh = (openFlags & 0xFFFF) == HOOK_VIEW_DESIGN_OPEN && FolderNeedsRefresh(db, note);
      break;
    case DESIGN_KIND_FOLDER: refresh = FolderNeedsRefresh(db, note); break;
    // Covers other elements and plain documents; a note that carries the title item is skipped.
    default: refresh = !HasItem(note, ELIGIBILITY_DATA_TITLE_ITEM); break;
  }
  if (refresh) Engine().Cache().Refresh(db);
}

KRVSTATUS SourceControlHook::HandleNoteUpdate(const char* userName, DBHANDLE db, NOTEID noteId, NOTEHANDLE note,
                                              uint16_t* updateFlags) {
  // Must come before the handling is built, because its constructor reads the flags.
  if (!note || !updateFlags) return NOERROR;
  // A new object for each update, gone when Run has returned, so nothing carries over to the next
  // one.
  return NoteUpdateHandling(*this, userName, db, note, updateFlags).Run(noteId);
}

// Installing the hook, the client's note hooks, the ping and the timer events.
#include "hook/HookEntryPoints.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>

#include "common/DesignCacheDatabase.h"
#include "common/SamrelMessageIds.h"
#include "core/about/SuiteLibraryProtocol.h"
#include "core/entry/HookAnswer.h"
#include "core/messages/MessageText.h"
#include "core/messages/ModuleLanguage.h"
#include "core/string/WideText.h"
#include "design/notes/SignNote.h"
#include "hook/HKSamrelSvr.h"
#include "hook/InstrumentTarget.h"
#include "hook/ProcessRules.h"
#include "rivov/db.h"
#include "rivov/note.h"
#include "rivov/runtime.h"
#include "winuser.h"

namespace {

// Note ids the update hook lets through, and the class bit it reads.
constexpr NOTEID NOTE_ID_NEW = 0x80000000u;
constexpr NOTEID NOTE_ID_SPECIAL = 0x80000001u;
constexpr uint16_t CLASS_DOCUMENT = 0x0001;
// Timer event types.
enum : uint32_t { TIMER_ENTER = 1, TIMER_EXIT = 2, TIMER_LINE = 3, TIMER_AGENT_END = 5 };

// The shortest time between two polls of the timer exports.
constexpr int64_t TIMER_POLL_INTERVAL_MS = 10;

CHKSamrelApp* g_app = nullptr;
std::atomic<int64_t> g_lastTimerPoll{0};

// Polls the viewer's queue; whether profiling is on afterwards.
bool PolledAndEnabled() {
  if (!g_app) return false;
  g_app->PollControlQueue();
  return g_app->IsEnabled();
}

// The timers poll at most every TIMER_POLL_INTERVAL (the worker polls too); whether profiling is on.
bool TimerPolledAndEnabled() {
  if (!g_app) return false;
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch()).count();
  int64_t last = g_lastTimerPoll.load(std::memory_order_relaxed);
  // The exchange succeeds for one of the threads that read the same old time, so a due poll runs
  // once. With the last poll at 1000, a timer at 1009 skips it, and one at 1010 polls and stores
  // 1010.
  if (now - last >= TIMER_POLL_INTERVAL_MS && g_lastTimerPoll.compare_exchange_strong(last, now))
    g_app->PollControlQueue();
  return g_app->IsEnabled();
}

// Whether the current profile filters on `path` (its first filter database).
bool ProfilesDatabase(const CKRVString& path) {
  // Needs g_app to be set, which both callers ensure through PolledAndEnabled. The paths are
  // compared byte for byte, so case matters.
  CLSProfileApp* profile = g_app->CurrentProfile();
  return profile && !profile->filterDatabases.empty() && std::strcmp(profile->filterDatabases.front(), path) == 0;
}

uint16_t NoteClass(NOTEHANDLE note) {
  uint16_t noteClass = 0;
  NoteHeaderGet(note, NOTE_FIELD_CLASS, &noteClass);
  return noteClass;
}

bool IsPassedThrough(DBHANDLE db, NOTEID noteId, NOTEHANDLE note, uint16_t flags) {
  if ((flags & UPDATE_DELETED) || noteId == 0 || noteId == NOTE_ID_SPECIAL) return true;
  // A new id alone does not settle it. If the database does not know the note's universal id, the
  // note is really new and passes; if it does, the note is judged by its class like a stored one:
  // documents pass, design notes do not.
  if (noteId == NOTE_ID_NEW) {
    ORIGINATORID oid{};
    NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
    NOTEID existing = 0;
    if (NoteInfoByUnid(db, reinterpret_cast<const UNID*>(&oid), &existing) != NOERROR) return true;
  }
  return (NoteClass(note) & CLASS_DOCUMENT) != 0;
}

STATUS RefuseDesignSave() {
  // Where a message service routine is present and the workspace library is not loaded, the save
  // is refused without the dialog, which would block until answered.
  if (ServiceRoutineGet(SERVICE_ROUTINE_MESSAGE) && !WorkspaceLibraryLoaded()) return SAVE_REFUSED_WHILE_PROFILING;
  CKRVString text;
  FormatMessageString(MSG_SAMREL_NO_DESIGN_SAVE, &text);
  MessageBoxW(nullptr, reinterpret_cast<LPCWSTR>(TextToWideString(text).c_str()), nullptr,
              MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
  return SAVE_REFUSED_WHILE_PROFILING;
}

// Makes the program the client's: the application with its queue and first profile, joined
// to the data directory's run. False when the queue cannot be had.
bool StartClient() {
  if (g_app) return true;
  auto app = std::make_unique<CHKSamrelApp>(CLIENT_BASE_FLAGS);
  // The unique_ptr still owns the application here, so a queue that cannot be opened frees it and
  // leaves g_app null, and a later call can try again.
  if (app->OpenControlQueue() != NOERROR) return false;
  g_app = app.release();
  g_app->CreateProfile();
  g_app->FollowStoredRun();
  return true;
}

// The workspace watch of a program that becomes the desktop client's.
void StartDesktopClient() { StartClient(); }

void RegisterClientHooks(EMHOOKVECTOR* vector, const SamrelHookCallbacks& callbacks) {
  vector->note_open = callbacks.noteOpen;
  vector->note_update = callbacks.noteUpdate;
  vector->stamp_notes = callbacks.stamp;
  vector->termination = callbacks.term;
}

}  // namespace

CHKSamrelApp* SamrelApp() { return g_app; }

STATUS InstallSamrelHook(EMHOOKVECTOR* vector, const SamrelHookCallbacks& callbacks) {
  SelectModuleMessageLanguage();  // the module's own table of texts
  vector->note_open = nullptr;
  vector->note_update = nullptr;
  vector->stamp_notes = nullptr;
  vector->termination = nullptr;
  switch (ClassifyHookProcess()) {
    case HookProcess::Client:
      // Without the queue the slots stay null, yet the result is NOERROR: the hook is simply
      // inactive in that process.
      if (StartClient()) RegisterClientHooks(vector, callbacks);
      return NOERROR;
    case HookProcess::Desktop:
      // The hooks do nothing until the application exists.
      RegisterClientHooks(vector, callbacks);
      WorkspaceLibraryWatch(&StartDesktopClient);
      return NOERROR;
    case HookProcess::PingOnly:
      vector->stamp_notes = callbacks.stamp;
      return NOERROR;
    case HookProcess::Server: {
      auto app = std::make_unique<CHKSamrelSvr>();
      app->WriteStartupLines();
      g_app = app.release();
      // note_update stays null, so this hook refuses no design saves in a server task.
      vector->note_open = callbacks.serverNoteOpen;
      vector->stamp_notes = callbacks.stamp;
      vector->termination = callbacks.term;
      return NOERROR;
    }
    case HookProcess::None:
      return NOERROR;
  }
  return NOERROR;
}

STATUS SamrelNoteOpen(DBHANDLE, NOTEHANDLE note) {
  if (!PolledAndEnabled()) return NOERROR;
  // NoteDatabasePath turns a design-cache note into its source database, so a cached copy is
  // recognised as belonging to the profiled one.
  if (!ProfilesDatabase(NoteDatabasePath(note))) return NOERROR;
  g_app->InstrumentNote(note, 0);
  SignNote(note, true);
  return NOERROR;
}

STATUS SamrelServerNoteOpen(const char* user, DBHANDLE db, NOTEID noteId, NOTEHANDLE note, uint32_t openFlags) {
  // IsServer guards the cast: InstallSamrelHook puts either a CHKSamrelSvr or a plain CHKSamrelApp
  // into g_app, and the cast is valid for the first alone.
  if (g_app && g_app->IsServer()) static_cast<CHKSamrelSvr*>(g_app)->NoteOpened(user, db, noteId, note, openFlags);
  return NOERROR;
}

STATUS SamrelNoteUpdate(DBHANDLE db, NOTEID noteId, NOTEHANDLE note, const uint16_t* updateFlags) {
  if (!PolledAndEnabled()) return NOERROR;
  const uint16_t flags = updateFlags ? *updateFlags : 0;
  if (IsPassedThrough(db, noteId, note, flags)) return NOERROR;
  if (flags & UPDATE_INTERNAL) {
    g_app->RestoreCleanItems(note);
    return NOERROR;
  }
  char path[DB_PATH_SIZE] = {};
  DbPathGet(db, path, nullptr);
  // A design note is refused in two places, the design cache and the database being profiled.
  // Design in other databases can still be saved while profiling is on.
  if (IsDesignCacheDatabase(path) || ProfilesDatabase(CKRVString(path))) return RefuseDesignSave();
  return NOERROR;
}

STATUS SamrelStamp(const char* item, uint16_t length, void* value, uint32_t valueLength) {
  return AnswerHookPing(HOOK_MARKER_PROFILER, item, length, value, valueLength, nullptr);
}

STATUS SamrelTerm() {
  // The watch goes first so that StartDesktopClient cannot create a new application afterwards.
  // EndClientProgram needs the object, so it runs before the delete. With g_app null the note and
  // timer callbacks do nothing.
  WorkspaceLibraryUnwatch(&StartDesktopClient);
  if (g_app && !g_app->IsServer()) g_app->EndClientProgram();
  delete g_app;
  g_app = nullptr;
  return NOERROR;
}

void SamrelFunctionTimer(uint32_t moduleLow, uint32_t moduleHigh, uint32_t procedure, uint32_t noteLow,
                         uint32_t noteHigh, uint32_t type) {
  if (!TimerPolledAndEnabled()) return;
  // Ids arrive as two 16-bit halves: high 0x0012 and low 0x3456 make 0x00123456. The mask drops
  // bits above the low half, which would otherwise mix into the high one.
  const uint32_t moduleId = (moduleHigh << 16) | (moduleLow & 0xFFFF);
  g_app->Lock();
  // FinalizeAgentRun takes the same lock again inside this one. On a client an agent's end falls
  // to the branch below, where neither type matches and nothing happens.
  if (type == TIMER_AGENT_END && g_app->IsServer())
    static_cast<CHKSamrelSvr*>(g_app)->FinalizeAgentRun((noteHigh << 16) | (noteLow & 0xFFFF));
  else if (CLSProfileApp* profile = g_app->CurrentProfile()) {
    if (type == TIMER_ENTER) profile->EnterFunction(moduleId, procedure & 0xFFFF);
    if (type == TIMER_EXIT) {
      profile->ExitFunction();
      // With no call left open the outermost call has returned. ExitFunction has to run first for
      // HasOpenCall to show it.
      if (!profile->data.HasOpenCall() && !g_app->IsServer()) g_app->RootCallReturned();
    }
  }
  g_app->Unlock();
}

void SamrelLineTimer(uint32_t moduleLow, uint32_t moduleHigh, uint32_t procedure, uint32_t type, int32_t line) {
  if (!TimerPolledAndEnabled() || type != TIMER_LINE) return;
  g_app->Lock();
  if (CLSProfileApp* profile = g_app->CurrentProfile())
    profile->LineEvent((moduleHigh << 16) | (moduleLow & 0xFFFF), procedure & 0xFFFF, line);
  g_app->Unlock();
}

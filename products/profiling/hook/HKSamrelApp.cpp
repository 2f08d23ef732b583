// The application object: profiles, the run and its worker, instrumentation and held copies.
#include "hook/HKSamrelApp.h"

#include <cstring>

#include "common/DataDirectoryPath.h"
#include "common/ProfileClock.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/LmbcsText.h"
#include "design/walks/ItemNameLists.h"
#include "hook/ItemInstrumenter.h"
#include "hook/ReportPathCheck.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/runtime.h"

namespace {

// The module's name in its profiles, the worker's wait, the line a refused report path
// leaves on the console, and items a restore takes from the held copy besides the script items.
constexpr char kModuleName[] = "nhksamrel";
constexpr DWORD WORKER_WAIT_MS = 100;
constexpr char kRefusedReportPath[] = "SAMREL: snapshot path refused (not a .qvf file of the report folder): ";
constexpr char kModuleIdItemSuffix[] = "_KRV";
constexpr const char* kInstrumentationItems[] = {"$AssistAction_Ex", FIELD_SIGNATURE};

// Settings a run reads.
constexpr char kSamrelSection[] = "Samrel";
constexpr char kFilterBindEventsKey[] = "FilterBindEvents";

ItemNameList ScriptItemNames(NOTEHANDLE note) {
  ItemNameList names;
  ScriptObjectNames context{note, &names};
  ItemScan(note, CollectScriptObjectItemNames, &context);
  return names;
}

// An ItemScan callback collecting the names of the "%X_KRV" items.
STATUS CollectModuleIdItems(uint16_t, const char* name, uint16_t length, const void*, uint32_t, void* names) {
  const size_t suffix = std::strlen(kModuleIdItemSuffix);
  // Only names longer than the suffix count: "Main_KRV" is compared from offset 4 and collected, a
  // bare "_KRV" is not.
  if (length > suffix && std::memcmp(name + length - suffix, kModuleIdItemSuffix, suffix) == 0)
    static_cast<ItemNameList*>(names)->emplace_back(std::string(name, length).c_str());
  return NOERROR;
}

uint16_t NameLength(const char* name) { return static_cast<uint16_t>(std::strlen(name)); }

// Replaces every instance of `name` in `note` by the instances of `copy`.
void RestoreItem(NOTEHANDLE note, NOTEHANDLE copy, const char* name) {
  // Deleting first keeps instances from piling up, and an item the copy lacks ends up absent from
  // the note.
  ItemDelete(note, name, NameLength(name));
  BLOCKID item{};
  for (STATUS found = ItemInfo(copy, name, NameLength(name), &item, nullptr, nullptr, nullptr); found == NOERROR;
       found = ItemInfoNext(copy, item, name, NameLength(name), &item, nullptr, nullptr, nullptr))
    ItemCopy(note, item);
}

// The queue worker: polls every WORKER_WAIT_MS until told to stop or the run ends.
void ProfileQueueWorker(CHKSamrelApp* app, std::shared_ptr<std::atomic<bool>> stop) {
  ThreadInit();
  // The event is named and manual-reset, so this call may open one that an earlier stop left
  // signalled. The reset below keeps the new worker from ending at its first wait.
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, reinterpret_cast<LPCWSTR>(kWorkerEventName));
  if (event) ResetEvent(event);
  while (!stop->load()) {
    if (event && WaitForSingleObject(event, WORKER_WAIT_MS) == WAIT_OBJECT_0) break;
    // Both conditions are looked at again because the run can end during the wait of up to 100 ms.
    if (stop->load() || !app->IsEnabled()) break;
    app->PollControlQueue();
  }
  if (event) CloseHandle(event);
  ThreadTerminate();
}

}  // namespace

CHKSamrelApp::CHKSamrelApp(int32_t baseFlags)
    : m_baseFlags(baseFlags), m_moduleName(kModuleName), m_store(DataDirectoryPath(CLIENT_RUN_FOLDER)) {
  InitializeCriticalSection(&m_lock);
}

CHKSamrelApp::~CHKSamrelApp() {
  Lock();
  // The run is ended under the lock, which also tells the worker to stop before it is joined
  // below.
  if (IsEnabled()) Enable(false, false, PROFILE_MODE_KEEP);
  m_profiles.clear();
  Unlock();
  // The lock must be released by now: a worker inside PollControlQueue may be waiting for it, and
  // joining that worker while holding the lock would never return.
  for (std::thread& worker : m_workers)
    if (worker.joinable()) worker.join();
  // Closed only after the joins, since a worker polls through this handle.
  if (m_controlQueue) QueueClose(m_controlQueue);
  for (auto& [id, copy] : m_heldCopies) NoteClose(copy);
  DeleteCriticalSection(&m_lock);
}

STATUS CHKSamrelApp::OpenControlQueue() {
  const STATUS created = QueueCreate(kControlQueueName, 0, 0, nullptr, 0);
  if (created != NOERROR && created != STATUS_QUEUE_EXISTS) return created;
  return QueueOpen(kControlQueueName, 0, &m_controlQueue);
}

STATUS CHKSamrelApp::PollControlQueue() {
  if (!m_controlQueue) return NOERROR;
  Lock();
  // The stored run is followed before any message is dispatched, so a command acts on the run that
  // is stored now and not on one already ended elsewhere.
  FollowStoredRun();
  char buffer[QUEUE_MESSAGE_MAX] = {};
  // Dispatching happens with the lock held, and the commands take it again. That works because a
  // critical section can be re-entered by the thread that owns it.
  const STATUS status = QueueGet(m_controlQueue, buffer, sizeof buffer, DispatchControlMessage, this);
  Unlock();
  return status;
}

// A non-null run mutex handle is what "enabled" means here. Enabling during a run therefore starts
// no second worker and only sets up the profile again.
void CHKSamrelApp::Enable(bool enable, bool resetData, int32_t mode) {
  Lock();
  if (enable) {
    if (!IsEnabled()) {
      // Stored before the worker starts, because the worker leaves its loop as soon as IsEnabled()
      // is false.
      m_runMutex.store(CreateMutexW(nullptr, FALSE, reinterpret_cast<LPCWSTR>(kRunMutexName)));
      StartWorker();
    }
    PrepareProfile(resetData, mode);
  } else {
    if (CurrentProfile()) DeleteCurrentProfile();
    // The worker is told to stop but not joined: this call can be running on the worker itself,
    // through a dispatched message, and a thread cannot join itself.
    StopWorker();
    // The exchange makes IsEnabled() false before the handle is closed, and leaves no handle for a
    // later call to close twice.
    if (HANDLE mutex = m_runMutex.exchange(nullptr)) CloseHandle(mutex);
  }
  Unlock();
}

CLSProfileApp* CHKSamrelApp::PrepareProfile(bool resetData, int32_t mode) {
  Lock();
  CLSProfileApp* profile = CurrentProfile() ? CurrentProfile() : CreateProfile();
  profile->enabled = 1;
  // The setting can only switch the filter off; any value other than 0 leaves what the profile
  // already has.
  if (ReadIniInt(kSamrelSection, kFilterBindEventsKey) == 0) profile->filterBindEvents = 0;
  profile->lineTimerId = profile->functionTimerId = profile->timerClassId = PROFILE_TIMER_UNKNOWN;
  if (mode != PROFILE_MODE_KEEP) profile->mode = mode;
  if (resetData) profile->ResetData();
  Unlock();
  return profile;
}

void CHKSamrelApp::SetServerName(const char* name) {
  // Copies at most 256 bytes. The last byte of the zero-initialised buffer is never written, so a
  // longer name is cut but still terminated.
  std::strncpy(m_serverName, name, sizeof m_serverName - 1);
}

void CHKSamrelApp::StartWorker() {
  // Each worker gets its own flag. With one shared flag, starting a new run would withdraw the
  // stop request from an old worker that has not yet seen it.
  m_workerStop = std::make_shared<std::atomic<bool>>(false);
  m_workers.emplace_back(ProfileQueueWorker, this, m_workerStop);
}

void CHKSamrelApp::StopWorker() {
  // The flag alone ends the worker at its next check; the event only cuts its current wait short.
  if (m_workerStop) m_workerStop->store(true);
  if (HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, reinterpret_cast<LPCWSTR>(kWorkerEventName))) {
    SetEvent(event);
    CloseHandle(event);
  }
}

CLSProfileApp* CHKSamrelApp::CreateProfile() {
  auto profile = std::make_unique<CLSProfileApp>(m_moduleName, m_serverName, m_baseFlags,
                                                 std::make_unique<CSteadyProfileClock>());
  // The raw pointer is taken before the move and stays valid after it, as moving a unique_ptr does
  // not move the profile.
  CLSProfileApp* created = profile.get();
  Lock();
  m_profiles[GetRunKey()].push_back(std::move(profile));
  Unlock();
  return created;
}

CLSProfileApp* CHKSamrelApp::CurrentProfile() {
  // find() is used because operator[] would add an empty stack for a key that has none.
  const auto stack = m_profiles.find(GetRunKey());
  return stack == m_profiles.end() || stack->second.empty() ? nullptr : stack->second.back().get();
}

void CHKSamrelApp::DeleteCurrentProfile() {
  Lock();
  const auto stack = m_profiles.find(GetRunKey());
  if (stack != m_profiles.end()) {
    if (!stack->second.empty()) stack->second.pop_back();
    // An emptied stack is removed with its key; otherwise the profile below becomes the current
    // one again.
    if (stack->second.empty()) m_profiles.erase(stack);
  }
  Unlock();
}

void CHKSamrelApp::SetDatabaseFilter(const char* path) {
  Lock();
  if (CLSProfileApp* profile = CurrentProfile()) profile->filterDatabases = {CKRVString(path)};
  Unlock();
}

// A joined run's report is every program's part merged; the run ends for all of them.
void CHKSamrelApp::FinalizeRun(const char* path) {
  Lock();
  // A refused path only costs the report: the run is still ended and its parts removed.
  const bool accepted = IsAcceptedReportPath(path, ReportFolder());
  if (!accepted) ConsoleLogLine((std::string(kRefusedReportPath) + path).c_str());
  CLSProfileApp* profile = CurrentProfile();
  if (!m_run.id.empty()) {
    // This program's own measurements become a part first, so that the merge below includes them.
    HandInPart();
    m_store.RemoveRun();
    // The merge needs a tick frequency even when this program has no profile; a fresh steady clock
    // supplies it then.
    const int64_t frequency = profile ? profile->data.GetFrequency() : CSteadyProfileClock().TicksPerSecond();
    if (accepted) m_store.MergeParts(m_run.id, path, frequency);
    m_store.RemoveParts();
    m_run = ClientRun();
  } else if (profile) {
    profile->WriteReport(accepted ? path : nullptr, false);
  }
  // Ending comes last because it deletes the current profile, which both branches above still
  // read.
  Enable(false, false, PROFILE_MODE_KEEP);
  Unlock();
}

// The run is stored before this program acts on it, so programs started meanwhile join it.
void CHKSamrelApp::EnableRun(bool enable, bool resetData, int32_t mode) {
  Lock();
  Enable(enable, true, mode);
  CLSProfileApp* profile = CurrentProfile();
  if (resetData && profile) profile->ResetData();
  if (!enable) {
    m_store.RemoveRun();
    m_store.RemoveParts();
    m_run = ClientRun();
  } else {
    const std::optional<ClientRun> stored = m_store.Read();
    // A stored run is joined under its own id unless a reset is asked for; a reset or an empty
    // store gives a new id with mode 0 and no filter.
    ClientRun run = stored && !resetData ? *stored : ClientRun{CClientRunStore::NewRunId(), 0, ""};
    // Joining a stored run of mode 2 with PROFILE_MODE_KEEP leaves 2 in the store. A new run has
    // an id that differs from the stored one, so it takes the profile's mode even then.
    if (mode != PROFILE_MODE_KEEP || run.id != (stored ? stored->id : "")) run.mode = profile->mode;
    if (resetData) m_store.RemoveParts();
    // m_run follows only a successful write, so it keeps matching what Follow() compares with the
    // store.
    if (m_store.Write(run)) m_run = run;
  }
  Unlock();
}

void CHKSamrelApp::SetRunFilter(const char* path) {
  Lock();
  SetDatabaseFilter(path);
  const std::optional<ClientRun> stored = m_store.Read();
  // The filter is written only while the stored run is still the joined one, so a run begun
  // elsewhere does not receive it.
  if (!m_run.id.empty() && stored && stored->id == m_run.id) {
    ClientRun run = *stored;
    run.filter = path;
    if (m_store.Write(run)) m_run = run;
  }
  Unlock();
}

void CHKSamrelApp::FollowStoredRun() {
  Lock();
  if (m_store.MayHaveChanged()) Follow(m_store.Read());
  Unlock();
}

void CHKSamrelApp::Follow(const std::optional<ClientRun>& stored) {
  if (!stored) {
    if (!m_run.id.empty()) Enable(false, false, PROFILE_MODE_KEEP);  // ended elsewhere
    m_run = ClientRun();
    return;
  }
  if (*stored == m_run) return;
  // Another id means another run, so the data is cleared. The same id means only mode or filter
  // changed, and what was measured so far is kept.
  if (stored->id != m_run.id) Enable(true, true, stored->mode);
  else PrepareProfile(false, stored->mode);
  // Both branches above go through PrepareProfile, which makes a missing profile, so the pointer
  // is not null here.
  if (stored->filter.empty()) CurrentProfile()->filterDatabases.clear();
  else SetDatabaseFilter(stored->filter.c_str());
  m_run = *stored;
}

void CHKSamrelApp::EndClientProgram() {
  PollControlQueue();
  Lock();
  // The poll above may have ended the run, and then there is nothing left to hand in.
  if (IsEnabled()) HandInPart();
  Unlock();
}

void CHKSamrelApp::RootCallReturned() {
  Lock();
  HandInPart();
  Unlock();
}

// What is handed in is forgotten here once every call has returned, so no call is in two parts.
void CHKSamrelApp::HandInPart() {
  CLSProfileApp* profile = CurrentProfile();
  // Nothing is written without a profile, outside a joined run, or when there are neither root
  // calls nor messages, so no empty parts appear.
  if (!profile || m_run.id.empty() || (profile->data.GetRootCalls().empty() && profile->messages.empty())) return;
  // If the write fails, the data is left in place and goes into the next part.
  if (!profile->WriteReport(m_store.NewPartPath(m_run.id).c_str(), profile->enabled != 0)) return;
  if (profile->data.ClearReturnedCalls()) profile->messages.clear();
}

CHKSamrelApp::UniversalId CHKSamrelApp::UniversalIdOf(NOTEHANDLE note) {
  ORIGINATORID oid{};
  NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
  UniversalId id{};
  // The key is the first 16 bytes of the originator ID. Holding and restoring both derive it here,
  // so a copy is found by the note's identity and not by its handle.
  std::memcpy(id.data(), &oid, id.size());
  return id;
}

void CHKSamrelApp::HoldCleanCopy(NOTEHANDLE note) {
  const UniversalId id = UniversalIdOf(note);
  // The first copy is kept: by a second call the note may already carry instrumented items, and
  // copying it then would lose the clean ones.
  if (m_heldCopies.count(id)) return;
  NOTEHANDLE copy = NULLHANDLE;
  // Only a successful copy is recorded, so the destructor closes real handles only.
  if (NoteCopy(note, &copy) == NOERROR) m_heldCopies.emplace(id, copy);
}

void CHKSamrelApp::InstrumentNote(NOTEHANDLE note, uint32_t flags) {
  Lock();
  if (CLSProfileApp* profile = CurrentProfile()) {
    // Sorted first, so that every repeated name is adjacent and instrumented once.
    ItemNameList names = ScriptItemNames(note);
    SortListNoCase(&names);
    RemoveAdjacentDuplicatesNoCase(&names);
    // The copy has to be taken before the first item is instrumented; a note without script items
    // needs none.
    if (!names.empty()) HoldCleanCopy(note);
    CItemInstrumenter instrumenter(*profile);
    for (const CKRVString& name : names)
      instrumenter.InstrumentItem(note, name, flags | static_cast<uint32_t>(m_baseFlags));
  }
  Unlock();
}

bool CHKSamrelApp::RestoreCleanItems(NOTEHANDLE note) {
  Lock();
  const auto held = m_heldCopies.find(UniversalIdOf(note));
  if (held != m_heldCopies.end()) {
    ItemNameList remove;
    // Names are gathered first and deleted afterwards, so the note's items do not change during
    // the scan.
    ItemScan(note, CollectModuleIdItems, &remove);
    for (const CKRVString& name : remove) ItemDelete(note, name, NameLength(name));
    // All current script items go, including those the held copy does not have, so none of them
    // outlives the restore.
    for (const CKRVString& name : ScriptItemNames(note)) ItemDelete(note, name, NameLength(name));
    // These names may repeat. RestoreItem deletes before it copies, so a second pass over a name
    // ends with the same instances.
    for (const CKRVString& name : ScriptItemNames(held->second)) RestoreItem(note, held->second, name);
    for (const char* name : kInstrumentationItems) RestoreItem(note, held->second, name);
  }
  Unlock();
  return held != m_heldCopies.end();
}

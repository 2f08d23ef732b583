// CHKSamrelApp: the profiling hook's one application object in a process: the profile
// stacks per run key, the control channel with the viewer (queue, run mutex, queue worker),
// the instrumentation of opened notes and the clean copies a save of them is served from.
// In the client a run belongs to the data directory (CClientRunStore): every client program
// joins the stored run, hands in what it measured when it ends, and leaves a run that was
// ended elsewhere.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "common/LSProfileApp.h"
#include "hook/ClientRunStore.h"
#include "core/string/KRVString.h"
#include "rivov/queue.h"
#include "rivov/types.h"
#include "win/api.h"
#include "synchapi.h"

// Names both sides of the channel know, and the viewer's no-change mode.
inline constexpr char kControlQueueName[] = "MQ$QXPROFILER_Q";
inline constexpr char16_t kRunMutexName[] = u"QXPROFILER_MUTEX";
inline constexpr char16_t kWorkerEventName[] = u"PROFILER_RUNNING";
constexpr int32_t PROFILE_MODE_KEEP = 65535;
// Base instrumentation flags of the client; the server's name buffer.
constexpr int32_t CLIENT_BASE_FLAGS = 0x50;
constexpr size_t SERVER_NAME_BYTES = 257;

class CHKSamrelApp {
 public:
  explicit CHKSamrelApp(int32_t baseFlags);
  virtual ~CHKSamrelApp();
  CHKSamrelApp(const CHKSamrelApp&) = delete;
  CHKSamrelApp& operator=(const CHKSamrelApp&) = delete;

  // The run key profiles are stacked under (the client's is constant).
  virtual uint32_t GetRunKey() { return m_runKey; }
  // Starts (mutex, worker, profile set up) or ends (profile deleted, worker told, mutex released) a run.
  virtual void Enable(bool enable, bool resetData, int32_t mode);
  virtual bool IsEnabled() { return m_runMutex.load() != nullptr; }
  virtual bool IsServer() { return false; }
  // Takes and dispatches every waiting control message; the queue's status.
  virtual STATUS PollControlQueue();

  // Creates the control queue, or opens it when another program of the client has: 0, or
  // the platform's status.
  STATUS OpenControlQueue();

  // The viewer's commands in the client: a run started (its mode, its data cleared) or
  // ended, its filter database, and its snapshot written from every program's part.
  void EnableRun(bool enable, bool resetData, int32_t mode);
  void SetRunFilter(const char* path);
  // Joins the data directory's run, leaves it, or follows its mode and filter.
  void FollowStoredRun();
  // The end of a client program: the messages waiting are acted on, then what it measured
  // in a run still going on is handed in as a part.
  void EndClientProgram();
  // A call made with no call open has returned (an agent's run ended): in a joined run what
  // was measured is handed in, so a program still running when the run is finished
  // elsewhere loses nothing that had ended.
  void RootCallReturned();

  // Profiles of the current run key: the back of its stack is the current one.
  CLSProfileApp* CreateProfile();
  CLSProfileApp* CurrentProfile();
  void DeleteCurrentProfile();
  void SetDatabaseFilter(const char* path);
  // Writes the snapshot (when `path` is acceptable) and ends the run.
  void FinalizeRun(const char* path);

  // Instruments every script item of `note` for the current profile, holding its clean copy first.
  void InstrumentNote(NOTEHANDLE note, uint32_t flags);
  // Puts the clean script items of a held copy back into `note`: false when none is held.
  bool RestoreCleanItems(NOTEHANDLE note);

  // The application's lock (recursive).
  void Lock() { EnterCriticalSection(&m_lock); }
  void Unlock() { LeaveCriticalSection(&m_lock); }

 protected:
  // The current profile (made when missing) set up for a run: enabled, the bind-events
  // setting applied, timer indices forgotten, `mode` unless PROFILE_MODE_KEEP, data cleared on request.
  CLSProfileApp* PrepareProfile(bool resetData, int32_t mode);
  // The name the server's profiles carry.
  void SetServerName(const char* name);

 private:
  using UniversalId = std::array<uint8_t, 16>;
  static UniversalId UniversalIdOf(NOTEHANDLE note);
  void StartWorker();
  void StopWorker();
  void HoldCleanCopy(NOTEHANDLE note);
  // Joins `stored`, leaves the joined run when there is none, or takes its mode and filter.
  void Follow(const std::optional<ClientRun>& stored);
  // Writes the current profile's records, calls and messages as a part of the joined run.
  void HandInPart();

  // Settings, the profile stacks and the channel.
  int32_t m_baseFlags;
  CKRVString m_moduleName;
  char m_serverName[SERVER_NAME_BYTES] = {};
  CRITICAL_SECTION m_lock;
  std::atomic<HANDLE> m_runMutex{nullptr};
  std::map<uint32_t, std::deque<std::unique_ptr<CLSProfileApp>>> m_profiles;
  MQHANDLE m_controlQueue = 0;
  uint32_t m_runKey = 0;
  std::map<UniversalId, NOTEHANDLE> m_heldCopies;
  // The running worker's stop request, and every worker started (joined on destruction).
  std::shared_ptr<std::atomic<bool>> m_workerStop;
  std::vector<std::thread> m_workers;
  // The data directory's run and the one this program joined (no id: none).
  CClientRunStore m_store;
  ClientRun m_run;
};

// Splits a control message at "," and acts on it; always STATUS_QUEUE_GO_ON (1131).
STATUS DispatchControlMessage(const char* text, uint16_t length, void* app);

// CHKSamrelSvr: the hook's application in a profiled server task. Each thread keeps its own
// profile and its own stack of agent runs; a configured agent opened on a thread starts a
// run, the agent and the script libraries it opens are instrumented and signed, and the
// agent's end writes the snapshot and a log document.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>

#include "core/string/KRVString.h"
#include "hook/HKSamrelApp.h"
#include "hook/HKSamrelConfig.h"
#include "hook/HKSamrelLog.h"

// The server's base instrumentation flags.
constexpr int32_t SERVER_BASE_FLAGS = 0x54;

class CHKSamrelSvr : public CHKSamrelApp, public CHKSamrelConfig {
 public:
  // One open run: the agent, its database and the user it runs for.
  struct AgentRun {
    CKRVString databasePath;
    CKRVString user;
    int32_t designKind = 0;
    uint32_t agentNoteId = 0;
    CKRVString displayName;
  };

  CHKSamrelSvr();

  // The calling thread's id; profiling is process-wide; the server has no control queue.
  uint32_t GetRunKey() override;
  void Enable(bool enable, bool resetData, int32_t mode) override;
  bool IsEnabled() override { return m_enabled.load(); }
  bool IsServer() override { return true; }
  STATUS PollControlQueue() override { return NOERROR; }
  // The agent `agentNoteId` ended on this thread: the runs above it are unwound, the snapshot
  // and the log document written, and the run closed.
  virtual void FinalizeAgentRun(uint32_t agentNoteId);

  // The runs open on the calling thread.
  size_t RunDepth();
  void PushAgentRun(const AgentRun& run);
  // Pops the runs of the agent from the back; its entry has one run less.
  void PopAgentRun(uint32_t agentNoteId);

  // The note-open hook of the task.
  void NoteOpened(const char* user, DBHANDLE db, NOTEID noteId, NOTEHANDLE note, uint32_t openFlags);
  // The lines the task's console shows when the hook starts.
  void WriteStartupLines();

 private:
  AgentRun* CurrentRun();
  void StartRun(DBHANDLE db, const CKRVString& path, NOTEID noteId, NOTEHANDLE note, const char* user);
  void ProfileOpenedNote(const CKRVString& path, NOTEID noteId, NOTEHANDLE note, const char* user);
  // The flags `note` is instrumented with for the current run; false when it is not.
  bool InstrumentationFlags(const CKRVString& path, NOTEID noteId, NOTEHANDLE note, const char* user,
                            const AgentConfigEntry* entry, uint32_t* flags);
  // The signer of `entry`'s runs, checked; false after handling a failed check.
  bool CheckSigner(AgentConfigEntry* entry, const char* user, CKRVString* signer);
  // The entry of `run`, or one with only its path and agent when the entry went.
  AgentConfigEntry EntryOrStub(const AgentRun& run);

  std::atomic<bool> m_enabled{false};
  CKRVString m_reportPath;
  CHKSamrelLog m_log;
  std::map<uint32_t, std::deque<AgentRun>> m_runs;
};

// CHKSamrelLog: the server profiler's log database ([Samrel] "LogPath"), made from the
// suite's log template when missing. Every finished run leaves a document with its snapshot
// attached, every agent that could not be profiled one with the status and its text.
#pragma once
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "hook/AgentConfigEntry.h"
#include "hook/ServerConsole.h"
#include "rivov/types.h"

class CHKSamrelLog {
 public:
  explicit CHKSamrelLog(const CServerConsole& console);
  virtual ~CHKSamrelLog() = default;

  // A run's document with the snapshot at `snapshotPath` attached under its file name.
  STATUS WriteRunLog(const AgentConfigEntry& entry, const char* user, const char* snapshotPath);
  // A failure's document: `status` (a platform status or a message id) and its text.
  STATUS WriteErrorLog(const AgentConfigEntry& entry, const char* user, KRVSTATUS status);

 private:
  STATUS OpenLog(DBHANDLE* db);
  STATUS Write(const AgentConfigEntry& entry, const char* user, KRVSTATUS error, const char* snapshotPath);

  const CServerConsole& m_console;
  CKRVString m_path;
};

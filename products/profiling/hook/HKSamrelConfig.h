// CHKSamrelConfig: the server profiler's view of its configuration database: the entries
// of the enabled per-agent documents, read again incrementally at every agent open, which
// agents a run profiles, and the check of an agent's signer ID file.
#pragma once
#include <cstdint>
#include <map>

#include "core/string/KRVString.h"
#include "hook/AgentConfigEntry.h"
#include "hook/ServerConsole.h"
#include "rivov/types.h"

class CHKSamrelConfig {
 public:
  CHKSamrelConfig();
  virtual ~CHKSamrelConfig() = default;

  // Reads the documents changed since the last refresh: 572 when none changed, the
  // status that stopped it, or 0.
  STATUS Refresh();
  // The first entry of the agent, or null.
  AgentConfigEntry* FindEntry(const char* databasePath, uint32_t agentNoteId);
  // An entry exists with runs left, for any user or for `user`.
  bool IsAgentProfiled(const char* databasePath, uint32_t agentNoteId, const char* user);
  // Checks the ID file attached to the agent's configuration document against the password
  // stored for that document, in a folder only this user can read, removed on every path:
  // 0 and the signer's name, or the status of the failed step (a missing password answers
  // as a wrong one).
  STATUS VerifySigner(uint32_t configNoteId, CKRVString* signer);
  // The configuration document of an entry (0 when it has none).
  uint32_t ConfigNoteIdOf(const AgentConfigEntry* entry) const;

  // The configuration database as the settings name it (an empty setting is the default).
  const CKRVString& ConfigPath() const { return m_configPath; }

 protected:
  CServerConsole m_console;

 private:
  STATUS ReadChanges(DBHANDLE db);
  STATUS CheckAttachedId(DBHANDLE db, uint32_t configNoteId, CKRVString* signer);

  CKRVString m_configPath;
  TIMEDATE m_since;
  std::map<uint32_t, AgentConfigEntry> m_entries;
};

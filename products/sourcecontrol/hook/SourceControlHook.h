// The source-control hook of one process: the engine it shares with the source-control
// library, the suspended flag the library's dialog toggles through the ping, and the
// decisions the platform's callbacks ask for (which databases and notes are watched, when
// a configuration is re-read, and whether an update may go through).
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/config/DbConfigCache.h"
#include "engine/state/SourceControlEngine.h"
#include "rivov/types.h"

// The hook's refusals: a save or deletion refused, a mandatory deletion comment missing,
// the deletion comment step failed, and the deletion log not written (413 with the
// already-reported bit).
constexpr KRVSTATUS HOOK_REFUSED = 582;
constexpr KRVSTATUS HOOK_COMMENT_MISSING = 3431;
constexpr KRVSTATUS HOOK_COMMENT_FAILED = 413;
constexpr KRVSTATUS HOOK_LOG_FAILED = 0x819D;

// Open flags of a view opened for its design (compared whole, not as bits).
constexpr uint32_t HOOK_VIEW_DESIGN_OPEN = 0x0800;

class SourceControlHook {
 public:
  SourceControlHook();
  ~SourceControlHook();
  SourceControlHook(const SourceControlHook&) = delete;
  SourceControlHook& operator=(const SourceControlHook&) = delete;

  // The ping's request 1 and the flag it toggles.
  void ToggleSuspended() { m_suspended.fetch_xor(1); }
  bool IsSuspended() const { return m_suspended.load() != 0; }

  // Whether source control may apply to the database at all (its extension and file name);
  // a failing path call answers its status.
  KRVSTATUS IsDatabaseManaged(DBHANDLE db, bool* managed) const;
  // Whether the note is watched, with the database's configuration; errors are written to
  // the console on a server. The configuration is read with `refreshMode`. A configuration
  // database that cannot be used answers MSG_NOLVA_CONFIG_DB_UNUSABLE, with `problem` filled
  // when given.
  KRVSTATUS IsNoteWatchable(DBHANDLE db, NOTEHANDLE note, bool* watched, NolvaDbConfigPtr* config,
                            uint32_t refreshMode, NolvaConfigProblem* problem = nullptr);
  // Shows a warning on a client that does not enforce: once, until another one is shown.
  void WarnOnce(const CKRVString& text);

  // The callbacks' work.
  void HandleNoteOpen(DBHANDLE db, NOTEHANDLE note, uint32_t openFlags);
  KRVSTATUS HandleNoteUpdate(const char* userName, DBHANDLE db, NOTEID noteId, NOTEHANDLE note,
                             uint16_t* updateFlags);

  SourceControlEngine& Engine() { return *m_context.Engine(); }

 private:
  SourceControlContext m_context;
  std::atomic<uint8_t> m_suspended{0};
  std::mutex m_warnedLock;
  std::string m_warned;  // the last warning WarnOnce showed
};

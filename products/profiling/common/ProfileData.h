// CProfileData: the timing store of one profile. Timer events (enter, exit, line) build a
// call tree with the times of every line of every call; the store keeps the records of the
// instrumented procedures and writes it all as a snapshot file.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "common/FunctionCall.h"
#include "common/ProfileClock.h"
#include "common/ProfiledModule.h"

class CProfileData {
 public:
  explicit CProfileData(std::unique_ptr<IProfileClock> clock);
  virtual ~CProfileData() = default;
  CProfileData(const CProfileData&) = delete;
  CProfileData& operator=(const CProfileData&) = delete;

  // Timer events: a call begins (under the open call, or as a root call), the open call
  // returns, a line of the open call begins. Exit and line need an open call.
  virtual void Enter(uint32_t moduleId, uint32_t procedureId);
  virtual void Exit();
  virtual void Line(int32_t line);

  // Registers a procedure; a second record of the same key is dropped.
  void AddModule(std::unique_ptr<ProfiledModule> module);
  // Forgets every record and call, open calls included.
  void Clear();
  // Forgets the calls once every one has returned; the records stay. False while a call is open.
  bool ClearReturnedCalls();

  // Writes the snapshot: the records whose database is one of `filterDatabases` (any
  // case) or the design cache, every call (open ones with elapsed 0), the messages.
  bool WriteSnapshotFile(const char* path, const std::vector<CKRVString>& filterDatabases,
                         const std::vector<CKRVString>& messages) const;

  // Reading.
  bool HasOpenCall() const { return !m_callStack.empty(); }
  int64_t GetFrequency() const { return m_frequency; }
  const FunctionCallList& GetRootCalls() const { return m_rootCalls; }
  const ProfiledModuleMap& GetModules() const { return m_modules; }

 private:
  // Charges the open line of `call` with the ticks up to `now` and closes it.
  void CloseLine(CFunctionCall& call, int64_t now);

  // The tree, open calls, counter frequency (ticks per second), records, and the counter.
  std::deque<CFunctionCall*> m_callStack;  // open calls; the back is the current one
  FunctionCallList m_rootCalls;
  int64_t m_frequency;
  ProfiledModuleMap m_modules;
  std::unique_ptr<IProfileClock> m_clock;
};

/*
 * Turns enter, line and exit events into a tree of timed calls. The stack of open calls holds
 * plain pointers into that tree, so the tree may be emptied only together with the stack or while
 * the stack is empty. A line receives its ticks when it is closed, by the next line event or by
 * the call's exit. Module records are kept apart from the calls and join them when a snapshot is
 * written.
 */
#include "common/ProfileData.h"

#include "common/DesignCacheDatabase.h"
#include "common/SnapshotContents.h"
#include "common/SnapshotFile.h"
#include "core/string/LmbcsText.h"

namespace {

// The design cache passes whatever the filter says, so with an empty filter list only its records
// are written.
bool IsWritten(const ProfiledModule& module, const std::vector<CKRVString>& filterDatabases) {
  const CKRVString& path = module.databasePath;
  if (IsDesignCacheDatabase(path)) return true;
  for (const CKRVString& filter : filterDatabases)
    if (SameText(path, static_cast<uint32_t>(path.GetLength()), filter, static_cast<uint32_t>(filter.GetLength()),
                 COMPARE_TEXT_NOCASE))
      return true;
  return false;
}

}  // namespace

// Members are initialised in declaration order, m_frequency before m_clock, so the clock is asked
// for its rate before its ownership moves away.
CProfileData::CProfileData(std::unique_ptr<IProfileClock> clock)
    : m_frequency(clock->TicksPerSecond()), m_clock(std::move(clock)) {}

// The open calls stay where they are: the new call goes into the list of the current call
// (or of the roots), whose calls have all returned.
void CProfileData::Enter(uint32_t moduleId, uint32_t procedureId) {
  FunctionCallList& list = m_callStack.empty() ? m_rootCalls : m_callStack.back()->children;
  CFunctionCall& call = list.emplace_back(moduleId, procedureId);
  call.root = m_callStack.empty() ? 1 : 0;
  // Read after the record is made, so the list's growth is not charged to the new call.
  call.enteredAt = m_clock->Now();
  m_callStack.push_back(&call);
}

void CProfileData::Exit() {
  const int64_t now = m_clock->Now();
  if (m_callStack.empty()) return;
  CFunctionCall& call = *m_callStack.back();
  CloseLine(call, now);
  // The time includes the calls made from this one: entered at 100 and left at 350 gives 250
  // ticks.
  call.elapsed = now - call.enteredAt;
  m_callStack.pop_back();
}

void CProfileData::Line(int32_t line) {
  const int64_t now = m_clock->Now();
  if (m_callStack.empty()) return;
  CFunctionCall& call = *m_callStack.back();
  CloseLine(call, now);
  call.lineOpenedAt = m_clock->Now();  // the hook's own time between the readings is nobody's
  call.currentLine = line;
}

void CProfileData::CloseLine(CFunctionCall& call, int64_t now) {
  if (call.currentLine == call.noLine) return;
  LineTimes& times = call.lines[call.currentLine];
  ++times.count;
  // Calls made while the line was open count towards it: opened at 100 and closed at 130 adds 30
  // ticks.
  times.ticks += now - call.lineOpenedAt;
  call.currentLine = call.noLine;
  call.lineOpenedAt = 0;
}

void CProfileData::AddModule(std::unique_ptr<ProfiledModule> module) {
  // The key is copied first because the next call may take the record over. If the key is already
  // present, `module` keeps the record and frees it on return.
  const FunctionKey key = module->key;
  m_modules.try_emplace(key, std::move(module));
}

void CProfileData::Clear() {
  m_callStack.clear();
  m_rootCalls.clear();
  m_modules.clear();
}

bool CProfileData::ClearReturnedCalls() {
  if (!m_callStack.empty()) return false;
  m_rootCalls.clear();
  return true;
}

bool CProfileData::WriteSnapshotFile(const char* path, const std::vector<CKRVString>& filterDatabases,
                                     const std::vector<CKRVString>& messages) const {
  std::vector<const ProfiledModule*> written;
  for (const auto& [key, module] : m_modules)
    if (IsWritten(*module, filterDatabases)) written.push_back(module.get());
  return WriteSnapshotBytes(path, EncodeSnapshot(m_frequency, written, m_rootCalls, messages));
}

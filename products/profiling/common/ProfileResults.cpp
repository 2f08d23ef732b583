/*
 * Loads a snapshot into the viewer's model and derives its times. A load clears the model, reads
 * and decodes the bytes, sums the run's ticks, builds the aggregates and then computes them in the
 * display unit. Ticks stay the stored form; a change of unit only runs that last computation
 * again.
 */
#include "common/ProfileResults.h"

#include "common/SamrelMessageIds.h"
#include "common/SnapshotFile.h"
#include "core/messages/MessageText.h"

namespace {

// Milliseconds per second.
constexpr double MILLISECONDS = 1000.0;

// The message a refused load reports.
void Describe(SnapshotLoadResult& result, const char* path, uint32_t error) {
  // Every status without a case of its own, such as a bad frequency or trailing bytes, is reported
  // as not being a snapshot.
  switch (result.status) {
    case SnapshotStatus::Ok:
      return;
    case SnapshotStatus::CannotOpen:
      result.messageId = MSG_SAMREL_CANNOT_OPEN_RESULTS;
      FormatMessageString(result.messageId, &result.message, error, path);
      return;
    case SnapshotStatus::OtherVersion:
      result.messageId = MSG_SAMREL_OTHER_VERSION;
      FormatMessageString(result.messageId, &result.message);
      return;
    default:
      result.messageId = MSG_SAMREL_NOT_A_SNAPSHOT;
      FormatMessageString(result.messageId, &result.message, MSG_SAMREL_NOT_A_SNAPSHOT);
      return;
  }
}

}  // namespace

SnapshotLoadResult CProfileResults::LoadSnapshotFile(const char* path) {
  ClearModel();
  SnapshotLoadResult result;
  std::vector<uint8_t> bytes;
  uint32_t error = 0;
  result.status = ReadSnapshotBytes(path, &bytes, &error);
  if (result.status == SnapshotStatus::Ok) result.status = DecodeSnapshot(bytes.data(), bytes.size(), &m_contents);
  Describe(result, path, error);
  if (result.status != SnapshotStatus::Ok) return result;
  // Only top-level calls are added: a callee's time lies within its caller's, so adding it too
  // would count it twice.
  for (const CFunctionCall& call : m_contents.calls) m_totalTicks += call.Ticks();
  m_aggregates = BuildAggregates(m_contents.modules, m_contents.calls);
  RecomputeAggregates();
  return result;
}

// The display unit is left alone, so it carries over to the next snapshot.
void CProfileResults::ClearModel() {
  m_aggregates.clear();
  m_contents.modules.clear();
  m_contents.calls.clear();
  m_contents.messages.clear();
  m_contents.frequency = 0;
  m_totalTicks = 0;
}

void CProfileResults::SetDisplayUnit(int32_t unit) {
  // Any value other than milliseconds selects seconds.
  m_displayUnit = unit == PROFILE_UNIT_MILLISECONDS ? PROFILE_UNIT_MILLISECONDS : PROFILE_UNIT_SECONDS;
  RecomputeAggregates();
}

double CProfileResults::TicksPerUnit() const {
  const auto perSecond = static_cast<double>(m_contents.frequency);
  // At 1000000000 ticks per second, a millisecond is 1000000 ticks.
  return m_displayUnit == PROFILE_UNIT_MILLISECONDS ? perSecond / MILLISECONDS : perSecond;
}

double CProfileResults::TotalTime() const {
  // A cleared model has frequency 0, which would make the divisor 0.
  return m_contents.frequency > 0 ? static_cast<double>(m_totalTicks) / TicksPerUnit() : 0;
}

void CProfileResults::RecomputeAggregates() {
  // DecodeSnapshot accepts only positive frequencies, so this returns early just for an empty
  // model.
  if (m_contents.frequency <= 0) return;
  const double parentTime = TotalTime(), ticksPerUnit = TicksPerUnit();
  for (auto& [key, aggregate] : m_aggregates) aggregate->Compute(parentTime, ticksPerUnit);
}

// CProfileResults: the viewer's model of one snapshot: its procedures, call tree and
// messages as read, and an aggregate per procedure in the display unit. The file's counter
// frequency is kept as read; the unit is applied when times are computed, so switching
// units back and forth gives the same times.
#pragma once
#include <cstdint>
#include <vector>

#include "common/AggregateTimes.h"
#include "common/SnapshotContents.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

// Display units of the times.
enum : int32_t { PROFILE_UNIT_SECONDS = 0, PROFILE_UNIT_MILLISECONDS = 1 };

// How a load ended: what was wrong, the message id reported (0 when loaded) and its text.
struct SnapshotLoadResult {
  SnapshotStatus status = SnapshotStatus::Ok;
  KRVSTATUS messageId = 0;
  CKRVString message;
};

class CProfileResults {
 public:
  // Replaces the model by the snapshot at `path`; a refused file leaves it empty.
  SnapshotLoadResult LoadSnapshotFile(const char* path);
  // Aggregates first, then procedures, then calls, as the aggregates point into both.
  void ClearModel();

  // The unit, and the aggregates recomputed in it against the whole run's time.
  void SetDisplayUnit(int32_t unit);
  void RecomputeAggregates();

  // Reading.
  int32_t GetDisplayUnit() const { return m_displayUnit; }
  int64_t GetFrequency() const { return m_contents.frequency; }
  double TicksPerUnit() const;
  int64_t GetTotalTicks() const { return m_totalTicks; }
  double TotalTime() const;
  const ProfiledModuleMap& GetFunctions() const { return m_contents.modules; }
  const AggregateMap& GetAggregates() const { return m_aggregates; }
  const FunctionCallList& GetCalls() const { return m_contents.calls; }
  const std::vector<CKRVString>& GetErrors() const { return m_contents.messages; }

 private:
  int32_t m_displayUnit = PROFILE_UNIT_SECONDS;
  int64_t m_totalTicks = 0;
  SnapshotContents m_contents;
  AggregateMap m_aggregates;
};

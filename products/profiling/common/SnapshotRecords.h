// The two record layouts of a snapshot file, written and read here only: the module record
// of one procedure, and the fixed part and lines of one call (its children follow it).
#pragma once
#include <cstdint>

#include "common/FunctionCall.h"
#include "common/ProfiledModule.h"
#include "common/SnapshotFormat.h"

// Fewest bytes of each record, which bound the counts a reader accepts: a module record
// with empty texts, a call without lines or children, a line entry, an empty message.
enum : size_t {
  SNAPSHOT_MODULE_MIN_BYTES = 52,
  SNAPSHOT_CALL_MIN_BYTES = 29,
  SNAPSHOT_LINE_BYTES = 16,
  SNAPSHOT_MESSAGE_MIN_BYTES = 4,
};

// Module records.
void PutModuleRecord(CSnapshotEncoder& out, const ProfiledModule& module);
bool GetModuleRecord(CSnapshotCursor& in, ProfiledModule* module);

// A call: ids, root flag, elapsed ticks, the constant, its lines, then its child count.
void PutCallRecord(CSnapshotEncoder& out, const CFunctionCall& call);
// The call's record up to its child count, which the caller reads and bounds; an elapsed
// time, line count or line ticks below 0 is damage.
bool GetCallRecord(CSnapshotCursor& in, CFunctionCall* call);

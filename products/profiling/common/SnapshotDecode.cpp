#include <cstring>
#include <limits>
#include <utility>

#include "common/SnapshotContents.h"
#include "common/SnapshotRecords.h"

namespace {

SnapshotStatus GetHeader(CSnapshotCursor& in, int64_t* frequency) {
  const uint8_t* magic = nullptr;
  int32_t version = 0;
  if (!in.Take(SNAPSHOT_MAGIC_BYTES, &magic) ||
      std::strncmp(reinterpret_cast<const char*>(magic), SNAPSHOT_MAGIC, SNAPSHOT_MAGIC_BYTES) != 0)
    return SnapshotStatus::NotASnapshot;
  if (!in.GetInt32(&version)) return in.Status();
  if (version != SNAPSHOT_VERSION) return SnapshotStatus::OtherVersion;
  if (in.GetInt64(frequency) && *frequency <= 0) in.Fail(SnapshotStatus::BadFrequency);
  return in.Status();
}

bool GetModules(CSnapshotCursor& in, ProfiledModuleMap* modules) {
  int32_t count = 0;
  in.GetCount(SNAPSHOT_MODULE_MIN_BYTES, &count);
  for (int32_t i = 0; i < count; ++i) {
    auto module = std::make_unique<ProfiledModule>();
    if (!GetModuleRecord(in, module.get())) return false;
    (*modules)[module->key] = std::move(module);
  }
  return in.Status() == SnapshotStatus::Ok;
}

// The sums of the file's times and counts, and its number of calls: whatever the viewer adds
// up is a part of one of them, so none of its sums can overflow once these did not.
class CallTotals {
 public:
  bool Add(const CFunctionCall& call) {
    bool fits = ++m_calls <= std::numeric_limits<int32_t>::max() && Sum(m_elapsed, call.elapsed);
    for (const auto& [line, times] : call.lines)
      fits = fits && Sum(m_lineTicks, times.ticks) && Sum(m_lineCounts, times.count);
    return fits;
  }

 private:
  // Adds a value that is not negative.
  static bool Sum(int64_t& total, int64_t value) {
    if (value > std::numeric_limits<int64_t>::max() - total) return false;
    total += value;
    return true;
  }

  int64_t m_calls = 0, m_elapsed = 0, m_lineTicks = 0, m_lineCounts = 0;
};

// Whether the calls made from `caller` fit in its time. A call still open when the file was
// written has no time (0); its calls are what it lasted. The sums cannot overflow: the
// file's total of times was checked first.
bool CalleesFit(const CFunctionCall& caller) {
  if (caller.elapsed == 0) return true;
  int64_t callees = 0;
  for (const CFunctionCall& callee : caller.children) callees += callee.elapsed;
  return callees <= caller.elapsed;
}

// A level of the tree being read: the call whose calls it holds (none for the top level),
// and how many calls it still expects.
struct CallLevel {
  CFunctionCall* caller;
  FunctionCallList* list;
  int32_t left;
};

// Calls are read depth first into lists reserved to the counts the file gives. The calls
// still expected over all open levels must fit in the bytes left, so what is reserved stays
// in proportion to the file.
bool GetCallTree(CSnapshotCursor& in, FunctionCallList* calls) {
  int32_t count = 0;
  if (!in.GetCount(SNAPSHOT_CALL_MIN_BYTES, &count)) return false;
  calls->reserve(static_cast<size_t>(count));
  std::vector<CallLevel> levels{{nullptr, calls, count}};
  size_t expected = static_cast<size_t>(count);
  CallTotals totals;
  while (!levels.empty()) {
    auto& [caller, list, left] = levels.back();
    if (left == 0) {
      if (caller && !CalleesFit(*caller)) return in.Fail(SnapshotStatus::CalleesTooLong);
      levels.pop_back();
      continue;
    }
    --left;
    --expected;
    CFunctionCall& call = list->emplace_back(0, 0);  // within what was reserved: nothing moves
    int32_t children = 0;
    if (!GetCallRecord(in, &call) || !in.GetCount(SNAPSHOT_CALL_MIN_BYTES, &children)) return false;
    if (!totals.Add(call)) return in.Fail(SnapshotStatus::TimesTooLarge);
    if (children == 0) continue;
    expected += static_cast<size_t>(children);
    if (expected > in.Remaining() / SNAPSHOT_CALL_MIN_BYTES) return in.Fail(SnapshotStatus::CountTooLarge);
    if (levels.size() >= SNAPSHOT_MAX_NESTING) return in.Fail(SnapshotStatus::TooDeep);
    call.children.reserve(static_cast<size_t>(children));
    levels.push_back({&call, &call.children, children});
  }
  return true;
}

bool GetMessages(CSnapshotCursor& in, std::vector<CKRVString>* messages) {
  int32_t count = 0;
  in.GetCount(SNAPSHOT_MESSAGE_MIN_BYTES, &count);
  messages->resize(static_cast<size_t>(count));
  for (CKRVString& message : *messages)
    if (!in.GetLongString(&message)) return false;
  return in.Status() == SnapshotStatus::Ok;
}

}  // namespace

SnapshotStatus DecodeSnapshot(const uint8_t* bytes, size_t length, SnapshotContents* contents) {
  CSnapshotCursor in(bytes, length);
  SnapshotContents read;
  SnapshotStatus status = GetHeader(in, &read.frequency);
  if (status == SnapshotStatus::Ok && GetModules(in, &read.modules) && GetCallTree(in, &read.calls) &&
      GetMessages(in, &read.messages) && in.Remaining() != 0)
    in.Fail(SnapshotStatus::TrailingBytes);
  if (status == SnapshotStatus::Ok) status = in.Status();
  if (status == SnapshotStatus::Ok) *contents = std::move(read);
  else *contents = SnapshotContents();
  return status;
}

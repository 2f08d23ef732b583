#include <cstring>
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

bool GetCallTree(CSnapshotCursor& in, FunctionCallList* calls) {
  int32_t count = 0;
  if (!in.GetCount(SNAPSHOT_CALL_MIN_BYTES, &count)) return false;
  // Each level: the list being filled and how many calls it still expects.
  calls->reserve(static_cast<size_t>(count));
  std::vector<std::pair<FunctionCallList*, int32_t>> levels{{calls, count}};
  while (!levels.empty()) {
    auto& [list, left] = levels.back();
    if (left == 0) {
      levels.pop_back();
      continue;
    }
    --left;
    auto call = std::make_unique<CFunctionCall>(0, 0);
    int32_t children = 0;
    if (!GetCallRecord(in, call.get()) || !in.GetCount(SNAPSHOT_CALL_MIN_BYTES, &children)) return false;
    list->push_back(std::move(call));
    if (children == 0) continue;
    if (levels.size() >= SNAPSHOT_MAX_NESTING) return in.Fail(SnapshotStatus::TooDeep);
    FunctionCallList* callees = &list->back()->children;
    callees->reserve(static_cast<size_t>(children));
    levels.emplace_back(callees, children);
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

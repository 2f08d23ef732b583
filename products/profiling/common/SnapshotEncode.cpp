/*
 * Writes a snapshot in the order DecodeSnapshot reads it: header, module records, call tree,
 * messages. Each sequence is preceded by its count, so the order of these writes is part of the
 * format.
 */
#include <utility>

#include "common/SnapshotContents.h"
#include "common/SnapshotRecords.h"

namespace {

void PutCallTree(CSnapshotEncoder& out, const FunctionCallList& calls) {
  // Each level: the list being written and the next call of it.
  std::vector<std::pair<const FunctionCallList*, size_t>> levels{{&calls, 0}};
  out.PutInt32(static_cast<int32_t>(calls.size()));
  while (!levels.empty()) {
    auto& [list, next] = levels.back();
    if (next == list->size()) {
      levels.pop_back();
      continue;
    }
    // `next` is advanced before a level is added, because growing `levels` may move its elements
    // and leave `list` and `next` dangling. `call` refers into the tree and stays valid.
    const CFunctionCall& call = (*list)[next++];
    PutCallRecord(out, call);
    // Callees follow their caller directly: A calling B and C, then D, is written A, B, C, D.
    if (!call.children.empty()) levels.emplace_back(&call.children, 0);
  }
}

}  // namespace

std::string EncodeSnapshot(int64_t frequency, const std::vector<const ProfiledModule*>& modules,
                           const FunctionCallList& calls, const std::vector<CKRVString>& messages) {
  CSnapshotEncoder out;
  out.PutBytes(SNAPSHOT_MAGIC, SNAPSHOT_MAGIC_BYTES);
  out.PutInt32(SNAPSHOT_VERSION);
  out.PutInt64(frequency);
  out.PutInt32(static_cast<int32_t>(modules.size()));
  for (const ProfiledModule* module : modules) PutModuleRecord(out, *module);
  PutCallTree(out, calls);
  out.PutInt32(static_cast<int32_t>(messages.size()));
  for (const CKRVString& message : messages) out.PutLongString(message);
  return out.Bytes();
}

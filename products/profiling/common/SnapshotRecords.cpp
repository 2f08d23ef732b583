/*
 * Writes the module and call records through the encoder and reads them back through the cursor.
 * Each reader takes the fields in the order its writer puts them, so a change of order or width on
 * one side must be made on the other. The readers let a run of reads go unchecked and test once,
 * because the cursor keeps its first failure. Child records are left to the caller on both sides.
 */
#include "common/SnapshotRecords.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The constant after each call's elapsed ticks, and the reserved number of a module.
constexpr int32_t CALL_CONSTANT = 1;
constexpr int32_t MODULE_RESERVED = 0;

}  // namespace

void PutModuleRecord(CSnapshotEncoder& out, const ProfiledModule& module) {
  out.PutInt32(static_cast<int32_t>(module.key.first));
  out.PutInt32(static_cast<int32_t>(module.key.second));
  out.PutCountedString(module.databasePath);
  out.PutBytes(module.databaseId, sizeof module.databaseId);
  out.PutInt32(static_cast<int32_t>(module.noteId));
  out.PutInt32(module.recordIndex);
  out.PutBytes(module.noteTime, sizeof module.noteTime);
  out.PutInt32(static_cast<int32_t>(module.procedureFlags));
  out.PutCountedString(module.itemName);
  out.PutCountedString(module.noteTitle);
  out.PutCountedString(module.procedureName);
  out.PutCountedString(module.moduleName);
  out.PutInt32(MODULE_RESERVED);
  out.PutCountedString(CKRVString());
}

bool GetModuleRecord(CSnapshotCursor& in, ProfiledModule* module) {
  int32_t moduleId = 0, procedureId = 0, noteId = 0, flags = 0;
  const uint8_t* databaseId = nullptr;
  const uint8_t* noteTime = nullptr;
  in.GetInt32(&moduleId);
  in.GetInt32(&procedureId);
  in.GetCountedString(&module->databasePath);
  in.Take(sizeof module->databaseId, &databaseId);
  in.GetInt32(&noteId);
  in.GetInt32(&module->recordIndex);
  in.Take(sizeof module->noteTime, &noteTime);
  in.GetInt32(&flags);
  in.GetCountedString(&module->itemName);
  in.GetCountedString(&module->noteTitle);
  in.GetCountedString(&module->procedureName);
  in.GetCountedString(&module->moduleName);
  // The reserved number and the last text are passed over whatever they hold, so that the next
  // record starts at the right byte.
  in.Skip(sizeof(int32_t));
  // Answers for all the reads above. A failed read can leave `databaseId` or `noteTime` null, so
  // the copies must stay behind this test; texts read before the failure have already changed
  // `module`.
  if (!in.SkipCountedString()) return false;
  module->key = {static_cast<uint32_t>(moduleId), static_cast<uint32_t>(procedureId)};
  std::copy(databaseId, databaseId + sizeof module->databaseId, module->databaseId);
  std::copy(noteTime, noteTime + sizeof module->noteTime, module->noteTime);
  module->noteId = static_cast<uint32_t>(noteId);
  module->procedureFlags = static_cast<uint32_t>(flags);
  return true;
}

// The record takes 29 bytes and 16 more for each line, so a call with two lines takes 61.
void PutCallRecord(CSnapshotEncoder& out, const CFunctionCall& call) {
  out.PutInt32(static_cast<int32_t>(call.moduleId));
  out.PutInt32(static_cast<int32_t>(call.procedureId));
  out.PutByte(call.root);
  out.PutInt64(call.elapsed);
  out.PutInt32(CALL_CONSTANT);
  out.PutInt32(static_cast<int32_t>(call.lines.size()));
  for (const auto& [line, times] : call.lines) {
    out.PutInt32(line);
    out.PutInt32(times.count);
    out.PutInt64(times.ticks);
  }
  out.PutInt32(static_cast<int32_t>(call.children.size()));
}

bool GetCallRecord(CSnapshotCursor& in, CFunctionCall* call) {
  int32_t moduleId = 0, procedureId = 0, lineCount = 0;
  in.GetInt32(&moduleId);
  in.GetInt32(&procedureId);
  in.GetByte(&call->root);
  in.GetInt64(&call->elapsed);
  in.Skip(sizeof(int32_t));
  // Bounds the count before memory is set aside for it: with 160 bytes left, 11 lines are refused.
  if (!in.GetCount(SNAPSHOT_LINE_BYTES, &lineCount)) return false;
  call->moduleId = static_cast<uint32_t>(moduleId);
  call->procedureId = static_cast<uint32_t>(procedureId);
  // Filled apart from the call, so `call->lines` stays as it was when the record is damaged; other
  // fields may already have changed.
  std::vector<LineMap::Entry> lines(static_cast<size_t>(lineCount));
  for (auto& [line, times] : lines) {
    in.GetInt32(&line);
    in.GetInt32(&times.count);
    in.GetInt64(&times.ticks);
  }
  if (in.Status() != SnapshotStatus::Ok) return false;
  if (call->elapsed < 0) return in.Fail(SnapshotStatus::NegativeTime);
  for (const auto& [line, times] : lines)
    if (times.count < 0 || times.ticks < 0) return in.Fail(SnapshotStatus::NegativeTime);
  call->lines.Assign(std::move(lines));
  return true;
}

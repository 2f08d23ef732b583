// Each routine is looked up in a function-local static: once per process, safe against
// concurrent first use.
#include "database/OptionalDbCalls.h"

#include <cstring>

#include "core/messages/FrameworkMessageIds.h"
#include "core/platformcalls/EntryPoints.h"
#include "rivov/db.h"
#include "rivov/memory.h"
#include "rivov/script.h"

namespace {

// Flags the analysis passes: user activity as a summary, the history as its summary form.
constexpr uint32_t USER_ACTIVITY_FLAGS = 0;
constexpr uint32_t REPL_HISTORY_FLAGS = 2;

// `Function` must match the named routine's signature, because the cast can't check it. Callers
// take it from `decltype`, which doesn't evaluate its operand and so creates no link to a routine
// the platform may lack.
template <typename Function>
Function Lookup(const char* name) {
  return reinterpret_cast<Function>(LookupRivovEntryPoint(name));
}

}  // namespace

// A null lookup result is cached as well, so a missing routine isn't searched for again. In that
// case `options` is left untouched.
KRVSTATUS DbGetOptionsExtCompat(DBHANDLE db, uint32_t options[4]) {
  static const auto call = Lookup<decltype(&NSFDbGetOptionsExt)>("NSFDbGetOptionsExt");
  return call ? call(db, options) : MSG_ENTRY_NOT_FOUND;
}

// Only the status is of interest; the summary and count exist because the call requires them.
KRVSTATUS DbGetUserActivityCompat(DBHANDLE db) {
  static const auto call = Lookup<decltype(&NSFDbGetUserActivity)>("NSFDbGetUserActivity");
  if (!call) return MSG_ENTRY_NOT_FOUND;
  DBACTIVITY summary{};
  DHANDLE entries = NULLHANDLE;
  uint16_t count = 0;
  const KRVSTATUS status = call(db, USER_ACTIVITY_FLAGS, &summary, &entries, &count);
  // Done before the status is returned, so entries handed over along with an error are released
  // too.
  if (entries) MemFree(entries);
  return status;
}

// `size` is not written when the routine is missing, so check the status before using it.
KRVSTATUS DbGetUnkTableSizeCompat(DBHANDLE db, uint32_t* size) {
  static const auto call = Lookup<decltype(&NSFDbGetUNKTableSize)>("NSFDbGetUNKTableSize");
  return call ? call(db, size) : MSG_ENTRY_NOT_FOUND;
}

// The history arrives in a platform memory block, which is copied into the caller's vector and
// then freed, so the caller has nothing to release. If the call fails, `block` keeps its former
// content.
KRVSTATUS DbGetReplHistoryCompat(DBHANDLE db, uint32_t* count, std::vector<uint8_t>* block) {
  static const auto call = Lookup<decltype(&NSFDbGetReplHistorySummary)>("NSFDbGetReplHistorySummary");
  if (!call) return MSG_ENTRY_NOT_FOUND;
  DHANDLE history = NULLHANDLE;
  *count = 0;
  if (KRVSTATUS status = call(db, REPL_HISTORY_FLAGS, &history, count)) return status;
  const auto* bytes = static_cast<const uint8_t*>(MemLock(history));
  // The length comes from the memory block itself, since `count` is a number of entries, not
  // bytes.
  if (bytes) block->assign(bytes, bytes + MemSize(history));
  if (bytes) MemUnlock(history);
  MemFree(history);
  return 0;
}

// `level` is written only by the platform call, so it holds no answer after MSG_ENTRY_NOT_FOUND.
KRVSTATUS DbGetMaxPasswordAccessCompat(DBHANDLE db, uint16_t* level) {
  static const auto call = Lookup<decltype(&NSFGetMaxPasswordAccess)>("NSFGetMaxPasswordAccess");
  return call ? call(db, level) : MSG_ENTRY_NOT_FOUND;
}

// Copies the text out of the platform's block before unlocking and freeing it, in that order. A
// block that can't be locked is still freed and reported as MSG_OUT_OF_MEMORY.
KRVSTATUS LoadScriptItemCompat(NOTEHANDLE note, const char* itemName, CKRVString* text) {
  static const auto call = Lookup<decltype(&LSLoadScriptItem)>("LSLoadScriptItem");
  if (!call) return MSG_ENTRY_NOT_FOUND;
  DHANDLE block = NULLHANDLE;
  uint32_t length = 0, unused = 0;
  const auto nameLength = static_cast<uint16_t>(std::strlen(itemName));
  if (KRVSTATUS status = call(note, itemName, nameLength, &block, &length, &unused)) return status;
  const auto* bytes = static_cast<const char*>(MemLock(block));
  // The reported length is checked against the block's real size, so the copy can't run past its
  // end.
  if (bytes && length <= MemSize(block)) *text = CKRVString(bytes, length);
  if (bytes) MemUnlock(block);
  MemFree(block);
  return bytes ? 0 : MSG_OUT_OF_MEMORY;
}

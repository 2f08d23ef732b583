// The run data an agent keeps: an object of the database's object store, named by its
// "$AssistRunInfo", whose last entry is the universal id of the agent's run-data note.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/handles/INAPHandle.h"
#include "core/items/LittleEndianWords.h"
#include "extract/NoteItemCollector.h"
#include "records/NoteCheckContext.h"
#include "rivov/agent.h"
#include "rivov/db.h"
#include "rivov/memory.h"

namespace {

// The object descriptor after the item's type word: a 16-bit type and a 32-bit id.
constexpr size_t kDescriptorSize = 6;
constexpr size_t kDescriptorIdAt = 2;
// The run-data object: the lengths of entry 0 (at 8) and entry 2 (at 24) put the data of
// entry 4 after the header and the five entries (48 bytes); the length of entry 4 at 40 is
// 0 when the run names no data note.
constexpr size_t kInfoLengthAt = 8;
constexpr size_t kLogLengthAt = 24;
constexpr size_t kDataNoteLengthAt = 40;
constexpr size_t kEntriesEnd = 48;
constexpr size_t kUnidSize = 16;

// The data note's universal id within the object's bytes; false when the object names none
// or its lengths run past its end.
bool FindDataNote(const uint8_t* object, size_t size, uint8_t* unid, bool* damaged) {
  *damaged = size < kEntriesEnd;
  if (*damaged || ReadLittleDword(object + kDataNoteLengthAt) == 0) return false;
  const uint64_t at =
      uint64_t{kEntriesEnd} + ReadLittleDword(object + kInfoLengthAt) + ReadLittleDword(object + kLogLengthAt);
  *damaged = at + kUnidSize > size;
  if (*damaged) return false;
  std::memcpy(unid, object + at, kUnidSize);
  return true;
}

}  // namespace

KRVSTATUS NoteCheckContext::ReadAgentRunData() {
  std::vector<uint8_t> descriptor;
  if (KRVSTATUS status = ReadItemBytes(note, FIELD_ASSIST_RUN_INFO, &descriptor)) return status;
  if (descriptor.size() < kDescriptorSize) return STATUS_AGENT_RUN_DATA_DAMAGED;
  if (ReadLittleWord(descriptor.data()) != AGENT_RUN_OBJECT_TYPE) return 0;
  const uint32_t objectId = ReadLittleDword(descriptor.data() + kDescriptorIdAt);
  uint32_t size = 0;
  if (KRVSTATUS status = DbObjectSize(database, objectId, &size)) return status;
  DHANDLE block = 0;
  if (KRVSTATUS status = DbObjectRead(database, objectId, 0, OBJECT_READ_ALL, &block)) return status;
  const CINAPMemoryHandle owner(block, true);
  const auto* object = static_cast<const uint8_t*>(MemLock(block));
  bool damaged = false;
  if (object && FindDataNote(object, std::min<size_t>(size, MemSize(block)), agentDataUnid, &damaged)) isAgent = 1;
  MemUnlock(block);
  return damaged ? STATUS_AGENT_RUN_DATA_DAMAGED : 0;
}

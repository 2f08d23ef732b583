// Reading an agent's run data and writing its run items. The object is laid out as a header,
// five entries giving the lengths of the parts that follow in order, then the parts: 0 the
// run information, 2 the run log; every length is checked against the object before a part
// is read.
#include "agents/AgentRunInfo.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/handles/INAPHandle.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "helpers/AnalyzerText.h"
#include "records/OdsRecordReaders.h"
#include "rivov/memory.h"
#include "rivov/note.h"

namespace {

// Memory forms of the run-data header and entries (the platform's structures 374, 375).
struct RunDataHeader {
  uint32_t reserved;
  uint16_t entryCount;
  uint16_t reserved2;
};
struct RunDataEntry {
  uint32_t length;
  uint32_t reserved;
};
enum { RUN_INFO_ENTRY = 0, RUN_LOG_ENTRY = 2 };

// The run items, removed before each analysis.
constexpr const char* kRunItems[] = {"fageLastRun",   "fageDocumentsProcessed", "fageLastModTime",
                                     "fageLastRunOn", "fageExitCode",           "fageLog"};

// The object id $AssistRunInfo names; false when the item names no run-data object.
KRVSTATUS RunDataObjectId(NOTEHANDLE designNote, uint32_t* objectId, bool* named) {
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  if (const KRVSTATUS status = ItemInfo(designNote, FIELD_ASSIST_RUN_INFO, ItemNameLength(FIELD_ASSIST_RUN_INFO),
                                        nullptr, nullptr, &value, &length))
    return status;
  const auto* bytes = static_cast<const uint8_t*>(OSLockObject(value));
  ODS_OBJECT_DESCRIPTOR_RECORD descriptor{};
  const uint8_t* position = bytes ? bytes + sizeof(uint16_t) : nullptr;
  *named = bytes && length > sizeof(uint16_t) &&
           ReadOdsRecord(&position, bytes + length, ODS_OBJECT_DESCRIPTOR, &descriptor, sizeof descriptor) == 0 &&
           descriptor.ObjectType == AGENT_RUN_OBJECT_TYPE;
  *objectId = descriptor.ObjectId;
  OSUnlockObject(value);
  return 0;
}

// The length of the log entry (its NUL included) when the object holds the run information
// and the log as the reader needs them; 0 otherwise.
uint32_t CheckedLogLength(const uint8_t* bytes, uint32_t size) {
  const uint8_t* position = bytes;
  const uint8_t* end = bytes + size;
  RunDataHeader header{};
  RunDataEntry entries[AGENT_RUN_ENTRY_COUNT] = {};
  if (ReadOdsRecord(&position, end, ODS_AGENT_RUN_HEADER, &header, sizeof header) != 0 ||
      header.entryCount != AGENT_RUN_ENTRY_COUNT ||
      ReadOdsRecord(&position, end, ODS_AGENT_RUN_ENTRY, entries, sizeof entries, AGENT_RUN_ENTRY_COUNT) != 0)
    return 0;
  const uint8_t* parts[AGENT_RUN_ENTRY_COUNT] = {};
  for (size_t i = 0; i < AGENT_RUN_ENTRY_COUNT; ++i) {
    if (entries[i].length > static_cast<size_t>(end - position)) return 0;
    parts[i] = position;
    position += entries[i].length;
  }
  const uint32_t logLength = entries[RUN_LOG_ENTRY].length;
  if (entries[RUN_INFO_ENTRY].length < OdsLength(ODS_AGENT_RUN_INFO) || logLength == 0 ||
      !std::memchr(parts[RUN_LOG_ENTRY], 0, logLength))
    return 0;
  return logLength;
}

// The run information and log of a prepared run-data block, when its layout holds them.
KRVSTATUS ReadPreparedRunData(DHANDLE block, AGENT_RUN_INFO* info, CKRVString* log, bool* found) {
  const auto* bytes = static_cast<const uint8_t*>(MemLock(block));
  const uint32_t logLength = bytes ? CheckedLogLength(bytes, MemSize(block)) : 0;
  MemUnlock(block);
  if (logLength == 0) return 0;
  std::string text(logLength, '\0');
  if (const KRVSTATUS status = NoteRunInfoGet(block, info, text.data(), logLength, nullptr)) return status;
  log->Assign(text.c_str(), static_cast<uint32_t>(std::strlen(text.c_str())));
  *found = true;
  return 0;
}

// "%.8lX%.8lX" of the run location, the value at +24 first.
CKRVString LocationText(const AGENT_RUN_INFO& info) {
  char text[2 * 8 + 1];
  std::snprintf(text, sizeof text, "%.8lX%.8lX", static_cast<unsigned long>(info.LocationHigh),
                static_cast<unsigned long>(info.LocationLow));
  return CKRVString(text);
}

}  // namespace

KRVSTATUS ReadAgentRunInfo(NOTEHANDLE designNote, AGENT_RUN_INFO* info, CKRVString* log, bool* found) {
  *info = AGENT_RUN_INFO{};
  *found = false;
  uint32_t objectId = 0;
  bool named = false;
  if (const KRVSTATUS status = RunDataObjectId(designNote, &objectId, &named)) return status;
  if (!named) return 0;
  DBHANDLE db = NULLHANDLE;
  NoteHeaderGet(designNote, NOTE_FIELD_DB, &db);
  CINAPMemoryHandle block;
  if (const KRVSTATUS status = NoteRunInfoPrepare(db, objectId, &block.handle)) return status;
  block.owns = true;
  const KRVSTATUS status = ReadPreparedRunData(block.handle, info, log, found);
  if (status) *info = AGENT_RUN_INFO{};
  return status;
}

KRVSTATUS WriteAgentRunItems(NOTEHANDLE note, NOTEHANDLE designNote) {
  WriteTextItem(note, "fageHasBeenRun", CKRVString("0"));
  for (const char* item : kRunItems) DeleteItemAll(note, item);
  AGENT_RUN_INFO info;
  CKRVString log;
  bool found = false;
  if (ReadAgentRunInfo(designNote, &info, &log, &found) != 0 || !found) return 0;
  WriteTextItem(note, "fageHasBeenRun", CKRVString("1"));
  WriteStoredTimeItem(note, "fageLastRun", info.LastRun);
  WriteNumberItem(note, "fageDocumentsProcessed", info.DocumentsProcessed);
  WriteStoredTimeItem(note, "fageLastModTime", info.LastModified);
  WriteTextItem(note, "fageLastRunOn", LocationText(info));
  WriteNumberItem(note, "fageExitCode", info.ExitCode);
  // A log longer than a text item holds keeps its beginning.
  if (log.GetLength() > TEXT_ITEM_MAX_BYTES) log = CKRVString(log.GetText(), TEXT_ITEM_MAX_BYTES);
  WriteTextItem(note, "fageLog", log);
  return 0;
}

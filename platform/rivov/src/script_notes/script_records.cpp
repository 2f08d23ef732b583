// Compiling the script held in records: record layouts are checked against the record
// they come from before any field is read.
#include "script_notes/script_records.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "bytes/little_endian.h"
#include "records/record_walk.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/ods.h"
#include "rivov/script.h"
#include "rivov/status.h"
#include "script_notes/script_items.h"

namespace rivov::script {
namespace {

// The RivovScript action record: word header, u32 flags, u32 source length, the source.
constexpr char kAssistAction[] = "$AssistAction";
constexpr uint16_t kScriptActionSignature = 0xFF85;
constexpr size_t kActionScriptFixed = 12;

// Hotspot begin records (all versions): word header, u16 type, u32 flags, u16 data length,
// the data; flag 0x100 makes the data the source of a script.
constexpr uint16_t kHotspotSignatures[] = {0xFF74, 0xFF7E, 0xFFA9, 0xFFAD};
constexpr size_t kHotspotFixed = 12;
constexpr uint32_t kHotspotRunsScript = 0x00000100;
// Navigator actions (ODS_VIEWMAP_ACTION, both signatures): fixed part of 72 bytes with the
// action type at 12 and the action string's length at 14; type 5 runs a script.
constexpr uint16_t kNavigatorAction = 0x00B5, kNavigatorAction2 = 0xFFBA, kNavigatorRunsScript = 5;
constexpr size_t kNavigatorActionFixed = 72;
// The object-code record after a hotspot: word header, u32 code length, four zero bytes,
// the code.
constexpr uint16_t kObjectCodeSignature = 0xFFB1;
constexpr size_t kObjectCodeFixed = 12;
// Rich-text item values (type word included) are written at most this long.
constexpr size_t kRichTextItemMax = 65404;
constexpr const char* kHotspotItems[] = {"$Body", "$ViewMapLayout"};

struct Instance {
  uint16_t flags = 0;
  uint16_t type = 0;
  std::vector<uint8_t> records;  // after the type word
};

// Every instance of `name`, in order (none when the note has no such item).
STATUS ReadInstances(NOTEHANDLE note, const char* name, std::vector<Instance>* instances) {
  const uint16_t length = static_cast<uint16_t>(std::strlen(name));
  BLOCKID item{};
  STATUS status = ItemInfo(note, name, length, &item, nullptr, nullptr, nullptr);
  while (status == NOERROR) {
    Instance instance;
    DHANDLE value = NULLHANDLE;
    uint32_t size = 0;
    if ((status = ItemQuery(note, item, nullptr, 0, nullptr, &instance.flags, &instance.type, &value, &size)))
      return status;
    const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
    if (bytes && size > 2) instance.records.assign(bytes + 2, bytes + size);
    MemUnlock(value);
    instances->push_back(std::move(instance));
    status = ItemInfoNext(note, item, name, length, &item, nullptr, nullptr, nullptr);
  }
  return status == STATUS_ITEM_NOT_FOUND ? NOERROR : status;
}

void AppendRecordBytes(std::vector<uint8_t>* out, const uint8_t* bytes, uint32_t length) {
  out->insert(out->end(), bytes, bytes + length);
  if (length & 1) out->push_back(0);
}

// The source a hotspot begin record runs (flag 0x100: the data is the source).
bool HotspotSource(const RecordView& record, std::string_view* source) {
  if (!std::binary_search(std::begin(kHotspotSignatures), std::end(kHotspotSignatures), record.signature) ||
      record.length < kHotspotFixed || !(ReadU32(record.bytes + 6) & kHotspotRunsScript))
    return false;
  const size_t data = std::min<size_t>(ReadU16(record.bytes + 10), record.length - kHotspotFixed);
  *source = {reinterpret_cast<const char*>(record.bytes + kHotspotFixed), data};
  return data > 0;
}

// The source a navigator action runs (action type 5: the action string is the source).
bool NavigatorActionSource(const RecordView& record, std::string_view* source) {
  if ((record.signature != kNavigatorAction && record.signature != kNavigatorAction2) ||
      record.length < kNavigatorActionFixed || ReadU16(record.bytes + 12) != kNavigatorRunsScript)
    return false;
  const size_t data = std::min<size_t>(ReadU16(record.bytes + 14), record.length - kNavigatorActionFixed);
  *source = {reinterpret_cast<const char*>(record.bytes + kNavigatorActionFixed), data};
  return data > 0;
}

// A record's source ends at its closing NUL when it has one, as an action record's does.
bool ScriptOfRecord(const RecordView& record, std::string_view* source) {
  if (!HotspotSource(record, source) && !NavigatorActionSource(record, source)) return false;
  *source = source->substr(0, source->find('\0'));
  return !source->empty();
}

// The object-code record of `code`; false when it does not fit one record.
bool ObjectCodeRecord(const std::vector<uint8_t>& code, std::vector<uint8_t>* record) {
  if (code.size() > RECORD_MAX_LENGTH - kObjectCodeFixed) return false;
  record->assign(kObjectCodeFixed, 0);
  PutU16(record, 0, kObjectCodeSignature);
  PutU16(record, 2, static_cast<uint16_t>(kObjectCodeFixed + code.size()));
  PutU16(record, 4, static_cast<uint16_t>(code.size()));
  record->insert(record->end(), code.begin(), code.end());
  return true;
}

// The records of one instance with each script hotspot's object-code record regenerated.
// `*compiled` counts the hotspots that compiled; `*syntax` is set when one did not.
STATUS RewriteHotspots(const std::vector<uint8_t>& records, const SourceCompiler& compile, const char* file,
                       std::vector<uint8_t>* out, int* compiled, bool* syntax) {
  bool replacing = false;  // the object-code records after a recompiled hotspot go
  return WalkRecords(records.data(), static_cast<uint32_t>(records.size()), [&](const RecordView& record) -> STATUS {
    if (record.signature == kObjectCodeSignature && replacing) return NOERROR;
    replacing = false;
    AppendRecordBytes(out, record.bytes, record.length);
    std::string_view source;
    if (!ScriptOfRecord(record, &source)) return NOERROR;
    std::vector<uint8_t> code, codeRecord;
    const STATUS status = compile(source, file, false, &code);
    if (status == STATUS_SCRIPT_SYNTAX) {
      *syntax = true;
      return NOERROR;
    }
    if (status) return status;
    if (!ObjectCodeRecord(code, &codeRecord)) return STATUS_ITEM_TOO_LARGE;
    AppendRecordBytes(out, codeRecord.data(), static_cast<uint32_t>(codeRecord.size()));
    replacing = true;
    ++*compiled;
    return NOERROR;
  });
}

// Writes `records` as instances of at most kRichTextItemMax bytes, cut between records.
STATUS AppendInstances(NOTEHANDLE note, const char* name, const Instance& like, const std::vector<uint8_t>& records) {
  const uint16_t nameLength = static_cast<uint16_t>(std::strlen(name));
  size_t start = 0, end = 0;
  auto flush = [&]() {
    const STATUS status =
        ItemAppend(note, like.flags, name, nameLength, like.type, records.data() + start, static_cast<uint32_t>(end - start));
    start = end;
    return status;
  };
  STATUS status = WalkRecords(records.data(), static_cast<uint32_t>(records.size()), [&](const RecordView& record) {
    const size_t size = record.length + (record.length & 1);
    if (end > start && 2 + end - start + size > kRichTextItemMax)
      if (const STATUS failed = flush()) return failed;
    end += size;
    return STATUS(NOERROR);
  });
  if (!status && (end > start || records.empty())) status = flush();
  return status;
}

STATUS CompileHotspotItem(NOTEHANDLE note, const char* name, const SourceCompiler& compile, bool* syntax) {
  std::vector<Instance> instances;
  if (const STATUS status = ReadInstances(note, name, &instances)) return status;
  std::vector<std::vector<uint8_t>> rewritten(instances.size());
  int compiled = 0;
  for (size_t i = 0; i < instances.size(); ++i) {
    // Records only in rich text and navigator layouts; anything else is not ours to change.
    if (instances[i].type != TYPE_COMPOSITE && instances[i].type != TYPE_VIEWMAP_LAYOUT) return NOERROR;
    if (const STATUS status = RewriteHotspots(instances[i].records, compile, name, &rewritten[i], &compiled, syntax))
      return status;
  }
  if (!compiled) return NOERROR;
  if (const STATUS status = ItemDelete(note, name, static_cast<uint16_t>(std::strlen(name)))) return status;
  for (size_t i = 0; i < instances.size(); ++i)
    if (const STATUS status = AppendInstances(note, name, instances[i], rewritten[i])) return status;
  return NOERROR;
}

}  // namespace

STATUS CompileActionRecord(NOTEHANDLE note, const SourceCompiler& compile) {
  std::vector<Instance> instances;
  if (const STATUS status = ReadInstances(note, kAssistAction, &instances)) return status;
  std::string source;
  for (const Instance& instance : instances) {
    const STATUS status = WalkRecords(instance.records.data(), static_cast<uint32_t>(instance.records.size()),
                                      [&](const RecordView& record) -> STATUS {
                                        if (record.signature != kScriptActionSignature || record.length < kActionScriptFixed)
                                          return NOERROR;
                                        const size_t length = std::min<size_t>(ReadU32(record.bytes + 8),
                                                                               record.length - kActionScriptFixed);
                                        source.assign(reinterpret_cast<const char*>(record.bytes + kActionScriptFixed), length);
                                        return NOERROR;
                                      });
    if (status) return status;
  }
  source.erase(std::find(source.begin(), source.end(), '\0'), source.end());
  if (source.empty()) return NOERROR;  // the source is in $AgentHScript
  std::vector<uint8_t> code;
  if (const STATUS status = compile(source, kAssistAction, true, &code)) return status;
  return WriteObjectCode(note, {kAssistAction, "$AssistAction_Ex", false}, code);
}

STATUS CompileHotspots(NOTEHANDLE note, const SourceCompiler& compile) {
  bool syntax = false;
  for (const char* name : kHotspotItems)
    if (const STATUS status = CompileHotspotItem(note, name, compile, &syntax)) return status;
  return syntax ? STATUS_SCRIPT_SYNTAX : NOERROR;
}

}  // namespace rivov::script

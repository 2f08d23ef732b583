// Rewrites of the event and blob-part records.
#include "richtext/records/CDEventRecords.h"

#include "richtext/location/LocationPath.h"
#include "richtext/records/FixedPart.h"
#include "richtext/rewrite/ReferenceCollector.h"

namespace {

constexpr int32_t kLocationEventBase = 50;  // 51 "onClick()" ... 71 "onSelect()"
constexpr int32_t kLocationEvent = 38;      // "Event"
constexpr int32_t kDetailFormula = 4;       // "Formula"
constexpr int32_t kDetailScript = 9;        // "Script"
constexpr int32_t kDetailJavaScript = 10;   // "JavaScript"

constexpr RawPart kFormulaAction[] = {{EVENT_ACTION_LENGTH, kDetailFormula, TEXT_PART_FORMULA}};
constexpr RawPart kScriptAction[] = {{EVENT_ACTION_LENGTH, kDetailScript, TEXT_PART_SCRIPT}};
constexpr RawPart kJavaScriptPayload[] = {{BLOB_PART_LENGTH, 0, TEXT_PART_JAVASCRIPT}};
constexpr uint16_t kPayloadLength[] = {BLOB_PART_LENGTH};

// The stored event: its type, action type, and whether its action (a 32-bit length) and
// signature fit the record. A record short of its fixed part reads as event 0 and fits, so
// that the rewrite reports it.
struct StoredEvent {
  uint16_t eventType = 0;
  uint16_t actionType = 0;
  bool fits = true;
};

StoredEvent ReadEvent(const CKRVCDRecord& record) {
  StoredEvent event;
  CKRVRecordReader reader(record.GetData(), record.GetLength());
  uint8_t fixed[RAW_FIXED_PART_MAX];
  if (!reader.ReadOds(ODS_EVENT, fixed, sizeof fixed)) return event;
  event.eventType = ReadLittleWord(fixed + EVENT_TYPE);
  event.actionType = ReadLittleWord(fixed + EVENT_ACTION_TYPE);
  event.fits = static_cast<uint64_t>(ReadLittleDword(fixed + EVENT_ACTION_LENGTH)) +
                   ReadLittleWord(fixed + EVENT_SIGNATURE_LENGTH) <=
               reader.GetRemaining();
  return event;
}

int32_t EventLocation(uint16_t eventType) {
  return eventType >= 1 && eventType <= EVENT_TYPE_LAST ? kLocationEventBase + eventType : kLocationEvent;
}

}  // namespace

KRVSTATUS CKRVCDEvent::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                               TextRewriteCallback callback, void* userData) {
  const StoredEvent event = ReadEvent(*this);
  EnterTransientLocation(path, EventLocation(event.eventType));
  if (!event.fits) return CopyDamaged(out, out->GetUsed(), path, STATUS_RECORD_PAST_END);
  const RawPart* action = nullptr;
  ReferenceCollector* collector = CollectorOf(callback, userData);
  if (event.actionType == EVENT_ACTION_FORMULA) {
    action = kFormulaAction;
    if (collector) collector->formulaFollows = 1;
  } else if (event.actionType == EVENT_ACTION_SCRIPT) {
    action = kScriptAction;
  } else if (event.actionType == EVENT_ACTION_JAVASCRIPT && path) {
    path->SetDetailKind(kDetailJavaScript);
  }
  // Any other action, the signature and bytes after it are copied unchanged.
  const KRVSTATUS status = RewriteRawRecord(ODS_EVENT, nullptr, 0, action, action ? 1 : 0, flags, out, path, callback,
                                            userData);
  // An empty or damaged formula never reaches the collector, which then clears nothing.
  if (collector) collector->ClearPartState();
  return status;
}

KRVSTATUS CKRVCDBlobPart::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                  TextRewriteCallback callback, void* userData) {
  if (!path || path->GetDetailKind() == kDetailJavaScript)
    return RewriteRawRecord(ODS_BLOB_PART, nullptr, 0, kJavaScriptPayload, 1, flags, out, path, callback, userData);
  return RewriteRawRecord(ODS_BLOB_PART, kPayloadLength, 1, nullptr, 0, flags, out, path, callback, userData);
}

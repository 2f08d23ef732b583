// The event records that follow a hotspot in a form body, copied into a value of their own
// for the part they belong to.
#include <string>

#include "model/BodyParts.h"
#include "model/RecordKinds.h"
#include "records/OdsRecordReaders.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/CDEventRecords.h"
#include "rivov/value.h"

namespace {

// A blob part continues a run of events here but cannot open one, as CopyEventRecords tests the
// first record on its own.
bool ContinuesEvents(int16_t kind) {
  return kind == CD_KIND_EVENT || kind == CD_KIND_EVENT_V6 || kind == CD_KIND_BLOB_PART || kind == CD_KIND_BLOB_PART_V6;
}

}  // namespace

// Appends to what is already there, so a script split over several blob parts is joined in record
// order. A part with nothing after its fixed part adds nothing.
void AppendBlobPartText(const CKRVCDRecord& record, CKRVString* javaScript) {
  RecordFixedPart part(RecordSpan(record), ODS_BLOB_PART);
  const uint8_t* text = nullptr;
  const uint32_t length = part.Cursor().GetRemaining();
  if (part.IsRead() && length > 0 && part.Cursor().Take(length, &text))
    javaScript->Append(CKRVString(reinterpret_cast<const char*>(text), length));
}

// The position must stand on a record, since the first one is read without a test for the end.
std::unique_ptr<CKRVItemComposite> CopyEventRecords(const BodyPosition& position, CKRVString* javaScript) {
  CompositeRecordList& records = position.Records();
  CompositeRecordList::iterator at = *position.at;
  const int16_t first = (*at)->GetKind();
  if (first != CD_KIND_EVENT && first != CD_KIND_EVENT_V6) return nullptr;
  std::string value{static_cast<char>(TYPE_COMPOSITE & 0xFF), static_cast<char>(TYPE_COMPOSITE >> 8)};
  // The cursor trails the loop by one and ends on the last record copied, not past it: with events
  // at 5, 6 and 7 it stays at 7.
  for (; at != records.end() && ContinuesEvents((*at)->GetKind()); *position.at = at++) {
    const CKRVCDRecord& record = **at;
    value.append(reinterpret_cast<const char*>(record.GetData()), record.GetLength());
    // Each record starts on an even offset, so one of 13 bytes takes 14.
    if (record.GetLength() & 1) value.push_back('\0');
    if (javaScript && record.GetKind() == CD_KIND_BLOB_PART) AppendBlobPartText(record, javaScript);
  }
  KRVSTATUS status = 0;
  auto events = std::make_unique<CKRVItemComposite>(value.data(), static_cast<uint32_t>(value.size()), &status);
  return status == 0 ? std::move(events) : nullptr;
}

// The record base: byte ownership, the unchanged copy and the report of a damaged record.
#include "richtext/records/CDRecord.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/location/LocationPath.h"

CKRVCDRecord::CKRVCDRecord(int16_t kind, const void* bytes, uint16_t length) : m_kind(kind) {
  CopyBytes(bytes, length);
}

CKRVCDRecord::~CKRVCDRecord() { std::free(m_bytes); }

// Takes over `bytes`, which must come from malloc because it is later released with free. Passing
// the buffer already held would leave m_bytes dangling.
void CKRVCDRecord::AdoptBytes(uint8_t* bytes, uint16_t length) {
  std::free(m_bytes);
  m_bytes = bytes;
  m_length = bytes ? length : 0;
}

// The old buffer is freed only after the copy is made, so `bytes` may point into it. Null or empty
// input, or a failed allocation, leaves the former bytes and length in place.
void CKRVCDRecord::CopyBytes(const void* bytes, uint16_t length) {
  if (length == 0 || !bytes) return;
  auto* copy = static_cast<uint8_t*>(std::malloc(length));
  if (!copy) return;
  std::memcpy(copy, bytes, length);
  AdoptBytes(copy, length);
}

KRVSTATUS CKRVCDRecord::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                TextRewriteCallback callback, void* userData) {
  return AppendTo(out);
}

int CKRVCDRecord::Accept(IKRVCDRecordVisitor* visitor) { return 0; }

KRVSTATUS CKRVCDRecord::AppendTo(CKRVGrowBuffer* out) { return out->AppendBytes(m_bytes, m_length); }

void CKRVCDRecord::RemapStyleIds(uint16_t* newIds, uint16_t* nextId) {}

void CKRVCDRecord::RemapFontIds(const uint8_t* faceMap) {}

KRVSTATUS CKRVCDRecord::CollectReferences(uint32_t flags, CKRVLocationPath* path, DesignReferenceList* references) {
  return 0;
}

KRVSTATUS CKRVCDRecord::CopyDamaged(CKRVGrowBuffer* out, uint16_t start, CKRVLocationPath* path, uint16_t damage) {
  // Drops what the rewrite already wrote: with start 100 and 140 bytes used, a 30-byte record then
  // ends at 130.
  out->SetUsed(start);
  char text[MESSAGE_TEXT_BUFFER];
  LoadMessageText(damage, text, sizeof text);
  std::string line = text;
  if (path) {
    char place[LOCATION_TEXT_BUFFER];
    path->Format(place);
    if (place[0]) line = std::string(place) + ": " + line;
  }
  SendHostUI(HUI_LOG, HUI_LEVEL_WARNING, reinterpret_cast<HUIVALUE>(line.c_str()));
  // Only the append's status is returned, not the damage, so a caller must remember the damage
  // itself and not write a rebuilt fixed part over the copy.
  return AppendTo(out);
}

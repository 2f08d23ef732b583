// Fix-ups of record wrappers before they are written back: an event states the length of
// the code its blob parts hold, an embedded view carries the word of its extra
// information. Both read what follows the wrapper among its siblings.
#include <vector>

#include "design/itemvalues/CompositeRecordFields.h"
#include "render/tree/RecordWrapper.h"

namespace {

// The wrapper at a sibling position when it wraps a record, else null.
const CKRVCDRecord* SiblingRecord(const CKRVRO& sibling) {
  if (sibling.GetKind() != RO_KIND_RECORD) return nullptr;
  return static_cast<const CKRVROCDRecord&>(sibling).GetRecord();
}

}  // namespace

KRVSTATUS CKRVROCDRecord::FixEventLength(RenderChildList::const_iterator next) {
  if (!GetRecord() || !GetParent()) return 0;
  const RenderChildList::const_iterator end = GetParent()->GetChildren().end();
  uint32_t total = 0;
  size_t parts = 0;
  for (; next != end; ++next, ++parts) {
    const CKRVCDRecord* part = SiblingRecord(**next);
    if (!part || !IsBlobPartKind(part->GetKind())) break;
    const uint8_t* code = nullptr;
    uint16_t blockSize = 0;
    bool sound = false;
    total += BlobPartCode(*part, &code, &blockSize, &sound);
  }
  std::vector<uint8_t> bytes;
  if (parts == 0 || !EventBytesWithCodeLength(*GetRecord(), total, &bytes)) return 0;
  return ReplaceRecord(bytes.data(), static_cast<uint16_t>(bytes.size()));
}

KRVSTATUS CKRVROCDRecord::SyncEmbeddedView(RenderChildList::const_iterator next) {
  if (!GetRecord() || !GetParent() || next == GetParent()->GetChildren().end()) return 0;
  const CKRVCDRecord* extra = SiblingRecord(**next);
  std::vector<uint8_t> bytes;
  if (!extra || extra->GetKind() != CD_KIND_EMBEDDED_EXTRA_INFO || !EmbeddedViewBytesSynced(*GetRecord(), *extra, &bytes))
    return 0;
  return ReplaceRecord(bytes.data(), static_cast<uint16_t>(bytes.size()));
}

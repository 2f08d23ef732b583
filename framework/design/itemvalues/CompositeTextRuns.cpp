// Merging the text runs of a paragraph: the runs after a paragraph's first run longer than
// one byte are appended to it, so that a search sees the paragraph's text in one piece. The
// first run's font and other fixed fields stay; those of the absorbed runs are dropped.
#include "design/itemvalues/CompositeRecordFields.h"
#include "design/itemvalues/ItemComposite.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/buffer/OdsLengths.h"
#include "rivov/ods.h"

namespace {

typedef CompositeRecordList::iterator RecordAt;

bool EndsParagraphRun(int16_t kind) {
  return kind == CD_KIND_PARAGRAPH || kind == CD_KIND_PARAGRAPH_DEFINITION || kind == CD_KIND_PARAGRAPH_REFERENCE;
}

// The first run with the other appended, its header length the new total; MSG_OUT_OF_MEMORY
// when the two do not fit the scratch buffer.
KRVSTATUS Join(const CKRVCDRecord& first, const CKRVCDRecord& other, CKRVGrowBuffer* scratch) {
  const uint8_t* text = nullptr;
  uint16_t length = 0;
  ReadTextRun(other, &text, &length);
  scratch->SetUsed(0);
  if (KRVSTATUS status = scratch->AppendBytes(first.GetData(), first.GetLength())) return status;
  if (KRVSTATUS status = scratch->AppendBytes(text, length)) return status;
  if (scratch->GetUsed() > RECORD_MAX_LENGTH) return MSG_OUT_OF_MEMORY;
  const uint16_t total = scratch->GetUsed();
  return scratch->WriteOdsAt(RECORD_LENGTH_OFFSET, ODS_WORD, &total);
}

}  // namespace

KRVSTATUS CKRVItemComposite::MergeTextRecords() {
  if (m_records.empty()) return 0;
  std::unique_ptr<CKRVGrowBuffer> scratch;
  if (KRVSTATUS status = CKRVGrowBuffer::Create(&scratch)) return status;
  RecordAt at = m_records.begin();
  while (at != m_records.end()) {
    const uint8_t* text = nullptr;
    uint16_t length = 0;
    if (!ReadTextRun(**at, &text, &length) || length <= 1) {
      ++at;
      continue;
    }
    RecordAt next = std::next(at);
    while (next != m_records.end() && !EndsParagraphRun((*next)->GetKind())) {
      if (!ReadTextRun(**next, &text, &length)) {
        ++next;
        continue;
      }
      KRVSTATUS status = Join(**at, **next, scratch.get());
      if ((status & ~0xC000u) == MSG_OUT_OF_MEMORY) break;  // merging goes on from the run that did not fit
      if (status == 0)
        status = ReplaceRecord(at, std::vector<uint8_t>(scratch->GetData(), scratch->GetData() + scratch->GetUsed()));
      if (status) return status;
      next = m_records.erase(next);
    }
    at = next;
  }
  return 0;
}

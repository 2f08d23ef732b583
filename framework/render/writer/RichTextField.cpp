// The writer's records buffer: appending one record, the item and paragraph limits, writing
// the pending item into the note, and the state between items.
#include "render/writer/RichTextField.h"

#include <cstring>
#include <new>

#include "core/items/ItemInstances.h"
#include "render/writer/RichTextRecords.h"
#include "richtext/records/CDRecord.h"
#include "rivov/item.h"

KRVSTATUS CKRVRichTextField::Create(uint16_t initialSize, NOTEHANDLE note, const char* itemName,
                                    std::unique_ptr<CKRVRichTextField>* out) {
  // Cleared first, so that every failure below leaves the caller without a writer.
  out->reset();
  // The nothrow form turns a failed allocation into a status; the constructor is private, so
  // std::make_unique could not call it.
  std::unique_ptr<CKRVRichTextField> writer(new (std::nothrow) CKRVRichTextField(note, itemName));
  if (!writer) return MSG_OUT_OF_MEMORY;
  if (KRVSTATUS status = CKRVGrowBuffer::Create(&writer->m_records, initialSize, RICH_TEXT_BUFFER_STEP,
                                                RICH_TEXT_BUFFER_MAXIMUM))
    return status;
  if (KRVSTATUS status =
          CKRVGrowBuffer::Create(&writer->m_links, initialSize, RICH_TEXT_BUFFER_STEP, RICH_TEXT_BUFFER_MAXIMUM))
    return status;
  writer->StartLinksList();
  *out = std::move(writer);
  return 0;
}

// Both buffers are still null after construction; Create makes them before it hands the writer
// out.
CKRVRichTextField::CKRVRichTextField(NOTEHANDLE note, const char* itemName)
    : m_note(note),
      m_itemName(itemName),
      m_definition(ParagraphDefinition(DEFAULT_STYLE)),
      m_reference(ParagraphReference(DEFAULT_STYLE.styleId)),
      m_cache(&CKRVCache::Shared()) {}

KRVSTATUS CKRVRichTextField::AppendRecordWithPayload(uint16_t type, const void* fixed, const void* payload,
                                                     uint32_t payloadLength, uint32_t flags) {
  return AppendRecordWith(type, fixed, payloadLength, flags, true,
                          [&] { return m_records->AppendBytes(payload, payloadLength); });
}

KRVSTATUS CKRVRichTextField::AppendRecord(uint16_t type, void* fixed, uint32_t flags) {
  if (type == ODS_PARAGRAPH_DEFINITION) {
    // This runs before the record is written because RICH_TEXT_CLEAN_DEFINITION cleans the
    // definition in place, and the cleaned form is what should be stored.
    SetParagraphDefinition(static_cast<ODS_PARAGRAPH_DEFINITION_RECORD*>(fixed), flags);
  } else if (type == ODS_PARAGRAPH_REFERENCE) {
    std::memcpy(&m_reference, fixed, sizeof m_reference);
  }
  return AppendRecordWith(type, fixed, 0, flags, false, [] { return KRVSTATUS{0}; });
}

KRVSTATUS CKRVRichTextField::AppendCDRecord(CKRVCDRecord* record, uint32_t flags) {
  // Records take an even number of bytes: a length of 13 counts as 14, and 14 stays 14.
  const uint32_t size = (record->GetLength() + 1u) & ~1u;
  KRVSTATUS room = 0;
  if (m_records->GetUsed() + size > RICH_TEXT_ITEM_LIMIT) room = FlushItem();
  if (record->GetKind() == RECSIG_PARAGRAPH) StartParagraphCounts();
  else room |= ReserveParagraphSpace(size, flags);
  // Taken only after room was made, since a flush empties the buffer and moves the place where the
  // record starts.
  const uint16_t start = m_records->GetUsed();
  KRVSTATUS status = record->AppendTo(m_records.get());
  if (status == 0) status = m_records->PadToEven(start);
  if (status != 0) {
    m_records->SetUsed(start);
    return room | status;
  }
  ++m_paragraphRecords;
  m_paragraphBytes += size;
  // The record is in the buffer at this point; a nonzero status here reports trouble while making
  // room for it.
  return room;
}

KRVSTATUS CKRVRichTextField::MakeRoom(bool paragraph, uint32_t size, uint32_t flags) {
  // Item space comes first because a flush resets the paragraph counts that the paragraph check
  // then reads.
  KRVSTATUS status = ReserveItemSpace(size, flags);
  if (paragraph) StartParagraphCounts();
  else status |= ReserveParagraphSpace(size, flags);
  return status;
}

// The paragraph record itself is counted after this reset, so it is the first of the records
// allowed in its paragraph.
void CKRVRichTextField::StartParagraphCounts() {
  ++m_paragraphCount;
  m_paragraphBytes = 0;
  m_paragraphRecords = 0;
}

KRVSTATUS CKRVRichTextField::ReserveItemSpace(uint32_t bytes, uint32_t flags) {
  // Reaching the limit exactly is allowed: 59886 used bytes plus 14 make 59900 and stay, while
  // 59888 plus 14 are flushed first. Records kept together may pass the limit, up to the buffer's
  // maximum.
  if (m_records->GetUsed() + bytes <= RICH_TEXT_ITEM_LIMIT || (flags & RICH_TEXT_KEEP_TOGETHER)) return 0;
  return FlushItem();
}

KRVSTATUS CKRVRichTextField::ReserveParagraphSpace(uint32_t bytes, uint32_t flags) {
  if (flags & RICH_TEXT_KEEP_TOGETHER) return 0;
  if (m_paragraphBytes + bytes > RICH_TEXT_ITEM_LIMIT) {
    const KRVSTATUS status = FlushItem();
    // FlushItem leaves the counts alone when the note refuses the piece, so they are cleared here
    // before the new paragraph begins.
    m_paragraphBytes = 0;
    m_paragraphRecords = 0;
    return status | NewParagraph(true);
  }
  // With 69 records in the paragraph, the next one first starts a new paragraph in the same style.
  if (m_paragraphRecords >= RICH_TEXT_PARAGRAPH_RECORDS) {
    m_paragraphRecords = 0;
    return NewParagraph(true);
  }
  return 0;
}

// A piece that the note refuses stays pending (the next flush or AppendToNote tries again),
// and the refusal reaches the caller through the append that caused the flush.
KRVSTATUS CKRVRichTextField::FlushItem() {
  if (m_records->GetUsed() == 0) return 0;
  if (KRVSTATUS status = AppendToNote(0)) return status;
  m_records->SetUsed(0);
  m_paragraphBytes = 0;
  m_paragraphRecords = 0;
  // TakeBackOnFailure compares this count with its mark to learn whether the buffer was emptied in
  // between.
  ++m_flushCount;
  return 0;
}

// After a flush inside the operation its surviving records begin the buffer.
KRVSTATUS CKRVRichTextField::TakeBackOnFailure(const Mark& mark, KRVSTATUS status) {
  if (status == 0) return 0;
  // Without a flush a mark of 500 cuts the buffer back to 500 bytes. After a flush that offset
  // belongs to a piece already written, so the whole buffer is dropped.
  m_records->SetUsed(m_flushCount == mark.flushes ? mark.used : 0);
  m_recordCount = mark.records;
  return status;
}

KRVSTATUS CKRVRichTextField::AppendToNote(uint16_t itemFlags) {
  // The buffer is left as it is; FlushItem empties it after success, and a second direct call
  // would append the same records again.
  return ItemAppend(m_note, itemFlags, m_itemName, ItemNameLength(m_itemName), TYPE_COMPOSITE, m_records->GetData(),
                    m_records->GetUsed());
}

void CKRVRichTextField::ClearBuffer(CKRVGrowBuffer* buffer) { buffer->SetUsed(0); }

void CKRVRichTextField::Reset(const char* itemName) {
  m_itemName.AssignCString(itemName);
  // Pending records are discarded, not written, so AppendToNote has to come first. The collected
  // links, the paragraph, link and anchor counters and the current style carry over to the next
  // item.
  m_records->SetUsed(0);
  m_recordCount = 0;
  m_paragraphBytes = 0;
  m_paragraphRecords = 0;
}

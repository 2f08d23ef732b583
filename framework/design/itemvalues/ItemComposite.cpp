// Reading a composite from a note or from bytes, and writing it back in instances.
#include "design/itemvalues/ItemComposite.h"

#include <cstring>

#include "design/walks/ItemRecords.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/records/RecordFactory.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/ods.h"
#include "rivov/records.h"

namespace {

// The platform walks a value record by record only when its type word reads rich text; the
// word is patched for the walk and put back after it.
class RichTextWordPatch {
 public:
  // Any early return leaves m_patched false, and the destructor then does not touch the block.
  explicit RichTextWordPatch(DHANDLE block) : m_block(block) {
    if (MemSize(block) < 2) return;
    auto* value = static_cast<uint8_t*>(MemLock(block));
    if (!value) return;
    m_saved = ReadLittleWord(value);
    // A value that already reads rich text is not written to, now or at the end.
    m_patched = m_saved != TYPE_COMPOSITE;
    if (m_patched) WriteLittleWord(value, TYPE_COMPOSITE);
    MemUnlock(block);
  }
  ~RichTextWordPatch() {
    if (!m_patched) return;
    if (auto* value = static_cast<uint8_t*>(MemLock(m_block))) {
      WriteLittleWord(value, m_saved);
      MemUnlock(m_block);
    }
  }
  // A copy would put the word back a second time, perhaps while another walk still needs the
  // patch.
  RichTextWordPatch(const RichTextWordPatch&) = delete;
  RichTextWordPatch& operator=(const RichTextWordPatch&) = delete;

 private:
  DHANDLE m_block;
  uint16_t m_saved = 0;
  bool m_patched = false;
};

// Appends a record and its pad byte as one: on failure nothing of it stays in the buffer.
KRVSTATUS AppendPadded(CKRVCDRecord& record, CKRVGrowBuffer* buffer) {
  // The start is kept both for the roll-back and for the padding: a 5-byte record takes 6 bytes.
  const uint16_t start = buffer->GetUsed();
  KRVSTATUS status = record.AppendTo(buffer);
  if (status == 0) status = buffer->PadToEven(start);
  if (status) buffer->SetUsed(start);
  return status;
}

}  // namespace

CKRVItemComposite::CKRVItemComposite(NOTEHANDLE note, const char* itemName, KRVSTATUS* status) : m_itemName(itemName) {
  *status = ReadInstances(note);
  // No record at all overrides any other status. When reading fails after some records, the
  // failure is kept and so are those records.
  if (m_records.empty()) *status = STATUS_ITEM_NOT_FOUND;
}

CKRVItemComposite::CKRVItemComposite(const void* bytes, uint32_t length, KRVSTATUS* status) {
  *status = STATUS_ITEM_NOT_FOUND;
  if (!bytes || length < 2) return;
  // The record walk takes a memory handle, so the caller's bytes are copied into a block of their
  // own, which can be patched without putting the word back.
  DHANDLE block = NULLHANDLE;
  if (KRVSTATUS allocated = MemAlloc(0, length, &block)) {
    *status = allocated;
    return;
  }
  auto* copy = static_cast<uint8_t*>(MemLock(block));
  if (!copy) {
    MemFree(block);
    *status = MSG_OUT_OF_MEMORY;
    return;
  }
  std::memcpy(copy, bytes, length);
  // The real type must be saved before the word is overwritten, and before ReadValue, which hands
  // it to the collector.
  m_dataType = ReadLittleWord(copy);
  WriteLittleWord(copy, TYPE_COMPOSITE);
  MemUnlock(block);
  *status = ReadValue(block, length);
  MemFree(block);
  if (m_records.empty()) *status = STATUS_ITEM_NOT_FOUND;
}

CKRVItemComposite::~CKRVItemComposite() { Clear(); }

// Destroys the records from first to last; the data type and item name stay, and the result is
// always 0.
KRVSTATUS CKRVItemComposite::Clear() {
  while (!m_records.empty()) m_records.pop_front();
  return 0;
}

KRVSTATUS CKRVItemComposite::ReadInstances(NOTEHANDLE note) {
  const auto nameLength = static_cast<uint16_t>(m_itemName.GetLength());
  BLOCKID item{};
  DHANDLE block = NULLHANDLE;
  uint32_t valueLength = 0;
  // The data type comes from the first instance only; the later ones are read under the same type.
  if (KRVSTATUS status = ItemInfo(note, m_itemName, nameLength, &item, &m_dataType, &block, &valueLength))
    return status;
  for (;;) {
    {
      // The inner scope ends the patch before the next instance is looked up, and also when
      // reading fails, so the note's value gets its own type word back.
      RichTextWordPatch patch(block);
      if (KRVSTATUS status = ReadValue(block, valueLength)) return status;
    }
    const KRVSTATUS next = ItemInfoNext(note, item, m_itemName, nameLength, &item, nullptr, &block, &valueLength);
    // Running out of instances is the normal end of the loop; other failures are passed on.
    if (ERR(next) == STATUS_ITEM_NOT_FOUND) return 0;
    if (next) return next;
  }
}

KRVSTATUS CKRVItemComposite::ReadValue(DHANDLE block, uint32_t valueLength) {
  // Every instance is collected into the same list, so its records follow those of the instance
  // before.
  const ItemRecordCollector collector{m_dataType, CollectCompositeRecord, this};
  return EnumerateItemRecords(valueLength, block, 0, collector);
}

KRVSTATUS CKRVItemComposite::CollectCompositeRecord(const uint8_t* record, uint16_t signature, uint32_t length,
                                                    void* context) {
  auto* composite = static_cast<CKRVItemComposite*>(context);
  // Checked before the length is narrowed to 16 bits, where 65538 would turn into 2.
  if (length > RECORD_MAX_LENGTH) return STATUS_RECORD_PAST_END;
  std::unique_ptr<CKRVCDRecord> made;
  if (KRVSTATUS status = CreateCDRecord(composite->m_dataType, signature, record, static_cast<uint16_t>(length), &made))
    return status;
  // A record object can exist without its bytes; only a record of length zero may have no data.
  if (!made || (length && !made->GetData())) return MSG_OUT_OF_MEMORY;
  composite->m_records.push_back(std::move(made));
  return 0;
}

KRVSTATUS CKRVItemComposite::WriteToNote(NOTEHANDLE note, const char* itemName, uint16_t itemFlags) {
  CKRVGrowBuffer buffer;
  // The buffer is as large as one instance may be, so a full buffer is the signal to write an
  // instance.
  if (buffer.InitFixed(ITEM_PIECE_MAX)) return MSG_OUT_OF_MEMORY;
  auto writeInstance = [&] {
    const KRVSTATUS status = AppendItem(note, itemFlags, itemName, m_dataType, buffer.GetData(), buffer.GetUsed());
    buffer.SetUsed(0);
    return status;
  };
  for (const auto& record : m_records) {
    KRVSTATUS status = AppendPadded(*record, &buffer);
    // When records A and B fit and C does not, A and B are written as one instance and C opens the
    // next. This relies on AppendPadded leaving nothing of C behind.
    if (status == MSG_OUT_OF_MEMORY) {
      // The record had the whole buffer to itself, so a second attempt could not succeed.
      if (buffer.GetUsed() == 0) return MSG_RECORD_EXCEEDS_64K;
      // Instances written before a failure stay on the note.
      if (KRVSTATUS written = writeInstance()) return written;
      status = AppendPadded(*record, &buffer);
      if (status == MSG_OUT_OF_MEMORY) return MSG_RECORD_EXCEEDS_64K;
    }
    if (status) return status;
  }
  // The last, partly filled instance; a composite without records writes no item and returns 0.
  return buffer.GetUsed() ? writeInstance() : 0;
}

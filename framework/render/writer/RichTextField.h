// CKRVRichTextField: the rich-text item writer. Records are assembled in on-disk form in one
// buffer per item; whenever the next record would take the pending records past the item
// limit they are written as one piece of the item, so a body of any length becomes a run of
// rich-text items of one name. Links also collect their $Links entries.
#pragma once
#include <cstdint>
#include <memory>

#include "core/cache/KRVCache.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/string/KRVString.h"
#include "render/writer/RichTextFieldInterface.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/buffer/OdsLengths.h"

// Limits: record bytes in one item piece (also the bound of a paragraph's bytes and of a
// $Links item), records in one paragraph, and the buffers' growth. Stored items depend on
// the first two: readers take the pieces as written.
enum : uint32_t {
  RICH_TEXT_ITEM_LIMIT = 59900,
  RICH_TEXT_PARAGRAPH_RECORDS = 69,
  RICH_TEXT_BUFFER_STEP = 1000,
  RICH_TEXT_BUFFER_MAXIMUM = 64000,
};

// The size report writers make their writers with, and the name of the links item.
constexpr uint16_t RICH_TEXT_REPORT_SIZE = 64000;
constexpr char LINKS_ITEM_NAME[] = "$Links";

// What a link records of its target database, cached per database (LINK_TARGET_RECORD_SIZE).
#pragma pack(push, 1)
struct LinkTarget {
  DBID ReplicaId;
  char Title[128];  // NUL-terminated
  UNID View;        // the database's default view
};
#pragma pack(pop)
static_assert(sizeof(LinkTarget) == LINK_TARGET_RECORD_SIZE);

class CKRVRichTextField : public IKRVRichTextField {
 public:
  // A writer of the item `itemName` of the open note (not owned), both buffers made with
  // `initialSize` bytes; MSG_OUT_OF_MEMORY and no writer when they cannot be.
  static KRVSTATUS Create(uint16_t initialSize, NOTEHANDLE note, const char* itemName,
                          std::unique_ptr<CKRVRichTextField>* out);
  ~CKRVRichTextField() override = default;

  KRVSTATUS AppendComposite(CKRVItemComposite* composite) override;
  KRVSTATUS AppendRecordWithPayload(uint16_t type, const void* fixed, const void* payload, uint32_t payloadLength,
                                    uint32_t flags) override;
  KRVSTATUS AppendRecord(uint16_t type, void* fixed, uint32_t flags) override;
  KRVSTATUS AppendText(ODS_TEXT_RECORD* header, const char* text, uint32_t length, bool convertLineEnds,
                       uint32_t flags) override;
  KRVSTATUS AppendString(ODS_TEXT_RECORD* header, const CKRVString& text, uint32_t flags) override;
  KRVSTATUS AppendBegin(uint16_t signature) override;
  KRVSTATUS AppendEnd(uint16_t signature) override;
  KRVSTATUS BeginHotspot(uint16_t type, uint32_t hotspotFlags) override;
  KRVSTATUS EndHotspot() override;
  KRVSTATUS AppendCDRecord(CKRVCDRecord* record, uint32_t flags) override;
  KRVSTATUS AppendPopup(const CKRVString& anchor, const CKRVString& popup) override;
  KRVSTATUS AppendTextRun(const CKRVString& text, uint32_t fontId, uint32_t flags) override;
  KRVSTATUS AppendDocLink(const DBID& replicaId, uint32_t flags) override;
  KRVSTATUS AppendNoteLink(DBHANDLE db, const UNID& note, uint32_t flags) override;
  KRVSTATUS AppendNoteLinkFromNote(DBHANDLE db, NOTEHANDLE note, uint32_t flags) override;
  KRVSTATUS AppendNoteLinkHotspot(DBHANDLE db, NOTEHANDLE note, const CKRVString& anchor, uint32_t fontId,
                                  uint32_t flags) override;
  KRVSTATUS AppendHotspotText(DBHANDLE db, const UNID& note, const CKRVString& anchor, uint32_t fontId,
                              uint32_t flags) override;
  KRVSTATUS AppendBracketedNoteLink(DBHANDLE db, const UNID& note) override;
  KRVSTATUS AppendLinkedComposite(DBHANDLE db, const UNID& note, CKRVItemComposite* composite,
                                  uint32_t flags) override;
  KRVSTATUS AppendLinkedRecord(DBHANDLE db, const UNID& note, const void* buttonHeader, const void* payload,
                               uint32_t flags) override;
  KRVSTATUS AppendToNote(uint16_t itemFlags) override;
  KRVSTATUS AppendLinksItem() override;
  KRVSTATUS SetParagraphDefinition(ODS_PARAGRAPH_DEFINITION_RECORD* definition, uint32_t flags) override;
  KRVSTATUS SetParagraphReference(const ODS_PARAGRAPH_REFERENCE_RECORD& reference, uint32_t unused) override;
  KRVSTATUS BeginSection(const CKRVString& title, bool newParagraph) override;
  KRVSTATUS EndSection() override;
  KRVSTATUS NewParagraphWithReference(const ODS_PARAGRAPH_REFERENCE_RECORD& reference) override;
  KRVSTATUS NewParagraphWithStyle(const ODS_PARAGRAPH_DEFINITION_RECORD& definition,
                                  const ODS_PARAGRAPH_REFERENCE_RECORD& reference) override;
  KRVSTATUS NewParagraph(bool keepStyle) override;
  KRVSTATUS AppendEmptyText() override;
  KRVSTATUS AppendZeroLengthText() override;
  void ClearBuffer(CKRVGrowBuffer* buffer) override;
  bool IsEmpty() const override { return m_recordCount == 0; }
  void Reset(const char* itemName) override;
  NOTEHANDLE GetNote() const override { return m_note; }
  KRVSTATUS CheckRecords() override;

  // Space before a record of `bytes`: the pending item is written when the record would
  // take it past the limit, a new paragraph started when the paragraph is full (neither
  // with RICH_TEXT_KEEP_TOGETHER). The status of writing the item, 0 when none was due.
  KRVSTATUS ReserveItemSpace(uint32_t bytes, uint32_t flags);
  KRVSTATUS ReserveParagraphSpace(uint32_t bytes, uint32_t flags);
  // Links: the target's facts, from the cache or read from the database (and then cached,
  // even when a step failed: the status says which); the link records and the $Links entry.
  KRVSTATUS ResolveLinkTarget(DBHANDLE db, LinkTarget* target);
  KRVSTATUS WriteLink(const LinkTarget& target, uint32_t flags, const UNID& note);

  // Counters, for callers that number what they write.
  uint32_t GetLinkCount() const { return m_linkCount; }
  uint32_t GetAnchorCount() const { return m_anchorCount; }
  uint32_t GetParagraphCount() const { return m_paragraphCount; }

 private:
  // Where an operation of several records began, to take them all back when one fails.
  struct Mark {
    uint16_t used;
    uint32_t flushes;
    uint32_t records;
  };

  CKRVRichTextField(NOTEHANDLE note, const char* itemName);

  // One record: the fixed part of `type` in on-disk form, then the payload `write` appends
  // (`payloadLength` bytes), padded to even when `pad`.
  template <typename WritePayload>
  KRVSTATUS AppendRecordWith(uint16_t type, const void* fixed, uint32_t payloadLength, uint32_t flags, bool pad,
                             WritePayload&& write);
  // Room for a record of `size` bytes; a paragraph record starts the paragraph's counts.
  KRVSTATUS MakeRoom(bool paragraph, uint32_t size, uint32_t flags);
  void StartParagraphCounts();
  KRVSTATUS FlushItem();
  Mark MarkRecords() const { return {m_records->GetUsed(), m_flushCount, m_recordCount}; }
  KRVSTATUS TakeBackOnFailure(const Mark& mark, KRVSTATUS status);

  // Text records in a font, and the anchor a numbered run starts with.
  KRVSTATUS AppendFontText(uint32_t fontId, const char* text, uint32_t length, bool convertLineEnds, uint32_t flags);
  KRVSTATUS AppendAnchor(uint32_t flags);
  // A link into a note, bracketed by a begin record when asked. The status of reading the
  // target's facts goes to `lookup`: the link is written with what was found.
  KRVSTATUS AppendNoteLinkParts(DBHANDLE db, const UNID& note, uint32_t flags, bool bracket, KRVSTATUS* lookup);
  // A link hotspot: the link, then the anchor text.
  KRVSTATUS AppendLinkHotspot(DBHANDLE db, const UNID& note, const CKRVString& anchor, uint32_t fontId,
                              uint32_t flags, KRVSTATUS* lookup);
  void StartLinksList();

  uint32_t m_recordCount = 0;
  uint32_t m_paragraphCount = 0;
  std::unique_ptr<CKRVGrowBuffer> m_records;
  std::unique_ptr<CKRVGrowBuffer> m_links;
  uint16_t m_linkEntries = 0;
  NOTEHANDLE m_note;
  CKRVString m_itemName;
  uint32_t m_linkCount = 0;
  uint32_t m_anchorCount = 0;
  uint32_t m_paragraphBytes = 0;
  uint32_t m_paragraphRecords = 0;
  ODS_PARAGRAPH_DEFINITION_RECORD m_definition;
  ODS_PARAGRAPH_REFERENCE_RECORD m_reference;
  uint32_t m_linkBytes = 0;
  uint32_t m_flushCount = 0;
  CKRVCache* m_cache;
};

template <typename WritePayload>
KRVSTATUS CKRVRichTextField::AppendRecordWith(uint16_t type, const void* fixed, uint32_t payloadLength,
                                              uint32_t flags, bool pad, WritePayload&& write) {
  const uint32_t fixedLength = OdsStructureLength(type);
  if (fixedLength == 0) return MSG_UNSUPPORTED_DATATYPE;
  if (fixedLength + payloadLength > RECORD_MAX_LENGTH) return MSG_OUT_OF_MEMORY;
  const uint32_t size = (fixedLength + payloadLength + 1) & ~1u;
  const KRVSTATUS room = MakeRoom(type == ODS_PARAGRAPH, size, flags);
  const uint16_t start = m_records->GetUsed();
  KRVSTATUS status = m_records->AppendOds(type, fixed);
  if (status == 0) status = write();
  if (status == 0 && pad) status = m_records->PadToEven(start);
  if (status != 0) {
    m_records->SetUsed(start);
    return room | status;
  }
  ++m_recordCount;
  ++m_paragraphRecords;
  m_paragraphBytes += size;
  return room;
}

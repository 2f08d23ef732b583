// The record wrapper: its build (with the paragraph styles it meets), its rewrite and its
// write into items of at most the buffer's size.
#include "render/tree/RecordWrapper.h"

#include <cstring>

#include "render/document/DocCore.h"
#include "render/document/Paragraph.h"
#include "render/document/RTDoc.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/RecordFactory.h"
#include "rivov/item.h"

namespace {

// The begin and end records name the signature they bracket in the word after their header.
constexpr uint16_t kBracketedSignatureOffset = 4;
// Location code of a field, whose entry an end record bracketing a field unwinds.
constexpr int32_t kFieldLocation = 4;

bool BracketsHotspotEnd(int16_t signature) {
  return signature == RO_RECORD_HOTSPOT_END_OLD || signature == CD_KIND_HOTSPOT_END;
}

}  // namespace

KRVSTATUS CKRVROCDRecord::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  if (cursor->AtEnd()) return MSG_ENTRY_NOT_FOUND;
  const CKRVCDRecord& source = cursor->Record();
  CreateCDRecord(item->GetItemType(), static_cast<uint16_t>(source.GetKind()), source.GetData(), source.GetLength(),
                 &m_record);
  if (m_record) {
    m_record->SetMark(source.GetMark());
    if (item->GetItemType() == TYPE_COMPOSITE) {
      if (m_record->GetKind() == CD_KIND_PARAGRAPH_REFERENCE) TakeStyleReference(*m_record);
      if (m_record->GetKind() == CD_KIND_PARAGRAPH_DEFINITION) TakeDefinition(*m_record);
    }
  }
  return cursor->Advance();
}

void CKRVROCDRecord::TakeStyleReference(const CKRVCDRecord& record) {
  auto* paragraph = static_cast<CKRVROPar*>(FindAncestor(RO_KIND_PARAGRAPH));
  CKRVRecordReader reader(record.GetData(), record.GetLength());
  ODS_PARAGRAPH_REFERENCE_RECORD reference{};
  if (paragraph && reader.ReadOds(ODS_PARAGRAPH_REFERENCE, &reference)) paragraph->SetStyleId(reference.StyleId);
}

void CKRVROCDRecord::TakeDefinition(const CKRVCDRecord& record) {
  auto* document = dynamic_cast<CKRVRORTDoc*>(FindDocument());
  CKRVRecordReader reader(record.GetData(), record.GetLength());
  KRVParagraphDefinition definition;
  if (!document || !reader.ReadOds(ODS_PARAGRAPH_DEFINITION, &definition.format)) return;
  document->StoreDefinition(definition);
}

uint16_t CKRVROCDRecord::GetDocumentItemType() {
  CKRVRODocCore* document = FindDocument();
  return document ? document->GetItemType() : TYPE_COMPOSITE;
}

void CKRVROCDRecord::UnwindBeforeEnd(CKRVLocationPath* path) const {
  if (!path || m_record->GetKind() != CD_KIND_END || m_record->GetLength() < kBracketedSignatureOffset + 2) return;
  const auto bracketed = static_cast<int16_t>(ReadLittleWord(m_record->GetData() + kBracketedSignatureOffset));
  const size_t depth = path->GetDepth();
  const bool fieldOnTop = depth > 0 && path->GetEntry(depth - 1).code == kFieldLocation;
  if (BracketsHotspotEnd(bracketed) || (bracketed == CD_KIND_FIELD && fieldOnTop)) path->Unwind();
}

KRVSTATUS CKRVROCDRecord::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                  TextRewriteCallback callback, void* userData) {
  if (!m_record) return 0;
  out->SetUsed(0);
  UnwindBeforeEnd(path);
  if (KRVSTATUS status = m_record->Rewrite(flags, out, path, callback, userData)) return status;
  return ReplaceRecord(out->GetData(), out->GetUsed());
}

KRVSTATUS CKRVROCDRecord::ReplaceRecord(const uint8_t* bytes, uint16_t length) {
  std::unique_ptr<CKRVCDRecord> replacement;
  CreateCDRecord(GetDocumentItemType(), static_cast<uint16_t>(m_record->GetKind()), bytes, length, &replacement);
  if (!replacement) return MSG_OUT_OF_MEMORY;
  replacement->SetMark(m_record->GetMark());
  m_record = std::move(replacement);
  return 0;
}

KRVSTATUS CKRVROCDRecord::WriteRecords(NOTEHANDLE, const char*, CKRVGrowBuffer* buffer) {
  if (!m_record) return 0;
  const uint16_t start = buffer->GetUsed();
  KRVSTATUS status = m_record->AppendTo(buffer);
  if (status == 0) status = buffer->PadToEven(start);
  // A full buffer becomes the document's next piece, and the record starts the next one; a
  // record that does not fit an empty buffer cannot be written at all.
  CKRVRODocCore* document = FindDocument();
  if (status != MSG_OUT_OF_MEMORY || start == 0 || !document) return status;
  buffer->SetUsed(start);
  document->KeepPiece(buffer);
  status = m_record->AppendTo(buffer);
  return status ? status : buffer->PadToEven(0);
}

/*
 * Loads a note's $Body into a new render document on a background read from $Info. The background
 * is worked out first and passed on to the shared loading steps, and a missing or unsuitable $Info
 * gives white instead of an error.
 */
#include "render/editors/FormEditor.h"

#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/ItemFactory.h"
#include "render/document/RTDoc.h"
#include "richtext/buffer/RecordReader.h"
#include "rivov/ods.h"

namespace {

// The document record of $Info (byte signature 134, stored offsets): a colour value, a
// flag byte whose top bit says the palette index field holds the background, and that
// field.
constexpr int16_t kDocumentRecordKind = 134;
constexpr uint32_t kDocumentColorValue = 6;
constexpr uint32_t kDocumentFlags = 8;
constexpr uint8_t kDocumentPaletteBackground = 0x80;
constexpr uint32_t kDocumentPaletteIndex = 16;
constexpr uint32_t kDocumentFieldsEnd = 18;

}  // namespace

uint8_t FormBackgroundIndex(NOTEHANDLE note) {
  std::unique_ptr<CKRVItemValue> value;
  if (ReadItemValue(note, "$Info", nullptr, &value)) return EDITOR_BACKGROUND_WHITE;
  auto* info = dynamic_cast<CKRVItemComposite*>(value.get());
  if (!info || info->GetRecords().empty()) return EDITOR_BACKGROUND_WHITE;
  const CKRVCDRecord& record = *info->GetRecords().front();
  // The length of 18 covers the last field read, the index word in bytes 16 and 17, so the reads
  // below stay inside the record.
  if (record.GetKind() != kDocumentRecordKind || record.GetLength() < kDocumentFieldsEnd)
    return EDITOR_BACKGROUND_WHITE;
  const uint8_t* bytes = record.GetData();
  const uint16_t paletteIndex = ReadLittleWord(bytes + kDocumentPaletteIndex);
  // The flag alone is not enough: with an index of 0 the colour value at offset 6 is mapped to a
  // palette index instead.
  if ((bytes[kDocumentFlags] & kDocumentPaletteBackground) && paletteIndex != 0)
    return static_cast<uint8_t>(paletteIndex);
  return static_cast<uint8_t>(ColorToIndex(ReadLittleWord(bytes + kDocumentColorValue)));
}

KRVSTATUS CKRVFormEditor::GetDefaultWidth(int* width) const {
  *width = EDITOR_DEFAULT_WIDTH;
  return 0;
}

KRVSTATUS CKRVFormEditor::Load(NOTEHANDLE note, CKRVNoteSet* noteSet, uint32_t) {
  return LoadDocument(std::make_unique<CKRVRORTDoc>(noteSet), FormBackgroundIndex(note), note, "$Body");
}

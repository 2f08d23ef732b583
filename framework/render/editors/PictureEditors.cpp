/*
 * Previews pictures by giving them the shape of rich text and building an ordinary render document
 * from the result. An image item already consists of records and only gets a paragraph start in
 * front, while an icon is converted into a complete set of bitmap records, byte by byte. Both
 * loaders then hand their composite to BuildDocument, which uses m_background, so a background has
 * to be chosen before that call. Saving does nothing here.
 */
#include "render/editors/PictureEditors.h"

#include <string>

#include "design/itemvalues/ItemBinary.h"
#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/ItemFactory.h"
#include "render/document/RTDoc.h"
#include "render/tree/RecordCursor.h"
#include "richtext/records/RecordFactory.h"
#include "rivov/types.h"

namespace {

// The icon value: a 6-byte head, 32 rows of 4-byte mask words (top bit leftmost, 1 =
// transparent), then 32 rows of 16 bytes of 4-bit colours (high nibble first).
constexpr uint32_t kIconSide = 32;
constexpr uint32_t kIconHead = 6;
constexpr uint32_t kIconMaskRow = 4;
constexpr uint32_t kIconColourRow = 16;
// 6 + 32 * (4 + 16) = 646 bytes.
constexpr uint32_t kIconLength = kIconHead + kIconSide * (kIconMaskRow + kIconColourRow);

// The stored records of the icon bitmap (signatures, lengths and fixed field values).
constexpr uint8_t kParagraphSignature = 0x81, kStyleReferenceSignature = 0x83;
constexpr uint8_t kGraphicSignature = 153, kBitmapHeaderSignature = 149, kBitmapSegmentSignature = 150,
                  kColourTableSignature = 151;
constexpr uint32_t kGraphicLength = 28, kBitmapHeaderLength = 38, kBitmapSegmentLength = 18;
constexpr uint32_t kBitmapDestination = 0x2CFF2CFF, kBitmapCrop = 0x0E214D3F;
// One control byte per row: a literal run of 32 one-byte colour indexes.
constexpr uint8_t kLiteralRun = 32;
// The 16 icon colours.
constexpr uint8_t kIconColours[16][3] = {
    {0, 0, 0},     {255, 255, 255}, {255, 0, 0},   {0, 255, 0},   {0, 0, 255},     {255, 0, 255},
    {255, 255, 0}, {0, 255, 255},   {128, 0, 0},   {0, 128, 0},   {0, 0, 128},     {128, 0, 128},
    {128, 128, 0}, {0, 128, 128},   {128, 128, 128}, {192, 192, 192}};

// Stores the low byte first whatever the host's byte order, so 0x1234 becomes 34 12. The string
// must already reach past at + 1, as nothing is grown here.
void PutWord(std::string* bytes, uint32_t at, uint16_t value) {
  (*bytes)[at] = static_cast<char>(value & 0xFF);
  (*bytes)[at + 1] = static_cast<char>(value >> 8);
}
void PutLong(std::string* bytes, uint32_t at, uint32_t value) {
  PutWord(bytes, at, static_cast<uint16_t>(value));
  PutWord(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}
// A record with a long header of `length` bytes, the rest zeros.
std::string LongRecord(uint8_t signature, uint32_t length) {
  std::string record(length, '\0');
  record[0] = static_cast<char>(signature);
  // The length takes bytes 2 to 5 and byte 1 stays 0, so the fields of each record built on this
  // start at offset 6.
  PutLong(&record, 2, length);
  return record;
}

std::string GraphicRecord() {
  std::string record = LongRecord(kGraphicSignature, kGraphicLength);
  record[24] = 1;  // version
  return record;
}

std::string BitmapHeaderRecord() {
  std::string record = LongRecord(kBitmapHeaderSignature, kBitmapHeaderLength);
  PutLong(&record, 6, kBitmapDestination);
  PutLong(&record, 10, kBitmapCrop);
  const uint16_t fields[] = {kIconSide, kIconSide, 8, 1, 8, 1, 16, 0};  // width .. patterns
  // The eight words fill offsets 22 to 37, which is exactly the end of the 38-byte record.
  for (uint32_t i = 0; i < 8; ++i) PutWord(&record, 22 + 2 * i, fields[i]);
  return record;
}

// Icon row r becomes bitmap row 31 - r.
std::string BitmapSegmentRecord(const uint8_t* icon, uint8_t background) {
  // Each row is one control byte and 32 pixels, so the data is 32 * 33 = 1056 bytes and the whole
  // record 18 + 1056 = 1074. The data size still fits the word at offset 16.
  const uint32_t dataSize = kIconSide * (1 + kIconSide);
  std::string record = LongRecord(kBitmapSegmentSignature, kBitmapSegmentLength + dataSize);
  PutWord(&record, 14, kIconSide);
  PutWord(&record, 16, static_cast<uint16_t>(dataSize));
  const uint8_t* masks = icon + kIconHead;
  const uint8_t* colours = masks + kIconSide * kIconMaskRow;
  for (uint32_t row = 0; row < kIconSide; ++row) {
    // Rows are written bottom up: icon row 0 starts at 18 + 31 * 33 = 1041, and icon row 31 at 18,
    // right behind the fixed part.
    char* out = record.data() + kBitmapSegmentLength + (kIconSide - 1 - row) * (1 + kIconSide);
    *out++ = static_cast<char>(kLiteralRun);
    const uint8_t* mask = masks + row * kIconMaskRow;
    const uint8_t* colour = colours + row * kIconColourRow;
    for (uint32_t x = 0; x < kIconSide; ++x) {
      // For x = 10 this takes mask byte 1 and shifts it by 5, which picks the third bit from the
      // left.
      const bool masked = (mask[x / 8] >> (7 - x % 8)) & 1;
      // Two pixels share a byte: x = 4 is the high nibble of byte 2 and x = 5 its low nibble. A
      // nibble is at most 15, so it always has an entry in the 16-colour table.
      const uint8_t own = (x % 2 == 0) ? colour[x / 2] >> 4 : colour[x / 2] & 0x0F;
      uint8_t pixel = masked ? background : own;
      // The mask view replaces both choices above and shows the mask itself: transparent pixels in
      // white (index 1), the others in black (index 0).
      if (background == ICON_BACKGROUND_MASK_VIEW) pixel = masked ? 1 : 0;
      out[x] = static_cast<char>(pixel);
    }
  }
  return record;
}

std::string ColourTableRecord() {
  // The table is 16 * 3 = 48 bytes, which makes a record of 54.
  std::string record = LongRecord(kColourTableSignature, 6 + sizeof kIconColours);
  record.replace(6, sizeof kIconColours, reinterpret_cast<const char*>(kIconColours), sizeof kIconColours);
  return record;
}

std::string ParagraphStart() {
  // Two short records, 2 and 4 bytes long, each with its length in the second byte. They are built
  // from character lists because the last byte is 0, where a C string would end.
  return std::string{static_cast<char>(kParagraphSignature), 2} +
         std::string{static_cast<char>(kStyleReferenceSignature), 4, PARAGRAPH_DEFAULT_STYLE, 0};
}

// Bits outside the mask have no influence, and a value without a case gives white.
uint8_t IconBackground(uint32_t flags) {
  switch (flags & ICON_BACKGROUND_MASK) {
    case 0x4: return ICON_BACKGROUND_BLACK;
    case 0x8: return ICON_BACKGROUND_SILVER;
    case 0xC: return ICON_BACKGROUND_MASK_VIEW;
    default: return EDITOR_BACKGROUND_WHITE;
  }
}

}  // namespace

KRVSTATUS BuildImageComposite(CKRVItemComposite* composite) {
  const std::string start = ParagraphStart();
  std::unique_ptr<CKRVCDRecord> paragraph, reference;
  // The two slices, 2 bytes from offset 0 and 4 bytes from offset 2, must match what
  // ParagraphStart lays out. Both records are made before either is inserted, so a failure leaves
  // the composite unchanged.
  CreateCDRecord(TYPE_COMPOSITE, kParagraphSignature, start.data(), 2, &paragraph);
  CreateCDRecord(TYPE_COMPOSITE, kStyleReferenceSignature, start.data() + 2, 4, &reference);
  if (!paragraph || !reference) return MSG_OUT_OF_MEMORY;
  CompositeRecordList& records = composite->GetRecords();
  // Each insertion goes to the front, so the reference goes in first to end up behind the
  // paragraph: paragraph, reference, then the picture's own records.
  records.push_front(std::move(reference));
  records.push_front(std::move(paragraph));
  return 0;
}

KRVSTATUS BuildIconComposite(const CKRVItemIcon& icon, std::unique_ptr<CKRVItemComposite>* composite,
                             uint8_t background) {
  composite->reset();
  // BitmapSegmentRecord reads at fixed offsets without checks of its own, so this test is what
  // keeps it within the value. Bytes beyond the 646 are ignored.
  if (!icon.GetData() || icon.GetLength() < kIconLength) return MSG_UNEXPECTED_DATATYPE;
  // The type word comes first, as in a stored item, followed by the records in reading order. The
  // sum is 2 + 6 + 28 + 38 + 1074 + 54 = 1202 bytes.
  std::string value = std::string{TYPE_COMPOSITE, 0} + ParagraphStart() + GraphicRecord() + BitmapHeaderRecord() +
                      BitmapSegmentRecord(icon.GetData(), background) + ColourTableRecord();
  KRVSTATUS status = 0;
  *composite = std::make_unique<CKRVItemComposite>(value.data(), static_cast<uint32_t>(value.size()), &status);
  // The constructor reports failure through status, so the object exists even then and is dropped
  // here; the caller gets either a whole composite or none.
  if (status) composite->reset();
  return status;
}

KRVSTATUS CKRVPictureEditor::GetDefaultWidth(int* width) const {
  *width = 0;
  return 0;
}

// Reports success without calling the callback, so a rewrite passes over pictures and leaves their
// notes unchanged.
KRVSTATUS CKRVPictureEditor::Save(NOTEHANDLE, uint32_t, CKRVLocationPath*, TextRewriteCallback, void*) { return 0; }

KRVSTATUS CKRVPictureEditor::BuildDocument(CKRVNoteSet* noteSet, CKRVItemComposite* composite) {
  // The document exists before the records are checked, so an empty composite leaves a document
  // without content along with the error.
  m_document = std::make_unique<CKRVRORTDoc>(noteSet);
  m_document->SetBackgroundColor(m_background);
  if (composite->GetRecords().empty()) return MSG_ENTRY_NOT_FOUND;
  KRVRecordCursor cursor = KRVRecordCursor::Begin(*composite);
  return m_document->Build(composite, &cursor);
}

KRVSTATUS CKRVImageEditor::Load(NOTEHANDLE note, CKRVNoteSet* noteSet, uint32_t) {
  m_document.reset();
  std::unique_ptr<CKRVItemValue> value;
  if (KRVSTATUS status = ReadItemValue(note, "$ImageData", nullptr, &value)) return status;
  auto* image = dynamic_cast<CKRVItemComposite*>(value.get());
  if (!image) return MSG_UNEXPECTED_DATATYPE;
  // An image item has no paragraph of its own, so one is put in front before the document is
  // built.
  if (KRVSTATUS status = BuildImageComposite(image)) return status;
  BuildDocument(noteSet, image);  // a picture that does not build shows what did
  return 0;
}

KRVSTATUS CKRVIconEditor::Load(NOTEHANDLE note, CKRVNoteSet* noteSet, uint32_t flags) {
  m_document.reset();
  std::unique_ptr<CKRVItemValue> value;
  if (KRVSTATUS status = ReadItemValue(note, "IconBitmap", nullptr, &value)) return status;
  auto* icon = dynamic_cast<CKRVItemIcon*>(value.get());
  if (!icon) return MSG_UNEXPECTED_DATATYPE;
  // Set before the next two calls because both need it: masked pixels take this palette index and
  // the document gets the same one. It also stays in the editor for EraseBackground.
  m_background = IconBackground(flags);
  std::unique_ptr<CKRVItemComposite> composite;
  if (KRVSTATUS status = BuildIconComposite(*icon, &composite, m_background)) return status;
  return BuildDocument(noteSet, composite.get());
}

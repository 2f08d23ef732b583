// Rewrites of the field extension records.
#include "richtext/records/CDFieldExtensions.h"

#include <iterator>

#include "richtext/location/LocationPath.h"
#include "richtext/records/FixedPart.h"
#include "rivov/formula.h"
#include "rivov/memory.h"

namespace {

// Detail kinds of the extensions' parts (103 and up have no word).
constexpr int32_t kDetailViewDatabase = 64;   // "View dialog: Database"
constexpr int32_t kDetailViewName = 65;       // "View dialog: View"
constexpr int32_t kDetailHtmlAttributes = 67;  // "HTML Attributes"
constexpr int32_t kDetailFieldHint = 94;      // "Field Hint Text"
constexpr int32_t kDetailLightHelp = 102;     // "Richtext Light Help Text"

constexpr uint16_t At(uint16_t first, uint16_t index) { return static_cast<uint16_t>(first + 2 * index); }

// The second extension's eight short texts, each as long as its byte says, come first.
constexpr uint16_t ByteLength(uint16_t offset) { return static_cast<uint16_t>(offset | RAW_BYTE_LENGTH); }
constexpr uint16_t kExt2Leading[] = {
    ByteLength(EXT2_DECIMAL),         ByteLength(EXT2_THOUSANDS),      ByteLength(EXT2_NEGATIVE),
    ByteLength(EXT2_CURRENCY_SYMBOL), ByteLength(EXT2_SEPARATORS),     ByteLength(EXT2_SEPARATORS + 1),
    ByteLength(EXT2_SEPARATORS + 2),  ByteLength(EXT2_SEPARATORS + 3)};
constexpr RawPart kExt2Parts[] = {
    {EXT2_INPUT_ENABLED, 125, TEXT_PART_FORMULA},  // "Input Enabled Formula"
    {EXT2_CONTACT_LIST, 143, TEXT_PART_FORMULA},   // "Contact List Group Label"
    {EXT2_THUMBNAIL_NAME, 149, TEXT_PART_TEXT},
    {EXT2_IM_ONLINE, 150, TEXT_PART_FORMULA},
};
constexpr RawPart kDecsParts[] = {
    {At(DECS_FIELD_LENGTHS, 0), 99, TEXT_PART_TEXT},   // "External Field Name"
    {At(DECS_FIELD_LENGTHS, 1), 100, TEXT_PART_TEXT},  // "Metadata Object Name"
    {At(DECS_FIELD_LENGTHS, 2), 101, TEXT_PART_TEXT},  // "Data Connection Resource Name"
};

// Whether the platform can print a compiled formula (so that it is whole and not hidden).
bool IsPrintableFormula(const uint8_t* formula, uint16_t length) {
  DHANDLE text = NULLHANDLE;
  uint16_t textLength = 0;
  if (FormulaDecompile(formula, length, 0, &text, &textLength) != NOERROR) return false;
  MemFree(text);
  return true;
}

// The HTML attributes part: a length word and a type word, then the bytes. A part of type
// 0 that the platform can print (or shorter than a formula) is offered as a formula, any
// other is copied; the length word follows what was written.
KRVSTATUS RewriteHtmlAttributes(CKRVRecordReader& reader, const RecordPartWriter& writer) {
  uint16_t length = 0;
  uint16_t type = 0;
  if (!reader.ReadWord(&length) || !reader.ReadWord(&type) || length > reader.GetRemaining())
    return STATUS_RECORD_PAST_END;
  const bool formula = type == 0 && (length < 2 || IsPrintableFormula(reader.GetCursor(), length));
  const uint16_t header = writer.out->GetUsed();
  KRVSTATUS status = writer.out->AppendZeros(4);
  if (status == 0)
    status = formula ? writer.Offer(reader, kDetailHtmlAttributes, TEXT_PART_FORMULA, &length)
                     : writer.Copy(reader, length);
  if (status) return status;
  WriteLittleWord(writer.out->GetData() + header, length);
  WriteLittleWord(writer.out->GetData() + header + 2, type);
  return 0;
}

}  // namespace

KRVSTATUS CKRVCDExtField::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                  TextRewriteCallback callback, void* userData) {
  const uint16_t start = out->GetUsed();
  CKRVRecordReader reader(GetData(), GetLength());
  ODS_EXTENDED_FIELD_RECORD field;
  if (uint16_t damage = ReadFixedPart(reader, ODS_EXTENDED_FIELD, &field, GetLength()))
    return CopyDamaged(out, start, path, damage);
  if (field.DatabaseNameLength + field.ViewNameLength > reader.GetRemaining())
    return CopyDamaged(out, start, path, STATUS_RECORD_PAST_END);
  const RecordPartWriter writer{flags, out, path, callback, userData};
  uint16_t databaseLength = field.DatabaseNameLength;
  uint16_t viewLength = field.ViewNameLength;
  KRVSTATUS status = out->AppendZeros(reader.GetOffset());
  if (status == 0) status = writer.Offer(reader, kDetailViewDatabase, TEXT_PART_TEXT, &databaseLength);
  if (status == 0) status = writer.Offer(reader, kDetailViewName, TEXT_PART_TEXT, &viewLength);
  if (status == 0 && (field.Flags2 & EXTENDED_FIELD_HTML_ATTRIBUTES)) {
    status = RewriteHtmlAttributes(reader, writer);
    if (status == STATUS_RECORD_PAST_END) return CopyDamaged(out, start, path, STATUS_RECORD_PAST_END);
  }
  if (status == 0) status = writer.Copy(reader, reader.GetRemaining());
  if (status) return status;
  field.DatabaseNameLength = databaseLength;
  field.ViewNameLength = viewLength;
  return WriteFixedPart(out, start, ODS_EXTENDED_FIELD, &field);
}

KRVSTATUS CKRVCDExt2Field::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                   TextRewriteCallback callback, void* userData) {
  return RewriteRawRecord(ODS_FIELD_EXT2, kExt2Leading, std::size(kExt2Leading), kExt2Parts, std::size(kExt2Parts),
                          flags, out, path, callback, userData);
}

KRVSTATUS CKRVCDFieldHint::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                   TextRewriteCallback callback, void* userData) {
  const bool light = GetLength() >= FIELD_HINT_FLAGS + 2 &&
                     (ReadLittleWord(GetData() + FIELD_HINT_FLAGS) & FIELD_HINT_RICH_TEXT_LIGHT);
  const RawPart parts[] = {{FIELD_HINT_LENGTH, light ? kDetailLightHelp : kDetailFieldHint, TEXT_PART_TEXT}};
  return RewriteRawRecord(ODS_FIELD_HINT, nullptr, 0, parts, std::size(parts), flags, out, path, callback, userData);
}

KRVSTATUS CKRVCDDECSField::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                   TextRewriteCallback callback, void* userData) {
  return RewriteRawRecord(ODS_DECS_FIELD, nullptr, 0, kDecsParts, std::size(kDecsParts), flags, out, path, callback,
                          userData);
}

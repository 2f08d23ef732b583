// Rewrites of the map element, target, pre-table and HTML formula records.
#include "richtext/records/CDElementPartRecords.h"

#include <iterator>

#include "richtext/location/LocationPath.h"
#include "richtext/records/FixedPart.h"

namespace {

// Location codes and detail kinds.
constexpr int32_t kLocationMapElement = 27;         // "Map Element"
constexpr int32_t kLocationTarget = 28;             // "Target"
constexpr int32_t kLocationPreTable = 48;           // "Pre Table begin"
constexpr int32_t kLocationHtmlFormula = 50;        // "HTML Formula"
constexpr int32_t kLocationTargetDoubleClick = 93;  // "Target DoubleClick"
constexpr int32_t kDetailFormula = 4;               // "Formula"
constexpr int32_t kDetailText = 12;                 // "Text"
constexpr int32_t kDetailHtmlAttributes = 56;       // "HTML Attributes"
constexpr int32_t kDetailHtmlAlternate = 57;        // "HTML Alternate Text"

constexpr RawPart kMapElementParts[] = {{MAP_ELEMENT_NAME_LENGTH, 8, TEXT_PART_TEXT}};  // "Name"
// Rows follow the order of the length words: with the first at 38, the image packet's stands at 40
// and the row label's at 42.
constexpr RawPart kPreTableParts[] = {{PRE_TABLE_LENGTHS, 8, TEXT_PART_TEXT},           // "Name"
                                      {PRE_TABLE_LENGTHS + 2, 42, TEXT_PART_TEXT},      // "Image Packet"
                                      {PRE_TABLE_LENGTHS + 4, 23, TEXT_PART_TEXT}};     // "Row Label"

// The HTML formula runs to the record's end, without a length of its own.
KRVSTATUS WriteHtmlFormula(CKRVRecordReader& reader, uint8_t* fixed, const RecordPartWriter& writer, void*) {
  // Only bit 0 of the low flag word decides: 0x0001 offers the formula as detail 56, 0x0000 as
  // detail 57. The part is a formula either way.
  const int32_t detail =
      (ReadLittleWord(fixed + HTML_FORMULA_FLAGS) & HTML_FORMULA_ATTRIBUTES) ? kDetailHtmlAttributes
                                                                             : kDetailHtmlAlternate;
  // The length lives only in this local: Offer needs somewhere to keep it, but there is no field
  // in the fixed part to store it back to.
  uint16_t length = static_cast<uint16_t>(reader.GetRemaining());
  return writer.Offer(reader, detail, TEXT_PART_FORMULA, &length);
}

}  // namespace

KRVSTATUS CKRVCDMapElement::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                    TextRewriteCallback callback, void* userData) {
  EnterTransientLocation(path, kLocationMapElement);
  return RewriteRawRecord(ODS_MAP_ELEMENT, nullptr, 0, kMapElementParts, std::size(kMapElementParts), flags, out,
                          path, callback, userData);
}

KRVSTATUS CKRVCDTarget::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                TextRewriteCallback callback, void* userData) {
  // Two signatures share this class and one structure type, so the stored signature at offset 0
  // picks the entry. It is read straight from the record because the entry has to be on the path
  // before RewriteRawRecord offers the part.
  const bool doubleClick = StoredWord(GetData(), GetLength(), 0) == TARGET_DOUBLE_CLICK_SIGNATURE;
  EnterTransientLocation(path, doubleClick ? kLocationTargetDoubleClick : kLocationTarget);
  // One flag bit sets both the detail kind and the part type, and the two must change together:
  // set gives detail 4 with a formula part, clear gives detail 12 with a text part. The row is
  // therefore built for each call instead of standing in a constant table.
  const bool formula = StoredWord(GetData(), GetLength(), TARGET_FLAGS) & TARGET_IS_FORMULA;
  const RawPart parts[] = {{TARGET_LENGTH, formula ? kDetailFormula : kDetailText,
                            formula ? TEXT_PART_FORMULA : TEXT_PART_TEXT}};
  return RewriteRawRecord(ODS_TARGET, nullptr, 0, parts, std::size(parts), flags, out, path, callback, userData);
}

KRVSTATUS CKRVCDPreTableBegin::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                       TextRewriteCallback callback, void* userData) {
  EnterTransientLocation(path, kLocationPreTable);
  return RewriteRawRecord(ODS_PRE_TABLE_BEGIN, nullptr, 0, kPreTableParts, std::size(kPreTableParts), flags, out,
                          path, callback, userData);
}

KRVSTATUS CKRVCDHTMLFormula::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                     TextRewriteCallback callback, void* userData) {
  EnterTransientLocation(path, kLocationHtmlFormula);
  // With no row of lengths to describe the formula, the parts table is empty and the tail function
  // does all the work after the fixed part. It ignores its last argument, hence the null.
  const RawTail tail{WriteHtmlFormula, nullptr};
  return RewriteRawRecord(ODS_HTML_FORMULA, nullptr, 0, nullptr, 0, flags, out, path, callback, userData, &tail);
}

// Rich-text import. The records that carry paragraph style ids or a text font are listed
// in one table; every other record is copied unchanged.
#include "compound/rich_text_import.h"

#include <map>
#include <vector>

#include "bytes/little_endian.h"
#include "records/record_walk.h"
#include "rivov/ods.h"

namespace rivov {
namespace {

// Signatures of the records below that the public header does not name.
constexpr uint16_t kSigParagraphHideFormula = 0xFFBB;
constexpr uint16_t kSigParagraphFormulaReference = 0x00BC;
constexpr uint16_t kSigOldField = 0xFF84;
constexpr uint16_t kSigField = 0xFF8A;
constexpr uint16_t kSigHeaderFooter = 0xFF8E;
constexpr uint16_t kSigKeyword = 0xFF8F;
constexpr uint16_t kSigButton = 0xFFAB;
constexpr uint16_t kSigSectionBar = 0xFFAC;
constexpr uint16_t kSigTextEffect = 0xFFC3;

// Where a record keeps style ids (u16) and a font id (u32); 0 = none. The font offsets
// are those of the records' stored structures (text, field, header and footer, keyword,
// button, section bar, text effect).
struct IdPlaces {
  uint16_t signature;
  uint8_t style_offsets[2];
  uint8_t font_offset;
};
constexpr IdPlaces kIdPlaces[] = {
    {RECSIG_PARAGRAPH_DEFINITION, {4, 0}, 0},
    {RECSIG_PARAGRAPH_REFERENCE, {2, 0}, 0},
    {RECSIG_STYLE_NAME, {6, 0}, 0},
    {kSigParagraphHideFormula, {4, 0}, 0},
    {kSigParagraphFormulaReference, {2, 4}, 0},
    {RECSIG_TEXT, {0, 0}, 4},
    {kSigOldField, {0, 0}, 18},
    {kSigField, {0, 0}, 18},
    {kSigHeaderFooter, {0, 0}, 37},
    {kSigKeyword, {0, 0}, 4},
    {kSigButton, {0, 0}, 12},
    {kSigSectionBar, {0, 0}, 8},
    {kSigTextEffect, {0, 0}, 4},
};

const IdPlaces* PlacesOf(uint16_t signature) {
  for (const IdPlaces& places : kIdPlaces)
    if (places.signature == signature) return &places;
  return nullptr;
}

class Renumbering {
 public:
  Renumbering(CompoundBuilder& builder, std::span<const uint8_t> source_fonts) : builder_(builder) {
    CompoundBuilder source;
    source.LoadFonts(source_fonts);
    source_faces_ = source.Fonts();
  }

  STATUS Style(uint16_t old_id, uint16_t* new_id) {
    auto it = styles_.find(old_id);
    if (it == styles_.end()) {
      uint16_t id;
      if (STATUS status = builder_.ReserveStyleId(&id)) return status;
      it = styles_.emplace(old_id, id).first;
    }
    *new_id = it->second;
    return NOERROR;
  }

  // Built-in faces and faces the source does not list keep their ids.
  STATUS Face(uint8_t old_face, uint8_t* new_face) {
    *new_face = old_face;
    for (const FontFace& face : source_faces_)
      if (face.id == old_face && old_face >= FONT_FACE_FIRST_DOCUMENT)
        return builder_.DefineFont(face.name, face.family, new_face);
    return NOERROR;
  }

 private:
  CompoundBuilder& builder_;
  std::vector<FontFace> source_faces_;
  std::map<uint16_t, uint16_t> styles_;
};

}  // namespace

STATUS ImportRichText(CompoundBuilder& builder, std::span<const uint8_t> records,
                      std::span<const uint8_t> source_fonts) {
  Renumbering renumber(builder, source_fonts);
  std::vector<uint8_t> copy(records.begin(), records.end());
  uint16_t paragraph_style = 0;
  const STATUS status = WalkRecords(copy.data(), static_cast<uint32_t>(copy.size()), [&](const RecordView& record) {
    const IdPlaces* places = PlacesOf(record.signature);
    if (places == nullptr) return STATUS(NOERROR);
    uint8_t* bytes = copy.data() + (record.bytes - copy.data());  // the writable copy
    for (uint8_t offset : places->style_offsets) {
      if (offset == 0 || record.length < offset + 2u) continue;
      uint16_t id;
      if (STATUS s = renumber.Style(ReadU16(bytes + offset), &id)) return s;
      bytes[offset] = static_cast<uint8_t>(id);
      bytes[offset + 1] = static_cast<uint8_t>(id >> 8);
      if (record.signature == RECSIG_PARAGRAPH_REFERENCE) paragraph_style = id;
    }
    if (places->font_offset && record.length >= places->font_offset + 4u)
      return renumber.Face(bytes[places->font_offset], &bytes[places->font_offset]);
    return STATUS(NOERROR);
  });
  if (status) return status;
  builder.AppendRecords(copy, paragraph_style);
  return NOERROR;
}

}  // namespace rivov

// Compound text content. A paragraph is a paragraph record followed by a reference to
// its style; a style's definition (and name) records are written where it is defined,
// so they always precede the paragraphs that refer to them.
#include "compound/compound_builder.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "compound/lmbcs_cut.h"
#include "records/record_append.h"
#include "records/record_walk.h"
#include "rivov/status.h"

namespace rivov {
namespace {

constexpr uint32_t kLastStyleId = 0xFFFF;
constexpr uint8_t kLastFaceId = 0xFF;
constexpr size_t kStyleNameMax = STYLE_NAME_FIELD_SIZE - 1;
constexpr size_t kFaceNameMax = FONT_FACE_NAME_SIZE - 1;

ODS_PARAGRAPH_DEFINITION_RECORD DefinitionOf(const COMPOUNDSTYLE& style, uint16_t id) {
  ODS_PARAGRAPH_DEFINITION_RECORD pab{};
  pab.Header.Signature = RECSIG_PARAGRAPH_DEFINITION;
  pab.StyleId = id;
  pab.JustifyMode = style.JustifyMode;
  pab.LineSpacing = style.LineSpacing;
  pab.SpaceBefore = style.SpaceBefore;
  pab.SpaceAfter = style.SpaceAfter;
  pab.LeftMargin = style.LeftMargin;
  pab.RightMargin = style.RightMargin;
  pab.FirstLineMargin = style.FirstLineMargin;
  pab.TabCount = style.TabCount;
  std::copy(style.Tabs, style.Tabs + style.TabCount, pab.Tabs);
  pab.Flags = style.Flags;
  return pab;
}

}  // namespace

bool CompoundBuilder::IsDefined(uint32_t style_id) const {
  return style_id < defined_styles_.size() && defined_styles_[style_id];
}

STATUS CompoundBuilder::ReserveStyleId(uint16_t* style_id) {
  const size_t id = std::max<size_t>(defined_styles_.size(), 1);
  if (id > kLastStyleId) return STATUS_COMPOUND_TOO_MANY_STYLES;
  defined_styles_.resize(id + 1);
  defined_styles_[id] = true;
  *style_id = static_cast<uint16_t>(id);
  return NOERROR;
}

STATUS CompoundBuilder::DefineStyle(const COMPOUNDSTYLE& style, const char* name, uint32_t* style_id) {
  if (style.TabCount > PARAGRAPH_MAX_TABS || (name && std::strlen(name) > kStyleNameMax))
    return STATUS_ARGUMENT_INVALID;
  uint16_t id;
  if (STATUS status = ReserveStyleId(&id)) return status;
  const ODS_PARAGRAPH_DEFINITION_RECORD pab = DefinitionOf(style, id);
  AppendRecord(records_, ODS_PARAGRAPH_DEFINITION, &pab);
  if (name) {
    ODS_STYLE_NAME_RECORD named{};
    named.Header.Signature = static_cast<uint8_t>(RECSIG_STYLE_NAME);
    named.StyleId = id;
    std::memcpy(named.Name, name, std::strlen(name));
    AppendRecord(records_, ODS_STYLE_NAME, &named);
  }
  if (style_id) *style_id = id;
  return NOERROR;
}

STATUS CompoundBuilder::DefineFont(std::string_view name, uint8_t family, uint8_t* face_id) {
  if (name.empty() || name.size() > kFaceNameMax || name.find('\0') != std::string_view::npos)
    return STATUS_ARGUMENT_INVALID;
  for (const FontFace& face : fonts_)
    if (face.name.size() == name.size() && strncasecmp(face.name.data(), name.data(), name.size()) == 0) {
      *face_id = face.id;
      return NOERROR;
    }
  auto taken = [&](unsigned id) {
    return std::any_of(fonts_.begin(), fonts_.end(), [&](const FontFace& f) { return f.id == id; });
  };
  unsigned id = FONT_FACE_FIRST_DOCUMENT;
  while (id <= kLastFaceId && taken(id)) ++id;
  if (id > kLastFaceId) return STATUS_COMPOUND_TOO_MANY_FONTS;
  fonts_.push_back({static_cast<uint8_t>(id), family, std::string(name)});
  fonts_changed_ = true;
  *face_id = static_cast<uint8_t>(id);
  return NOERROR;
}

void CompoundBuilder::LoadFonts(std::span<const uint8_t> font_records) {
  WalkRecords(font_records.data(), static_cast<uint32_t>(font_records.size()), [&](const RecordView& record) {
    const uint16_t fixed = OdsLength(ODS_FONT_TABLE);
    if (record.signature != RECSIG_FONT_TABLE || record.length < fixed) return STATUS(NOERROR);
    ODS_FONT_TABLE_RECORD table;
    const void* cursor = record.bytes;
    OdsRead(&cursor, ODS_FONT_TABLE, &table, 1);
    const uint32_t fits = (record.length - fixed) / OdsLength(ODS_FONT_FACE);
    for (uint32_t i = 0; i < std::min<uint32_t>(table.FaceCount, fits); ++i) {
      ODS_FONT_FACE_ENTRY entry;
      OdsRead(&cursor, ODS_FONT_FACE, &entry, 1);
      fonts_.push_back({entry.Face, entry.Family, std::string(entry.Name, strnlen(entry.Name, sizeof entry.Name))});
    }
    return STATUS(NOERROR);
  });
}

std::vector<uint8_t> CompoundBuilder::FontTableRecords() const {
  std::string entries(fonts_.size() * OdsLength(ODS_FONT_FACE), '\0');
  void* cursor = entries.data();
  for (const FontFace& face : fonts_) {
    ODS_FONT_FACE_ENTRY entry{face.id, face.family, {}};
    std::memcpy(entry.Name, face.name.data(), face.name.size());
    OdsWrite(&cursor, ODS_FONT_FACE, &entry, 1);
  }
  ODS_FONT_TABLE_RECORD table{{RECSIG_FONT_TABLE, 0}, static_cast<uint16_t>(fonts_.size())};
  std::vector<uint8_t> records;
  AppendRecord(records, ODS_FONT_TABLE, &table, entries);
  return records;
}

void CompoundBuilder::StartParagraph(uint16_t style_id) {
  const RECORD_BYTE_HEADER paragraph{static_cast<uint8_t>(RECSIG_PARAGRAPH), 0};
  AppendRecord(records_, ODS_PARAGRAPH, &paragraph);
  const ODS_PARAGRAPH_REFERENCE_RECORD reference{{static_cast<uint8_t>(RECSIG_PARAGRAPH_REFERENCE), 0}, style_id};
  AppendRecord(records_, ODS_PARAGRAPH_REFERENCE, &reference);
  current_style_ = style_id;
}

// Opens the paragraph a text goes into: a new one for another style (or when asked),
// else the open one; the first paragraph without a style gets a default style.
STATUS CompoundBuilder::EnterParagraph(uint32_t style_id, bool force_new) {
  if (style_id != STYLE_ID_SAME && !IsDefined(style_id)) return STATUS_COMPOUND_STYLE_UNKNOWN;
  uint32_t style = style_id == STYLE_ID_SAME ? current_style_ : style_id;
  if (style == 0) {
    COMPOUNDSTYLE standard;
    CompoundTextStyleInit(&standard);
    if (STATUS status = DefineStyle(standard, nullptr, &style)) return status;
  }
  if (force_new || current_style_ != style) StartParagraph(static_cast<uint16_t>(style));
  return NOERROR;
}

void CompoundBuilder::AppendRuns(uint32_t font_id, std::string_view text) {
  const ODS_TEXT_RECORD run{{RECSIG_TEXT, 0}, font_id};
  do {
    const size_t cut = LmbcsCutBefore(text, COMPOUND_TEXT_RUN_LIMIT);
    AppendRecord(records_, ODS_TEXT, &run, text.substr(0, cut));
    text.remove_prefix(cut);
  } while (!text.empty());
}

STATUS CompoundBuilder::AddText(uint32_t style_id, uint32_t font_id, std::string_view text,
                                std::string_view delimiter, bool delimiters_end_paragraphs) {
  if (STATUS status = EnterParagraph(style_id, false)) return status;
  if (!delimiters_end_paragraphs || delimiter.empty() || text.empty()) {
    AppendRuns(font_id, text);
    return NOERROR;
  }
  for (bool first = true;; first = false) {
    const size_t end = text.find(delimiter);
    if (!first) StartParagraph(current_style_);
    if (end != 0 && !text.empty()) AppendRuns(font_id, text.substr(0, end));
    if (end == std::string_view::npos) return NOERROR;
    text.remove_prefix(end + delimiter.size());
  }
}

STATUS CompoundBuilder::AddParagraph(uint32_t style_id, uint32_t font_id, std::string_view text) {
  if (STATUS status = EnterParagraph(style_id, true)) return status;
  AppendRuns(font_id, text);
  return NOERROR;
}

void CompoundBuilder::AppendRecords(std::span<const uint8_t> records, uint16_t paragraph_style) {
  records_.insert(records_.end(), records.begin(), records.end());
  if (paragraph_style) current_style_ = paragraph_style;
}

}  // namespace rivov

// The content of one compound text: its stream of rich-text records, the paragraph
// styles defined in it and the document faces it uses. Knows nothing of notes; the
// exported calls read and write the items.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rivov/compound_text.h"

namespace rivov {

struct FontFace {
  uint8_t id;
  uint8_t family;
  std::string name;
};

class CompoundBuilder {
 public:
  // Styles: a defined style (with a style-name record when `name` is given), or a bare
  // new id for a style whose definition record comes from elsewhere.
  STATUS DefineStyle(const COMPOUNDSTYLE& style, const char* name, uint32_t* style_id);
  STATUS ReserveStyleId(uint16_t* style_id);

  // Faces: the id of the face of that name (compared without case), defined if new.
  STATUS DefineFont(std::string_view name, uint8_t family, uint8_t* face_id);
  // Faces already in the note's $Fonts, from its records.
  void LoadFonts(std::span<const uint8_t> font_records);
  bool FontsChanged() const { return fonts_changed_; }
  const std::vector<FontFace>& Fonts() const { return fonts_; }
  // The $Fonts value (records, without the type word).
  std::vector<uint8_t> FontTableRecords() const;

  // Text: a run in the current paragraph, or a new paragraph holding the text.
  STATUS AddText(uint32_t style_id, uint32_t font_id, std::string_view text, std::string_view delimiter,
                 bool delimiters_end_paragraphs);
  STATUS AddParagraph(uint32_t style_id, uint32_t font_id, std::string_view text);

  // Records copied in whole (their ids already renumbered); `paragraph_style` is the style
  // the copied text ends in, 0 when it started no paragraph.
  void AppendRecords(std::span<const uint8_t> records, uint16_t paragraph_style);

  const std::vector<uint8_t>& Records() const { return records_; }

 private:
  STATUS EnterParagraph(uint32_t style_id, bool force_new);
  void StartParagraph(uint16_t style_id);
  void AppendRuns(uint32_t font_id, std::string_view text);
  bool IsDefined(uint32_t style_id) const;

  std::vector<uint8_t> records_;
  std::vector<bool> defined_styles_;  // index = style id
  uint16_t current_style_ = 0;        // style of the open paragraph; 0 = none open
  std::vector<FontFace> fonts_;
  bool fonts_changed_ = false;
};

}  // namespace rivov

// Formatters of colours, fonts and the element header that holds both.
#include "compare/formatters/FormatterMessages.h"
#include "compare/nodes/DIFFNodeData.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "richtext/buffer/RecordReader.h"

namespace {

// The platform's colour index has this many named entries.
constexpr uint16_t COLOR_INDEX_COUNT = 240;

// Colour-value flags with a name, in the order they are listed.
const NodeFlagEntry kColorValueFlags[] = {
    {1, 0x0001, MSG_COLOR_RGB}, {1, 0x0004, MSG_COLOR_NONE}, {1, 0x0008, MSG_COLOR_SYSTEM},
    {1, 0x0010, MSG_COLOR_GRADIENT}, {0, 0, 0}};

// The platform's standard faces by face id.
const NodeEnumEntry kStandardFaces[] = {
    {0, MSG_FACE_ROMAN}, {1, MSG_FACE_SWISS}, {4, MSG_FACE_TYPEWRITER}, {0, 0}};

// Font attributes: the mask the attribute byte is tested under and the value it must have;
// texts follow from MSG_ATTRIBUTE_FIRST in this order.
struct FontAttribute {
  uint8_t mask;
  uint8_t value;
};
constexpr FontAttribute kFontAttributes[] = {
    {0x01, 0x01}, {0x02, 0x02}, {0x04, 0x04}, {0x08, 0x08},  // bold, italic, underline, strikethrough
    {0x90, 0x10}, {0xA0, 0x20}, {0xB0, 0x80},                // superscript, subscript, shadow
    {0x90, 0x90}, {0xA0, 0xA0},                              // emboss, extrude
};

}  // namespace

void CDIFFNodeData::AddPropertyColor(KRVSTATUS label, uint16_t index) {
  CKRVString text;
  if (index < COLOR_INDEX_COUNT)
    LoadMessageString(MSG_COLOR_NAME_FIRST + index, &text);
  else
    FormatMessageString(MSG_COLOR_UNRECOGNIZED, &text, static_cast<unsigned>(index));
  AddLabelled(label, text.GetText());
}

void CDIFFNodeData::AddColorValueFlags(uint16_t flags) {
  // A value of 0 writes nothing, like every flag word.
  AddPropertyFlags(MSG_COLOR_FLAGS, flags, kColorValueFlags);
}

void CDIFFNodeData::AddPropertyColorValue(const uint8_t value[6]) {
  const uint16_t flags = ReadLittleWord(value);
  AddColorValueFlags(flags);
  const bool rgb = (flags & 0x0001) != 0;
  const KRVSTATUS rgbLabels[4] = {MSG_RED, MSG_GREEN, MSG_BLUE, MSG_UNUSED_COMPONENT};
  for (int k = 0; k < 4; ++k)
    AddPropertyByte(rgb ? rgbLabels[k] : MSG_COMPONENT_FIRST + static_cast<KRVSTATUS>(k), value[2 + k]);
}

void CDIFFNodeData::AddPropertyRGB(KRVSTATUS label, uint32_t value) {
  AddLabelAlone(label);
  AddPropertyByte(MSG_RED, value >> 16);
  AddPropertyByte(MSG_GREEN, value >> 8);
  AddPropertyByte(MSG_BLUE, value);
}

void CDIFFNodeData::AddPropertyFontId(KRVSTATUS label, uint32_t fontId) {
  AddLabelAlone(label);
  m_lines.RaiseDepth();
  const uint8_t face = fontId & 0xFF;
  bool named = false;
  for (const NodeEnumEntry* entry = kStandardFaces; entry->textId; ++entry)
    if (entry->value == face) {
      AddPropertyMessage(MSG_FACE, entry->textId);
      named = true;
    }
  if (!named) AddPropertyWord(MSG_FACE, face);
  AddFontAttributes(fontId);
  AddPropertyColor(MSG_FONT_COLOR, (fontId >> 16) & 0xFF);
  AddPropertyByte(MSG_POINT_SIZE, fontId >> 24);
  m_lines.LowerDepth();
}

void CDIFFNodeData::AddFontAttributes(uint32_t fontId) {
  const uint8_t attributes = (fontId >> 8) & 0xFF;
  if (attributes == 0) return;
  AddLabelAlone(MSG_FONT_ATTRIBUTES);
  m_lines.RaiseDepth();
  KRVSTATUS text = MSG_ATTRIBUTE_FIRST;
  for (const FontAttribute& attribute : kFontAttributes) {
    if ((attributes & attribute.mask) == attribute.value) {
      CKRVString name;
      LoadMessageString(text, &name);
      m_lines.AddLine(name.GetText());
    }
    ++text;
  }
  m_lines.LowerDepth();
}

void CDIFFNodeData::AddPropertyElementHeader(const void*, const uint8_t header[20]) {
  AddLabelAlone(MSG_ELEMENT_HEADER);
  const KRVSTATUS placement[4] = {MSG_LEFT_TWIPS, MSG_TOP_TWIPS, MSG_WIDTH_TWIPS, MSG_HEIGHT_TWIPS};
  for (int k = 0; k < 4; ++k) AddPropertyWord(placement[k], ReadLittleWord(header + 2 * k));
  AddPropertyFontId(MSG_FONT_ID, ReadLittleDword(header + 8));
  AddPropertyColor(MSG_BACKGROUND_COLOR, header[12]);
  AddPropertyByte(MSG_SPARE, header[13]);
  AddLabelAlone(MSG_V5_BACKGROUND_COLOR);
  m_lines.RaiseDepth();
  AddPropertyColorValue(header + 14);
  m_lines.LowerDepth();
}

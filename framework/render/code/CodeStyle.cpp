// Code fonts and token colours read from the platform's environment.
#include "render/code/CodeStyle.h"

#include <cstring>
#include <string_view>

#include "core/string/KRVString.h"
#include "core/string/LmbcsText.h"
#include "render/code/CodeRichText.h"
#include "rivov/environment.h"
#include "rivov/ods.h"

namespace {

// Buffers the variables are read into (one byte for the NUL).
constexpr uint16_t FONT_VARIABLE_SIZE = 52;
constexpr uint16_t COLOR_VARIABLE_SIZE = 256;

// The font variable of each kind, in the order the kinds choose.
struct FontVariable {
  uint32_t kind;
  const char* name;
};
constexpr FontVariable FONT_VARIABLES[] = {
    {CODE_FORMULA, "FormulaFont"},
    {CODE_RIVOVSCRIPT, "ScriptFont"},
    {CODE_SIMPLE_ACTIONS, "SimpleActionFont"},
    {CODE_JAVA, "ScriptFont"},
};

// Face names with a built-in face of their own; any other face is shown in face 1.
struct FaceName {
  const char* name;
  uint8_t face;
};
constexpr FaceName FACE_NAMES[] = {
    {"Courier", FONT_FACE_TYPEWRITER},
    {"Courier New", FONT_FACE_TYPEWRITER},
    {"Tms Rmn", FONT_FACE_ROMAN},
    {"Times New Roman", FONT_FACE_ROMAN},
};

uint8_t FaceOf(std::string_view name) {
  for (const FaceName& face : FACE_NAMES) {
    const size_t length = std::strlen(face.name);
    if (CompareText(name.data(), static_cast<uint32_t>(name.size()), face.name, static_cast<uint32_t>(length),
                    COMPARE_TEXT_EXACT) == 0)
      return face.face;
  }
  return FONT_FACE_SWISS;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The hex number after the comma (blanks before it skipped, ended by a blank or the end);
// false when it is empty, longer than a font id or holds another character.
bool ParseFontNumber(const char* text, uint32_t* number) {
  while (*text == ' ') ++text;
  uint32_t value = 0;
  int digits = 0;
  for (; *text != '\0' && *text != ' '; ++text, ++digits) {
    const int digit = HexDigit(*text);
    if (digit < 0 || digits == 8) return false;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  *number = value;
  return digits > 0;
}

uint8_t ColorVariable(const char* name, uint8_t unset) {
  char value[COLOR_VARIABLE_SIZE];
  if (!EnvironmentGetText(name, value, sizeof value)) return unset;
  return static_cast<uint8_t>(static_cast<uint16_t>(CKRVString(value).ToInt()));
}

}  // namespace

uint32_t CodeFontId(uint32_t kindFlags) {
  for (const FontVariable& variable : FONT_VARIABLES) {
    if (!(kindFlags & variable.kind)) continue;
    char value[FONT_VARIABLE_SIZE];
    if (!EnvironmentGetText(variable.name, value, sizeof value)) return CODE_DEFAULT_FONT;
    const char* comma = std::strchr(value, ',');
    uint32_t fontId = 0;
    if (!comma || !ParseFontNumber(comma + 1, &fontId)) return CODE_DEFAULT_FONT;
    return (fontId & ~0xFFu) | FaceOf(std::string_view(value, static_cast<size_t>(comma - value)));
  }
  return CODE_DEFAULT_FONT;
}

CodeColors ReadCodeColors() {
  return {ColorVariable("Keyword", 4), ColorVariable("Identifier", 0), ColorVariable("Comment", 9),
          ColorVariable("Directive", 5)};
}

uint32_t CodeColors::FontFor(uint32_t baseFontId, int32_t category) const {
  uint8_t color = identifier;
  if (category == COLOR_KEYWORD) color = keyword;
  else if (category == COLOR_COMMENT) color = comment;
  else if (category == COLOR_DIRECTIVE) color = directive;
  return (baseFontId & 0xFF00FFFFu) | static_cast<uint32_t>(color) << 16;
}

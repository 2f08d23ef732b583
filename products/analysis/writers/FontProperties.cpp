// Font ids: byte 0 the face, byte 1 the attributes, byte 2 the colour index, byte 3 the
// point size.
#include "writers/FontProperties.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "model/QordMessageIds.h"
#include "rivov/item.h"
#include "writers/ColourProperty.h"
#include "writers/KeywordTables.h"

namespace {

// Faces 0 to 4 are the platform's own; a font id of 0 as a whole is its sans-serif face.
constexpr uint8_t STANDARD_FACE_COUNT = 5;
constexpr uint8_t DEFAULT_SANS_SERIF_FACE = 1;

// Attribute bits with their style names, in the order they are listed.
constexpr BitKeyword kFontStyles[] = {{0x01, "Bold"}, {0x02, "Italic"}, {0x04, "Underline"}, {0x08, "Strikethrough"}};

CKRVString FaceName(uint32_t fontId, const CKRVFontList& fonts) {
  const uint8_t face = fontId == 0 ? DEFAULT_SANS_SERIF_FACE : static_cast<uint8_t>(fontId);
  CKRVString name;
  if (face < STANDARD_FACE_COUNT) {
    LoadMessageString(MSG_QORD_STANDARD_FACE_FIRST + face, &name);
  } else if (const KRVFontFace* entry = fonts.Find(face)) {
    name.Assign(entry->name, strnlen(entry->name, FONT_LIST_NAME_SIZE));
  }
  return name;
}

}  // namespace

KRVSTATUS WriteFontProperties(NOTEHANDLE note, const char* prefix, uint32_t fontId, const CKRVFontList& fonts) {
  const std::string name(prefix);
  WriteTextListItem(note, (name + "Name").c_str(), FaceName(fontId, fonts));
  ItemSetNumber(note, (name + "Size").c_str(), static_cast<uint8_t>(fontId >> 24));
  std::vector<CKRVString> styles;
  AddBitKeywords(static_cast<uint8_t>(fontId >> 8), kFontStyles, &styles);
  if (styles.empty()) styles.emplace_back("Plain");
  WriteTextListFromList(note, (name + "Style").c_str(), styles);
  const auto colour = static_cast<uint8_t>(fontId >> 16);
  WriteTextListItem(note, (name + "Color").c_str(), CKRVString(std::to_string(colour).c_str()));
  WriteTextListItem(note, (name + "ColorName").c_str(), PaletteColourName(colour));
  return 0;
}

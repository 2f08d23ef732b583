/*
 * Turns a packed font id into a LOGFONTW. BuildLogFont lets ChooseFace resolve the low byte to a
 * name and family, from the standard faces or the document's table, then adds size and attributes
 * from the other bytes. Where no name is found, the face name stays empty and the family guides
 * the system's choice.
 */
#include "render/routines/LogFontBuilder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/fonts/SystemCharSet.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/WideMessage.h"
#include "core/string/WideText.h"
#include "render/routines/FontList.h"
#include "rivov/ods.h"

namespace {

// The face name, family and point size a face id resolves to.
struct FaceChoice {
  std::u16string name;
  uint8_t family = FONT_FAMILY_ANY;
  // Set when the document's table lacks the face; the size in the font id is then replaced by
  // FONT_FALLBACK_POINTS.
  bool fallbackSize = false;
};

// The standard faces by id; faces 2 and 3 have no name.
struct StandardFace {
  uint8_t faceId;
  KRVSTATUS nameMessage;
  uint8_t family;
};
constexpr StandardFace kStandardFaces[] = {
    {FONT_FACE_ROMAN, MSG_FACE_ROMAN, FONT_FAMILY_ROMAN},
    {FONT_FACE_SWISS, MSG_FACE_SWISS, FONT_FAMILY_SWISS},
    {FONT_FACE_TYPEWRITER, MSG_FACE_TYPEWRITER, FONT_FAMILY_TYPEWRITER},
};

// A table face named "Helvetica" is left to the system, which picks a face by family.
constexpr char kFamilyChosenFace[] = "Helvetica";

FaceChoice ChooseDocumentFace(uint8_t faceId, const CKRVFontList* fonts) {
  FaceChoice choice;
  // The table may be null, which counts as a missing face.
  const KRVFontFace* face = fonts ? fonts->Find(faceId) : nullptr;
  if (!face) {
    choice.fallbackSize = true;
    return choice;
  }
  choice.family = face->family;
  if (std::strcmp(face->name, kFamilyChosenFace) != 0) choice.name = TextToWideString(face->name);
  return choice;
}

FaceChoice ChooseFace(uint8_t faceId, const CKRVFontList* fonts) {
  if (faceId >= FONT_FACE_FIRST_DOCUMENT) return ChooseDocumentFace(faceId, fonts);
  for (const StandardFace& standard : kStandardFaces)
    if (standard.faceId == faceId) return {LoadMessageWide(standard.nameMessage), standard.family, false};
  // An id below the document range without a standard entry gets no name and FONT_FAMILY_ANY, but
  // keeps its own point size.
  return {};
}

}  // namespace

void BuildLogFont(uint32_t fontId, const CKRVFontList* fonts, int dpiY, LOGFONTW* font) {
  const uint8_t attributes = static_cast<uint8_t>(fontId >> 8);
  FaceChoice face = ChooseFace(FONT_ID_FACE(fontId), fonts);
  const int points = face.fallbackSize ? FONT_FALLBACK_POINTS : static_cast<int>(fontId >> 24);
  *font = LOGFONTW{};
  // A point is 1/72 inch: 12 points at 96 dpi give -16. The multiplication comes first so that the
  // division truncates only once.
  font->lfHeight = -(points * dpiY / 72);
  font->lfWeight = (attributes & FONT_ATTRIB_BOLD) ? FW_BOLD : FW_NORMAL;
  font->lfItalic = (attributes & FONT_ATTRIB_ITALIC) ? 1 : 0;
  font->lfUnderline = (attributes & FONT_ATTRIB_UNDERLINE) ? 1 : 0;
  font->lfStrikeOut = (attributes & FONT_ATTRIB_STRIKEOUT) ? 1 : 0;
  font->lfCharSet = GetSystemCharSet();
  font->lfQuality = PROOF_QUALITY;
  font->lfPitchAndFamily = face.family;
  // At most LF_FACESIZE - 1 characters are copied, so the last element keeps the zero from the
  // reset above and ends the name.
  const size_t length = std::min<size_t>(face.name.size(), LF_FACESIZE - 1);
  std::copy_n(face.name.begin(), length, font->lfFaceName);
}

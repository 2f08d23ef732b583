// Stored font values, split with the settings tokenizer (two separators in a row give an
// empty field, one at the very end gives none).
#include "compare/options/FontSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/settings/KRVTokenizer.h"
#include "core/string/LmbcsText.h"

namespace {

// Copies a face name into its fixed field, cut at a whole character, NUL-terminated.
void CopyFaceName(char (&field)[FONT_FACE_NAME_SIZE], const CKRVString& name) {
  const uint32_t fit = static_cast<uint32_t>(std::min<size_t>(name.GetLength(), FONT_FACE_NAME_SIZE - 1));
  const uint32_t bytes = WholeCharBytes(name.GetText(), fit, NativeCharSetInfo());
  std::memset(field, 0, sizeof field);
  std::memcpy(field, name.GetText(), bytes);
}

}  // namespace

std::string FontSettingText(const FontFaceEntry& face, const RivovFontId& id) {
  char name[FONT_FACE_NAME_SIZE + 1] = {};
  std::memcpy(name, face.Name, FONT_FACE_NAME_SIZE);
  char text[FONT_FACE_NAME_SIZE + 4 * 4 + 8];  // the name and four numbers of at most three digits
  std::snprintf(text, sizeof text, "%i;%s;%i;%i;%i;", face.Family, name, id.attributes, id.color, id.points);
  return text;
}

bool ReadFontSettings(const CKRVString& value, int count, FontFaceEntry* faces, RivovFontId* ids) {
  CKRVTokenizer tokenizer(value, CKRVString(";"));
  if (tokenizer.Count() != count * FONT_SETTING_FIELDS) return false;
  for (int font = 0; font < count; ++font) {
    faces[font].Family = static_cast<uint8_t>(tokenizer.Next().ToInt());
    CopyFaceName(faces[font].Name, tokenizer.Next());
    ids[font].attributes = static_cast<uint8_t>(tokenizer.Next().ToInt());
    ids[font].color = static_cast<uint8_t>(tokenizer.Next().ToInt());
    ids[font].points = static_cast<uint8_t>(tokenizer.Next().ToInt());
  }
  return true;
}

// Font descriptions from product messages: style texts carry their own leading ", ".
#include "core/fonts/FontDescription.h"

#include <algorithm>
#include <cstdio>

#include "core/fonts/ColorTable.h"
#include "core/fonts/FontRecord.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/WideMessage.h"
#include "core/string/WideText.h"

void FormatFontDescription(const LOGFONTW& font, COLORREF color, std::u16string* description) {
  // The search stops at LF_FACESIZE, so a face name that fills the array without a NUL is still
  // read within bounds.
  const std::u16string face(font.lfFaceName, std::find(font.lfFaceName, font.lfFaceName + LF_FACESIZE, u'\0'));
  std::u16string text = face.empty() ? LoadMessageWide(MSG_DEFAULT_SYSTEM_FONT) : face;
  char size[32];
  // The height is converted to points first: a height of 0 gives ", 10 Pt".
  std::snprintf(size, sizeof size, ", %i Pt", PointsFromFontHeight(font.lfHeight));
  text += TextToWideString(size);
  // The order here is the order in the text. Only a weight of exactly FW_BOLD (700) counts as
  // bold; 600 or 800 adds nothing.
  const struct {
    bool applies;
    KRVSTATUS id;
  } styles[] = {{font.lfWeight == FW_BOLD, MSG_FONT_BOLD},
                {font.lfItalic != 0, MSG_FONT_ITALIC},
                {font.lfUnderline != 0, MSG_FONT_UNDERLINE},
                {font.lfStrikeOut != 0, MSG_FONT_STRIKEOUT}};
  for (const auto& style : styles) {
    if (style.applies) text += LoadMessageWide(style.id);
  }
  // A colour outside the table takes the name of entry 0.
  std::u16string colorName;
  ColorName(color, &colorName);
  *description = text + u", " + colorName + u".";
}

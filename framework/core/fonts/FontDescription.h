// The one-line description of a font choice that the products' option pages show.
#pragma once
#include <string>

#include "windef.h"
#include "wingdi.h"

// "Face, 10 Pt, Bold, Red.": the face (or the default font's name), the point size, the
// styles that apply and the colour's name.
void FormatFontDescription(const LOGFONTW& font, COLORREF color, std::u16string* description);

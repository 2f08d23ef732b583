// Font choices as the "Varix" keys of the settings file keep them: per font five fields,
// each ended by ";": pitch and family, face name, style bits, colour index, point size.
// The report fonts and the text dialog's fonts are stored this way.
#pragma once
#include <string>

#include "core/fonts/FontRecord.h"
#include "core/string/KRVString.h"

// Fields per font in a stored value.
constexpr int FONT_SETTING_FIELDS = 5;

// The five fields of one font, each with its ";".
std::string FontSettingText(const FontFaceEntry& face, const RivovFontId& id);

// Reads `count` fonts from a stored value; false, with nothing written, unless the value
// splits into exactly that many fonts.
bool ReadFontSettings(const CKRVString& value, int count, FontFaceEntry* faces, RivovFontId* ids);

// Loading and saving the four "Varix" keys. Values are split with the settings tokenizer:
// two separators in a row give an empty token, one at the very end gives none.
#include "compare/options/CompareOptions.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "compare/diff/LineDiff.h"
#include "compare/options/FontSettings.h"
#include "core/settings/KRVTokenizer.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/LmbcsText.h"

namespace {

std::vector<CKRVString> Tokens(const CKRVString& text, const char* separator) {
  CKRVTokenizer tokenizer(text, CKRVString(separator));
  // Count fixes the size before the first Next, so Next is called exactly once per token and an
  // empty text in the middle keeps its place.
  std::vector<CKRVString> tokens(tokenizer.Count());
  for (CKRVString& token : tokens) token = tokenizer.Next();
  return tokens;
}

CKRVString ReadSetting(const char* key) {
  CKRVString value;
  ReadIniString(COMPARE_SETTINGS_SECTION, key, &value);
  return value;
}

std::string Formatted(const char* format, ...) {
  char buffer[FORMAT_TEXT_BUFFER];
  va_list arguments;
  va_start(arguments, format);
  const int length = FormatTextV(buffer, format, arguments);
  va_end(arguments);
  // A negative length gives an empty text; a length beyond the buffer is cut to what fits before
  // the NUL.
  return length < 0 ? std::string() : std::string(buffer, std::min<size_t>(length, sizeof buffer - 1));
}

}  // namespace

CompareOptions& GetCompareOptions() {
  static CompareOptions options;
  return options;
}

// Fonts, m_userFontsLoaded and the report level offset keep their values. The defaults leave
// REPORT_USER_FONTS off.
void CompareOptions::Reset() {
  m_previewFlags = 0;
  m_displayFlags = DISPLAY_FLAGS_DEFAULT;
  m_reportOptions = REPORT_OPTIONS_DEFAULT;
  m_whitespace = WHITESPACE_SETTING_NONE;
  m_reportDatabase.Release();
  m_toolTips = true;
}

int CompareOptions::GetWhitespaceMode() const {
  switch (m_whitespace) {
    case WHITESPACE_SETTING_LEADING: return WHITESPACE_TRIM;
    case WHITESPACE_SETTING_ALL: return WHITESPACE_COLLAPSE;
    default: return WHITESPACE_EXACT;
  }
}

// The options key has to come first: it sets m_reportOptions, in which LoadFontsKey may clear a
// bit, and its fallback Reset also sets white space and tool tips, which the later steps then
// replace with the stored values.
void CompareOptions::Load() {
  LoadOptionsKey();
  LoadFontsKey();
  LoadWhitespaceKey();
  // A key held nowhere reads as the non-zero missing marker: tool tips on.
  m_toolTips = ReadIniInt(COMPARE_SETTINGS_SECTION, COMPARE_TOOLTIPS_KEY) != 0;
}

void CompareOptions::LoadOptionsKey() {
  const std::vector<CKRVString> tokens = Tokens(ReadSetting(COMPARE_OPTIONS_KEY), ",");
  // Both numbers are needed; a missing or shorter value resets the options. "2,393223," has two
  // tokens, because the closing comma adds none, and so leaves m_reportDatabase as it was.
  if (tokens.size() < 2) {
    Reset();
    return;
  }
  m_displayFlags = static_cast<uint32_t>(tokens[0].ToInt());
  m_reportOptions = static_cast<uint32_t>(tokens[1].ToLong());
  if (tokens.size() > 2) m_reportDatabase = tokens[2];
}

void CompareOptions::LoadFontsKey() {
  m_userFontsLoaded = ReadFontSettings(ReadSetting(COMPARE_FONTS_KEY), REPORT_FONT_COUNT, m_fontFaces, m_fontStyles);
  // Without a full set of stored fonts the report must not ask for them, whatever the options key
  // said.
  if (!m_userFontsLoaded) m_reportOptions &= ~REPORT_USER_FONTS;
}

void CompareOptions::LoadWhitespaceKey() {
  const std::vector<CKRVString> tokens = Tokens(ReadSetting(COMPARE_WHITESPACE_KEY), ";");
  // Exactly one token counts: "32" gives leading white space, while an empty value or "32;64"
  // falls back to none.
  m_whitespace = tokens.size() == 1 ? static_cast<uint32_t>(tokens[0].ToInt()) : WHITESPACE_SETTING_NONE;
}

STATUS CompareOptions::Save() const {
  std::string options = Formatted("%i,%li", static_cast<int>(m_displayFlags), static_cast<long>(m_reportOptions));
  // The 1 is for the comma. With "2,393223" (8 bytes) a path of up to 246 bytes fits into the 255;
  // a longer one is left out whole rather than cut.
  if (options.size() + 1 + m_reportDatabase.GetLength() <= COMPARE_SETTING_MAX_BYTES)
    options += "," + std::string(m_reportDatabase.GetText());
  std::string fonts;
  // Each font's text ends with its own ";", so the three join without a separator into the 15
  // fields that LoadFontsKey expects.
  for (int font = 0; font < REPORT_FONT_COUNT; ++font) fonts += FontSettingText(m_fontFaces[font], m_fontStyles[font]);
  STATUS first = WriteIniString(COMPARE_SETTINGS_SECTION, COMPARE_OPTIONS_KEY, CKRVString(options.c_str()));
  // Later keys are still written after a failure, but just the first failure is remembered.
  auto keep = [&first](STATUS status) {
    if (first == NOERROR) first = status;
  };
  // A value that is too long is not written, so the key keeps what it held before.
  if (fonts.size() <= COMPARE_SETTING_MAX_BYTES)
    keep(WriteIniString(COMPARE_SETTINGS_SECTION, COMPARE_FONTS_KEY, CKRVString(fonts.c_str())));
  keep(WriteIniInt(COMPARE_SETTINGS_SECTION, COMPARE_WHITESPACE_KEY, static_cast<int32_t>(m_whitespace)));
  keep(WriteIniInt(COMPARE_SETTINGS_SECTION, COMPARE_TOOLTIPS_KEY, m_toolTips ? 1 : 0));
  return first;
}

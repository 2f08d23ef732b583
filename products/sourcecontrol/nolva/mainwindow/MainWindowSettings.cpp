// The main window's flags and fonts in section NOLVA: read with each key's own default,
// and the font text parsed and made.
#include "nolva/mainwindow/MainWindowSettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/settings/SuiteSettings.h"
#include "engine/config/ConfigLocation.h"

namespace {

// Fields per record of the font text, and the records in it.
constexpr size_t FONT_FIELDS = 5;
constexpr size_t FONT_TEXT_FIELDS = FONT_FIELDS * ELEMENT_FONT_COUNT;
// One record's group as written: pitch and family, face, style bits, colour index, points.
constexpr char FONT_GROUP_FORMAT[] = "%i;%s;%i;%i;%i;";
// One group's text: the numbers and a face name of at most 31 bytes.
constexpr size_t FONT_GROUP_BYTES = 128;

// Flags: on unless the key says 0 (absent counts as on), and on only when it is above 0.
bool OnUnlessZero(const char* key) { return ReadIniInt(NOLVA_SETTINGS_SECTION, key) != 0; }
bool OnWhenPositive(const char* key) { return ReadIniInt(NOLVA_SETTINGS_SECTION, key) > 0; }

void WriteFlag(const char* key, bool on) { WriteIniString(NOLVA_SETTINGS_SECTION, key, CKRVString(on ? "1" : "0")); }

// The text split at ";", empty fields skipped.
std::vector<std::string> Fields(const char* text) {
  std::vector<std::string> fields;
  std::string field;
  for (const char* at = text;; ++at) {
    if (*at == ';' || *at == '\0') {
      if (!field.empty()) fields.push_back(field);
      field.clear();
      if (*at == '\0') break;
    } else {
      field += *at;
    }
  }
  return fields;
}

uint8_t Byte(const std::string& field) { return static_cast<uint8_t>(std::atoi(field.c_str())); }

}  // namespace

void MainWindowSettings::ResetFonts() {
  for (int record = 0; record < ELEMENT_FONT_COUNT; ++record) {
    InitFontRecord(&fonts[record]);
    fonts[record].Color = NOLVA_DEFAULT_FONT_COLOURS[record];
  }
}

void MainWindowSettings::ReadFlags() {
  useNameAsAlias = OnWhenPositive(NOLVA_KEY_USE_NAME);
  toolTips = OnUnlessZero(NOLVA_KEY_TOOLTIPS);
  hideLinked = OnUnlessZero(NOLVA_KEY_HIDE_LINKED);
  ignoreAccents = OnUnlessZero(NOLVA_KEY_IGNORE_ACCENTS);
  ignoreCase = OnWhenPositive(NOLVA_KEY_IGNORE_CASE);
}

void MainWindowSettings::ReadFonts() {
  CKRVString text;
  if (ReadIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_UI_FONTS, &text)) ParseUIFonts(text.GetText(), fonts);
}

void MainWindowSettings::Write() const {
  const CKRVString text = FormatUIFonts(fonts);
  if (static_cast<size_t>(text.GetLength()) <= NOLVA_UI_FONTS_MAX_CHARACTERS)
    WriteIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_UI_FONTS, text);
  WriteFlag(NOLVA_KEY_TOOLTIPS, toolTips);
  WriteFlag(NOLVA_KEY_HIDE_LINKED, hideLinked);
  WriteFlag(NOLVA_KEY_IGNORE_CASE, ignoreCase);
  WriteFlag(NOLVA_KEY_IGNORE_ACCENTS, ignoreAccents);
  WriteFlag(NOLVA_KEY_USE_NAME, useNameAsAlias);
}

bool ParseUIFonts(const char* text, FontRecord fonts[ELEMENT_FONT_COUNT]) {
  const std::vector<std::string> fields = Fields(text ? text : "");
  if (fields.size() != FONT_TEXT_FIELDS) return false;
  for (size_t record = 0; record < ELEMENT_FONT_COUNT; ++record) {
    const std::string* field = &fields[record * FONT_FIELDS];
    FontFaceEntry face{};
    face.Family = Byte(field[0]);
    std::strncpy(face.Name, field[1].c_str(), sizeof face.Name - 1);
    const RivovFontId id{0, Byte(field[2]), Byte(field[3]), Byte(field[4])};
    RivovFontToLogFont(face, id, &fonts[record].LogFont, &fonts[record].Color);
  }
  return true;
}

CKRVString FormatUIFonts(const FontRecord fonts[ELEMENT_FONT_COUNT]) {
  std::string text;
  for (int record = 0; record < ELEMENT_FONT_COUNT; ++record) {
    FontFaceEntry face{};
    RivovFontId id{};
    FontToRivovFont(fonts[record].LogFont, fonts[record].Color, &face, &id);
    char group[FONT_GROUP_BYTES];
    std::snprintf(group, sizeof group, FONT_GROUP_FORMAT, face.Family, face.Name, id.attributes, id.color, id.points);
    text += group;
  }
  return CKRVString(text.c_str());
}

/*
 * Turns one comma-separated settings value into the switches and back. Get builds the process-wide
 * record through Load, which hands Parse the stored text or an empty one; Save sends Format's text
 * through WriteText. Parse and Format must agree on the field order: inherit, product codes,
 * alias, save list, system actions.
 */
#include "engine/options/HolbrineOptions.h"

#include <cstdio>
#include <cstring>

#include "core/messages/FrameworkMessageIds.h"
#include "core/settings/KRVTokenizer.h"
#include "core/settings/SuiteSettings.h"

const char* const HOLB_PRODUCT_CODES[HOLB_PRODUCT_CODE_COUNT] = {"NOLV", "DAXR", "QORD", "DIFF"};

HolbrineOptions& HolbrineOptions::Get() {
  static HolbrineOptions options = [] {
    HolbrineOptions loaded;
    loaded.Load();
    return loaded;
  }();
  return options;
}

void HolbrineOptions::Load() {
  CKRVString value;
  if (ReadIniString(HOLB_SETTINGS_SECTION, HOLB_KEY_OPTIONS, &value))
    Parse(value);
  else
    Parse(CKRVString());
}

void HolbrineOptions::Parse(const CKRVString& value) {
  for (bool& present : productPresent) present = false;
  showAlias = false;
  inheritOnCopy = true;
  CKRVTokenizer tokens(value, CKRVString(","));
  const int32_t count = tokens.Count();
  if (count == 0) return;
  inheritOnCopy = tokens.Next().ToInt() != 0;
  if (count > 1) ParseProductCodes(tokens.Next());
  bool* const later[] = {&showAlias, &saveDbListOnExit, &showSystemActions};
  // Fields after the fifth are ignored, and a short value stops early: with "1,NOLV,1" the count
  // is 3, so showAlias is set and the last two switches are not touched.
  for (int32_t index = 2; index < count && index < 5; ++index) *later[index - 2] = tokens.Next().ToInt() != 0;
}

void HolbrineOptions::ParseProductCodes(const CKRVString& codes) {
  const char* text = codes.GetText();
  const size_t length = std::strlen(text);
  // Moves in whole codes, so a trailing fragment is dropped and an unknown code sets nothing:
  // "QORDXY" marks index 2 and stops.
  for (size_t at = 0; at + HOLB_PRODUCT_CODE_LENGTH <= length; at += HOLB_PRODUCT_CODE_LENGTH)
    for (int code = 0; code < HOLB_PRODUCT_CODE_COUNT; ++code)
      if (std::strncmp(text + at, HOLB_PRODUCT_CODES[code], HOLB_PRODUCT_CODE_LENGTH) == 0) productPresent[code] = true;
}

CKRVString HolbrineOptions::Format() const {
  // Room for the four codes and a terminator, 17 bytes; the zero fill gives strcat an empty string
  // to append to.
  char codes[HOLB_PRODUCT_CODE_COUNT * HOLB_PRODUCT_CODE_LENGTH + 1] = {};
  for (int code = 0; code < HOLB_PRODUCT_CODE_COUNT; ++code)
    if (productPresent[code]) std::strcat(codes, HOLB_PRODUCT_CODES[code]);
  char text[HOLB_OPTIONS_MAX_TEXT];
  std::snprintf(text, sizeof text, "%i,%s,%i,%i,%i", inheritOnCopy ? 1 : 0, codes, showAlias ? 1 : 0,
                saveDbListOnExit ? 1 : 0, showSystemActions ? 1 : 0);
  return CKRVString(text);
}

KRVSTATUS HolbrineOptions::Save() const { return WriteText(Format()); }

KRVSTATUS HolbrineOptions::WriteText(const CKRVString& value) {
  if (value.GetLength() >= HOLB_OPTIONS_MAX_TEXT) return MSG_OUT_OF_MEMORY;
  return WriteIniString(HOLB_SETTINGS_SECTION, HOLB_KEY_OPTIONS, value);
}

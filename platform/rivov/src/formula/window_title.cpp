// Window titles of documents, and the machine's international settings block.
#include <cstring>
#include <string>

#include "rivov/formula.h"
#include "formula/formula_functions.h"

static_assert(sizeof(INTLSETTINGS) == INTL_SETTINGS_SIZE, "the settings block has a fixed size");

RIVOV_API STATUS WindowTitleFinish(const char* title, uint16_t length, NOTEID, char* out, uint16_t size) {
  if (out == nullptr || size == 0 || (title == nullptr && length != 0)) return STATUS_ARGUMENT_INVALID;
  std::string text(title ? title : "", std::min<uint16_t>(length, 1024));
  for (char& c : text)
    if (c == '\r' || c == '\n' || c == '\t' || c == '\0') c = ' ';
  const size_t first = text.find_first_not_of(' ');
  text = first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (text.empty()) text = "Untitled";
  // Whole characters only: the bytes of as many characters as fit.
  const size_t limit = std::min<size_t>(size, WINDOW_TITLE_MAX) - 1u;
  size_t bytes = 0;
  for (size_t offset : rivov::formula::CharOffsets(text))
    if (offset <= limit) bytes = offset;
  std::memcpy(out, text.data(), bytes);
  out[bytes] = '\0';
  return NOERROR;
}

RIVOV_API void IntlSettingsGet(INTLSETTINGS* settings) {
  if (settings == nullptr) return;
  *settings = INTLSETTINGS{};
  settings->Flags = INTL_TIME_24_HOUR | INTL_DATE_YMD;
  settings->CurrencyDigits = 2;
  settings->Size = INTL_SETTINGS_SIZE;
  std::strcpy(settings->Currency, "$");
  std::strcpy(settings->Thousands, ",");
  std::strcpy(settings->Decimal, ".");
  std::strcpy(settings->DateSeparator, "-");
  std::strcpy(settings->TimeSeparator, ":");
  std::strcpy(settings->Yesterday, "Yesterday");
  std::strcpy(settings->Today, "Today");
  std::strcpy(settings->Tomorrow, "Tomorrow");
  std::strcpy(settings->AM, "AM");
  std::strcpy(settings->PM, "PM");
}

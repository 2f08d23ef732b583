// The machine's international settings block: fixed texts, and the date order and
// separator configured in rivov.ini.
#include <cstring>
#include <string_view>

#include "formula/formula_names.h"
#include "rivov/environment.h"
#include "rivov/formula.h"

static_assert(sizeof(INTLSETTINGS) == INTL_SETTINGS_SIZE, "the settings block has a fixed size");

namespace {

// The order flags of each DateOrder value.
struct DateOrder {
  std::string_view name;
  uint16_t flags;
};
constexpr DateOrder kDateOrders[] = {{"YMD", INTL_DATE_YMD}, {"MDY", 0}, {"DMY", INTL_DATE_DMY}};

uint16_t ConfiguredOrder() {
  char value[8] = "";
  EnvironmentGetText("DateOrder", value, sizeof value);
  for (const auto& order : kDateOrders)
    if (rivov::formula::SameName(value, order.name)) return order.flags;
  return INTL_DATE_YMD;
}

}  // namespace

RIVOV_API void IntlSettingsGet(INTLSETTINGS* settings) {
  if (settings == nullptr) return;
  *settings = INTLSETTINGS{};
  settings->Flags = INTL_TIME_24_HOUR | ConfiguredOrder();
  settings->CurrencyDigits = 2;
  settings->Size = INTL_SETTINGS_SIZE;
  std::strcpy(settings->Currency, "$");
  std::strcpy(settings->Thousands, ",");
  std::strcpy(settings->Decimal, ".");
  // A separator is one to three bytes, and no digit, blank or time separator.
  char separator[sizeof settings->DateSeparator + 1] = "";
  const bool set = EnvironmentGetText("DateSeparator", separator, sizeof separator) && separator[0] != '\0' &&
                   std::strlen(separator) < sizeof settings->DateSeparator && !std::strpbrk(separator, "0123456789: ");
  std::strcpy(settings->DateSeparator, set ? separator : "-");
  std::strcpy(settings->TimeSeparator, ":");
  std::strcpy(settings->Yesterday, "Yesterday");
  std::strcpy(settings->Today, "Today");
  std::strcpy(settings->Tomorrow, "Tomorrow");
  std::strcpy(settings->AM, "AM");
  std::strcpy(settings->PM, "PM");
}

// The field, table and layout extension records' lines, and the number, currency and
// date/time display routines of the second field extension.
#include "compare/records/FieldTableExtensionRecordNodes.h"

#include "compare/records/RecordFieldLines.h"
#include "core/messages/MessageText.h"

namespace {

// Texts of this family's labels and values, registered by this library (from 74600;
// nothing stored depends on them).
enum : KRVSTATUS {
  MSG_NUMERIC_PREFERENCES = 74600, MSG_CURRENCY_PREFERENCES, MSG_DATE_TIME_PREFERENCES, MSG_CURRENCY_TYPE,
  MSG_CURRENCY_FLAGS, MSG_DATE_TIME_FLAGS_1, MSG_DAY_OF_WEEK_FORMAT, MSG_YEAR_FORMAT, MSG_MONTH_FORMAT,
  MSG_DAY_FORMAT, MSG_SHOW_DATE, MSG_DATE_SPECIAL, MSG_SHOW_TIME,
  MSG_CUSTOM_PREFERENCES, MSG_USER_PREFERENCES, MSG_CUSTOM, MSG_COMMON,
  MSG_SYMBOL_FOLLOWS, MSG_SPACE_NEXT, MSG_ISO_SYMBOL,
  MSG_DISPLAY_DATE, MSG_DISPLAY_TIME, MSG_WEEKDAY_DAY_MONTH_YEAR, MSG_WEEKDAY_MONTH_DAY_YEAR,
  MSG_YEAR_MONTH_DAY_WEEKDAY, MSG_FOUR_DIGIT_YEARS, MSG_ALPHABETIC_MONTHS, MSG_24_HOUR, MSG_NEW_FORMAT,
  MSG_DOW_W, MSG_DOW_WW, MSG_DOW_PAREN_W, MSG_DOW_PAREN_WW,
  MSG_YEAR_YY, MSG_YEAR_YYYY, MSG_YEAR_LETTER_SHORT, MSG_YEAR_LETTER_LONG, MSG_YEAR_ABBREVIATED_SHORT,
  MSG_YEAR_ABBREVIATED_LONG, MSG_YEAR_FULL_SHORT, MSG_YEAR_FULL_LONG,
  MSG_MONTH_M, MSG_MONTH_MM, MSG_MONTH_MMM, MSG_MONTH_MMMM, MSG_DAY_D, MSG_DAY_DD,
  MSG_SHOW_ALL, MSG_ONLY_MONTH_YEAR, MSG_ONLY_WEEKDAY_MONTH_DAY, MSG_ONLY_WEEK, MSG_ONLY_MONTH,
  MSG_ONLY_MONTH_DAY, MSG_ONLY_MONTH_DAY_YEAR, MSG_ONLY_DAY, MSG_ONLY_YEAR,
  MSG_SHOW_TODAY, MSG_ALWAYS_FOUR_DIGITS, MSG_FOUR_DIGITS_21ST, MSG_YEAR_NOT_THIS_YEAR,
  MSG_HOURS_ONLY, MSG_HOURS_MINUTES, MSG_HOURS_MINUTES_SECONDS, MSG_SHOW_ALL_TIME,
  MSG_ZONE_IF_NOT_LOCAL, MSG_ZONE_ADJUST, MSG_ZONE_ALWAYS,
  MSG_EC_FLAGS, MSG_PROPORTIONAL_WIDTH, MSG_CHARACTERS, MSG_VERTICAL_SPACING, MSG_HORIZONTAL_SPACING,
  MSG_FIRST_FIELD_LIMIT_TYPE, MSG_THUMBNAIL_WIDTH, MSG_THUMBNAIL_HEIGHT, MSG_THUMBNAIL_FILE_NAME, MSG_IM_ONLINE_NAME,
};
const MessageTableEntry kExtensionMessages[] = {
    {MSG_NUMERIC_PREFERENCES, "Numeric preferences"},
    {MSG_CURRENCY_PREFERENCES, "Currency preferences"},
    {MSG_DATE_TIME_PREFERENCES, "Date/time preferences"},
    {MSG_CURRENCY_TYPE, "Currency type"},
    {MSG_CURRENCY_FLAGS, "Currency flags"},
    {MSG_DATE_TIME_FLAGS_1, "Date/time flags 1"},
    {MSG_DAY_OF_WEEK_FORMAT, "Day of the week format"},
    {MSG_YEAR_FORMAT, "Year format"},
    {MSG_MONTH_FORMAT, "Month format"},
    {MSG_DAY_FORMAT, "Day format"},
    {MSG_SHOW_DATE, "Show date"},
    {MSG_DATE_SPECIAL, "Date special"},
    {MSG_SHOW_TIME, "Show time"},
    {MSG_CUSTOM_PREFERENCES, "Custom preferences"},
    {MSG_USER_PREFERENCES, "User preferences"},
    {MSG_CUSTOM, "Custom"},
    {MSG_COMMON, "Common"},
    {MSG_SYMBOL_FOLLOWS, "Symbol follows number"},
    {MSG_SPACE_NEXT, "Space next to number"},
    {MSG_ISO_SYMBOL, "Using 3 letter ISO for currency symbol"},
    {MSG_DISPLAY_DATE, "Display date"},
    {MSG_DISPLAY_TIME, "Display time"},
    {MSG_WEEKDAY_DAY_MONTH_YEAR, "Weekday, day, month, year"},
    {MSG_WEEKDAY_MONTH_DAY_YEAR, "Weekday, month, day, year"},
    {MSG_YEAR_MONTH_DAY_WEEKDAY, "Year, month, day, weekday"},
    {MSG_FOUR_DIGIT_YEARS, "Require user enter 4 digit years"},
    {MSG_ALPHABETIC_MONTHS, "Require user enter alphabetic months"},
    {MSG_24_HOUR, "24 hour"},
    {MSG_NEW_FORMAT, "Use new Date/time format"},
    {MSG_DOW_W, "w"},
    {MSG_DOW_WW, "ww"},
    {MSG_DOW_PAREN_W, "(w)"},
    {MSG_DOW_PAREN_WW, "(ww)"},
    {MSG_YEAR_YY, "yy"},
    {MSG_YEAR_YYYY, "yyyy"},
    {MSG_YEAR_LETTER_SHORT, "Single letter epoch, 1/2 digit year (no leading zeroes)"},
    {MSG_YEAR_LETTER_LONG, "Single letter epoch, 2 digit year (leading zeroes)"},
    {MSG_YEAR_ABBREVIATED_SHORT, "Abbreviated epoch, 1/2 digit year (no leading zeroes)"},
    {MSG_YEAR_ABBREVIATED_LONG, "Abbreviated epoch, 2 digit year (leading zeroes)"},
    {MSG_YEAR_FULL_SHORT, "Full epoch, 1/2 digit year (no leading zeroes)"},
    {MSG_YEAR_FULL_LONG, "Full epoch, 2 digit year (leading zeroes)"},
    {MSG_MONTH_M, "m"},
    {MSG_MONTH_MM, "mm"},
    {MSG_MONTH_MMM, "mmm"},
    {MSG_MONTH_MMMM, "mmmm"},
    {MSG_DAY_D, "d"},
    {MSG_DAY_DD, "dd"},
    {MSG_SHOW_ALL, "Show all"},
    {MSG_ONLY_MONTH_YEAR, "Only month and year"},
    {MSG_ONLY_WEEKDAY_MONTH_DAY, "Only weekday, month and day"},
    {MSG_ONLY_WEEK, "Only week"},
    {MSG_ONLY_MONTH, "Only month"},
    {MSG_ONLY_MONTH_DAY, "Only month and day"},
    {MSG_ONLY_MONTH_DAY_YEAR, "Only month, day and year"},
    {MSG_ONLY_DAY, "Only day"},
    {MSG_ONLY_YEAR, "Only year"},
    {MSG_SHOW_TODAY, "Show 'today' when appropriate"},
    {MSG_ALWAYS_FOUR_DIGITS, "Always show 4 digit year"},
    {MSG_FOUR_DIGITS_21ST, "Show 4 digit year for 21st Century"},
    {MSG_YEAR_NOT_THIS_YEAR, "Show year only when not this year"},
    {MSG_HOURS_ONLY, "Hours only"},
    {MSG_HOURS_MINUTES, "Hours and minutes"},
    {MSG_HOURS_MINUTES_SECONDS, "Hours, minutes and seconds"},
    {MSG_SHOW_ALL_TIME, "Show all"},
    {MSG_ZONE_IF_NOT_LOCAL, "Show only if zone not local"},
    {MSG_ZONE_ADJUST, "Adjust time to local zone"},
    {MSG_ZONE_ALWAYS, "Always show time zone"},
    {MSG_EC_FLAGS, "EC Flags"},
    {MSG_PROPORTIONAL_WIDTH, "Proportional Width"},
    {MSG_CHARACTERS, "Characters"},
    {MSG_VERTICAL_SPACING, "Vertical Spacing"},
    {MSG_HORIZONTAL_SPACING, "Horizontal Spacing"},
    {MSG_FIRST_FIELD_LIMIT_TYPE, "First Field Limit Type"},
    {MSG_THUMBNAIL_WIDTH, "Thumbnail image width"},
    {MSG_THUMBNAIL_HEIGHT, "Thumbnail image height"},
    {MSG_THUMBNAIL_FILE_NAME, "Thumbanil image file name"},
    {MSG_IM_ONLINE_NAME, "IM Online name"},
    {0, nullptr}};
const CKRVMessageTableRegistrar g_extensionEnglish(kExtensionMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar g_extensionJapanese(kExtensionMessages, MESSAGE_LANGUAGE_JAPANESE);

// Labels the framework holds.
enum : KRVSTATUS {
  MSG_NUMERIC_FLAGS = 70967, MSG_MILLI_GROUP_SIZE = 70971, MSG_ISO_COUNTRY = 70976, MSG_DATE_TIME_FLAGS_2 = 70979,
  MSG_DECIMAL_SYMBOL = 70992, MSG_THOUSANDS_SYMBOL = 70993, MSG_NEGATIVE_SYMBOL = 70994,
  MSG_CURRENCY_SYMBOL = 70995, MSG_DATE_SEPARATOR_1 = 70996, MSG_TIME_ZONE = 70120,
  MSG_INPUT_ENABLED_FORMULA = 68089, MSG_CONTACT_LIST_GROUP_LABEL = 68005,
};

// The display routines' texts: one text per value (a choice), or one line per set bit in
// table order, a bit once named no longer counting (a set of bits).
const NodeEnumEntry kCustomOnly[] = {{1, MSG_CUSTOM_PREFERENCES}, {0, 0}};
const NodeEnumEntry kCustomType[] = {{1, MSG_CUSTOM}, {0, 0}};
const NodeEnumEntry kDayOfWeekFormats[] = {
    {0, MSG_DOW_W}, {1, MSG_DOW_WW}, {2, MSG_DOW_PAREN_W}, {3, MSG_DOW_PAREN_WW}, {0, 0}};
const NodeEnumEntry kYearFormats[] = {
    {0, MSG_YEAR_YY},          {1, MSG_YEAR_YYYY},      {2, MSG_YEAR_LETTER_SHORT},
    {3, MSG_YEAR_LETTER_LONG}, {4, MSG_YEAR_ABBREVIATED_SHORT}, {5, MSG_YEAR_ABBREVIATED_LONG},
    {6, MSG_YEAR_FULL_SHORT},  {7, MSG_YEAR_FULL_LONG},  {0, 0}};
const NodeEnumEntry kMonthFormats[] = {
    {0, MSG_MONTH_M}, {1, MSG_MONTH_MM}, {2, MSG_MONTH_MMM}, {3, MSG_MONTH_MMMM}, {0, 0}};
const NodeEnumEntry kDayFormats[] = {{1, MSG_DAY_D}, {2, MSG_DAY_DD}, {0, 0}};
const NodeEnumEntry kShowDates[] = {
    {0, MSG_SHOW_ALL},        {1, MSG_ONLY_MONTH_YEAR}, {2, MSG_ONLY_WEEKDAY_MONTH_DAY},
    {3, MSG_ONLY_WEEK},       {4, MSG_ONLY_MONTH},      {5, MSG_ONLY_MONTH_DAY},
    {6, MSG_ONLY_MONTH_DAY_YEAR}, {7, MSG_ONLY_DAY},    {8, MSG_ONLY_YEAR}, {0, 0}};
const NodeEnumEntry kShowTimes[] = {
    {0, MSG_HOURS_ONLY}, {1, MSG_HOURS_MINUTES}, {2, MSG_HOURS_MINUTES_SECONDS}, {3, MSG_SHOW_ALL_TIME}, {0, 0}};
const NodeEnumEntry kTimeZones[] = {{0, MSG_ZONE_IF_NOT_LOCAL}, {1, MSG_ZONE_ADJUST}, {2, MSG_ZONE_ALWAYS}, {0, 0}};

const NodeFlagEntry kCurrencyFlags[] = {
    {1, 0x1, MSG_SYMBOL_FOLLOWS}, {1, 0x2, MSG_SPACE_NEXT}, {1, 0x4, MSG_ISO_SYMBOL}, {0, 0, 0}};
const NodeFlagEntry kDateTimeFlags[] = {
    {1, 0x8, MSG_DISPLAY_DATE},
    {1, 0x4, MSG_DISPLAY_TIME},
    {1, 0x30000, MSG_WEEKDAY_DAY_MONTH_YEAR},
    {1, 0x20000, MSG_WEEKDAY_MONTH_DAY_YEAR},
    {1, 0x10000, MSG_YEAR_MONTH_DAY_WEEKDAY},
    {1, 0x1, MSG_FOUR_DIGIT_YEARS},
    {1, 0x2, MSG_ALPHABETIC_MONTHS},
    {1, 0x40, MSG_24_HOUR},
    {1, 0x8000, MSG_NEW_FORMAT},
    {0, 0, 0}};
const NodeFlagEntry kDateSpecials[] = {
    {1, 0x1, MSG_SHOW_TODAY}, {1, 0x2, MSG_ALWAYS_FOUR_DIGITS}, {1, 0x4, MSG_FOUR_DIGITS_21ST},
    {1, 0x8, MSG_YEAR_NOT_THIS_YEAR}, {0, 0, 0}};

// The label, then the value's text one level deeper; a value the table lacks shows
// `otherwise` (0: nothing).
void AddChoice(CDIFFNodeData& node, KRVSTATUS label, uint32_t value, const NodeEnumEntry* texts,
               KRVSTATUS otherwise = 0) {
  AddHeading(node, label);
  KRVSTATUS text = otherwise;
  for (const NodeEnumEntry* entry = texts; entry->textId; ++entry)
    if (entry->value == value) text = entry->textId;
  if (text) AddDeeperMessage(node, text);
}

// The label, then one line per test whose bits are all set and not yet named; the bits no
// test named as one hexadecimal line when `restAsHex`.
enum class BitsRest : uint8_t { Hex, Hidden };
void AddBits(CDIFFNodeData& node, KRVSTATUS label, uint32_t value, const NodeFlagEntry* tests, BitsRest rest) {
  AddHeading(node, label);
  for (const NodeFlagEntry* entry = tests; entry->textId; ++entry) {
    if ((value & entry->mask) != entry->mask) continue;
    value &= ~entry->mask;
    AddDeeperMessage(node, entry->textId);
  }
  if (rest == BitsRest::Hex && value != 0) node.AddValueHex32(value);
}

}  // namespace

CDIFFCDExt2FieldNodeData::~CDIFFCDExt2FieldNodeData() = default;

void CDIFFCDExt2FieldNodeData::AddNumericPreferences(uint8_t value) {
  AddChoice(*this, MSG_NUMERIC_PREFERENCES, value, kCustomOnly, MSG_USER_PREFERENCES);
}
void CDIFFCDExt2FieldNodeData::AddCurrencyPreferences(uint8_t value) {
  AddChoice(*this, MSG_CURRENCY_PREFERENCES, value, kCustomOnly, MSG_USER_PREFERENCES);
}
void CDIFFCDExt2FieldNodeData::AddDateTimePreferences(uint8_t value) {
  AddChoice(*this, MSG_DATE_TIME_PREFERENCES, value, kCustomOnly, MSG_USER_PREFERENCES);
}
void CDIFFCDExt2FieldNodeData::AddCurrencyType(uint8_t value) {
  AddChoice(*this, MSG_CURRENCY_TYPE, value, kCustomType, MSG_COMMON);
}
void CDIFFCDExt2FieldNodeData::AddCurrencyFlags(uint8_t value) {
  AddBits(*this, MSG_CURRENCY_FLAGS, value, kCurrencyFlags, BitsRest::Hex);
}
void CDIFFCDExt2FieldNodeData::AddDateTimeFlags(uint32_t value) {
  AddBits(*this, MSG_DATE_TIME_FLAGS_1, value, kDateTimeFlags, BitsRest::Hex);
}
void CDIFFCDExt2FieldNodeData::AddDayOfWeekFormat(uint8_t value) {
  AddChoice(*this, MSG_DAY_OF_WEEK_FORMAT, value, kDayOfWeekFormats);
}
void CDIFFCDExt2FieldNodeData::AddYearFormat(uint8_t value) { AddChoice(*this, MSG_YEAR_FORMAT, value, kYearFormats); }
void CDIFFCDExt2FieldNodeData::AddMonthFormat(uint8_t value) {
  AddChoice(*this, MSG_MONTH_FORMAT, value, kMonthFormats);
}
void CDIFFCDExt2FieldNodeData::AddDayFormat(uint8_t value) { AddChoice(*this, MSG_DAY_FORMAT, value, kDayFormats); }
void CDIFFCDExt2FieldNodeData::AddShowDate(uint8_t value) { AddChoice(*this, MSG_SHOW_DATE, value, kShowDates); }
void CDIFFCDExt2FieldNodeData::AddDateSpecial(uint8_t value) {
  AddBits(*this, MSG_DATE_SPECIAL, value, kDateSpecials, BitsRest::Hidden);
}
void CDIFFCDExt2FieldNodeData::AddShowTime(uint8_t value) { AddChoice(*this, MSG_SHOW_TIME, value, kShowTimes); }
void CDIFFCDExt2FieldNodeData::AddTimeZone(uint8_t value) { AddChoice(*this, MSG_TIME_ZONE, value, kTimeZones); }

namespace {

// Where the second field extension keeps what it prints (its fixed part is 80 bytes after
// which its texts and formulas follow in the order printed).
enum : uint16_t {
  EXT2_FIXED_LENGTH = 80,
  EXT2_NUMERIC_PREFERENCES = 4, EXT2_NUMERIC_FLAGS = 5, EXT2_DECIMAL = 6, EXT2_THOUSANDS = 10, EXT2_NEGATIVE = 14,
  EXT2_CURRENCY_PREFERENCES = 28, EXT2_CURRENCY_TYPE = 29, EXT2_CURRENCY_FLAGS = 30, EXT2_CURRENCY_SYMBOL = 31,
  EXT2_DATE_TIME_PREFERENCES = 47, EXT2_DATE_TIME_FLAGS = 48, EXT2_DATE_TIME_FLAGS_2 = 52,
  EXT2_DAY_OF_WEEK = 56, EXT2_YEAR = 57, EXT2_MONTH = 58, EXT2_DAY = 59, EXT2_SEPARATORS = 60,
  EXT2_SHOW_DATE = 64, EXT2_DATE_SPECIAL = 65, EXT2_SHOW_TIME = 66, EXT2_TIME_ZONE = 67,
  EXT2_INPUT_ENABLED = 76, EXT2_CONTACT_LIST = 78, EXT2_THUMBNAIL_NAME = 43, EXT2_IM_ONLINE = 45,
};

const NodeFlagEntry kEcFlags[] = {{1, 0x1, MSG_PROPORTIONAL_WIDTH}, {0, 0, 0}};
const RecordField kExt2Milli[] = {{MSG_MILLI_GROUP_SIZE, FieldFormat::Word, 18}};
const RecordField kExt2Country[] = {{MSG_ISO_COUNTRY, FieldFormat::Dword, 35}};
const RecordField kExt2Layout[] = {
    {MSG_EC_FLAGS, FieldFormat::Flags8, 72, 0, kEcFlags},
    {MSG_CHARACTERS, FieldFormat::Word, 74},
    {MSG_VERTICAL_SPACING, FieldFormat::Word, 20},
    {MSG_HORIZONTAL_SPACING, FieldFormat::Word, 22},
    {MSG_FIRST_FIELD_LIMIT_TYPE, FieldFormat::Word, 26},
};
const RecordField kExt2Thumbnail[] = {{MSG_THUMBNAIL_WIDTH, FieldFormat::Word, 39},
                                      {MSG_THUMBNAIL_HEIGHT, FieldFormat::Word, 41}};
// Pieces after the fixed part printed only when their length is not 0.
const RecordField kExt2Formulas[] = {
    {MSG_INPUT_ENABLED_FORMULA, FieldFormat::Formula, 0, EXT2_INPUT_ENABLED},
    {MSG_CONTACT_LIST_GROUP_LABEL, FieldFormat::Formula, 0, EXT2_CONTACT_LIST},
};
const RecordField kExt2Online[] = {
    {MSG_THUMBNAIL_FILE_NAME, FieldFormat::QuotedText, 0, EXT2_THUMBNAIL_NAME},
    {MSG_IM_ONLINE_NAME, FieldFormat::Formula, 0, EXT2_IM_ONLINE},
};

// A label line always, its hexadecimal value only when not 0.
void AddLabelledHex(CDIFFNodeData& node, KRVSTATUS label, uint32_t value) {
  AddHeading(node, label);
  if (value != 0) node.AddValueHex32(value);
}

// A text whose length is the low byte at `offset`, when not 0; answers whether the cursor
// still stands inside the record.
bool AddByteLengthText(CDIFFNodeData& node, RecordFixedPart& part, KRVSTATUS label, uint16_t offset) {
  if (const uint8_t length = part.Byte(offset)) node.AddPropertyQuotedText(label, part.Cursor(), length);
  return !part.Cursor().Failed();
}

// The fields of `fields` whose word at `count` is not 0.
bool AddPresentFields(CDIFFNodeData& node, RecordFixedPart& part, std::span<const RecordField> fields) {
  for (const RecordField& field : fields)
    if (part.Word(field.count) != 0 && !AddRecordFields(node, part, {&field, 1})) return false;
  return true;
}

// The lines after the header; the variable pieces follow the fixed part in this order.
void AddExt2Lines(CDIFFCDExt2FieldNodeData& node, RecordFixedPart& part) {
  node.AddNumericPreferences(part.Byte(EXT2_NUMERIC_PREFERENCES));
  AddLabelledHex(node, MSG_NUMERIC_FLAGS, part.Byte(EXT2_NUMERIC_FLAGS));
  if (!AddByteLengthText(node, part, MSG_DECIMAL_SYMBOL, EXT2_DECIMAL) ||
      !AddByteLengthText(node, part, MSG_THOUSANDS_SYMBOL, EXT2_THOUSANDS) ||
      !AddByteLengthText(node, part, MSG_NEGATIVE_SYMBOL, EXT2_NEGATIVE))
    return;
  AddRecordFields(node, part, kExt2Milli);
  node.AddCurrencyPreferences(part.Byte(EXT2_CURRENCY_PREFERENCES));
  node.AddCurrencyType(part.Byte(EXT2_CURRENCY_TYPE));
  node.AddCurrencyFlags(part.Byte(EXT2_CURRENCY_FLAGS));
  if (!AddByteLengthText(node, part, MSG_CURRENCY_SYMBOL, EXT2_CURRENCY_SYMBOL)) return;
  AddRecordFields(node, part, kExt2Country);
  node.AddDateTimePreferences(part.Byte(EXT2_DATE_TIME_PREFERENCES));
  node.AddDateTimeFlags(part.Dword(EXT2_DATE_TIME_FLAGS));
  AddLabelledHex(node, MSG_DATE_TIME_FLAGS_2, part.Dword(EXT2_DATE_TIME_FLAGS_2));
  node.AddDayOfWeekFormat(part.Byte(EXT2_DAY_OF_WEEK));
  node.AddYearFormat(part.Byte(EXT2_YEAR));
  node.AddMonthFormat(part.Byte(EXT2_MONTH));
  node.AddDayFormat(part.Byte(EXT2_DAY));
  for (uint16_t slot = 0; slot < 4; ++slot)
    if (!AddByteLengthText(node, part, MSG_DATE_SEPARATOR_1 + slot, EXT2_SEPARATORS + slot)) return;
  node.AddShowDate(part.Byte(EXT2_SHOW_DATE));
  node.AddDateSpecial(part.Byte(EXT2_DATE_SPECIAL));
  node.AddShowTime(part.Byte(EXT2_SHOW_TIME));
  node.AddTimeZone(part.Byte(EXT2_TIME_ZONE));
  AddRecordFields(node, part, kExt2Layout);
  if (!AddPresentFields(node, part, kExt2Formulas)) return;
  AddRecordFields(node, part, kExt2Thumbnail);
  AddPresentFields(node, part, kExt2Online);
}

}  // namespace

void CDIFFCDExt2FieldNodeData::GetPropertyLines(std::vector<const char*>& lines) {
  RecordFixedPart part(GetRecordBytes(), 0, EXT2_FIXED_LENGTH);
  if (AddRecordHeader(*this, part, RecordHeaderForm::Word)) AddExt2Lines(*this, part);
  HandOutLines(lines);
}

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDCellBackgroundDataNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDBackgroundPropertiesData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDBorderInfoNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDBorderInfoHSNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDPreTableBeginNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTableLabelNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTableRowHeightNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTableDataExtData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDDataFlagsData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDBoxSizeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDPositioningData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLayerData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDActionBarExtNodeData)

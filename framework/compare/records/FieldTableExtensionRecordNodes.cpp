// The field, table and layout extension records' lines, and the number, currency and
// date/time display routines of the second field extension.
#include "compare/records/FieldTableExtensionRecordNodes.h"

#include "compare/records/RecordFieldLines.h"
#include "core/messages/MessageText.h"
#include "richtext/records/FieldExtensionLayout.h"

namespace {

// Texts of this family's labels and values, registered by this library (from 79600;
// nothing stored depends on them).
enum : KRVSTATUS {
  // Just the first id is given a number and the rest count up from it, so the block runs from
  // 79600 to 79676. The next family starts at 79700, which leaves 23 ids free; a longer list would
  // run into that block and two texts would share an id.
  MSG_NUMERIC_PREFERENCES = 79600, MSG_CURRENCY_PREFERENCES, MSG_DATE_TIME_PREFERENCES, MSG_CURRENCY_TYPE,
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
// Each id of the enum above needs its text here, and the entry with id 0 and a null text closes
// the list, so new entries go before it. Two ids may carry the same wording: MSG_SHOW_ALL and
// MSG_SHOW_ALL_TIME both read "Show all", one for dates and one for times.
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
// Registration happens in the constructors of these namespace-scope objects, during static
// initialization of this unit. They hold on to nothing shown here but the table, which has static
// storage as well.
const CKRVMessageTableRegistrar g_extensionEnglish(kExtensionMessages, MESSAGE_LANGUAGE_ENGLISH);
// The same table is registered for Japanese, so the labels of this family carry the English
// wording under both languages.
const CKRVMessageTableRegistrar g_extensionJapanese(kExtensionMessages, MESSAGE_LANGUAGE_JAPANESE);

// The display routines' texts: one text per value (a choice), or one line per set bit in
// table order, a bit once named no longer counting (a set of bits).
const NodeEnumEntry kCustomOnly[] = {{1, MSG_CUSTOM_PREFERENCES}, {0, 0}};
// Has the same shape as kCustomOnly but a shorter text, since here 1 marks a currency type and not
// a set of preferences. The text for the other values comes from the caller, as MSG_COMMON.
const NodeEnumEntry kCustomType[] = {{1, MSG_CUSTOM}, {0, 0}};
// The value 0 is a real choice in this table. AddChoice ends its walk at a text id of 0, not at a
// value of 0, so {0, MSG_DOW_W} is an ordinary entry and {0, 0} is the end.
const NodeEnumEntry kDayOfWeekFormats[] = {
    {0, MSG_DOW_W}, {1, MSG_DOW_WW}, {2, MSG_DOW_PAREN_W}, {3, MSG_DOW_PAREN_WW}, {0, 0}};
// From 2 on the values go in pairs: an even value drops leading zeroes from the year and the odd
// one after it keeps them. For example 4 is the abbreviated epoch with a 1 or 2 digit year, and 5
// the same epoch with 2 digits.
const NodeEnumEntry kYearFormats[] = {
    {0, MSG_YEAR_YY},          {1, MSG_YEAR_YYYY},      {2, MSG_YEAR_LETTER_SHORT},
    {3, MSG_YEAR_LETTER_LONG}, {4, MSG_YEAR_ABBREVIATED_SHORT}, {5, MSG_YEAR_ABBREVIATED_LONG},
    {6, MSG_YEAR_FULL_SHORT},  {7, MSG_YEAR_FULL_LONG},  {0, 0}};
// Values count from 0 here but from 1 in the day table below, so a stored 1 means "mm" for the
// month and "d" for the day.
const NodeEnumEntry kMonthFormats[] = {
    {0, MSG_MONTH_M}, {1, MSG_MONTH_MM}, {2, MSG_MONTH_MMM}, {3, MSG_MONTH_MMMM}, {0, 0}};
// Starts at 1, unlike the month table. A stored 0 matches no entry, and as AddDayFormat names no
// fallback, the label then stands alone with no text under it.
const NodeEnumEntry kDayFormats[] = {{1, MSG_DAY_D}, {2, MSG_DAY_DD}, {0, 0}};
// Covers 0 to 8 without a gap; a value of 9 or more leaves the "Show date" label without a text.
const NodeEnumEntry kShowDates[] = {
    {0, MSG_SHOW_ALL},        {1, MSG_ONLY_MONTH_YEAR}, {2, MSG_ONLY_WEEKDAY_MONTH_DAY},
    {3, MSG_ONLY_WEEK},       {4, MSG_ONLY_MONTH},      {5, MSG_ONLY_MONTH_DAY},
    {6, MSG_ONLY_MONTH_DAY_YEAR}, {7, MSG_ONLY_DAY},    {8, MSG_ONLY_YEAR}, {0, 0}};
// "Show all" is the last value here, 3, while in the date table above it is the first, 0. It has
// an id of its own, so one wording can change without the other.
const NodeEnumEntry kShowTimes[] = {
    {0, MSG_HOURS_ONLY}, {1, MSG_HOURS_MINUTES}, {2, MSG_HOURS_MINUTES_SECONDS}, {3, MSG_SHOW_ALL_TIME}, {0, 0}};
// These are exclusive choices compared by whole value, although 1 and 2 look like bits. A stored 3
// is therefore not "adjust" plus "always": it matches nothing and prints just the label.
const NodeEnumEntry kTimeZones[] = {{0, MSG_ZONE_IF_NOT_LOCAL}, {1, MSG_ZONE_ADJUST}, {2, MSG_ZONE_ALWAYS}, {0, 0}};

// Three separate bits, so the order of the entries decides the order of the lines and nothing
// else. A byte of 0x5 gives "Symbol follows number" and then the ISO line.
const NodeFlagEntry kCurrencyFlags[] = {
    {1, 0x1, MSG_SYMBOL_FOLLOWS}, {1, 0x2, MSG_SPACE_NEXT}, {1, 0x4, MSG_ISO_SYMBOL}, {0, 0, 0}};
// The order matters for the three date-order entries. 0x30000 covers both bits and must come
// before 0x20000 and 0x10000, because AddBits clears the bits it has named. With 0x30000 first, a
// value of 0x30000 prints "Weekday, day, month, year" alone; placed last, it would not be reached,
// and the two single-bit texts would print instead.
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
// Used with BitsRest::Hidden, so a bit above 0x8 leaves no line. To make such a bit visible it
// needs an entry here.
const NodeFlagEntry kDateSpecials[] = {
    {1, 0x1, MSG_SHOW_TODAY}, {1, 0x2, MSG_ALWAYS_FOUR_DIGITS}, {1, 0x4, MSG_FOUR_DIGITS_21ST},
    {1, 0x8, MSG_YEAR_NOT_THIS_YEAR}, {0, 0, 0}};

// The label, then the value's text one level deeper; a value the table lacks shows
// `otherwise` (0: nothing).
void AddChoice(CDIFFNodeData& node, KRVSTATUS label, uint32_t value, const NodeEnumEntry* texts,
               KRVSTATUS otherwise = 0) {
  // The label is written before the lookup, so it appears for unknown values too and a reader can
  // see that the field was there.
  AddHeading(node, label);
  KRVSTATUS text = otherwise;
  // The walk has no early exit, so if two entries held the same value the later one would win.
  // When nothing matches, `text` keeps `otherwise`.
  for (const NodeEnumEntry* entry = texts; entry->textId; ++entry)
    if (entry->value == value) text = entry->textId;
  // With the default `otherwise` of 0 an unknown value ends here without a second line; the number
  // itself is not shown. For example a day-of-week format of 9 prints its label and nothing below
  // it.
  if (text) AddDeeperMessage(node, text);
}

// The label, then one line per test whose bits are all set and not yet named; the bits no
// test named as one hexadecimal line when `restAsHex`.
enum class BitsRest : uint8_t { Hex, Hidden };
// `value` is a copy that serves as the list of bits still to be explained: each match removes its
// bits, and what remains at the end is what no entry knew. Currency flags of 0x13 print the texts
// of 0x1 and 0x2, and the remaining 0x10 is shown in hexadecimal.
void AddBits(CDIFFNodeData& node, KRVSTATUS label, uint32_t value, const NodeFlagEntry* tests, BitsRest rest) {
  // A value of 0 prints the label alone: no test matches and there is no remainder to show.
  AddHeading(node, label);
  for (const NodeFlagEntry* entry = tests; entry->textId; ++entry) {
    // The whole mask must be present, not just part of it. A value of 0x20000 fails the 0x30000
    // test, as one of its two bits is missing, and goes on to match its own entry.
    if ((value & entry->mask) != entry->mask) continue;
    // Clearing the bits keeps a later, narrower mask from naming them again and keeps them out of
    // the hexadecimal remainder.
    value &= ~entry->mask;
    AddDeeperMessage(node, entry->textId);
  }
  // The remainder line tells apart two records that differ in a bit without a name. With Hidden
  // such a difference gives no line.
  if (rest == BitsRest::Hex && value != 0) node.AddValueHex32(value);
}

}  // namespace

// Defined here and not in the class, so the destructor is emitted in this unit.
CDIFFCDExt2FieldNodeData::~CDIFFCDExt2FieldNodeData() = default;

// A 1 prints "Custom preferences"; every other value, 0 as well as 7, falls back to "User
// preferences". AddExt2Lines is a free function and calls this and the routines below on the node,
// so they have to stay reachable from outside the class.
void CDIFFCDExt2FieldNodeData::AddNumericPreferences(uint8_t value) {
  AddChoice(*this, MSG_NUMERIC_PREFERENCES, value, kCustomOnly, MSG_USER_PREFERENCES);
}
// Shares its table and fallback with the numeric and date/time preferences, so a change to
// kCustomOnly shows in all three.
void CDIFFCDExt2FieldNodeData::AddCurrencyPreferences(uint8_t value) {
  AddChoice(*this, MSG_CURRENCY_PREFERENCES, value, kCustomOnly, MSG_USER_PREFERENCES);
}
void CDIFFCDExt2FieldNodeData::AddDateTimePreferences(uint8_t value) {
  AddChoice(*this, MSG_DATE_TIME_PREFERENCES, value, kCustomOnly, MSG_USER_PREFERENCES);
}
// A 1 reads "Custom" and any other value "Common". The fallback hides the number, so 0 and 2 print
// the same line.
void CDIFFCDExt2FieldNodeData::AddCurrencyType(uint8_t value) {
  AddChoice(*this, MSG_CURRENCY_TYPE, value, kCustomType, MSG_COMMON);
}
// The byte is widened to 32 bits for AddBits, so an unnamed bit from 0x8 to 0x80 comes out through
// the 32-bit hexadecimal line.
void CDIFFCDExt2FieldNodeData::AddCurrencyFlags(uint8_t value) {
  AddBits(*this, MSG_CURRENCY_FLAGS, value, kCurrencyFlags, BitsRest::Hex);
}
// Takes the full 32 bits, since the date-order and new-format bits lie above the low byte. A value
// of 0x3000D prints display date, display time, the weekday-day-month-year order and four digit
// years, in that order, and leaves no remainder.
void CDIFFCDExt2FieldNodeData::AddDateTimeFlags(uint32_t value) {
  AddBits(*this, MSG_DATE_TIME_FLAGS_1, value, kDateTimeFlags, BitsRest::Hex);
}
// No fallback is passed, in contrast to the preferences above, so values over 3 show just the
// label. The year, month, day, show-date, show-time and time-zone routines work the same way.
void CDIFFCDExt2FieldNodeData::AddDayOfWeekFormat(uint8_t value) {
  AddChoice(*this, MSG_DAY_OF_WEEK_FORMAT, value, kDayOfWeekFormats);
}
void CDIFFCDExt2FieldNodeData::AddYearFormat(uint8_t value) { AddChoice(*this, MSG_YEAR_FORMAT, value, kYearFormats); }
void CDIFFCDExt2FieldNodeData::AddMonthFormat(uint8_t value) {
  AddChoice(*this, MSG_MONTH_FORMAT, value, kMonthFormats);
}
void CDIFFCDExt2FieldNodeData::AddDayFormat(uint8_t value) { AddChoice(*this, MSG_DAY_FORMAT, value, kDayFormats); }
void CDIFFCDExt2FieldNodeData::AddShowDate(uint8_t value) { AddChoice(*this, MSG_SHOW_DATE, value, kShowDates); }
// The one set of bits here whose unnamed rest is dropped: 0x11 prints "Show 'today' when
// appropriate" and gives no sign of 0x10.
void CDIFFCDExt2FieldNodeData::AddDateSpecial(uint8_t value) {
  AddBits(*this, MSG_DATE_SPECIAL, value, kDateSpecials, BitsRest::Hidden);
}
void CDIFFCDExt2FieldNodeData::AddShowTime(uint8_t value) { AddChoice(*this, MSG_SHOW_TIME, value, kShowTimes); }
void CDIFFCDExt2FieldNodeData::AddTimeZone(uint8_t value) { AddChoice(*this, MSG_TIME_ZONE, value, kTimeZones); }

namespace {

// A single named bit. The table is read through the Flags8 format of kExt2Layout and not through
// AddBits.
const NodeFlagEntry kEcFlags[] = {{1, 0x1, MSG_PROPORTIONAL_WIDTH}, {0, 0, 0}};
// An entry gives the label, the format and the offset in the fixed part; where needed, a fourth
// value and a table of texts follow. The number, currency and layout fields are kept in separate
// arrays because AddExt2Lines prints other lines between them.
const RecordField kExt2Milli[] = {{MSG_MILLI_GROUP_SIZE, FieldFormat::Word, EXT2_MILLI_GROUP}};
const RecordField kExt2Country[] = {{MSG_ISO_COUNTRY, FieldFormat::Dword, EXT2_ISO_COUNTRY}};
const RecordField kExt2Layout[] = {
    {MSG_EC_FLAGS, FieldFormat::Flags8, EXT2_EC_FLAGS, 0, kEcFlags},
    {MSG_CHARACTERS, FieldFormat::Word, EXT2_CHARACTERS},
    {MSG_VERTICAL_SPACING, FieldFormat::Word, EXT2_VERTICAL_SPACING},
    {MSG_HORIZONTAL_SPACING, FieldFormat::Word, EXT2_HORIZONTAL_SPACING},
    {MSG_FIRST_FIELD_LIMIT_TYPE, FieldFormat::Word, EXT2_FIRST_FIELD_LIMIT},
};
// Printed between the two groups of variable pieces. Both words lie in the fixed part, so reading
// them takes nothing from the pieces that follow.
const RecordField kExt2Thumbnail[] = {{MSG_THUMBNAIL_WIDTH, FieldFormat::Word, EXT2_THUMBNAIL_WIDTH},
                                      {MSG_THUMBNAIL_HEIGHT, FieldFormat::Word, EXT2_THUMBNAIL_HEIGHT}};
// Pieces after the fixed part printed only when their length is not 0.
const RecordField kExt2Formulas[] = {
    {MSG_INPUT_ENABLED_FORMULA, FieldFormat::Formula, 0, EXT2_INPUT_ENABLED},
    {MSG_CONTACT_LIST_GROUP_LABEL, FieldFormat::Formula, 0, EXT2_CONTACT_LIST},
};
// The fourth value is the offset of the word that holds the piece's length; the piece itself has
// no fixed offset and is read at the cursor. The file name comes before the online name in the
// record, and the entries must keep that order.
const RecordField kExt2Online[] = {
    {MSG_THUMBNAIL_FILE_NAME, FieldFormat::QuotedText, 0, EXT2_THUMBNAIL_NAME},
    {MSG_IM_ONLINE_NAME, FieldFormat::Formula, 0, EXT2_IM_ONLINE},
};

// A label line always, its hexadecimal value only when not 0.
void AddLabelledHex(CDIFFNodeData& node, KRVSTATUS label, uint32_t value) {
  // A flag value of 0 still leaves its label, so the number of label lines does not depend on the
  // value.
  AddHeading(node, label);
  if (value != 0) node.AddValueHex32(value);
}

// A text whose length is the low byte at `offset`, when not 0; answers whether the cursor
// still stands inside the record.
bool AddByteLengthText(CDIFFNodeData& node, RecordFixedPart& part, KRVSTATUS label, uint16_t offset) {
  // With a length of 0 neither the label nor the text is printed and the cursor is not used, so
  // the next piece is read from the same place. The length is a single byte, which limits a text
  // to 255 bytes.
  if (const uint8_t length = part.Byte(offset)) node.AddPropertyQuotedText(label, part.Cursor(), length);
  // Asks the cursor and not the last call, so the answer is also right when the text was empty.
  // False tells the caller to stop, since the start of the next piece is no longer known.
  return !part.Cursor().Failed();
}

// The fields of `fields` whose word at `count` is not 0.
bool AddPresentFields(CDIFFNodeData& node, RecordFixedPart& part, std::span<const RecordField> fields) {
  // `count` is used here as an offset: the word found there is the piece's length. Fields are
  // handed on one at a time, as a span of one, so that an absent piece can be skipped without
  // stopping the others. The first failure ends the walk; when every length is 0 the answer is
  // true and nothing is printed.
  for (const RecordField& field : fields)
    if (part.Word(field.count) != 0 && !AddRecordFields(node, part, {&field, 1})) return false;
  return true;
}

// The lines after the header; the variable pieces follow the fixed part in this order.
void AddExt2Lines(CDIFFCDExt2FieldNodeData& node, RecordFixedPart& part) {
  // Fixed fields are read by offset and could be printed in any order, but the texts all come from
  // one cursor. They are stored as decimal, thousands, negative and currency symbols, four date
  // separators, two formulas, thumbnail name and online name, so moving one of these calls would
  // give each later label the wrong text.
  node.AddNumericPreferences(part.Byte(EXT2_NUMERIC_PREFERENCES));
  AddLabelledHex(node, MSG_NUMERIC_FLAGS, part.Byte(EXT2_NUMERIC_FLAGS));
  // Evaluation stops at the first failure, so the symbols after a cut-off text are not tried and
  // the rest of the record is not printed.
  if (!AddByteLengthText(node, part, MSG_DECIMAL_SYMBOL, EXT2_DECIMAL) ||
      !AddByteLengthText(node, part, MSG_THOUSANDS_SYMBOL, EXT2_THOUSANDS) ||
      !AddByteLengthText(node, part, MSG_NEGATIVE_SYMBOL, EXT2_NEGATIVE))
    return;
  AddRecordFields(node, part, kExt2Milli);
  node.AddCurrencyPreferences(part.Byte(EXT2_CURRENCY_PREFERENCES));
  node.AddCurrencyType(part.Byte(EXT2_CURRENCY_TYPE));
  node.AddCurrencyFlags(part.Byte(EXT2_CURRENCY_FLAGS));
  // The fourth text of the variable part. It has to stay after the three number symbols and before
  // the date separators, whatever fixed fields are printed in between.
  if (!AddByteLengthText(node, part, MSG_CURRENCY_SYMBOL, EXT2_CURRENCY_SYMBOL)) return;
  AddRecordFields(node, part, kExt2Country);
  node.AddDateTimePreferences(part.Byte(EXT2_DATE_TIME_PREFERENCES));
  node.AddDateTimeFlags(part.Dword(EXT2_DATE_TIME_FLAGS));
  AddLabelledHex(node, MSG_DATE_TIME_FLAGS2, part.Dword(EXT2_DATE_TIME_FLAGS_2));
  node.AddDayOfWeekFormat(part.Byte(EXT2_DAY_OF_WEEK));
  node.AddYearFormat(part.Byte(EXT2_YEAR));
  node.AddMonthFormat(part.Byte(EXT2_MONTH));
  node.AddDayFormat(part.Byte(EXT2_DAY));
  // Uses four label ids in a row from MSG_DATE_SEPARATOR1 and four length bytes in a row from
  // EXT2_SEPARATORS. Slot 2, for example, takes the third label and the length byte at
  // EXT2_SEPARATORS + 2. An empty separator prints nothing and the loop goes on.
  for (uint16_t slot = 0; slot < 4; ++slot)
    if (!AddByteLengthText(node, part, MSG_DATE_SEPARATOR1 + slot, EXT2_SEPARATORS + slot)) return;
  node.AddShowDate(part.Byte(EXT2_SHOW_DATE));
  node.AddDateSpecial(part.Byte(EXT2_DATE_SPECIAL));
  node.AddShowTime(part.Byte(EXT2_SHOW_TIME));
  node.AddTimeZone(part.Byte(EXT2_TIME_ZONE));
  AddRecordFields(node, part, kExt2Layout);
  // The formulas precede the thumbnail and online names in the variable part, so a failure here
  // also leaves out the thumbnail size, although that is in the fixed part.
  if (!AddPresentFields(node, part, kExt2Formulas)) return;
  AddRecordFields(node, part, kExt2Thumbnail);
  // Last pieces of the record; the answer is dropped because nothing is read after them.
  AddPresentFields(node, part, kExt2Online);
}

}  // namespace

// The body is printed when the header could be read, but the lines are handed out in both cases,
// so whatever the node has collected up to then still reaches the caller. The same holds when
// AddExt2Lines stops half way.
void CDIFFCDExt2FieldNodeData::GetPropertyLines(std::vector<const char*>& lines) {
  RecordFixedPart part(GetRecordBytes(), 0, FIELD_EXT2_LENGTH);
  if (AddRecordHeader(*this, part, RecordHeaderForm::Word)) AddExt2Lines(*this, part);
  HandOutLines(lines);
}

namespace {

// Labels of the table, border and layer records, registered by this library (from 79700;
// nothing stored depends on them).
enum : KRVSTATUS {
  // This block runs from 79700 to 79792 and the layout labels begin at 79800, so seven more ids
  // fit before the two would overlap.
  MSG_AUTO_CELL_WIDTH = 79700, MSG_DO_NOT_WRAP, MSG_DROP_SHADOW, MSG_FIELD_DRIVEN, MSG_USE_V4_SPACING,
  MSG_USE_BORDER_COLOR, MSG_WIDTH_SAME_AS_WINDOW, MSG_ALSO_SHOW_TABS, MSG_TABS_LEFT, MSG_TABS_BOTTOM, MSG_TABS_RIGHT,
  MSG_ROWS, MSG_COLUMN_SIZING_1, MSG_COLUMN_SIZING_2, MSG_VIEWER_TYPE, MSG_ON_CLICK, MSG_ON_LOAD_TIMER,
  MSG_ON_LOAD_CYCLE_ONCE, MSG_TABS, MSG_VIEWER_FIELD_DRIVEN, MSG_CYCLE_ONCE, MSG_USING_CAPTIONS,
  MSG_MINIMUM_ROW_HEIGHT, MSG_SPARES, MSG_STYLE_COLOR_1, MSG_STYLE_COLOR_2, MSG_INNER_BORDER_COLOR,
  MSG_NAME_LENGTH, MSG_IMAGE_PACKET_LENGTH, MSG_ROW_LABEL_DATA_LENGTH, MSG_NAME, MSG_IMAGE_PACKET,
  MSG_ROW_LABEL_DATA, MSG_LABEL, MSG_ROW_LABEL, MSG_TAB_LABEL, MSG_REPEAT, MSG_ONCE, MSG_VERTICALLY,
  MSG_HORIZONTALLY, MSG_BOTH, MSG_SIZE_TO_FIT, MSG_CENTER, MSG_SPARE_DWORD, MSG_BORDER_NONE, MSG_SOLID,
  MSG_DOUBLE, MSG_INSET, MSG_OUTSET, MSG_RIDGE, MSG_GROOVE, MSG_DOTTED, MSG_DASHED, MSG_PICTURE, MSG_IMAGE,
  MSG_WIDTH, MSG_BORDER_FLAGS, MSG_DROP_SHADOW_WIDTH, MSG_INNER_WIDTH, MSG_OUTER_WIDTH,
  MSG_NUMBER_OF_FLAGS, MSG_ELEMENT_TYPE, MSG_SECTION, MSG_FIELD, MSG_BUTTON, MSG_TABLE_CELL, MSG_FIELD_ELEMENT,
  MSG_DISPLAY_AS_TAB, MSG_DISPLAY_AS_ANGLED_TAB, MSG_ONLY_ALLOW, MSG_PHOTOS, MSG_SHARED_APPLETS, MSG_SHARED_IMAGES,
  MSG_OLE_OBJECTS, MSG_TEXT, MSG_VIEWS, MSG_CALENDAR, MSG_INBOX, MSG_ATTACHMENTS, MSG_DATE_PICKER, MSG_GRAPHICS,
  MSG_HELP, MSG_CLEAR, MSG_LINKS, MSG_THUMBNAILS, MSG_OK_BUTTON, MSG_CANCEL_BUTTON, MSG_HELP_BUTTON,
  MSG_DEFAULT_BUTTON, MSG_NORMAL_BUTTON, MSG_COLUMN_HEADER, MSG_ROW_HEADER, MSG_INSTANT_SPELL_CHECK,
};
// Several ids share a wording, such as "Field driven" for a table flag and for a viewer type, so
// entries are told apart by id and not by text. The entry with a null text must stay last.
const MessageTableEntry kTableMessages[] = {
    {MSG_AUTO_CELL_WIDTH, "Auto cell width"}, {MSG_DO_NOT_WRAP, "Do not wrap"},
    {MSG_DROP_SHADOW, "Drop shadow"}, {MSG_FIELD_DRIVEN, "Field driven"},
    {MSG_USE_V4_SPACING, "Use V4 spacing"}, {MSG_USE_BORDER_COLOR, "Use border color"},
    {MSG_WIDTH_SAME_AS_WINDOW, "Width same as window"}, {MSG_ALSO_SHOW_TABS, "Also show tabs so user can pick row"},
    {MSG_TABS_LEFT, "Show tabs on left"}, {MSG_TABS_BOTTOM, "Show tabs on bottom"},
    {MSG_TABS_RIGHT, "Show tabs on right"}, {MSG_ROWS, "Rows"},
    {MSG_COLUMN_SIZING_1, "Column sizing bits 1"}, {MSG_COLUMN_SIZING_2, "Column sizing bits 2"},
    {MSG_VIEWER_TYPE, "Viewer type"}, {MSG_ON_CLICK, "On click"}, {MSG_ON_LOAD_TIMER, "On load timer"},
    {MSG_ON_LOAD_CYCLE_ONCE, "On load cycle once"}, {MSG_TABS, "Tabs"}, {MSG_VIEWER_FIELD_DRIVEN, "Field driven"},
    {MSG_CYCLE_ONCE, "Cycle once"}, {MSG_USING_CAPTIONS, "Dispaly using Captions"},
    {MSG_MINIMUM_ROW_HEIGHT, "Minimum row height"}, {MSG_SPARES, "Spares"},
    {MSG_STYLE_COLOR_1, "Style color 1"}, {MSG_STYLE_COLOR_2, "Style color 2"},
    {MSG_INNER_BORDER_COLOR, "Inner border color"}, {MSG_NAME_LENGTH, "Name length"},
    {MSG_IMAGE_PACKET_LENGTH, "Image packet length"}, {MSG_ROW_LABEL_DATA_LENGTH, "Row label data length"},
    {MSG_NAME, "Name"}, {MSG_IMAGE_PACKET, "Image packet"}, {MSG_ROW_LABEL_DATA, "Row label data"},
    {MSG_LABEL, "Label"}, {MSG_ROW_LABEL, "Row label"}, {MSG_TAB_LABEL, "Tab label"},
    {MSG_REPEAT, "Repeat"}, {MSG_ONCE, "Once"}, {MSG_VERTICALLY, "Vertically"}, {MSG_HORIZONTALLY, "Horizontally"},
    {MSG_BOTH, "Both"}, {MSG_SIZE_TO_FIT, "Size to fit"}, {MSG_CENTER, "Center"}, {MSG_SPARE_DWORD, "Spare DWORD"},
    {MSG_BORDER_NONE, "None"}, {MSG_SOLID, "Solid"}, {MSG_DOUBLE, "Double"}, {MSG_INSET, "Inset"},
    {MSG_OUTSET, "Outset"}, {MSG_RIDGE, "Ridge"}, {MSG_GROOVE, "Groove"}, {MSG_DOTTED, "Dotted"},
    {MSG_DASHED, "Dashed"}, {MSG_PICTURE, "Picture"}, {MSG_IMAGE, "Image"}, {MSG_WIDTH, "Width"},
    {MSG_BORDER_FLAGS, "Border flags"}, {MSG_DROP_SHADOW_WIDTH, "Drop shadow width"},
    {MSG_INNER_WIDTH, "Inner width"}, {MSG_OUTER_WIDTH, "Outer width"},
    {MSG_NUMBER_OF_FLAGS, "# of Flags"}, {MSG_ELEMENT_TYPE, "Element Type"}, {MSG_SECTION, "Section"},
    {MSG_FIELD, "Field"}, {MSG_BUTTON, "Button"}, {MSG_TABLE_CELL, "Table Cell"},
    {MSG_FIELD_ELEMENT, "Field Element"}, {MSG_DISPLAY_AS_TAB, "Display as Tab"},
    {MSG_DISPLAY_AS_ANGLED_TAB, "Display as Angled Tab"}, {MSG_ONLY_ALLOW, "Only Allow"}, {MSG_PHOTOS, "Photos"},
    {MSG_SHARED_APPLETS, "Shared Applets"}, {MSG_SHARED_IMAGES, "Shared Images"}, {MSG_OLE_OBJECTS, "OLE Objects"},
    {MSG_TEXT, "Text"}, {MSG_VIEWS, "Views"}, {MSG_CALENDAR, "Calendar"}, {MSG_INBOX, "Inbox"},
    {MSG_ATTACHMENTS, "Attachments"}, {MSG_DATE_PICKER, "Date Picker"}, {MSG_GRAPHICS, "Graphics"},
    {MSG_HELP, "Help"}, {MSG_CLEAR, "Clear"}, {MSG_LINKS, "Links"}, {MSG_THUMBNAILS, "Thumbnails"},
    {MSG_OK_BUTTON, "OK Button"}, {MSG_CANCEL_BUTTON, "Cancel Button"}, {MSG_HELP_BUTTON, "Help Button"},
    {MSG_DEFAULT_BUTTON, "Default Button"}, {MSG_NORMAL_BUTTON, "Normal Button"},
    {MSG_COLUMN_HEADER, "Column Header"}, {MSG_ROW_HEADER, "Row Header"},
    {MSG_INSTANT_SPELL_CHECK, "Enable instant spell check"},
    {0, nullptr}};
// Registered when this unit's static objects are constructed, apart from the table of the field
// extension labels, so each family can grow without touching the other.
const CKRVMessageTableRegistrar g_tableEnglish(kTableMessages, MESSAGE_LANGUAGE_ENGLISH);
// Japanese gets the same table and so the same English wording, as with the field extension
// labels.
const CKRVMessageTableRegistrar g_tableJapanese(kTableMessages, MESSAGE_LANGUAGE_JAPANESE);

// Eleven single bits, 0x1 to 0x400, with no combined masks, so an entry's place decides just where
// its line appears.
const NodeFlagEntry kPreTableFlags[] = {
    {1, 0x1, MSG_AUTO_CELL_WIDTH},  {1, 0x2, MSG_DO_NOT_WRAP},         {1, 0x4, MSG_DROP_SHADOW},
    {1, 0x8, MSG_FIELD_DRIVEN},     {1, 0x10, MSG_USE_V4_SPACING},     {1, 0x20, MSG_USE_BORDER_COLOR},
    {1, 0x40, MSG_WIDTH_SAME_AS_WINDOW}, {1, 0x80, MSG_ALSO_SHOW_TABS}, {1, 0x100, MSG_TABS_LEFT},
    {1, 0x200, MSG_TABS_BOTTOM},    {1, 0x400, MSG_TABS_RIGHT},        {0, 0, 0}};
// The numbering goes from 6 to 8; 7 has no text. Values start at 1, so 0 is not in the table
// either.
const NodeEnumEntry kViewerTypes[] = {
    {1, MSG_ON_CLICK}, {2, MSG_ON_LOAD_TIMER}, {3, MSG_ON_LOAD_CYCLE_ONCE}, {4, MSG_TABS},
    {5, MSG_VIEWER_FIELD_DRIVEN}, {6, MSG_CYCLE_ONCE}, {8, MSG_USING_CAPTIONS}, {0, 0}};
const NodeFlagEntry kTableLabelFlags[] = {{1, 0x1, MSG_ROW_LABEL}, {1, 0x2, MSG_TAB_LABEL}, {0, 0, 0}};
// Shared by the cell background record, which has the value at offset 4, and the background
// properties record, at offset 2. The action bar numbers its repeat types differently and has its
// own table, kBarRepeats.
const NodeEnumEntry kRepeats[] = {{1, MSG_ONCE}, {2, MSG_VERTICALLY}, {3, MSG_HORIZONTALLY},
                                  {4, MSG_BOTH}, {5, MSG_SIZE_TO_FIT}, {6, MSG_CENTER}, {0, 0}};
// 0 is the named style "None", not the end of the table; the end is the entry whose text id is 0.
const NodeEnumEntry kBorderStyles[] = {
    {0, MSG_BORDER_NONE}, {1, MSG_SOLID},  {2, MSG_DOUBLE}, {3, MSG_INSET},   {4, MSG_OUTSET},  {5, MSG_RIDGE},
    {6, MSG_GROOVE},      {7, MSG_DOTTED}, {8, MSG_DASHED}, {9, MSG_PICTURE}, {10, MSG_IMAGE}, {0, 0}};
// The same bit decides in AddBorderLines whether the shadow width is printed.
const NodeFlagEntry kBorderFlags[] = {{1, 0x1, MSG_DROP_SHADOW}, {0, 0, 0}};

// Offsets start at the record's first byte, and the word-size header takes the first 4. For the
// last three entries the fourth value is the offset of a length word: the name's length is at 38,
// the image packet's at 40 and the row label data's at 42. Those pieces follow the fixed part, so
// their order here is the order in which they are stored.
const RecordField kPreTableFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, 4, 0, kPreTableFlags},
    {MSG_ROWS, FieldFormat::Byte, 8},
    {MSG_PROPERTY_COLUMNS, FieldFormat::Byte, 9},
    {MSG_COLUMN_SIZING_1, FieldFormat::Dword, 10},
    {MSG_COLUMN_SIZING_2, FieldFormat::Dword, 14},
    {MSG_VIEWER_TYPE, FieldFormat::Enum8, 18, 0, kViewerTypes},
    {MSG_RECORD_SPARE, FieldFormat::Byte, 19},
    {MSG_MINIMUM_ROW_HEIGHT, FieldFormat::Word, 20},
    {MSG_SPARES, FieldFormat::WordArray, 22, 1},
    {MSG_STYLE_COLOR_1, FieldFormat::Dword, 24},
    {MSG_STYLE_COLOR_2, FieldFormat::Dword, 28},
    {MSG_INNER_BORDER_COLOR, FieldFormat::ColorGroup, 32},
    {MSG_NAME_LENGTH, FieldFormat::Word, 38},
    {MSG_IMAGE_PACKET_LENGTH, FieldFormat::Word, 40},
    {MSG_ROW_LABEL_DATA_LENGTH, FieldFormat::Word, 42},
    {MSG_NAME, FieldFormat::QuotedText, 0, 38},
    {MSG_IMAGE_PACKET, FieldFormat::QuotedText, 0, 40},
    {MSG_ROW_LABEL_DATA, FieldFormat::QuotedText, 0, 42},
};
// The fourth value is a size here: the label fills 128 bytes from 4 to 131, three reserved words
// follow up to 137, and the flags at 138 end the 140 bytes of the layout.
const RecordField kTableLabelFields[] = {
    {MSG_LABEL, FieldFormat::Name, 4, 128},
    {MSG_RECORD_RESERVED, FieldFormat::WordArray, 132, 3},
    {MSG_RECORD_FLAGS, FieldFormat::Flags16, 138, 0, kTableLabelFlags},
};
// Starts at 2 and not at 4, because this record has the short header, RecordHeaderForm::Byte.
const RecordField kRowHeightFields[] = {{MSG_TABLE_ROW_HEIGHT, FieldFormat::Word, 2}};
// The repeat byte, spare byte and spare DWORD fill bytes 4 to 9 and so end exactly at the layout's
// length of 10.
const RecordField kCellBackgroundFields[] = {
    {MSG_REPEAT, FieldFormat::Enum8, 4, 0, kRepeats},
    {MSG_RECORD_SPARE, FieldFormat::Byte, 5},
    {MSG_SPARE_DWORD, FieldFormat::Dword, 6},
};
// One byte of a 44-byte fixed part is printed; a difference in the bytes after it gives no line
// here.
const RecordField kBackgroundPropertiesFields[] = {{MSG_REPEAT, FieldFormat::Enum8, 2, 0, kRepeats}};
// Four reserved DWORDs from offset 2 fill the record up to its 18 bytes.
const RecordField kLayerFields[] = {{MSG_RECORD_RESERVED, FieldFormat::DwordArray, 2, 4}};
// The border's fields are split into four arrays because rectangles and an optional width stand
// between them in the output. Their offsets are absolute, so the split does not affect where they
// are read.
const RecordField kBorderHead[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Dword, 4},
    {MSG_PROPERTY_STYLE, FieldFormat::Enum16, 8, 0, kBorderStyles},
};
const RecordField kBorderSpare[] = {
    {MSG_RECORD_SPARE, FieldFormat::Dword, 18},
    {MSG_BORDER_FLAGS, FieldFormat::Flags16, 22, 0, kBorderFlags},
};
// Kept on its own so that it can be left out when the shadow flag is not set.
const RecordField kBorderShadow[] = {{MSG_DROP_SHADOW_WIDTH, FieldFormat::Word, 24}};
// A colour group takes 6 bytes, 42 to 47; the five spare words after it end at 58, the fixed
// length used in AddBorderLines.
const RecordField kBorderTail[] = {
    {MSG_PROPERTY_COLOR, FieldFormat::ColorGroup, 42},
    {MSG_SPARES, FieldFormat::WordArray, 48, 5},
};

// The second value is the length of the fixed part and must cover the highest offset in the field
// table: here the word at 42 ends at 44. A field added beyond that needs a larger length, and
// variable pieces start where the fixed part ends.
const RecordLayout kPreTableLayout{0, 44, RecordHeaderForm::Word, kPreTableFields};
const RecordLayout kTableLabelLayout{0, 140, RecordHeaderForm::Word, kTableLabelFields};
// The header form must match the field offsets: with the Byte form the fields start at 2, with the
// Word form at 4.
const RecordLayout kRowHeightLayout{0, 4, RecordHeaderForm::Byte, kRowHeightFields};
const RecordLayout kCellBackgroundLayout{0, 10, RecordHeaderForm::Word, kCellBackgroundFields};
const RecordLayout kBackgroundPropertiesLayout{0, 44, RecordHeaderForm::Byte, kBackgroundPropertiesFields};
const RecordLayout kLayerLayout{0, 18, RecordHeaderForm::Byte, kLayerFields};

// A border's widths are stored top, left, bottom, right from `offset`.
void AddBorderRect(CDIFFNodeData& node, KRVSTATUS label, const RecordFixedPart& part, uint16_t offset) {
  // The arguments go left, top, right, bottom, so the stored words are picked crosswise. For the
  // width at 10 they are read from 12, 10, 16 and 14.
  node.AddPropertyRect(label, part.Word(offset + 2), part.Word(offset), part.Word(offset + 6), part.Word(offset + 4));
}

// Written by hand and not as a layout, since it prints rectangles and has a field that depends on
// a flag. The three rectangles take 8 bytes each, at 10, 26 and 34.
void AddBorderLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, 58);
  // Without a valid header nothing of the body is printed, as the offsets below would mean
  // nothing.
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  AddRecordFields(node, part, kBorderHead);
  AddBorderRect(node, MSG_WIDTH, part, 10);
  AddRecordFields(node, part, kBorderSpare);
  // The shadow width is printed when bit 0x1 of the flags at 22 is set. Otherwise its word at 24
  // is passed over silently; the inner width is still read at 26, as all offsets are fixed.
  if (part.Word(22) & 0x1) AddRecordFields(node, part, kBorderShadow);
  AddBorderRect(node, MSG_INNER_WIDTH, part, 26);
  AddBorderRect(node, MSG_OUTER_WIDTH, part, 34);
  AddRecordFields(node, part, kBorderTail);
}

// Data flags: a count, an element type, then one flag word per count after the 10-byte
// fixed part, each printed by the element type's table. A table cell's words are as many
// as its record length holds.
enum : uint16_t { DATA_FLAGS_FIXED = 10, ELEMENT_TABLE_CELL = 0x83, ELEMENT_BUTTON = 0x82 };
// A new element type needs an entry here for its name and one in kElementFlags for its words. The
// button and table cell values also appear as ELEMENT_BUTTON and ELEMENT_TABLE_CELL and must stay
// the same in all places.
const NodeEnumEntry kElementTypes[] = {{0x80, MSG_SECTION}, {0x81, MSG_FIELD}, {0x82, MSG_BUTTON},
                                       {0x83, MSG_TABLE_CELL}, {0x84, MSG_FIELD_ELEMENT}, {0, 0}};
// Bits of a section's flag word; the same low bits mean other things for other element types, so a
// word can be read only together with its type.
const NodeFlagEntry kSectionData[] = {{1, 0x1, MSG_DISPLAY_AS_TAB}, {1, 0x2, MSG_DISPLAY_AS_ANGLED_TAB}, {0, 0, 0}};
// The bits are not contiguous: after 0x1000 comes 0x20000, and 0x2000 to 0x10000 have no text. The
// upper two need the full 32-bit word.
const NodeFlagEntry kFieldAllows[] = {
    {1, 0x1, MSG_PHOTOS},       {1, 0x2, MSG_SHARED_APPLETS}, {1, 0x4, MSG_SHARED_IMAGES}, {1, 0x8, MSG_OLE_OBJECTS},
    {1, 0x10, MSG_TEXT},        {1, 0x20, MSG_VIEWS},         {1, 0x40, MSG_CALENDAR},     {1, 0x80, MSG_INBOX},
    {1, 0x100, MSG_ATTACHMENTS}, {1, 0x200, MSG_DATE_PICKER}, {1, 0x400, MSG_GRAPHICS},    {1, 0x800, MSG_HELP},
    {1, 0x1000, MSG_CLEAR},     {1, 0x20000, MSG_LINKS},      {1, 0x40000, MSG_THUMBNAILS}, {0, 0, 0}};
// No entry stands for 0, as a flag table can only name set bits. AddDataFlagsLines handles that
// case itself with "Normal Button".
const NodeFlagEntry kButtonData[] = {{1, 0x1, MSG_OK_BUTTON}, {1, 0x2, MSG_CANCEL_BUTTON},
                                     {1, 0x4, MSG_HELP_BUTTON}, {1, 0x100, MSG_DEFAULT_BUTTON}, {0, 0, 0}};
const NodeFlagEntry kCellData[] = {{1, 0x1, MSG_COLUMN_HEADER}, {1, 0x2, MSG_ROW_HEADER}, {0, 0, 0}};
const NodeFlagEntry kFieldElementData[] = {{1, 0x1, MSG_INSTANT_SPELL_CHECK}, {0, 0, 0}};
// Ties an element type to the label and the bit table for its flag words.
struct ElementFlags {
  uint16_t type;
  KRVSTATUS label;
  const NodeFlagEntry* table;
};
// Has no closing entry, unlike the text tables: it is walked by a range loop that knows its size.
// Fields are the one type whose words go under "Only Allow" instead of the general data label.
const ElementFlags kElementFlags[] = {{0x80, MSG_RECORD_DATA, kSectionData},
                                      {0x81, MSG_ONLY_ALLOW, kFieldAllows},
                                      {0x82, MSG_RECORD_DATA, kButtonData},
                                      {0x83, MSG_RECORD_DATA, kCellData},
                                      {0x84, MSG_RECORD_DATA, kFieldElementData}};

// Prints the stated count and the type first, then reads the flag words one by one from the
// variable part. An error in the words therefore still leaves the first lines in place.
void AddDataFlagsLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, DATA_FLAGS_FIXED);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Byte)) return;
  const uint16_t type = part.Word(4);
  node.AddPropertyDword(MSG_NUMBER_OF_FLAGS, part.Word(2));
  node.AddPropertyEnum(MSG_ELEMENT_TYPE, type, kElementTypes, MSG_RECORD_UNRECOGNIZED);
  // For a table cell the count comes from the bytes after the fixed part: 8 bytes give 2 words,
  // and with 10 bytes the last 2 are left unread. The line printed above still shows the stored
  // count, so the two numbers can differ.
  const uint16_t count = type == ELEMENT_TABLE_CELL ? part.GetVariableLength() / 4 : part.Word(2);
  // Stays null for a type without an entry; the loop below must check for that before it uses the
  // label or the table.
  const ElementFlags* flags = nullptr;
  for (const ElementFlags& entry : kElementFlags)
    if (entry.type == type) flags = &entry;
  for (uint16_t k = 0; k < count; ++k) {
    const uint8_t* bytes = nullptr;
    // A stated count larger than the record ends in an error line after the words that could be
    // read, and the loop stops there. This check runs before the type is looked at, so a short
    // record is reported for unknown types too.
    if (!part.Cursor().Take(4, &bytes)) return node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
    const uint32_t word = ReadLittleDword(bytes);
    // Words of an unknown type are taken from the cursor but not printed; the type line has
    // already shown the value as unrecognized.
    if (!flags) continue;
    // A button word of 0 has no bits to name, so it gets its own text. With 0x101 the flag table
    // is used instead and names the OK and default buttons.
    if (type == ELEMENT_BUTTON && word == 0)
      AddDeeperMessage(node, MSG_NORMAL_BUTTON);
    else
      node.AddPropertyFlags(flags->label, word, flags->table);
  }
}

}  // namespace

// Each line pairs a record class with the routine that prints it. The first six need no code of
// their own: the layout object is the template argument, so each gets its own instance of
// AddLayoutLines. Border and data flags have optional or repeated parts that such a table does not
// express here, and name a function.
DIFF_RECORD_LINES(CDIFFCDPreTableBeginNodeData, AddLayoutLines<kPreTableLayout>)
DIFF_RECORD_LINES(CDIFFCDTableLabelNodeData, AddLayoutLines<kTableLabelLayout>)
DIFF_RECORD_LINES(CDIFFCDTableRowHeightNodeData, AddLayoutLines<kRowHeightLayout>)
DIFF_RECORD_LINES(CDIFFCDCellBackgroundDataNodeData, AddLayoutLines<kCellBackgroundLayout>)
DIFF_RECORD_LINES(CDIFFCDBackgroundPropertiesData, AddLayoutLines<kBackgroundPropertiesLayout>)
DIFF_RECORD_LINES(CDIFFCDLayerData, AddLayoutLines<kLayerLayout>)
DIFF_RECORD_LINES(CDIFFCDBorderInfoNodeData, AddBorderLines)
DIFF_RECORD_LINES(CDIFFCDDataFlagsData, AddDataFlagsLines)

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDCellBackgroundDataNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDBackgroundPropertiesData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDBorderInfoNodeData)
namespace {

// Labels of the length values and the layout, table-tab and action-bar records, registered
// by this library (from 79800; nothing stored depends on them).
enum : KRVSTATUS {
  // Third block of ids, from 79800 on. Like the others it counts up from its first member, so an
  // id added in the middle moves all those after it.
  MSG_AUTO = 79800, MSG_INHERIT, MSG_VALUE, MSG_UNITS, MSG_UNITS_UNKNOWN, MSG_TWIPS, MSG_PIXELS, MSG_PERCENT,
  MSG_EMS, MSG_EXS, MSG_CHARS, MSG_LENGTH_WIDTH, MSG_LENGTH_HEIGHT, MSG_SCHEME, MSG_STATIC, MSG_ABSOLUTE,
  MSG_RELATIVE, MSG_FIXED, MSG_Z_INDEX, MSG_TOP, MSG_LEFT, MSG_BOTTOM, MSG_RIGHT, MSG_BROWSER_LEFT,
  MSG_BROWSER_RIGHT, MSG_EQUAL_TAB_SPACING, MSG_TAB_INDENT, MSG_TAB_FONT, MSG_FONT_ID_TAB, MSG_FONT_COLOR,
  MSG_BACKGROUND_COLOR, MSG_LINE_COLOR, MSG_BAR_FONT_COLOR, MSG_BUTTON_COLOR, MSG_BUTTON_BORDER_DISPLAY,
  MSG_APPLET_HEIGHT, MSG_BACKGROUND_REPEAT, MSG_REPEAT_ONCE, MSG_REPEAT_VERTICALLY, MSG_REPEAT_HORIZONTALLY,
  MSG_REPEAT_TILE, MSG_REPEAT_CENTER_TILE, MSG_REPEAT_SIZE_TO_FIT, MSG_REPEAT_CENTER, MSG_BUTTON_SIZE,
  MSG_SIZE_DEFAULT, MSG_SIZE_BACKGROUND, MSG_SIZE_FIXED, MSG_ALIGN_TEXT, MSG_ALIGN_LEFT, MSG_ALIGN_CENTER,
  MSG_ALIGN_RIGHT, MSG_BUTTON_WIDTH, MSG_INTERNAL_MARGIN, MSG_ACTIONBAR_HEIGHT,
};
// Separate ids are kept for equal wordings: "Fixed" is both a positioning scheme and a button
// size, and "Left" both an offset and an alignment. Each can be changed on its own as long as the
// ids are not merged.
const MessageTableEntry kLayoutMessages[] = {
    {MSG_AUTO, "Auto"}, {MSG_INHERIT, "Inherit"}, {MSG_VALUE, "Value"}, {MSG_UNITS, "Units"},
    {MSG_UNITS_UNKNOWN, "Unknown"}, {MSG_TWIPS, "Twips"}, {MSG_PIXELS, "Pixels"}, {MSG_PERCENT, "Percent"},
    {MSG_EMS, "EMS"}, {MSG_EXS, "EXS"}, {MSG_CHARS, "Chars"}, {MSG_LENGTH_WIDTH, "Width"},
    {MSG_LENGTH_HEIGHT, "Height"}, {MSG_SCHEME, "Scheme"}, {MSG_STATIC, "Static"}, {MSG_ABSOLUTE, "Absolute"},
    {MSG_RELATIVE, "Relative"}, {MSG_FIXED, "Fixed"}, {MSG_Z_INDEX, "Z-Index"}, {MSG_TOP, "Top"},
    {MSG_LEFT, "Left"}, {MSG_BOTTOM, "Bottom"}, {MSG_RIGHT, "Right"}, {MSG_BROWSER_LEFT, "Browser Offset Left"},
    {MSG_BROWSER_RIGHT, "Browser Offset Right"}, {MSG_EQUAL_TAB_SPACING, "Equal Tab Spacing Width"},
    {MSG_TAB_INDENT, "Tab Indent"}, {MSG_TAB_FONT, "Tab Font"}, {MSG_FONT_ID_TAB, "FontID"},
    {MSG_FONT_COLOR, "Font Color"}, {MSG_BACKGROUND_COLOR, "Background color"}, {MSG_LINE_COLOR, "Line color"},
    {MSG_BAR_FONT_COLOR, "Font color"}, {MSG_BUTTON_COLOR, "Button color"},
    {MSG_BUTTON_BORDER_DISPLAY, "Button border display"}, {MSG_APPLET_HEIGHT, "Applet height"},
    {MSG_BACKGROUND_REPEAT, "Background Repeat Type"}, {MSG_REPEAT_ONCE, "Once"},
    {MSG_REPEAT_VERTICALLY, "Vertically"}, {MSG_REPEAT_HORIZONTALLY, "Horizontally"}, {MSG_REPEAT_TILE, "Tile"},
    {MSG_REPEAT_CENTER_TILE, "Center Tile"}, {MSG_REPEAT_SIZE_TO_FIT, "Size to fit"}, {MSG_REPEAT_CENTER, "Center"},
    {MSG_BUTTON_SIZE, "Button Size"}, {MSG_SIZE_DEFAULT, "Default"}, {MSG_SIZE_BACKGROUND, "Background Size"},
    {MSG_SIZE_FIXED, "Fixed"}, {MSG_ALIGN_TEXT, "Align text"}, {MSG_ALIGN_LEFT, "Left"},
    {MSG_ALIGN_CENTER, "Center"}, {MSG_ALIGN_RIGHT, "Right"}, {MSG_BUTTON_WIDTH, "Button Width"},
    {MSG_INTERNAL_MARGIN, "Internal Margin"}, {MSG_ACTIONBAR_HEIGHT, "Actionbar height"},
    {0, nullptr}};
// Makes the layout labels known under English before the routines below look them up by id.
const CKRVMessageTableRegistrar g_layoutEnglish(kLayoutMessages, MESSAGE_LANGUAGE_ENGLISH);
// Hands the same English wording over for Japanese.
const CKRVMessageTableRegistrar g_layoutJapanese(kLayoutMessages, MESSAGE_LANGUAGE_JAPANESE);

// The length value's parts: flags at 0, the double at 2, units at 10, reserved at 11.
enum : uint16_t { LENGTH_VALUE_SIZE = 12 };
// Both bits can be set together, and the value and units are printed in either case; the flags do
// not suppress them.
const NodeFlagEntry kLengthFlags[] = {{1, 0x1, MSG_AUTO}, {1, 0x2, MSG_INHERIT}, {0, 0, 0}};
// 0 has its own text, "Unknown", and is a listed value, unlike a number above 6, for which there
// is no entry.
const NodeEnumEntry kLengthUnits[] = {{0, MSG_UNITS_UNKNOWN}, {1, MSG_TWIPS}, {2, MSG_PIXELS}, {3, MSG_PERCENT},
                                      {4, MSG_EMS},          {5, MSG_EXS},   {6, MSG_CHARS},  {0, 0}};
// Offsets count from the start of the length value and not of the record, because
// AddPropertyLengthValue lays a fixed part over just these 12 bytes. The double takes bytes 2 to
// 9, so it is not aligned to 8.
const RecordField kLengthValueFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags16, 0, 0, kLengthFlags},
    {MSG_VALUE, FieldFormat::Number, 2},
    {MSG_UNITS, FieldFormat::Enum8, 10, 0, kLengthUnits},
    {MSG_RECORD_RESERVED, FieldFormat::Byte, 11},
};

// The length value at `offset` of a fixed part.
void AddLengthValueAt(CDIFFNodeData& node, KRVSTATUS label, const RecordFixedPart& part, uint16_t offset) {
  // Hands on a pointer into the record's own bytes. The caller must have a valid header, and
  // `offset` + 12 must lie within the fixed part, as nothing is checked here; the highest use in
  // the positioning record, 44, ends at 56 of 72.
  AddPropertyLengthValue(node, label, part.GetBytes() + offset);
}

// Four exclusive schemes, with 0 as the ordinary "Static" one.
const NodeEnumEntry kSchemes[] = {{0, MSG_STATIC}, {1, MSG_ABSOLUTE}, {2, MSG_RELATIVE}, {3, MSG_FIXED}, {0, 0}};
// The scheme is one byte at 2 and the z-index starts at 4, so byte 3 has no line.
const RecordField kPositioningHead[] = {{MSG_SCHEME, FieldFormat::Enum8, 2, 0, kSchemes},
                                        {MSG_Z_INDEX, FieldFormat::Dword, 4}};
// These two are plain doubles without flags or units, unlike the four offsets before them. They
// fill bytes 56 to 71, the end of the fixed part.
const RecordField kPositioningOffsets[] = {{MSG_BROWSER_LEFT, FieldFormat::Number, 56},
                                           {MSG_BROWSER_RIGHT, FieldFormat::Number, 64}};

// Two length values stand back to back after the 2-byte header: width from 2 to 13 and height from
// 14 to 25. The remaining bytes of the 90 are required to be there but give no lines.
void AddBoxSizeLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, 90);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Byte)) return;
  AddLengthValueAt(node, MSG_LENGTH_WIDTH, part, 2);
  AddLengthValueAt(node, MSG_LENGTH_HEIGHT, part, 14);
}

// The four length values follow each other at steps of 12 bytes, from 8 to 55, in the order top,
// left, bottom, right. Head and offsets are in separate arrays because these values are printed
// between them.
void AddPositioningLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, 72);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Byte)) return;
  AddRecordFields(node, part, kPositioningHead);
  AddLengthValueAt(node, MSG_TOP, part, 8);
  AddLengthValueAt(node, MSG_LEFT, part, 20);
  AddLengthValueAt(node, MSG_BOTTOM, part, 32);
  AddLengthValueAt(node, MSG_RIGHT, part, 44);
  AddRecordFields(node, part, kPositioningOffsets);
}

// The table's tab font follows the fixed part: a font id, and when the stated font length
// is above 8, a colour value 8 bytes after it.
enum : uint16_t { TAB_FONT_LENGTH = 40, TAB_FONT_COLOR_AT = 8, TAB_FONT_WITH_COLOR = 14 };
// Ends at 16, while the fixed part is 48 bytes long. Of the rest, only the tab font length at 40
// is used, and it is not printed itself.
const RecordField kTableDataExtFields[] = {
    {MSG_COLUMN_SIZING_1, FieldFormat::Dword, 4},
    {MSG_COLUMN_SIZING_2, FieldFormat::Dword, 8},
    {MSG_EQUAL_TAB_SPACING, FieldFormat::Word, 12},
    {MSG_TAB_INDENT, FieldFormat::Word, 14},
};

// Prints the fixed fields and then the tab font, the one variable piece. The font's depth is
// raised and lowered by hand, so each way out of the function must leave it as it was.
void AddTableDataExtLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, 48);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  AddRecordFields(node, part, kTableDataExtFields);
  AddHeading(node, MSG_TAB_FONT);
  // The stated length decides just whether a colour is read, not how many bytes are taken: 8 or
  // less, even 0, takes the 4-byte font id alone, and 9 or more takes 14 bytes.
  const bool withColor = part.Word(TAB_FONT_LENGTH) > 8;
  const uint8_t* font = nullptr;
  // The 14 bytes are the id at 0, four bytes that are not printed, and the 6-byte colour value at
  // 8. The heading is already out at this point, so the error line appears right after "Tab Font".
  if (!part.Cursor().Take(withColor ? TAB_FONT_WITH_COLOR : 4, &font))
    return node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
  // Raised after the read has succeeded, so the early return above leaves the depth unchanged.
  node.Lines().RaiseDepth();
  node.AddPropertyFontId(MSG_FONT_ID_TAB, ReadLittleDword(font));
  // `font` has 14 readable bytes only in this case; without the flag, the colour position would
  // lie past the 4 bytes taken.
  if (withColor) {
    AddHeading(node, MSG_FONT_COLOR);
    node.Lines().RaiseDepth();
    node.AddPropertyColorValue(font + TAB_FONT_COLOR_AT);
    node.Lines().LowerDepth();
  }
  node.Lines().LowerDepth();
}

// The action bar's extension. Its flags have no named bits: the value shows as hexadecimal.
enum : uint16_t { BAR_BUTTON_SIZE = 34, BAR_SIZE_FIXED = 2, BAR_THEME = 60 };
// Not the same numbering as kRepeats: 4 means "Tile" here and "Both" there, and "Size to fit" is 6
// here and 5 there. The two tables must not be exchanged.
const NodeEnumEntry kBarRepeats[] = {{1, MSG_REPEAT_ONCE}, {2, MSG_REPEAT_VERTICALLY}, {3, MSG_REPEAT_HORIZONTALLY},
                                     {4, MSG_REPEAT_TILE}, {5, MSG_REPEAT_CENTER_TILE}, {6, MSG_REPEAT_SIZE_TO_FIT},
                                     {7, MSG_REPEAT_CENTER}, {0, 0}};
// The value 2 is also BAR_SIZE_FIXED, which decides whether the button width is shown, so the two
// must stay equal.
const NodeEnumEntry kButtonSizes[] = {{0, MSG_SIZE_DEFAULT}, {1, MSG_SIZE_BACKGROUND}, {2, MSG_SIZE_FIXED}, {0, 0}};
const NodeEnumEntry kAlignments[] = {{0, MSG_ALIGN_LEFT}, {1, MSG_ALIGN_CENTER}, {2, MSG_ALIGN_RIGHT}, {0, 0}};
// Holds nothing but the closing entry, so the flags field has a table to point to in which no bit
// is named.
const NodeFlagEntry kNoNamedBits[] = {{0, 0, 0}};
// Four colour groups of 6 bytes follow the header, from 4 to 27. The button size offset is a
// constant because AddActionBarExtLines reads that same byte again.
const RecordField kBarHead[] = {
    {MSG_BACKGROUND_COLOR, FieldFormat::ColorGroup, 4},
    {MSG_LINE_COLOR, FieldFormat::ColorGroup, 10},
    {MSG_BAR_FONT_COLOR, FieldFormat::ColorGroup, 16},
    {MSG_BUTTON_COLOR, FieldFormat::ColorGroup, 22},
    {MSG_BUTTON_BORDER_DISPLAY, FieldFormat::Word, 28},
    {MSG_APPLET_HEIGHT, FieldFormat::Word, 30},
    {MSG_BACKGROUND_REPEAT, FieldFormat::Enum16, 32, 0, kBarRepeats},
    {MSG_BUTTON_SIZE, FieldFormat::Enum8, BAR_BUTTON_SIZE, 0, kButtonSizes},
    {MSG_ALIGN_TEXT, FieldFormat::Enum8, 35, 0, kAlignments},
};
// Its word at 36 lies between the head and the tail; it has its own array so that it can be left
// out.
const RecordField kBarButtonWidth[] = {{MSG_BUTTON_WIDTH, FieldFormat::Word, 36}};
const RecordField kBarTail[] = {
    {MSG_INTERNAL_MARGIN, FieldFormat::Word, 38},
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, 40, 0, kNoNamedBits},
    {MSG_FONT_ID, FieldFormat::FontId, 44},
};

// The offsets are absolute, so leaving out the button width does not move anything after it. The
// length value at 48 ends at 60, where the theme word begins; the rest of the 108 bytes gives no
// lines.
void AddActionBarExtLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, 108);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  AddRecordFields(node, part, kBarHead);
  // The width counts only for the size "Fixed". For the other two sizes its word may differ
  // between records without any line showing it.
  if (part.Byte(BAR_BUTTON_SIZE) == BAR_SIZE_FIXED) AddRecordFields(node, part, kBarButtonWidth);
  AddRecordFields(node, part, kBarTail);
  AddLengthValueAt(node, MSG_ACTIONBAR_HEIGHT, part, 48);
  node.AddPropertyThemeSetting(part.Word(BAR_THEME));
}

}  // namespace

// Defined outside the unnamed namespace, so other units can use it for a length value held
// elsewhere. The 12 in the parameter is not enforced by the language: an array parameter is a
// plain pointer, and the caller must supply 12 readable bytes.
void AddPropertyLengthValue(CDIFFNodeData& node, KRVSTATUS label, const uint8_t value[12]) {
  AddHeading(node, label);
  node.Lines().RaiseDepth();
  // A fixed part is set up over the value alone, with no header to read, so the general field
  // printer can be used on it with offsets from 0.
  RecordFixedPart part({value, LENGTH_VALUE_SIZE}, 0, LENGTH_VALUE_SIZE);
  AddRecordFields(node, part, kLengthValueFields);
  // Matches the RaiseDepth above; a missing call would indent every line the caller prints
  // afterwards.
  node.Lines().LowerDepth();
}

// These four all name a function rather than a layout, because each prints length values, a font
// or a conditional field between its table-driven parts.
DIFF_RECORD_LINES(CDIFFCDBoxSizeData, AddBoxSizeLines)
DIFF_RECORD_LINES(CDIFFCDPositioningData, AddPositioningLines)
DIFF_RECORD_LINES(CDIFFCDTableDataExtData, AddTableDataExtLines)
DIFF_RECORD_LINES(CDIFFCDActionBarExtNodeData, AddActionBarExtLines)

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

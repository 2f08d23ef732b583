// Format decoders: a table per field, from stored value (or bit) to option word.
#include "writers/FormatDecoders.h"

#include <string>
#include <vector>

#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "items/NameListItem.h"
#include "richtext/buffer/RecordReader.h"
#include "rivov/item.h"
#include "writers/KeywordTables.h"

namespace {

// Tables of these are searched by value, not indexed, so they may start at 0 or 1 and list their
// values in any order.
struct ValueWord {
  uint32_t value;
  const char* word;
};
typedef std::span<const ValueWord> WordTable;

// The platform's values of the packed formats.
constexpr ValueWord kNumberFormats[] = {{0, "General"}, {1, "Fixed"}, {2, "Scientific"}, {3, "Currency"}};
constexpr BitKeyword kNumberAttributes[] = {{0x01, "Thousands"}, {0x02, "Parentheses"}, {0x04, "Percent"}};
constexpr ValueWord kDateParts[] = {{0, "Year"}, {1, "Day"},  {2, "Partial"}, {3, "Month"},
                                    {4, "Y4MD"}, {5, "NTY4"}, {6, "Y4M"}};
constexpr ValueWord kTimeParts[] = {{0, "Seconds"}, {1, "Minutes"}, {2, "Hours"}, {3, "AllTime"}};
constexpr ValueWord kZones[] = {{0, "Adjust_Zone"}, {1, "Local_Zone"}, {2, "Show_Zone"}};
constexpr ValueWord kStructures[] = {{0, "Date"}, {1, "Time"}, {2, "Date_Time"}, {3, "Today"}, {4, "Date_Today"}};
// The packed time format's bytes, in list order.
constexpr WordTable kTimeFormatBytes[] = {kDateParts, kTimeParts, kZones, kStructures};

// The extended date-time part: offsets, flags and the words of its fields.
enum : uint16_t {
  // DT_ORDER is a two-byte word, hence the step from 2 to 4, and DT_SEPARATORS heads four one-byte
  // lengths at 8 to 11. The last offset, 15, closes the 16 bytes of DATETIME_FORMAT_EXT_FIXED.
  DT_CUSTOM = 0, DT_INPUT = 1, DT_ORDER = 2, DT_WEEKDAY = 4, DT_YEAR = 5, DT_MONTH = 6, DT_DAY = 7,
  DT_SEPARATORS = 8, DT_DATE_DISPLAY = 12, DT_DATE_SPECIAL = 13, DT_TIME_DISPLAY = 14, DT_ZONE = 15,
};
constexpr uint8_t kCustomValue = 1;
constexpr uint8_t kInputYear4 = 0x01, kInputAlpha = 0x02, kInput24Hour = 0x40;
constexpr uint16_t kDateOrderMask = 0x000F;
constexpr ValueWord kDateDisplays[] = {{1, "All"}, {2, "MY"},  {3, "WMD"}, {4, "W"}, {5, "M"},
                                       {6, "MD"},  {7, "MDY"}, {8, "D"},   {9, "Y"}};
constexpr BitKeyword kDateSpecials[] = {
    {0x01, "ShowToday"}, {0x02, "4DigitYear"}, {0x04, "4DigitYear21"}, {0x08, "NotThisYear"}};
constexpr ValueWord kDateOrders[] = {{1, "YMDW"}, {2, "WMDY"}, {3, "WDMY"}};
struct StyleItem {
  const char* item;
  uint16_t offset;
  WordTable words;
};
constexpr ValueWord kDayStyles[] = {{1, "d"}, {2, "dd"}};
constexpr ValueWord kWeekdayStyles[] = {{1, "w"}, {2, "ww"}, {3, "w2"}, {4, "ww2"}};
constexpr ValueWord kMonthStyles[] = {{1, "m"}, {2, "mm"}, {3, "mmm"}, {4, "mmmm"}};
constexpr ValueWord kYearStyles[] = {{1, "yy"},  {2, "yyyy"}, {3, "ge"},  {4, "gee"},
                                     {5, "gge"}, {6, "ggee"}, {7, "ggge"}, {8, "gggee"}};
constexpr StyleItem kStyleItems[] = {{"ffltDay", DT_DAY, kDayStyles},
                                     {"ffltWeekday", DT_WEEKDAY, kWeekdayStyles},
                                     {"ffltMonth", DT_MONTH, kMonthStyles},
                                     {"ffltYear", DT_YEAR, kYearStyles}};
// Entry k goes with the length byte at DT_SEPARATORS + k and with the text stored in that place,
// so the order here must stay that of the record.
constexpr const char* kSeparatorItems[] = {"ffltDateSep_1", "ffltDateSep_2", "ffltDateSep_3", "ffltTimeSep"};
constexpr ValueWord kTimeDisplays[] = {{1, "H"}, {2, "HM"}, {3, "HMS"}, {4, "All"}};

// The extended number part.
enum : uint16_t {
  // Packed without padding: the lengths at 5, 9 and 13 are four-byte values at odd offsets, so
  // they are read through ReadLittleDword. Byte 4, the symbol preference, is not read. The last
  // length ends at 20 + 4 = 24, which is NUMBER_FORMAT_EXT_FIXED.
  NUM_PACKED = 0, NUM_DECIMAL_LENGTH = 5, NUM_THOUSANDS_LENGTH = 9, NUM_THIRD_LENGTH = 13,
  NUM_CURRENCY_PREFERENCE = 17, NUM_CURRENCY_DISPLAY = 18, NUM_CURRENCY_FLAGS = 19, NUM_CURRENCY_LENGTH = 20,
};
constexpr BitKeyword kCurrencyFlags[] = {{0x01, "SymbolFollows"}, {0x02, "SpaceNumber"}};
constexpr BitKeyword kCurrencyDisplay[] = {{0x01, "Custom"}};

// The extended column part.
enum : uint16_t {
  // One flags byte and six words, all at odd offsets: 1 + 6 * 2 = 13, which is
  // COLUMN_FORMAT_EXT_FIXED. The attributes length stands before the property length, although the
  // texts come the other way round.
  COL_FLAGS = 0, COL_SEQUENCE = 1, COL_NARROW_VIEW = 3, COL_LINE_COUNT = 5, COL_TILE_VIEWER = 7,
  COL_ATTRIBUTES_LENGTH = 9, COL_PROPERTY_LENGTH = 11,
};
constexpr uint8_t kJustifyRow = 0x01;
struct NumberItem {
  const char* item;
  uint16_t offset;
};
constexpr NumberItem kColumnNumbers[] = {{"fcolDoNarrowView", COL_NARROW_VIEW},
                                         {"fcolSequNum", COL_SEQUENCE},
                                         {"fcolTileViewer", COL_TILE_VIEWER},
                                         {"fcolLineNumber", COL_LINE_COUNT}};

const char* WordFor(WordTable table, uint32_t value) {
  for (const ValueWord& entry : table)
    if (entry.value == value) return entry.word;
  return nullptr;
}

void AddWord(WordTable table, uint32_t value, std::vector<CKRVString>* list) {
  if (const char* word = WordFor(table, value)) list->emplace_back(word);
}

void WriteText(NOTEHANDLE note, const char* item, const char* text) { WriteTextItem(note, item, CKRVString(text)); }

// The item with the word of `value`, or nothing when the table has none.
void WriteWord(NOTEHANDLE note, const char* item, WordTable table, uint32_t value) {
  if (const char* word = WordFor(table, value)) WriteText(note, item, word);
}

// The next text of `length` bytes, written when it is not empty; false when it runs past.
bool WriteNextText(NOTEHANDLE note, const char* item, uint32_t length, CKRVRecordReader& texts) {
  const uint8_t* text = nullptr;
  // A failed Take ends the chain: each text starts where the one before it ended, so callers stop
  // at the first false.
  if (!texts.Take(length, &text)) return false;
  // A length of 0 is a valid empty text: the item is not written, yet true lets the following
  // texts be read.
  if (length) WriteTextItem(note, item, CKRVString(reinterpret_cast<const char*>(text), size_t{length}));
  return true;
}

void WriteSeparators(NOTEHANDLE note, const uint8_t* fixed, CKRVRecordReader& texts) {
  for (size_t k = 0; k < std::size(kSeparatorItems); ++k)
    if (!WriteNextText(note, kSeparatorItems[k], fixed[DT_SEPARATORS + k], texts)) return;
}

const char* DateInputWord(uint8_t input) {
  // Alpha wins when both bits are set: 0x03 gives "Alpha", 0x01 gives "4DY", and 0x40 alone gives
  // null, so no item.
  if (input & kInputAlpha) return "Alpha";
  return input & kInputYear4 ? "4DY" : nullptr;
}

std::string Decimal(uint16_t value) { return std::to_string(value); }

}  // namespace

// For 0x00050302 the low byte gives 2 digits, the next one 3 for "Currency" and the third 0x05 for
// "Thousands" and "Percent"; the top byte is ignored. An unknown format leaves just the attribute
// words.
KRVSTATUS DecodeNumberFormat(NOTEHANDLE note, const char* prefix, uint32_t packedFormat) {
  const uint8_t digits = packedFormat & 0xFF, format = (packedFormat >> 8) & 0xFF, attributes = (packedFormat >> 16) & 0xFF;
  std::vector<CKRVString> options;
  AddWord(kNumberFormats, format, &options);
  AddBitKeywords(attributes, kNumberAttributes, &options);
  WriteNameListItem(note, (std::string(prefix) + "Options").c_str(), options);
  ItemSetNumber(note, (std::string(prefix) + "DP").c_str(), digits);
  return 0;
}

KRVSTATUS DecodeTimeFormat(NOTEHANDLE note, const char* prefix, uint32_t packedFormat) {
  std::vector<CKRVString> options;
  // Byte k is looked up in table k, lowest byte first: 0x02000301 gives "Day", "AllTime",
  // "Adjust_Zone" and "Date_Time". A value its table lacks adds no word and leaves no gap.
  for (size_t k = 0; k < std::size(kTimeFormatBytes); ++k)
    AddWord(kTimeFormatBytes[k], (packedFormat >> (8 * k)) & 0xFF, &options);
  WriteNameListItem(note, (std::string(prefix) + "Options").c_str(), options);
  return 0;
}

KRVSTATUS DecodeDateTimeFormatExt(NOTEHANDLE note, std::span<const uint8_t> format) {
  CKRVRecordReader reader(format.data(), static_cast<uint32_t>(format.size()));
  const uint8_t* fixed = nullptr;
  // Taking the whole fixed part before the first write means that a short part leaves the note as
  // it was, and that the reads from `fixed` below need no checks of their own.
  if (!reader.Take(DATETIME_FORMAT_EXT_FIXED, &fixed)) return 0;
  WriteText(note, "ffltCustom", fixed[DT_CUSTOM] == kCustomValue ? "Custom" : "User");
  WriteWord(note, "ffltDateOptions", kDateDisplays, fixed[DT_DATE_DISPLAY]);
  std::vector<CKRVString> special;
  AddBitKeywords(fixed[DT_DATE_SPECIAL], kDateSpecials, &special);
  WriteNameListItem(note, "ffltDateSpecial", special);
  // Only the low 4 bits hold the order: 0x0012 masks to 2 and gives "WMDY", while 0 writes no
  // item.
  WriteWord(note, "ffltDateFormat", kDateOrders, ReadLittleWord(fixed + DT_ORDER) & kDateOrderMask);
  for (const StyleItem& style : kStyleItems) WriteWord(note, style.item, style.words, fixed[style.offset]);
  if (const char* input = DateInputWord(fixed[DT_INPUT])) WriteText(note, "ffltDateInput", input);
  // A separator that runs past the end does not stop the rest: the time values lie in the fixed
  // part and are written all the same.
  WriteSeparators(note, fixed, reader);
  WriteWord(note, "ffltTimeOptions", kTimeDisplays, fixed[DT_TIME_DISPLAY]);
  WriteWord(note, "ffltTimeZone", kZones, fixed[DT_ZONE]);
  WriteText(note, "ffltTimeFormat", fixed[DT_INPUT] & kInput24Hour ? "24Hour" : "12Hour");
  return 0;
}

KRVSTATUS DecodeNumberFormatExt(NOTEHANDLE note, std::span<const uint8_t> format) {
  CKRVRecordReader reader(format.data(), static_cast<uint32_t>(format.size()));
  const uint8_t* fixed = nullptr;
  if (!reader.Take(NUMBER_FORMAT_EXT_FIXED, &fixed)) return 0;
  DecodeNumberFormat(note, "ffln", ReadLittleDword(fixed + NUM_PACKED));
  const bool symbolsRead = WriteNextText(note, "fflnDecimal", ReadLittleDword(fixed + NUM_DECIMAL_LENGTH), reader) &&
                           WriteNextText(note, "fflnThousands", ReadLittleDword(fixed + NUM_THOUSANDS_LENGTH), reader);
  // The third symbol goes into no item; it is taken to move the reader on to the currency symbol.
  // With lengths 1, 1, 2 and 1 the texts start at 24, 25, 26 and 28, so without this step the
  // currency text would begin at 26.
  const uint8_t* third = nullptr;
  const bool thirdRead = symbolsRead && reader.Take(ReadLittleDword(fixed + NUM_THIRD_LENGTH), &third);
  WriteText(note, "fflnCustom", fixed[NUM_CURRENCY_PREFERENCE] == kCustomValue ? "Custom" : "User");
  std::vector<CKRVString> currency;
  AddBitKeywords(fixed[NUM_CURRENCY_FLAGS], kCurrencyFlags, &currency);
  AddBitKeywords(fixed[NUM_CURRENCY_DISPLAY], kCurrencyDisplay, &currency);
  if (!currency.empty()) WriteTextListFromList(note, "fflnShowCurrency", currency);
  // Skipped when one of the three earlier symbols ran past the end, since the reader then does not
  // stand at the currency text.
  if (thirdRead) WriteNextText(note, "fflnCurrency", ReadLittleDword(fixed + NUM_CURRENCY_LENGTH), reader);
  return 0;
}

KRVSTATUS DecodeColumnFormatExt(NOTEHANDLE note, std::span<const uint8_t> format) {
  CKRVRecordReader reader(format.data(), static_cast<uint32_t>(format.size()));
  const uint8_t* fixed = nullptr;
  if (!reader.Take(COLUMN_FORMAT_EXT_FIXED, &fixed)) return 0;
  if (fixed[COL_FLAGS] & kJustifyRow) WriteText(note, "fcolJustifyRow", "1");
  for (const NumberItem& number : kColumnNumbers)
    WriteText(note, number.item, Decimal(ReadLittleWord(fixed + number.offset)).c_str());
  // The property comes first in the data: with a property of 4 bytes and attributes of 6, it lies
  // at 13 to 16 and they at 17 to 22. Swapping the calls would cut both texts at the wrong places.
  if (WriteNextText(note, "fcolProperty", ReadLittleWord(fixed + COL_PROPERTY_LENGTH), reader))
    WriteNextText(note, "fcolAttributes", ReadLittleWord(fixed + COL_ATTRIBUTES_LENGTH), reader);
  return 0;
}

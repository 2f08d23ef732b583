// A calendar view's settings from $CalendarFormat: options, fonts, colour indexes and time
// slots, then by format level the formats, header and colours, and those of calendar
// format 2 when it follows.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "items/NameListItem.h"
#include "model/QORDView.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "writers/ColourProperty.h"
#include "writers/FontProperties.h"
#include "writers/KeywordTables.h"

namespace {

// The calendar format and calendar format 2 (raw, the platform's layouts).
constexpr size_t kCalendarBytes = 58, kCalendar2Bytes = 60;
// Byte offsets into the calendar format, counted after the item's type word, which
// ReadCalendarValue drops. CAL_FORMATS, CAL_LEVEL and CAL_INITIAL are read as single bytes, the
// fonts as dwords. CAL2_WDM_FONT counts from the start of calendar format 2 instead.
enum : uint16_t {
  CAL_FORMATS = 1, CAL_DAY_FONT = 2, CAL_SLOT_FONT = 6, CAL_HEADER_FONT = 10, CAL_DAY_SEP_INDEX = 14,
  CAL_TODAY_INDEX = 16, CAL_FLAGS = 18, CAL_BUSY_INDEX = 20, CAL_SLOT_START = 22, CAL_SLOT_END = 24,
  CAL_SLOT_DURATION = 26, CAL_DAY_SEP_COLOUR = 28, CAL_BUSY_COLOUR = 34, CAL_LEVEL = 40, CAL_INITIAL = 41,
  CAL2_WDM_FONT = 44,
};
constexpr uint16_t kHeaderNone = 0x0008;         // second view flags
constexpr uint16_t kViewSimpleHeadings = 0x0400;  // view flags

struct FontItem {
  const char* prefix;
  uint16_t offset;
};
struct NumberItem {
  const char* item;
  uint16_t offset;
};
struct ColourItem {
  const char* item;
  uint16_t offset;
};
constexpr FontItem kFonts[] = {{"fvcfDDateFont", CAL_DAY_FONT}, {"fvcfTSFont", CAL_SLOT_FONT},
                               {"fvcfHdrFont", CAL_HEADER_FONT}};
constexpr NumberItem kDecimals[] = {{"fvcfDaySepColor", CAL_DAY_SEP_INDEX}, {"fvcfTodayColor", CAL_TODAY_INDEX},
                                    {"fvcfBusyColor", CAL_BUSY_INDEX},      {"fvcfTSStart", CAL_SLOT_START},
                                    {"fvcfTSEnd", CAL_SLOT_END},            {"fvcfTSDuration", CAL_SLOT_DURATION}};
// These bits share the CAL_FLAGS word with kHeaderWords, which takes 0x0020 to 0x1000 and 0x4000,
// so a new option must not reuse one of those.
constexpr BitKeyword kOptions[] = {{0x0001, "Show_Conflicts"}, {0x0002, "Timeslots"}, {0x0004, "Show_BMP"},
                                   {0x0008, "TimeGroup"},      {0x0010, "TS_Override"}, {0x2000, "DayPlanner"}};
constexpr BitKeyword kFormats[] = {{0x01, "2d"}, {0x02, "1w"}, {0x04, "2w"}, {0x08, "1m"},
                                   {0x10, "1y"}, {0x20, "1d"}, {0x40, "ww"}};
// Header contents in order, each shown when its flag is set or when it is clear.
struct HeaderWord {
  uint16_t bit;
  bool whenSet;
  const char* word;
};
// With all flags clear the list is Month, GoToToday, FormatBtn, DayTab, WeekTab, MonthTab and
// OwnerName; Trash and AllDocs need their bit set.
constexpr HeaderWord kHeaderWords[] = {{0x0020, false, "Month"},   {0x0040, false, "GoToToday"},
                                       {0x0080, true, "Trash"},    {0x0100, true, "AllDocs"},
                                       {0x0200, false, "FormatBtn"}, {0x0400, false, "DayTab"},
                                       {0x0800, false, "WeekTab"}, {0x1000, false, "MonthTab"},
                                       {0x4000, false, "OwnerName"}};
// The backgrounds as 0x00BBGGRR.
constexpr ColourItem kBackgrounds[] = {{"fvcfGridBkColorRGB", 42}, {"fvcfWHBkColorRGB", 46},
                                       {"fvcfTodoBkColorRGB", 50}, {"fvcfHdrBkColorRGB", 54}};
constexpr ColourItem kLevel1Colours[] = {{"fvcfDaySepColorRGB", CAL_DAY_SEP_COLOUR},
                                         {"fvcfBusyColorRGB", CAL_BUSY_COLOUR}};
// Offsets here count from the start of calendar format 2, not from the calendar format before it.
constexpr ColourItem kCalendar2Colours[] = {
    {"fvcfDayDateBkColorRGB", 2}, {"fvcfNonMonthBkColorRGB", 8}, {"fvcfNonMonthTextColorRGB", 14}};
constexpr ColourItem kCalendar2LateColours[] = {{"fvcfDayDateColorRGB", 20}, {"fvcfTimeSlotColorRGB", 26},
                                                {"fvcfHeaderColorRGB", 32},  {"fvcfTodayColorRGB", 38}};

// Passes each stored colour value on as it stands, flags included. The caller must have checked
// that COLOUR_VALUE_BYTES bytes exist at each offset.
void WriteColours(NOTEHANDLE note, const uint8_t* bytes, std::span<const ColourItem> items) {
  for (const ColourItem& colour : items) WriteColourProperty(note, colour.item, {bytes + colour.offset, COLOUR_VALUE_BYTES});
}

void WriteDecimal(NOTEHANDLE note, const char* item, uint32_t value) {
  // The largest 32-bit value has ten digits, so 16 bytes hold it with its terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%u", value);
  WriteTextItem(note, item, CKRVString(text));
}

// A 0x00BBGGRR value as a colour value (flags 1, then red, green and blue).
void WriteRgbColour(NOTEHANDLE note, const char* item, uint32_t rgb) {
  // Red is the lowest byte: 0x00C08040 gives red 0x40, green 0x80 and blue 0xC0, stored as 1, 0,
  // 0x40, 0x80, 0xC0, 0. The top byte of the input is dropped.
  const uint8_t colour[COLOUR_VALUE_BYTES] = {1, 0, static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8),
                                              static_cast<uint8_t>(rgb >> 16), 0};
  WriteColourProperty(note, item, colour);
}

void WriteHeader(NOTEHANDLE note, const uint8_t* calendar, uint16_t flags, uint16_t flags2) {
  // The second flags win: with kHeaderNone set the style is "none" even when simple headings are
  // also asked for.
  const char* style = flags2 & kHeaderNone ? "none" : flags & kViewSimpleHeadings ? "tab" : "plain";
  WriteTextItem(note, "fvcfHdrStyle", CKRVString(style));
  const uint16_t calendarFlags = ReadLittleWord(calendar + CAL_FLAGS);
  std::vector<CKRVString> contents;
  // A word is kept when the state of its bit equals whenSet. Flags 0x00A0 drop Month, because
  // 0x0020 hides it, and add Trash, because 0x0080 shows it.
  for (const HeaderWord& entry : kHeaderWords)
    if (((calendarFlags & entry.bit) != 0) == entry.whenSet) contents.emplace_back(entry.word);
  // The list is empty only when every hiding bit is set and both showing bits are clear, as with
  // 0x5E60; the item is then left out.
  if (!contents.empty()) WriteTextListFromList(note, "fvcfHdrContents", contents);
  for (const ColourItem& background : kBackgrounds)
    WriteRgbColour(note, background.item, ReadLittleDword(calendar + background.offset));
}

// The value after its type word; empty when it is missing.
std::vector<uint8_t> ReadCalendarValue(NOTEHANDLE designNote) {
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  // The length includes the two-byte type word. A shorter value has to stop here, since the copy
  // below starts at byte 2 and would otherwise begin past its own end.
  if (ItemInfo(designNote, "$CalendarFormat", 15, nullptr, nullptr, &value, &length) != 0 || length < 2) return {};
  const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
  if (!bytes) return {};
  // The bytes are copied so that the item can be unlocked at once and the caller holds plain
  // memory. A value of just the type word gives an empty vector.
  std::vector<uint8_t> copy(bytes + 2, bytes + length);
  MemUnlock(value);
  return copy;
}

}  // namespace

// Writes in stages, as the level and the length of the value allow. A missing or short value is no
// error: the method returns 0 in each case and writes nothing for it.
KRVSTATUS CQORDView::AnalyzeCalendarFormat(NOTEHANDLE note, NOTEHANDLE designNote, uint16_t flags, uint16_t flags2,
                                           const CKRVFontList& fonts) {
  const std::vector<uint8_t> value = ReadCalendarValue(designNote);
  // A value shorter than the calendar format is read as none.
  if (value.size() < kCalendarBytes) return 0;
  const uint8_t* calendar = value.data();
  std::vector<CKRVString> options;
  AddBitKeywords(ReadLittleWord(calendar + CAL_FLAGS), kOptions, &options);
  WriteNameListItem(note, "fvcfOptions", options);
  for (const FontItem& font : kFonts) WriteFontProperties(note, font.prefix, ReadLittleDword(calendar + font.offset), fonts);
  // Options, fonts and these numbers don't depend on the level, so they are written at level 0
  // too.
  for (const NumberItem& number : kDecimals) WriteDecimal(note, number.item, ReadLittleWord(calendar + number.offset));
  const uint8_t level = calendar[CAL_LEVEL];
  if (level != 0) {
    std::vector<CKRVString> formats;
    AddBitKeywords(calendar[CAL_FORMATS], kFormats, &formats);
    WriteTextListFromList(note, "fvcfFormat", formats);
    // The initial format is written as the decimal number of its byte, not as a keyword from
    // kFormats.
    WriteDecimal(note, "fvcfInitFormat", calendar[CAL_INITIAL]);
    WriteColours(note, calendar, kLevel1Colours);
  }
  // The header flags and backgrounds count only from level 3 on. At lower levels the bytes are
  // present, as the length check covers them, but they are not read as header settings.
  if (level > 2) WriteHeader(note, calendar, flags, flags2);
  // Calendar format 2 follows directly, so the value needs 58 + 60 = 118 bytes. With 58 to 117
  // bytes the first part is still written and this one is skipped.
  if (level >= 1 && value.size() >= kCalendarBytes + kCalendar2Bytes) {
    const uint8_t* calendar2 = calendar + kCalendarBytes;
    WriteColours(note, calendar2, kCalendar2Colours);
    // At levels 1 and 2 only the first three colours of calendar format 2 are written; the later
    // four and this font need level 3.
    if (level > 2) {
      WriteColours(note, calendar2, kCalendar2LateColours);
      WriteFontProperties(note, "fvcfWDM", ReadLittleDword(calendar2 + CAL2_WDM_FONT), fonts);
    }
  }
  return 0;
}

// The format decoders over packed formats and extended format parts: the option words each
// gives in their order, the items left out, and texts that run past the part.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "RecordBuilder.h"
#include "WriterNote.h"
#include "writers/FormatDecoders.h"

namespace qord_test {
namespace {

using Expected = std::map<std::string, Texts>;
// What List must give for an item the decoder left out. An item written with an empty text
// compares as {""} instead, so the tables below keep "left out" and "written empty" apart.
const Texts kAbsent{"<missing>"};

// b0 lands in the lowest byte: Packed(2, 1, 0x05, 0) is 0x00050102. b3 is widened to uint32_t
// before its shift, since a promoted int shifted by 24 would reach the sign bit for values from
// 0x80 up.
uint32_t Packed(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  return b0 | b1 << 8 | b2 << 16 | static_cast<uint32_t>(b3) << 24;
}

// A view, not a copy: the string has to outlive the decoder's use of it. The temporaries passed
// below live until the end of the full expression that holds the decoder call, which is long
// enough.
std::span<const uint8_t> Bytes(const std::string& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

// An extended date-time part: custom, input, order, weekday, year, month, day, the four
// separators, date display, special flags, time display, zone.
std::string DateTimeExt(uint8_t custom, uint8_t input, uint16_t order, const std::string& styles,
                        const std::string seps[4], const std::string& displays) {
  // The casts are needed because a braced list refuses the narrowing from uint8_t to char.
  std::string bytes{static_cast<char>(custom), static_cast<char>(input)};
  bytes += WordBytes(order) + styles;
  // The four separator lengths come before the display bytes and the separator texts after them,
  // so the fixed part is 2 + 2 + 4 + 4 + 4 = 16 bytes and the first separator starts at offset 16.
  for (int k = 0; k < 4; ++k) bytes += static_cast<char>(seps[k].size());
  bytes += displays;
  for (int k = 0; k < 4; ++k) bytes += seps[k];
  return bytes;
}

// An extended number part: packed format, the symbols, currency preference and flags.
std::string NumberExt(uint32_t packed, const std::string& decimal, const std::string& thousands,
                      const std::string& third, uint8_t preference, uint8_t display, uint8_t flags,
                      const std::string& currency) {
  // The fixed part is 24 bytes: the packed format at 0, a zero byte at 4, the three symbol lengths
  // at 5, 9 and 13, the preference, display and flags bytes at 17 to 19, and the currency length
  // at 20. The texts follow in the order of their lengths.
  return LongBytes(packed) + '\0' + LongBytes(static_cast<uint32_t>(decimal.size())) +
         LongBytes(static_cast<uint32_t>(thousands.size())) + LongBytes(static_cast<uint32_t>(third.size())) +
         static_cast<char>(preference) + static_cast<char>(display) + static_cast<char>(flags) +
         LongBytes(static_cast<uint32_t>(currency.size())) + decimal + thousands + third + currency;
}

// An extended column part: flags, sequence, narrow view, line count, tile viewer, texts.
std::string ColumnExt(uint8_t flags, uint16_t sequence, uint16_t narrow, uint16_t lines, uint16_t tile,
                      const std::string& property, const std::string& attributes) {
  // The attributes length is stored before the property length, yet the property text comes first.
  // Both texts start after 13 fixed bytes.
  return static_cast<char>(flags) + WordBytes(sequence) + WordBytes(narrow) + WordBytes(lines) + WordBytes(tile) +
         WordBytes(static_cast<uint16_t>(attributes.size())) + WordBytes(static_cast<uint16_t>(property.size())) +
         property + attributes;
}

// Each decoder writes its items straight into a note, so the cases run it on the note held by the
// base fixture and read the items back by name.
class FormatDecoders : public WriterNote {
 protected:
  // A fresh note per case, the expected items compared.
  template <class Decode>
  void Check(const char* label, Decode decode, const Expected& expected) {
    // Names the case in a failure message, as all the cases share the expectations below.
    SCOPED_TRACE(label);
    // The note of the previous case goes first, so an item left from it can't satisfy this case.
    NoteClose(note_);
    ASSERT_EQ(NoteCreate(analysisDb_, &note_), NOERROR);
    decode(note_);
    // Only the items named in `expected` are compared. An item that must not be there has to be
    // listed with kAbsent, or its presence goes unnoticed.
    for (const auto& [item, texts] : expected) EXPECT_EQ(List(item.c_str()), texts) << item;
  }
};

// Number formats give an options list and a digits item, time formats an options list only. A part
// with an unknown value adds no word, and the words keep the order of the parts.
TEST_F(FormatDecoders, PackedFormatsGiveTheirWordsInOrder) {
  struct Case {
    const char* label;
    uint32_t number;
    Texts options;
    double digits;
  };
  // Byte 0 is the digits, byte 1 the format and byte 2 the attribute bits: 0x05 is 0x01 and 0x04,
  // giving Thousands and Percent. An unknown format with no attributes leaves one empty text,
  // while its 4 digits are still written.
  const Case numbers[] = {
      {"fixed, two digits, thousands and percent", Packed(2, 1, 0x05, 0), {"Fixed", "Thousands", "Percent"}, 2},
      {"currency in parentheses", Packed(0, 3, 0x02, 0), {"Currency", "Parentheses"}, 0},
      {"unknown format, no attributes", Packed(4, 9, 0, 0), {""}, 4},
  };
  for (const Case& c : numbers) {
    Check(c.label, [&](NOTEHANDLE note) { DecodeNumberFormat(note, "fnum", c.number); }, {{"fnumOptions", c.options}});
    // Check leaves its note open, so the digits are read from the note the decoder has just
    // filled.
    EXPECT_EQ(NumberOf("fnumDP"), c.digits);
  }
  struct TimeCase {
    const char* label;
    uint32_t time;
    Texts options;
  };
  // One word per byte, from byte 0 up. In the second case byte 0 is 7 and gives none, so the list
  // starts with AllTime from byte 1; Adjust_Zone there shows that a zero byte can have a word of
  // its own.
  const TimeCase times[] = {
      {"every part known", Packed(4, 1, 2, 2), {"Y4MD", "Minutes", "Show_Zone", "Date_Time"}},
      {"date part 7", Packed(7, 3, 0, 4), {"AllTime", "Adjust_Zone", "Date_Today"}},
      {"nothing known", Packed(9, 9, 9, 9), {""}},
  };
  for (const TimeCase& c : times)
    Check(c.label, [&](NOTEHANDLE note) { DecodeTimeFormat(note, "ftim", c.time); }, {{"ftimOptions", c.options}});
}

TEST_F(FormatDecoders, ExtendedDateTimeParts) {
  const std::string seps[4] = {"/", "-", ".", ":"}, none[4] = {};
  const std::string styles = {1, 8, 4, 2};  // weekday w, year gggee, month mmmm, day dd
  Check("all known, custom, 24-hour",
        [&](NOTEHANDLE note) {
          // Values differ from field to field, so a byte read from the wrong offset shows up in
          // another item. The special flags 0x0A are two bits and give two words.
          DecodeDateTimeFormatExt(note, Bytes(DateTimeExt(1, 0x41, 0xF2, styles, seps, {7, 0x0A, 3, 1})));
        },
        {{"ffltCustom", {"Custom"}},       {"ffltDateOptions", {"MDY"}},   {"ffltDateSpecial", {"4DigitYear", "NotThisYear"}},
         {"ffltDateFormat", {"WMDY"}},     {"ffltDay", {"dd"}},            {"ffltWeekday", {"w"}},
         {"ffltMonth", {"mmmm"}},          {"ffltYear", {"gggee"}},        {"ffltDateInput", {"4DY"}},
         {"ffltDateSep_1", {"/"}},         {"ffltDateSep_2", {"-"}},       {"ffltDateSep_3", {"."}},
         {"ffltTimeSep", {":"}},           {"ffltTimeOptions", {"HMS"}},   {"ffltTimeZone", {"Local_Zone"}},
         {"ffltTimeFormat", {"24Hour"}}});
  Check("nothing known, no separators, both input flags",
        [&](NOTEHANDLE note) {
          // Unknown values leave their items out, but special flags of zero still give an item
          // with an empty text. With input bits 0x01 and 0x02 both set the one word expected is
          // Alpha; 0x41 above, with only the first of them, gives 4DY.
          DecodeDateTimeFormatExt(note, Bytes(DateTimeExt(0, 0x03, 4, {9, 9, 9, 9}, none, {0, 0, 0, 3})));
        },
        {{"ffltCustom", {"User"}},          {"ffltDateOptions", kAbsent}, {"ffltDateSpecial", {""}},
         {"ffltDateFormat", kAbsent},       {"ffltDay", kAbsent},         {"ffltYear", kAbsent},
         {"ffltDateInput", {"Alpha"}},      {"ffltDateSep_1", kAbsent},   {"ffltTimeSep", kAbsent},
         {"ffltTimeOptions", kAbsent},      {"ffltTimeZone", kAbsent},    {"ffltTimeFormat", {"12Hour"}}});
  // Whole, the part is 16 fixed bytes and four one-byte separators. Cut to 18 it ends after the
  // second separator, while the lengths still state four.
  std::string cut = DateTimeExt(0, 0, 0, {0, 0, 0, 0}, seps, {0, 0, 0, 0});
  cut.resize(cut.size() - 2);  // the third separator runs past the part
  Check("separators cut off", [&](NOTEHANDLE note) { DecodeDateTimeFormatExt(note, Bytes(cut)); },
        {{"ffltDateSep_2", {"-"}}, {"ffltDateSep_3", kAbsent}, {"ffltTimeSep", kAbsent}, {"ffltTimeZone", {"Adjust_Zone"}}});
  // One byte short of the 16-byte fixed part. The first byte is there and is 1, but no Custom item
  // may come from it.
  Check("short fixed part", [&](NOTEHANDLE note) { DecodeDateTimeFormatExt(note, Bytes(std::string(15, '\1'))); },
        {{"ffltCustom", kAbsent}});
}

TEST_F(FormatDecoders, ExtendedNumberAndColumnParts) {
  Check("symbols and currency",
        [](NOTEHANDLE note) {
          // The third symbol has no item checked here, but it lies between the thousands symbol
          // and the currency, so EUR is found only if its length is counted in: 24 + 1 + 1 + 1 =
          // 27.
          DecodeNumberFormatExt(note, Bytes(NumberExt(Packed(2, 3, 0x01, 0), ",", ".", "'", 1, 0x01, 0x03, "EUR")));
        },
        {{"fflnOptions", {"Currency", "Thousands"}},
         {"fflnDecimal", {","}},
         {"fflnThousands", {"."}},
         {"fflnCustom", {"Custom"}},
         {"fflnShowCurrency", {"SymbolFollows", "SpaceNumber", "Custom"}},
         {"fflnCurrency", {"EUR"}}});
  // Empty texts and zero currency bytes leave their items out, while format 0 and preference 0
  // have words of their own.
  Check("no symbols, no currency flags",
        [](NOTEHANDLE note) { DecodeNumberFormatExt(note, Bytes(NumberExt(0, "", "", "", 0, 0, 0, ""))); },
        {{"fflnOptions", {"General"}},
         {"fflnDecimal", kAbsent},
         {"fflnCustom", {"User"}},
         {"fflnShowCurrency", kAbsent},
         {"fflnCurrency", kAbsent}});
  std::string stated = NumberExt(0, ",", "", "", 0, 0, 0, "");
  // Offset 5 is the first byte of the decimal symbol's length; the part has only one byte of text
  // after its 24 fixed bytes.
  stated[5] = 50;  // a decimal symbol longer than the part
  Check("symbol past the part", [&](NOTEHANDLE note) { DecodeNumberFormatExt(note, Bytes(stated)); },
        {{"fflnDecimal", kAbsent}, {"fflnCustom", {"User"}}});

  // Sequence, line count and tile viewer get different numbers, so two swapped words would show.
  Check("column with texts",
        [](NOTEHANDLE note) { DecodeColumnFormatExt(note, Bytes(ColumnExt(0x01, 3, 1, 2, 7, "prop", "attr"))); },
        {{"fcolJustifyRow", {"1"}},
         {"fcolDoNarrowView", {"1"}},
         {"fcolSequNum", {"3"}},
         {"fcolTileViewer", {"7"}},
         {"fcolLineNumber", {"2"}},
         {"fcolProperty", {"prop"}},
         {"fcolAttributes", {"attr"}}});
  // A sequence of 0 is still written as "0", whereas a clear flag and empty texts leave no item.
  Check("column without texts",
        [](NOTEHANDLE note) { DecodeColumnFormatExt(note, Bytes(ColumnExt(0, 0, 0, 0, 0, "", ""))); },
        {{"fcolJustifyRow", kAbsent}, {"fcolSequNum", {"0"}}, {"fcolProperty", kAbsent}, {"fcolAttributes", kAbsent}});
}

}  // namespace
}  // namespace qord_test

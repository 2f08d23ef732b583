// CKRVString and the LMBCS text functions over the platform's text services.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "core/string/KRVString.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"

namespace {

CKRVString Lmbcs(const std::u16string& wide) { return FromWideString(wide); }

// The length is in bytes even when the text is UTF-16, so a caller with wide text passes its unit
// count times two. The bytes come back as a vector with its own size, so the result needs no
// terminating NUL.
std::vector<uint8_t> Translate(const char* text, size_t bytes, uint16_t mode) {
  std::vector<uint8_t> out;
  TranslateText(text, static_cast<uint32_t>(bytes), mode, out);
  return out;
}

// FormatTextV takes a va_list, so this wrapper turns a plain argument list into one and closes it
// with va_end before returning. No size is passed on, so the buffer must hold FORMAT_TEXT_BUFFER
// characters.
int Format(char* out, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int length = FormatTextV(out, format, arguments);
  va_end(arguments);
  return length;
}

// A Greek letter takes two LMBCS bytes, a Japanese character three.
const std::u16string kGreek = u"\u03b1";
const std::u16string kJapanese = u"\u65e5";

TEST(KRVString, EmptyValuesAndOwnership) {
  // Three ways to an empty string: built by default, emptied by Release, and built from zero
  // bytes. They read alike, and GetText gives a valid "" for each, but the last one owns a buffer,
  // so IsEmpty tells nothing about ownership.
  CKRVString defaulted;
  CKRVString released("text");
  released.Release();
  CKRVString built("", 0);
  for (const CKRVString* value : {&defaulted, &released, &built}) {
    EXPECT_TRUE(value->IsEmpty());
    EXPECT_STREQ(value->GetText(), "");
  }
  EXPECT_FALSE(defaulted.OwnsBuffer());
  EXPECT_FALSE(released.OwnsBuffer());
  EXPECT_TRUE(built.OwnsBuffer());
  // Copying a string without a buffer must not allocate one for the copy.
  CKRVString copyOfDefault(defaulted);
  EXPECT_FALSE(copyOfDefault.OwnsBuffer());
}

TEST(KRVString, BuildingKeepsWholeCharactersAndStopsAtNul) {
  // The byte counts below rest on the alpha taking two bytes, so the test stops here if it does
  // not.
  ASSERT_EQ(Lmbcs(kGreek).GetLength(), 2u);
  std::string text = "ab" + std::string(Lmbcs(kGreek).GetText());
  // The text is 'a', 'b' and the two bytes of the alpha. Three bytes would end between those two,
  // so the letter is dropped whole and "ab" remains; four bytes take it in.
  EXPECT_STREQ(CKRVString(text.data(), 3).GetText(), "ab");
  EXPECT_EQ(CKRVString(text.data(), 4).GetLength(), 4u);
  const char withNul[] = "abcd\0fghij";
  // Ten bytes are offered, but the NUL at index 4 ends the text, so the length is 4.
  EXPECT_EQ(CKRVString(withNul, 10).GetLength(), 4u);
  // A range of the string's own text.
  CKRVString self("hello world");
  // The source is the buffer being replaced: 5 bytes from offset 6 of "hello world". AssignRange
  // must have copied them before it frees or overwrites the old text.
  self.AssignRange(self.GetText(), 6, 5);
  EXPECT_STREQ(self.GetText(), "world");
}

TEST(KRVString, CountCutReportsCutCharacter) {
  CKRVString japanese = Lmbcs(kJapanese + kJapanese);
  ASSERT_EQ(japanese.GetLength(), 6u);
  uint32_t chars = 0;
  EXPECT_EQ(CountTextChars(japanese.GetText(), 6, &chars, NativeCharSetInfo()), NOERROR);
  EXPECT_EQ(chars, 2u);
  // Five bytes hold one whole character and two of the next one's three bytes. The call fails, yet
  // it still stores the count of whole characters, 1. WholeCharBytes answers the same input by
  // rounding 5 down to 3.
  EXPECT_NE(CountTextChars(japanese.GetText(), 5, &chars, NativeCharSetInfo()), NOERROR);
  EXPECT_EQ(chars, 1u);
  EXPECT_EQ(WholeCharBytes(japanese.GetText(), 5, NativeCharSetInfo()), 3u);
}

TEST(KRVString, AssignmentAppendAndConcat) {
  CKRVString a("abc");
  CKRVString b;
  b = a;
  // Assignment copies the text into a buffer of its own, so the Append to b that follows cannot
  // change a.
  EXPECT_NE(a.GetText(), b.GetText());
  EXPECT_STREQ(b.GetText(), "abc");
  b.Append(CKRVString("def"));
  EXPECT_STREQ(b.GetText(), "abcdef");
  b.Append(CKRVString());
  EXPECT_STREQ(b.GetText(), "abcdef");
  EXPECT_STREQ(CKRVString::Concat(a, "xyz").GetText(), "abcxyz");
  CKRVString both;
  // Joining two empty texts leaves no buffer, unlike building a string from "" with length 0.
  both.AssignConcat("", "");
  EXPECT_FALSE(both.OwnsBuffer());
  // The argument points into b's own buffer, so the text has to survive its own replacement.
  b.SetCString(b.GetText());
  EXPECT_STREQ(b.GetText(), "abcdef");
}

TEST(KRVString, MidFindAndFindLast) {
  // Positions count characters, not bytes: a=0, the Japanese character=1, b=2, c=3, the Japanese
  // character again=4, b=5, c=6. That makes 7 characters in 11 bytes.
  CKRVString text = Lmbcs(u"a" + kJapanese + u"bc" + kJapanese + u"bc");
  // A start equal to the length, 7, is past the last character: the answer is empty and has no
  // buffer.
  EXPECT_EQ(text.Mid(7, 1).GetLength(), 0u);
  EXPECT_FALSE(text.Mid(7, 1).OwnsBuffer());
  // A count of -1 takes the rest of the text.
  EXPECT_EQ(text.Mid(0, -1).GetLength(), text.GetLength());
  EXPECT_EQ(ToWideString(text.Mid(1, 2)), kJapanese + u"b");
  // Three characters remain from position 4, so the count of 10 is cut to 3.
  EXPECT_EQ(ToWideString(text.Mid(4, 10)), kJapanese + u"bc");
  // The match begins at byte 4, but the answer is its character position, 2.
  EXPECT_EQ(text.Find(CKRVString("bc")), 2);
  EXPECT_EQ(text.Find(CKRVString("bc"), 3), 5);
  // From position 6 a lone "c" is left, too short for a match.
  EXPECT_EQ(text.Find(CKRVString("bc"), 6), -1);
  // An empty search text matches at the position where the search starts.
  EXPECT_EQ(text.Find(CKRVString(""), 3), 3);
  EXPECT_EQ(text.Find(CKRVString("zz")), -1);
  EXPECT_EQ(text.FindLast(CKRVString("bc")), 5);
  EXPECT_EQ(CKRVString("abcabc").FindLast(CKRVString("abc")), 3);
  // A match at the very start is 0, which callers must keep apart from the -1 for no match.
  EXPECT_EQ(CKRVString("abcd").FindLast(CKRVString("ab")), 0);
  EXPECT_EQ(CKRVString("abcd").FindLast(CKRVString("x")), -1);
}

TEST(KRVString, RightCountsCharacters) {
  const CKRVString text = Lmbcs(u"a" + kJapanese + u"bc");
  EXPECT_EQ(ToWideString(text.Right(3)), kJapanese + u"bc");
  EXPECT_EQ(ToWideString(text.Right(1)), u"c");
  // The text has four characters in six bytes. A count equal to that or above it returns the whole
  // text.
  EXPECT_EQ(text.Right(4).GetLength(), text.GetLength());
  EXPECT_EQ(text.Right(40).GetLength(), text.GetLength());
  EXPECT_TRUE(text.Right(0).IsEmpty());
  EXPECT_TRUE(CKRVString().Right(2).IsEmpty());
}

TEST(KRVString, ReplaceEndsWithAndTrim) {
  // Text that was put in is not searched again: three x become six, where a rescan would find new
  // matches without end.
  EXPECT_STREQ(CKRVString("xxx").Replace(CKRVString("x"), CKRVString("xx")).GetText(), "xxxxxx");
  // An empty search text changes nothing.
  EXPECT_STREQ(CKRVString("abc").Replace(CKRVString(""), CKRVString("z")).GetText(), "abc");
  EXPECT_STREQ(CKRVString("a-b-c").Replace(CKRVString("-"), CKRVString("")).GetText(), "abc");
  EXPECT_TRUE(CKRVString("file.nsf").EndsWith(CKRVString(".nsf")));
  // A suffix longer than the text is simply no match.
  EXPECT_FALSE(CKRVString("nsf").EndsWith(CKRVString(".nsf")));
  // The suffix bytes match, but they begin inside the Japanese character.
  CKRVString japanese = Lmbcs(kJapanese);
  CKRVString tail = CKRVString::Concat(CKRVString(), japanese.GetText() + 1);  // raw bytes, not re-cut
  ASSERT_EQ(tail.GetLength(), 2u);
  EXPECT_FALSE(japanese.EndsWith(tail));
  // Tabs go as well as blanks, and each function touches its own end; the blank between a and b
  // stays.
  EXPECT_STREQ(CKRVString("  \t a b \t ").TrimLeft().GetText(), "a b \t ");
  EXPECT_STREQ(CKRVString("  \t a b \t ").TrimRight().GetText(), "  \t a b");
  // With nothing but blanks the trim has to stop at the start of the text.
  EXPECT_STREQ(CKRVString("   ").TrimRight().GetText(), "");
}

TEST(KRVString, CaseAndNumbers) {
  // The comparison ends after "STRA", so the platform's upper case for the sharp s and the alpha
  // is left open.
  EXPECT_EQ(ToWideString(Lmbcs(u"Stra\u00dfe \u03b1").ToUpper()).substr(0, 4), u"STRA");
  EXPECT_STREQ(CKRVString("MiXeD").ToLower().GetText(), "mixed");
  EXPECT_STREQ(CKRVString().ToLower().GetText(), "");  // the empty translation has no bytes at all
  // A null pointer is accepted together with length 0.
  EXPECT_STREQ(CKRVString(nullptr, 0).ToUpper().GetText(), "");
  struct Case {
    const char* text;
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // digit, so "  -17x" gives -17. Text without digits gives 0, and a value too large stops at
    // the highest int32_t.
    int32_t value;
  } cases[] = {{"42", 42}, {"  -17x", -17}, {"+8", 8}, {"abc", 0}, {"", 0}, {"99999999999", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(CKRVString(c.text).ToInt(), c.value) << c.text;
  EXPECT_EQ(CKRVString("123").ToLong(), 123);
}

TEST(LmbcsText, CompareTextOrdersPrefixesFirst) {
  // The three common characters are equal, so the length decides and the shorter text comes first.
  EXPECT_LT(CompareText("abc", 3, "abcd", 4, COMPARE_TEXT_EXACT), 0);
  EXPECT_GT(CompareText("abcd", 4, "abc", 3, COMPARE_TEXT_EXACT), 0);
  EXPECT_EQ(CompareText("abcd", 4, "abcd", 4, COMPARE_TEXT_EXACT), 0);
  EXPECT_EQ(CompareText("ABCD", 4, "abcd", 4, COMPARE_TEXT_NOCASE), 0);
  EXPECT_NE(CompareText("ABCD", 4, "abcd", 4, COMPARE_TEXT_EXACT), 0);
  std::string longText(25000, 'q');
  EXPECT_EQ(CompareText(longText.data(), 25000, longText.data(), 25000, COMPARE_TEXT_EXACT), 0);
  // After 24999 equal characters the one extra character still has to decide the order.
  EXPECT_LT(CompareText(longText.data(), 24999, longText.data(), 25000, COMPARE_TEXT_EXACT), 0);
}

// Printable ASCII is compared, case-mapped and taken from UTF-16 without the platform: the
// answers must be the platform's, for every pair of characters, texts of different lengths
// and texts that are not ASCII.
TEST(LmbcsText, AsciiAnswersAgreeWithThePlatform) {
  // Two comparisons may return different magnitudes for the same order, so results are reduced to
  // -1, 0 or 1 before they are matched.
  auto platformSign = [](const std::string& a, const std::string& b, uint16_t flags) {
    const int r = TextCompare(a.data(), static_cast<uint32_t>(a.size()), b.data(), static_cast<uint32_t>(b.size()), flags);
    return (r > 0) - (r < 0);
  };
  // Runs SameText and CompareText against the platform's answer under both flags. A failed ASSERT
  // inside the lambda leaves just the lambda, so the loops around it go on to the next pair.
  auto check = [&](const std::string& a, const std::string& b) {
    for (uint16_t flags : {COMPARE_TEXT_EXACT, COMPARE_TEXT_NOCASE}) {
      const uint32_t la = static_cast<uint32_t>(a.size()), lb = static_cast<uint32_t>(b.size());
      const int sign = platformSign(a, b, flags);
      ASSERT_EQ(SameText(a.data(), la, b.data(), lb, flags), sign == 0) << a << " / " << b << " " << flags;
      const int r = CompareText(a.data(), la, b.data(), lb, flags);
      ASSERT_EQ((r > 0) - (r < 0), sign) << a << " / " << b << " " << flags;
    }
  };
  std::string printable;
  for (char a = 0x20; a <= 0x7E; ++a) {
    printable += a;
    // The 95 printable characters are paired with one another, 9025 pairs in all. The shared "x"
    // in front makes the deciding character the second one.
    for (char b = 0x20; b <= 0x7E; ++b) check(std::string("x") + a, std::string("x") + b);
  }
  for (uint16_t mode : {TRANSLATE_UPPER, TRANSLATE_LOWER}) {
    const std::vector<uint8_t> platform = Translate(printable.data(), printable.size(), mode);
    const CKRVString mapped = mode == TRANSLATE_UPPER ? CKRVString(printable.c_str()).ToUpper() : CKRVString(printable.c_str()).ToLower();
    EXPECT_EQ(std::string(mapped.GetText()), std::string(platform.begin(), platform.end())) << mode;
  }
  // Plain ASCII in UTF-16 becomes LMBCS without the platform, byte for byte as through it.
  const std::u16string plain = std::u16string(printable.begin(), printable.end()) + u"\t\r\n";
  // The length is doubled because TranslateText counts bytes and a UTF-16 unit has two.
  const std::vector<uint8_t> translated =
      Translate(reinterpret_cast<const char*>(plain.data()), plain.size() * 2, TRANSLATE_UTF16_TO_LMBCS);
  EXPECT_EQ(std::string(FromWideString(plain).GetText()), std::string(translated.begin(), translated.end()));
  const std::string accented = Lmbcs(u"été").GetText(), fullWidth = Lmbcs(u"ＴＩ").GetText();
  // The pairs cover a difference in case, a prefix, empty texts, and texts that leave printable
  // ASCII on one side or both, such as the control character in the last pair.
  for (const auto& [a, b] : std::vector<std::pair<std::string, std::string>>{
           {"$Title", "$TITLE"}, {"$Title", "$Title "}, {"a", "a-"}, {"", ""}, {"", "a"}, {accented, "ete"},
           {accented, "\xc9T\xc9"}, {fullWidth, "ti"}, {"x\x01y", "xy"}})
    check(a, b);
}

TEST(LmbcsText, FindTextBytesOnlyAtCharacterBoundaries) {
  CKRVString text = Lmbcs(kJapanese + u"xy");
  const char* tail = text.GetText() + 2;  // the Japanese character's last byte, then "xy"
  const char* position = text.GetText();
  // The needle's three bytes do occur, at offset 2, but that is inside the Japanese character, so
  // the search must pass over them.
  EXPECT_EQ(FindTextBytes(&position, static_cast<uint32_t>(text.GetLength()), tail, 3, NativeCharSetInfo()),
            STATUS_TEXT_NOT_FOUND);
  // The same pointer carries the start in and the match out, so it is set again before the second
  // search.
  position = text.GetText();
  EXPECT_EQ(FindTextBytes(&position, static_cast<uint32_t>(text.GetLength()), "xy", 2, NativeCharSetInfo()), NOERROR);
  EXPECT_EQ(position, text.GetText() + 3);
}

TEST(LmbcsText, LongTextTranslatesInPiecesEqualToTheWhole) {
  std::u16string wide;
  const std::u16string pattern = u"Abc " + kGreek + kJapanese + u"\u0416";
  while (wide.size() < 25000) wide += pattern;
  // The pattern has 7 units, so the loop ends at 25004 and four are cut off. Its characters take
  // one UTF-16 unit apiece, so the cut splits none and 25000 units are 25000 characters.
  wide.resize(25000);
  CKRVString lmbcs = FromWideString(wide);
  EXPECT_EQ(ToWideString(lmbcs), wide);
  EXPECT_EQ(TextToWideString(lmbcs.GetText()), wide);
  // LMBCS may spell a character in more than one group, so the pieces are compared decoded.
  EXPECT_EQ(ToWideString(FromWideText(wide.c_str())), wide);

  // The whole against its three pieces of 10000, 10000 and 5000 characters.
  std::vector<uint8_t> whole = Translate(lmbcs.GetText(), lmbcs.GetLength(), TRANSLATE_LMBCS_TO_UTF8);
  std::vector<uint8_t> pieces;
  const char* text = lmbcs.GetText();
  for (uint32_t chars : {10000u, 10000u, 5000u}) {
    uint32_t bytes = 0;
    // Characters have different widths, so a piece of 10000 characters has no fixed size in bytes.
    // CharsToBytes measures it from the current position within the bytes still left, which makes
    // the piece end between two characters.
    CharsToBytes(text, static_cast<uint32_t>(lmbcs.GetText() + lmbcs.GetLength() - text), chars, &bytes,
                 NativeCharSetInfo());
    std::vector<uint8_t> piece = Translate(text, bytes, TRANSLATE_LMBCS_TO_UTF8);
    pieces.insert(pieces.end(), piece.begin(), piece.end());
    text += bytes;
  }
  // The three counts add up to 25000, so the pointer must land exactly on the end; otherwise the
  // comparison below would miss part of the text.
  EXPECT_EQ(text, lmbcs.GetText() + lmbcs.GetLength());
  EXPECT_EQ(whole, pieces);
  std::vector<uint8_t> back = Translate(reinterpret_cast<const char*>(whole.data()), whole.size(), TRANSLATE_UTF8_TO_LMBCS);
  EXPECT_EQ(std::string(back.begin(), back.end()), std::string(lmbcs.GetText()));
}

TEST(LmbcsText, FormatTextVIsBounded) {
  char out[FORMAT_TEXT_BUFFER];
  std::string big(5000, 'z');
  // The result is the full length, 5000 plus the "!", although the buffer receives 4095 characters
  // and the NUL. It therefore must not be used as an index into the buffer without a check.
  EXPECT_EQ(Format(out, "%s!", big.c_str()), 5001);
  EXPECT_EQ(std::string(out), big.substr(0, 4095));
  EXPECT_EQ(Format(out, "%d-%s", 7, "x"), 3);
  EXPECT_STREQ(out, "7-x");
}

}  // namespace

// Text conversions: UTF-8/UTF-16, code pages with the Windows size rules, and locale answers.
#include <gtest/gtest.h>

#include "win/text.h"
#include "windows.h"

namespace {

TEST(Utf, RoundTripsAndRepairsMalformedInput) {
  // The last character takes two UTF-16 units, so the round trip also checks that a surrogate pair
  // is joined and split again.
  const std::u16string text = u"A\u00e9\u4e2d\U0001F600";
  EXPECT_EQ(win::ToUtf16(win::ToUtf8(text)), text);
  // A malformed sequence gives one replacement character as a whole, not one per byte, and reading
  // resumes after it, as the x below shows.
  EXPECT_EQ(win::ToUtf16("\xC3"), u"\uFFFD");           // truncated sequence
  EXPECT_EQ(win::ToUtf16("\xC0\xAF"), u"\uFFFD");       // overlong form
  EXPECT_EQ(win::ToUtf16("\xED\xA0\x80x"), u"\uFFFDx");  // encoded surrogate
  EXPECT_EQ(win::ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
  EXPECT_EQ(win::NativePath(u"C:\\data\\korvane.ini"), "C:/data/korvane.ini");
  EXPECT_TRUE(win::EqualsNoCase(u"NRIVOVWS.DLL", u"nrivovws.dll"));
}

// One row is checked in both directions, so its text must convert without loss.
struct CodePageCase {
  UINT codePage;
  std::u16string wide;
  std::string bytes;
};

// The CP_ACP row expects Windows-1252 bytes, so it depends on the ANSI code page being 1252 when
// the test runs.
TEST(CodePages, ConvertBothWays) {
  const CodePageCase cases[] = {
      {CP_ACP, u"caf\u00e9 \u20ac", "caf\xE9 \x80"},
      {1252, u"\u00fc", "\xFC"},
      {CP_UTF8, u"\u00fc\u4e2d", "\xC3\xBC\xE4\xB8\xAD"},
      {932, u"\u65e5\u672c", "\x93\xFA\x96\x7B"},
      {1251, u"\u0416", "\xC6"},
  };
  for (const auto& c : cases) {
    // Names the code page in a failure message, since all rows share the same two checks.
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(win::FromWide(c.codePage, c.wide), c.bytes);
    EXPECT_EQ(win::ToWide(c.codePage, c.bytes), c.wide);
  }
}

TEST(CodePages, WindowsSizeRules) {
  // -1 converts the NUL and counts it; an output size of 0 asks for the size.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00e9", -1, nullptr, 0, nullptr, nullptr), 3);
  char small[2];
  // The result needs three bytes, two for the letter and one for the NUL, so a buffer of two fails
  // with 0 instead of being cut short.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00e9", -1, small, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  BOOL usedDefault = FALSE;
  char out[8];
  // An explicit length of 2 converts just those characters, with no NUL in the count. The second
  // has no place in 1252, so it becomes "?" and sets the flag.
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"a\u4e2d", 2, out, 8, nullptr, &usedDefault), 2);
  EXPECT_EQ(std::string(out, 2), "a?");
  EXPECT_TRUE(usedDefault);
  char16_t wide[4];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xE9", 1, wide, 4), 1);
  EXPECT_EQ(wide[0], u'\u00e9');
  EXPECT_EQ(MultiByteToWideChar(12345, 0, "x", 1, wide, 4), 0);  // unknown code page
}

TEST(Locale, AnsiCodePageFollowsTheSetting) {
  char16_t buffer[8];
  // The returned length includes the NUL: four digits and one make 5, and "932" below makes 4.
  EXPECT_EQ(GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, buffer, 8), 5);
  EXPECT_EQ(std::u16string(buffer), u"1252");
  win::SetAnsiCodePage(932);
  EXPECT_EQ(GetACP(), 932u);
  EXPECT_EQ(GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, buffer, 8), 4);
  EXPECT_EQ(std::u16string(buffer), u"932");
  EXPECT_EQ(win::FromWide(CP_ACP, u"\u65e5"), "\x93\xFA");
  // The setting is shared by the whole process, so it is put back for the tests that expect 1252.
  win::SetAnsiCodePage(1252);
  EXPECT_EQ(GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, buffer, 0), 5);  // size asked
  EXPECT_EQ(PRIMARYLANGID(GetUserDefaultLangID()), LANG_ENGLISH);
}

}  // namespace

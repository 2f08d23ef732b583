// The wide C runtime on UTF-16 text.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_folder.h"
#include "wchar16.h"

namespace {

// Collects the variable arguments into the va_list that FormatWide takes.
std::u16string Format(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::u16string text = win::FormatWide(format, args);
  va_end(args);
  return text;
}

TEST(WideCrt, FormatsWithWindowsConversions) {
  // In the wide functions %s takes UTF-16 text and %S narrow text, the Windows meaning.
  EXPECT_EQ(Format(u"%s=%d (%S)", u"Count", -12, "narrow"), u"Count=-12 (narrow)");
  EXPECT_EQ(Format(u"[%-6s][%5s][%.2s]", u"ab", u"cd", u"efgh"), u"[ab    ][   cd][ef]");
  EXPECT_EQ(Format(u"%08X %I64d %lu %c%%", 0xBEEFu, 1LL << 40, 7ul, u'\u00e9'), u"0000BEEF 1099511627776 7 \u00e9%");
  // The star takes its width from the arguments: 4 for the value 7 gives three spaces and the
  // digit.
  EXPECT_EQ(Format(u"%*d|%.3f|%hs", 4, 7, 2.5, "x"), u"   7|2.500|x");
  EXPECT_EQ(Format(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)");
  char16_t small[6];
  EXPECT_EQ(win::swprintf(small, 6, u"%d", 12345), 5);
  // Six digits and the NUL need seven units, so the call returns -1. The buffer must still end in
  // a NUL within its six units, since the next line reads it as a string.
  EXPECT_EQ(win::swprintf(small, 6, u"%d", 123456), -1);
  EXPECT_EQ(std::u16string(small), u"12345");
}

TEST(WideCrt, NumbersTakeTheLongestPrefix) {
  char16_t* end = nullptr;
  const char16_t* text = u"  3.25e2xyz";
  EXPECT_DOUBLE_EQ(win::wcstod(text, &end), 325.0);
  // Two spaces and the six characters of "3.25e2" put the end at offset 8.
  EXPECT_EQ(end, text + 8);
  const char16_t* none = u"abc";
  EXPECT_EQ(win::wcstod(none, &end), 0.0);
  // When nothing converts, the end goes back to the start of the text; this is how a caller tells
  // a failure from a real zero.
  EXPECT_EQ(end, none);
  // Base 16 accepts the sign and the 0x prefix: 1F is 31, and reading stops at the "!".
  EXPECT_EQ(win::wcstol(u"-0x1F!", &end, 16), -31);
  EXPECT_EQ(win::_wtoi(u"42\u00e9"), 42);
}

TEST(WideCrt, PrintableClassExcludesControls) {
  for (char16_t c : {u'a', u'Z', u'5', u' ', u'.', u'$', u'\u00e9', u'\u65e5'}) EXPECT_TRUE(win::iswprint(c)) << int(c);
  for (char16_t c : {u'\t', u'\n', u'\r', u'\x01', u'\x7f'}) EXPECT_FALSE(win::iswprint(c)) << int(c);
  EXPECT_EQ(win::_wcsicmp(u"NoKey", u"nokey"), 0);
  // With case ignored, the first difference is c against d, so the result is negative.
  EXPECT_LT(win::_wcsnicmp(u"abc", u"ABD", 3), 0);
  const char16_t* list = u"a|b|c";
  EXPECT_EQ(win::wcsstr(list, u"|c"), list + 3);
  EXPECT_EQ(win::wcsstr(list, u"|d"), nullptr);
}

TEST(WideCrt, OpensFilesByWindowsPath) {
  TestFolder folder;
  // Joins a path with forward slashes to a name with a backslash, so _wfopen must convert the
  // separator. Otherwise the file would not be found inside the folder below.
  const std::u16string path = win::ToUtf16(folder.path().string()) + u"\\diffilter.ini";
  FILE* out = win::_wfopen(path.c_str(), u"wt");
  ASSERT_NE(out, nullptr);
  std::fputs("[ITEMS]\n", out);
  std::fclose(out);
  EXPECT_TRUE(std::filesystem::exists(folder / "diffilter.ini"));
  EXPECT_EQ(win::_wfopen(u"/nonexistent/x.ini", u"rt"), nullptr);
}

}  // namespace

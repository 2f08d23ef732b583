// CString: formatting as the products use it, editing members and UTF-8 conversion.
#include <gtest/gtest.h>

#include "afxstr.h"

namespace {

TEST(CStringTest, FormatsNumbersTextAndPercentages) {
  CString s;
  s.Format(u"file%d", 3);
  EXPECT_EQ(s, u"file3");
  s.Format(u"&%d %s", 10, u"C:\\data\\lib.ntf");
  EXPECT_EQ(s, u"&10 C:\\data\\lib.ntf");
  s.Format(u"%.2f%%", 12.345);
  EXPECT_EQ(s, u"12.35%");  // rounded, then a literal percent sign
  s.Format(u"%d,%d,%d,%d,%d", 10, 20, 300, 400, 0);
  EXPECT_EQ(s, u"10,20,300,400,0");
  s.Format(u"[%5s|%-4s|%.2s]", u"ab", u"c", u"xyz");
  EXPECT_EQ(s, u"[   ab|c   |xy]");
  s.Format(u"%08X %lu %lld %c %hs", 0xBEEFu, 7ul, -5ll, u'Z', "narrow");
  EXPECT_EQ(s, u"0000BEEF 7 -5 Z narrow");
  s.Format(u"%*d|%s", 4, 42, static_cast<LPCWSTR>(nullptr));
  EXPECT_EQ(s, u"  42|(null)");
  s.AppendFormat(u" and %d", 1);
  EXPECT_EQ(s, u"  42|(null) and 1");
}

TEST(CStringTest, EditsAndSearches) {
  CString s(u"  Korvane Varix  ");
  s.Trim();
  EXPECT_EQ(s, u"Korvane Varix");
  EXPECT_EQ(s.Find(u'V'), 8);
  EXPECT_EQ(s.Find(u"ar", 5), 9);
  EXPECT_EQ(s.Find(u"ar", 10), -1);
  EXPECT_EQ(s.ReverseFind(u'a'), 9);
  EXPECT_EQ(s.Left(7), u"Korvane");
  EXPECT_EQ(s.Right(5), u"Varix");
  EXPECT_EQ(s.Mid(8, 100), u"Varix");  // counts are clamped
  EXPECT_EQ(s.Mid(50), u"");
  EXPECT_EQ(s.CompareNoCase(u"KORVANE varix"), 0);
  EXPECT_EQ(s.Replace(u"a", u"aa"), 2);  // replaced text is not searched again
  EXPECT_EQ(s.str(), u"Korvaane Vaarix");
  CString utf(CString::FromUtf8("Caf\xC3\xA9 \xF0\x9F\x98\x80"));
  EXPECT_EQ(utf.GetLength(), 7);  // the emoji is a surrogate pair
  EXPECT_EQ(utf.ToUtf8(), "Caf\xC3\xA9 \xF0\x9F\x98\x80");
}

TEST(CStringTest, CaseMappingCoversLettersBeyondAscii) {
  CString s(u"caf\u00e9 \u03b1");
  s.MakeUpper();
  EXPECT_EQ(s.str(), u"CAF\u00c9 \u0391");
  EXPECT_EQ(s.CompareNoCase(u"caf\u00e9 \u03b1"), 0);
}

TEST(CStringTest, MalformedUtfBecomesReplacementCharacters) {
  // A broken continuation, an overlong form, a code point past U+10FFFF, a lone surrogate.
  EXPECT_EQ(CString::FromUtf8("a\xC3(").str(), u"a\uFFFD(");
  EXPECT_EQ(CString::FromUtf8("\xC0\xAF").str(), u"\uFFFD");
  EXPECT_EQ(CString::FromUtf8("\xF7\xBF\xBF\xBF").str(), u"\uFFFD");
  EXPECT_EQ(CString(std::u16string(1, u'\xD800')).ToUtf8(), "\xEF\xBF\xBD");
}

}  // namespace

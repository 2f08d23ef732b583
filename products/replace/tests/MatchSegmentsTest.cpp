// Match options and match segments: what the run's pattern finds in a chunk, the segments
// that cover it, and patterns that can match the empty text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/string/LmbcsText.h"
#include "match/MatchSegments.h"
#include "replace/LineBreaks.h"
#include "richtext/buffer/GrowBuffer.h"
#include "run/SearchRun.h"

namespace {

std::string Lmbcs(const std::string& utf8) {
  std::vector<uint8_t> out;
  TranslateText(utf8.data(), static_cast<uint32_t>(utf8.size()), TRANSLATE_UTF8_TO_LMBCS, out);
  return {out.begin(), out.end()};
}

// The matched texts, after checking that the segments cover the chunk in order and point into it.
std::vector<std::string> Matches(const std::string& find, int32_t options, const std::string& text) {
  SearchRun run;
  EXPECT_EQ(SetSearchTexts(&run, find.c_str(), "", options), 0u) << find;
  MatchSegmentList list;
  BuildMatchSegments(&list, text.data(), static_cast<uint16_t>(text.size()), run);
  std::vector<std::string> matches;
  const char* expected = text.data();
  for (const MatchSegment& segment : list.segments) {
    EXPECT_EQ(segment.text, expected);
    EXPECT_GT(segment.length, 0);
    EXPECT_EQ(segment.editorLength, SEGMENT_EDITOR_LENGTH_UNSET);
    expected += segment.length;
    if (segment.isMatch) matches.emplace_back(segment.text, segment.length);
  }
  EXPECT_EQ(expected, text.data() + text.size());
  EXPECT_EQ(list.matchCount, static_cast<int32_t>(matches.size()));
  run.Release();
  return matches;
}

using Found = std::vector<std::string>;

// A find text with its options, a chunk, and the matches expected in it.
struct Case {
  std::string find;
  int32_t options;
  std::string text;
  Found found;
};

TEST(MatchOptions, FindWhatTheOptionsSay) {
  const std::string cafe = Lmbcs("un café, un CAFÉ");
  const Case cases[] = {
      {"word", 0, "Word words sword", {"Word", "word", "word"}},
      {"word", MATCH_WHOLE_WORD, "Word words sword word", {"Word", "word"}},
      {"Word", MATCH_CASE, "Word word WORD", {"Word"}},
      {"cafe", 0, cafe, {Lmbcs("café"), Lmbcs("CAFÉ")}},           // accents folded
      {Lmbcs("café"), 0, "cafe", {"cafe"}},
      {"cafe", MATCH_ACCENTS, cafe, {}},
      {Lmbcs("café"), MATCH_ACCENTS | MATCH_CASE, cafe, {Lmbcs("café")}},
      {"w?rd*", MATCH_WILDCARDS, "ward words w-rd", {"ward", "words"}},
      {"a\\*", MATCH_WILDCARDS, "a* ab", {"a*"}},                  // a backslash quotes
      {"a.c", 0, "abc a.c", {"a.c"}},                              // literal without the option
      {"[0-9]+", MATCH_EXPRESSION, "a1 b22 c", {"1", "22"}},
      {"\\Aab", MATCH_EXPRESSION, "abab", {"ab"}},                 // the start is the chunk's
  };
  for (const Case& c : cases) EXPECT_EQ(Matches(c.find, c.options, c.text), c.found) << c.find << " " << c.options;
}

// An empty match is no match: the search moves one character on.
TEST(MatchOptions, EmptyMatchesAreNeitherSegmentsNorCounted) {
  const Case cases[] = {
      {"x*", MATCH_EXPRESSION, "axxbx", {"xx", "x"}},
      {"*", MATCH_WILDCARDS, "ab, cd", {"ab", "cd"}},
      {"^", MATCH_EXPRESSION, "abc", {}},
      {"\\b", MATCH_EXPRESSION, "ab cd", {}},
      {"(?=a)", MATCH_EXPRESSION, "aaa", {}},
      {"", 0, "abc", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Matches(c.find, c.options, c.text), c.found) << c.find;
}

TEST(LineBreaks, PiecesBetweenLineBreaksGoBackNulSeparated) {
  struct Case {
    std::string text;
    std::string stored;
  };
  const Case cases[] = {
      {"a\r\nb", std::string("a\0b", 3)},
      {"a\r\nb\r\n", std::string("a\0b\0", 4)},
      {"\r\n", std::string("\0", 1)},
      {"a\rb\nc", "a\rb\nc"},
      {"", ""},
  };
  for (const Case& c : cases) {
    CKRVGrowBuffer out;
    ASSERT_EQ(out.InitFixed(), 0u);
    EXPECT_EQ(WriteNulSeparatedLines(c.text.data(), static_cast<uint16_t>(c.text.size()), &out), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetUsed()), c.stored);
  }
}

}  // namespace

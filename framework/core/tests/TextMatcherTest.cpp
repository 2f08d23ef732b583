// The text matcher's options on plain, punctuated and non-ASCII texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/string/TextMatcher.h"
#include "rivov/status.h"

namespace {

TEST(TextMatcher, MatchesByWordsCaseAndAccents) {
  constexpr uint32_t kWords = TEXT_MATCH_WHOLE_WORDS, kCase = TEXT_MATCH_CASE, kAccents = TEXT_MATCH_ACCENTS;
  const struct {
    std::u16string pattern;
    uint32_t options;
    std::u16string text;
    std::vector<TextMatch> matches;
  } cases[] = {
      {u"cat", 0, u"concat cats", {{3, 6}, {7, 10}}},
      {u"cat", kWords, u"cat concat cats cat", {{0, 3}, {16, 19}}},        // at both ends of the text
      {u"cat", kWords, u"(cat), \"cat\".", {{1, 4}, {8, 11}}},             // beside punctuation
      {u"form", kWords, u"sub-form form_x", {{4, 8}}},                     // "_" joins a word, "-" does not
      {u"Cafe", 0, u"un café, UN CAFÉ", {{3, 7}, {12, 16}}},              // case and accents ignored
      {u"Cafe", kCase, u"un Café, un cafe", {{3, 7}}},                    // case kept, accents ignored
      {u"aA", kCase, u"aaA", {{1, 3}}},                                    // a wrong-case match hides none
      {u"cafe", kAccents, u"un Cafe, un café", {{3, 7}}},                 // accents kept, case ignored
      {u"Café", kCase | kAccents, u"Café cafe CAFÉ Cafe", {{0, 4}}},
      {u"\u03c3\u03bf\u03c6\u03b9\u03b1", 0, u"\u0397 \u03a3\u039f\u03a6\u0399\u0391!", {{2, 7}}},  // Greek
      {u"e\u0301t\u00e9", kAccents, u"\u00e9t\u00e9 ete", {{0, 3}}},      // composed or not, the same text
      {u"x", 0, u"", {}},
      {u"cat", kWords | 0x3, u"cats cat", {{5, 8}}},                      // the word's other bits ignored
  };
  for (const auto& c : cases) {
    std::unique_ptr<CKRVTextMatcher> matcher;
    ASSERT_EQ(CKRVTextMatcher::Create(c.pattern, c.options, &matcher), 0u);
    EXPECT_EQ(matcher->FindAll(c.text), c.matches) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(TextMatcher, FindResumesAndEmptyPatternsAreRefused) {
  std::unique_ptr<CKRVTextMatcher> matcher;
  ASSERT_EQ(CKRVTextMatcher::Create(u"ab", TEXT_MATCH_WHOLE_WORDS, &matcher), 0u);
  TextMatch match{};
  ASSERT_TRUE(matcher->Find(u"ab xab ab", 1, &match));
  EXPECT_EQ(match, (TextMatch{7, 9}));
  EXPECT_FALSE(matcher->Find(u"ab xab ab", 8, &match));
  EXPECT_FALSE(matcher->Find(u"ab", 5, &match));
  EXPECT_EQ(CKRVTextMatcher::Create(u"", 0, &matcher), STATUS_PATTERN_WITHOUT_EXPRESSION);
  EXPECT_EQ(CKRVTextMatcher::Create(u"\u0301", 0, &matcher), STATUS_PATTERN_WITHOUT_EXPRESSION);
}

}  // namespace

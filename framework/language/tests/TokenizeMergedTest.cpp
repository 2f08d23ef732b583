// Merged colour runs: neighbours of one category join, the caller's earlier runs stay apart,
// an empty text and a failing tokenizer leave the list as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/colour/ColorParser.h"

namespace {

// A tokenizer that hands out fixed runs, or fails.
class FixedRuns : public CColorParser {
 public:
  explicit FixedRuns(std::vector<CColorToken> runs, bool succeed = true) : m_runs(std::move(runs)), m_succeed(succeed) {}
  bool Tokenize(const char*, CColorTokenList& runs) override {
    runs.insert(runs.end(), m_runs.begin(), m_runs.end());
    return m_succeed;
  }

 private:
  std::vector<CColorToken> m_runs;
  bool m_succeed;
};

std::vector<std::pair<int32_t, int32_t>> Pairs(const CColorTokenList& runs) {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (const CColorToken& run : runs) pairs.emplace_back(run.length, run.category);
  return pairs;
}

TEST(TokenizeMerged, NeighboursOfOneCategoryJoin) {
  FixedRuns parser({{3, 1}, {4, 1}, {5, 2}, {6, 1}});
  CColorTokenList runs{{9, 1}};
  ASSERT_TRUE(parser.TokenizeMerged("x", runs));
  const std::vector<std::pair<int32_t, int32_t>> expected{{9, 1}, {7, 1}, {5, 2}, {6, 1}};
  EXPECT_EQ(Pairs(runs), expected);
}

TEST(TokenizeMerged, EmptyTextAndFailureLeaveTheListAsItWas) {
  FixedRuns failing({{3, 1}}, false);
  CColorTokenList runs{{2, 4}};
  EXPECT_TRUE(failing.TokenizeMerged("", runs));
  EXPECT_FALSE(failing.TokenizeMerged("abc", runs));
  EXPECT_EQ(Pairs(runs), (std::vector<std::pair<int32_t, int32_t>>{{2, 4}}));
}

TEST(TokenizeMerged, RealRunsStillCoverTheText) {
  const char* text = "Sub Init\r\n  ' one\r\n  ' two\r\n  x = \"a\" & \"b\"\r\nEnd Sub\r\n";
  CRivovScriptParser parser;
  CColorTokenList runs;
  ASSERT_TRUE(parser.TokenizeMerged(text, runs));
  int32_t covered = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    covered += runs[i].length;
    if (i > 0) EXPECT_NE(runs[i].category, runs[i - 1].category);
  }
  EXPECT_EQ(covered, static_cast<int32_t>(std::strlen(text)));
}

}  // namespace

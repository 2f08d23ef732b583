// The line difference: its edge cases in one table, white-space modes with multibyte text,
// line splitting, minimal results on random pairs, and bounded work on shuffled input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "compare/diff/LineDiff.h"
#include "compare/diff/NormalizeWhitespace.h"
#include "compare/diff/SplitLines.h"
#include "core/string/LmbcsText.h"

namespace {

using Lines = std::vector<std::string>;
using Blocks = std::vector<MatchingBlock>;

Blocks Diff(const Lines& a, const Lines& b, int mode = WHITESPACE_EXACT, DiffWork* work = nullptr) {
  std::vector<const char*> pa, pb;
  for (const std::string& line : a) pa.push_back(line.c_str());
  for (const std::string& line : b) pb.push_back(line.c_str());
  Blocks blocks;
  DiffLines(pa.data(), static_cast<int32_t>(pa.size()), pb.data(), static_cast<int32_t>(pb.size()), blocks, mode, work);
  return blocks;
}

// An LMBCS text from UTF-8.
std::string Lmbcs(const std::string& utf8) {
  std::vector<uint8_t> out;
  TranslateText(utf8.data(), static_cast<uint32_t>(utf8.size()), TRANSLATE_UTF8_TO_LMBCS, out);
  return std::string(out.begin(), out.end());
}

// Lines "u0".."u<count-1>" that occur nowhere else.
Lines Unique(const std::string& prefix, int count) {
  Lines lines;
  for (int i = 0; i < count; ++i) lines.push_back(prefix + std::to_string(i));
  return lines;
}

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct DiffCase {
  const char* name;
  Lines a;
  Lines b;
  int mode;
  Blocks expected;
};

TEST(LineDiff, EdgeCases) {
  const std::string ideographicSpace = Lmbcs("\u3000");
  const std::string kana = Lmbcs("\u30AB\u30CA");
  const Lines many(51, "p");
  const DiffCase cases[] = {
      {"both empty", {}, {}, WHITESPACE_EXACT, {}},
      {"empty A", {}, {"a", "b", "c"}, WHITESPACE_EXACT, {}},
      {"empty B", {"a", "b"}, {}, WHITESPACE_EXACT, {}},
      {"equal", {"x", "y"}, {"x", "y"}, WHITESPACE_EXACT, {{0, 0, 2}}},
      {"B longer", {"x"}, {"x", "y"}, WHITESPACE_EXACT, {{0, 0, 1}}},
      {"A longer", {"x", "y"}, {"x"}, WHITESPACE_EXACT, {{0, 0, 1}}},
      {"one common line", {"a", "b", "c"}, {"b", "d"}, WHITESPACE_EXACT, {{1, 0, 1}}},
      {"line without partner", {"a", "only", "b"}, {"a", "b"}, WHITESPACE_EXACT, {{0, 0, 1}, {2, 1, 1}}},
      {"change in the middle", {"a", "b", "c", "d"}, {"a", "x", "c", "d"}, WHITESPACE_EXACT, {{0, 0, 1}, {2, 2, 2}}},
      // 100 lines in A: "p" has 51 partners in B (more than 5 x 10), so it is provisional,
      // but standing alone between lines that take part it takes part too.
      {"provisional line alone", Join({Unique("a", 50), {"p"}, Unique("c", 49)}),
       Join({Unique("a", 50), many, Unique("c", 49)}), WHITESPACE_EXACT, {{0, 0, 51}, {51, 101, 49}}},
      // In a run of 16 lines without partner, a single provisional line past three such
      // lines from either end is set aside and never matched.
      {"provisional line inside a run", Join({Unique("d", 8), {"q"}, Unique("e", 7)}), Lines(21, "q"),
       WHITESPACE_EXACT, {}},
      {"trim: blanks around a word", {"  word  "}, {"word"}, WHITESPACE_TRIM, {{0, 0, 1}}},
      {"trim keeps inner runs", {"two   words"}, {"two words"}, WHITESPACE_TRIM, {}},
      {"collapse: inner runs", {" two   words "}, {"two words"}, WHITESPACE_COLLAPSE, {{0, 0, 1}}},
      {"exact: blanks count", {"  word"}, {"word"}, WHITESPACE_EXACT, {}},
      {"collapse: multibyte next to blanks", {kana + "  " + kana + " "}, {kana + " " + kana}, WHITESPACE_COLLAPSE,
       {{0, 0, 1}}},
      {"trim: ideographic space is white space", {ideographicSpace + kana + ideographicSpace}, {kana},
       WHITESPACE_TRIM, {{0, 0, 1}}},
      {"collapse: ideographic space becomes one blank", {kana + ideographicSpace + kana}, {kana + " " + kana},
       WHITESPACE_COLLAPSE, {{0, 0, 1}}},
  };
  for (const DiffCase& c : cases) EXPECT_EQ(Diff(c.a, c.b, c.mode), c.expected) << c.name;
}

TEST(LineDiff, NormalizeWhitespaceModes) {
  const std::string kana = Lmbcs("\u30AB");
  const struct {
    std::string text;
    int mode;
    std::string expected;
  } cases[] = {
      {"   ", WHITESPACE_TRIM, ""},
      {" \t ", WHITESPACE_COLLAPSE, ""},
      {" a \t b ", WHITESPACE_EXACT, " a \t b "},
      {" a \t b ", WHITESPACE_TRIM, "a \t b"},
      {" a \t b ", WHITESPACE_COLLAPSE, "a b"},
      {" " + kana + "  " + kana + " ", WHITESPACE_COLLAPSE, kana + " " + kana},
  };
  for (const auto& c : cases) {
    CKRVString text(c.text.c_str());
    NormalizeWhitespace(text, c.mode);
    EXPECT_EQ(std::string(text.GetText()), c.expected) << "[" << c.text << "] mode " << c.mode;
  }
}

TEST(LineDiff, SplitLines) {
  const struct {
    const char* text;
    Lines expected;
  } cases[] = {
      {"one", {"one"}},
      {"", {""}},
      {"x\r\ny\r\n", {"x", "y", ""}},
      {"x\n\ny", {"x", "", "y"}},
      {"x\ny\n", {"x", "y", ""}},
      {"x\r\n\r\ny", {"x", "", "y"}},
      {"x\ry\nz", {"x", "y\nz"}},  // the first line end decides the separator
  };
  for (const auto& c : cases) {
    std::string buffer = c.text;
    std::vector<char*> lines;
    const int32_t count = SplitLines(buffer.data(), lines);
    ASSERT_EQ(count, static_cast<int32_t>(c.expected.size())) << c.text;
    EXPECT_EQ(Lines(lines.begin(), lines.end()), c.expected) << c.text;
  }
}

// Length of a longest common subsequence by dynamic programming.
size_t LcsLength(const Lines& a, const Lines& b) {
  std::vector<std::vector<size_t>> table(a.size() + 1, std::vector<size_t>(b.size() + 1, 0));
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j)
      table[i][j] = a[i - 1] == b[j - 1] ? table[i - 1][j - 1] + 1 : std::max(table[i - 1][j], table[i][j - 1]);
  return table[a.size()][b.size()];
}

// True when some line of `side` has more partners in `other` than the pre-pass allows.
bool HasProvisionalLine(const Lines& side, const Lines& other) {
  const auto many = static_cast<long>(static_cast<int>(std::sqrt(static_cast<double>(side.size()))) * 5);
  for (const std::string& line : side)
    if (std::count(other.begin(), other.end(), line) > many) return true;
  return false;
}

// Blocks in order, not empty, not touching on both sides, over equal lines; answers the
// number of matched lines.
size_t CheckBlocks(const Blocks& blocks, const Lines& a, const Lines& b) {
  size_t matched = 0;
  int32_t endA = -1, endB = -1;
  for (const MatchingBlock& block : blocks) {
    EXPECT_GT(block.length, 0);
    EXPECT_GE(block.startA, std::max(endA, 0));
    EXPECT_GE(block.startB, std::max(endB, 0));
    EXPECT_FALSE(block.startA == endA && block.startB == endB) << "blocks touch";
    EXPECT_LE(static_cast<size_t>(block.startA + block.length), a.size());
    EXPECT_LE(static_cast<size_t>(block.startB + block.length), b.size());
    for (int32_t k = 0; k < block.length; ++k) EXPECT_EQ(a[block.startA + k], b[block.startB + k]);
    endA = block.startA + block.length;
    endB = block.startB + block.length;
    matched += block.length;
  }
  return matched;
}

TEST(LineDiff, RandomPairsGiveALongestCommonSubsequence) {
  std::mt19937 random(20261217);
  int compared = 0;
  for (int round = 0; round < 3000; ++round) {
    const int vocabulary = 2 + static_cast<int>(random() % 8);
    Lines a(random() % 40), b(random() % 40);
    for (std::string& line : a) line = std::string(1, static_cast<char>('a' + random() % vocabulary));
    for (std::string& line : b) line = std::string(1, static_cast<char>('a' + random() % vocabulary));
    if (HasProvisionalLine(a, b) || HasProvisionalLine(b, a)) continue;  // the pre-pass may set those aside
    DiffWork work;
    const Blocks blocks = Diff(a, b, WHITESPACE_EXACT, &work);
    ASSERT_EQ(work.cutSearches, 0);
    ASSERT_EQ(CheckBlocks(blocks, a, b), LcsLength(a, b)) << "round " << round;
    ++compared;
  }
  EXPECT_GT(compared, 1000);
}

TEST(LineDiff, ShuffledLinesEndWithBoundedWork) {
  constexpr int kLines = 200000, kVocabulary = 500;
  std::mt19937 random(7);
  Lines a(kLines), b(kLines);
  for (int i = 0; i < kLines; ++i) a[i] = b[i] = "line " + std::to_string(i % kVocabulary);
  std::shuffle(a.begin(), a.end(), random);
  std::shuffle(b.begin(), b.end(), random);
  DiffWork work;
  const Blocks blocks = Diff(a, b, WHITESPACE_EXACT, &work);
  EXPECT_GT(work.cutSearches, 0);
  // About (n' + m') x bound; without the bound it would be about (n' + m') x D.
  EXPECT_LT(work.diagonals, 4 * int64_t{2 * kLines} * DIFF_COST_BOUND_MIN);
  // The longest common subsequence of such a pair is about 2n / sqrt(vocabulary), 17,900.
  EXPECT_GT(CheckBlocks(blocks, a, b), static_cast<size_t>(kLines / 15));
}

}  // namespace

// Compiling and decompiling formulas: round trips over a corpus, the exact layout of the
// forms other code reads, compile errors with their offsets, hidden and damaged formulas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula_test_support.h"
#include "rivov/formula.h"
#include "rivov/memory.h"

using namespace formula_test;

namespace {

struct RoundTrip {
  const char* source;
  int selection;
  const char* canonical;
};

const RoundTrip kCorpus[] = {
    {"@@SELECT@@ @@102@@", 1, "SELECT @ALL"},
    {"SELECT @All", 1, "SELECT @ALL"},
    {"@@SELECT@@ $KRVTitle!=''", 1, "SELECT $KRVTitle != \"\""},
    {"@@SELECT@@ $KRVTitle!=\"\"", 1, "SELECT $KRVTitle != \"\""},
    {"Select Form = {NOLVAConfig}", 1, "SELECT Form = \"NOLVAConfig\""},
    {"SELECT FORM=\"Doc\" & fspvUNIDParent_WB = \"AB12\"", 1,
     "SELECT FORM = \"Doc\" & fspvUNIDParent_WB = \"AB12\""},
    {"Name=\"Home\"", 0, "Name = \"Home\""},
    {"@True", 0, "@True"},
    {"@false", 0, "@False"},
    {"@Modified", 0, "@Modified"},
    {"1 + 2 * 3", 0, "1 + 2 * 3"},
    {"(1 + 2) * 3", 0, "(1 + 2) * 3"},
    {"1 - (2 - 3)", 0, "1 - (2 - 3)"},
    {"(1 - 2) - 3", 0, "1 - 2 - 3"},
    {"-1 : 2", 0, "-1 : 2"},
    {"-(1 : 2)", 0, "- 1 : 2"},
    {"- a", 0, "-a"},
    {"a * -b", 0, "a * -b"},
    {"!(a = b)", 0, "!a = b"},
    {"(!a) = b", 0, "(!a) = b"},
    {"a | b & c", 0, "a | b & c"},
    {"a | (b & c)", 0, "a | (b & c)"},
    {"x <> y", 0, "x != y"},
    {"a <= 1 | a >= 2.5", 0, "a <= 1 | a >= 2.5"},
    {"\"say \\\"hi\\\" \\\\ now\"", 0, "\"say \\\"hi\\\" \\\\ now\""},
    {"\"a\" : \"b\" : \"c\"", 0, "\"a\" : \"b\" : \"c\""},
    {"@If(x = 1; \"one\"; \"other\")", 0, "@If(x = 1; \"one\"; \"other\")"},
    {"@If(x = 1; \"one\"; x = 2; \"two\"; @If(y; 3; 4))", 0,
     "@If(x = 1; \"one\"; x = 2; \"two\"; @If(y; 3; 4))"},
    {"t := @Left(Subject; 3); FIELD Short := t; t + \"!\"", 0,
     "t := @Left(Subject; 3); FIELD Short := t; t + \"!\""},
    {"ENVIRONMENT Last := @Text(@Now)", 0, "ENVIRONMENT Last := @Text(@Now)"},
    {"REM \"lookup\"; @DbLookup(\"\"; \"\"; \"View\"; key; 2)", 0,
     "REM \"lookup\"; @DbLookup(\"\"; \"\"; \"View\"; key; 2)"},
    {"@DbColumn(\"\" : \"\"; \"srv\" : \"db.nsf\"; \"($All)\"; 1)", 0,
     "@DbColumn(\"\" : \"\"; \"srv\" : \"db.nsf\"; \"($All)\"; 1)"},
    {"@Command([FormOpen]; \"Memo\")", 0, "@Command([FormOpen]; \"Memo\")"},
    {"@Command([#4711]; \"x\")", 0, "@Command([#4711]; \"x\")"},
    {"@Name([CN]; @UserName)", 0, "@Name([CN]; @UserName)"},
    {"@@305@@", 0, "@UserName"},
    {"@@4000@@(1; 2)", 0, "@@4000@@(1; 2)"},
    {"@Subset(@ReplaceSubstring(a; \"x\"; \"y\"); -1)", 0,
     "@Subset(@ReplaceSubstring(a; \"x\"; \"y\"); -1)"},
    {"SELECT a; b", 0, "SELECT a; b"},
    {"x := 1;; y := 2; x + y;", 0, "x := 1; y := 2; x + y"},
    {"", 0, ""},
    {"1e+20 + 0.25", 0, "1e+20 + 0.25"},
    {"@Created > [2020-05-01 10:30:00]", 0, "@Created > [2020-05-01 10:30:00]"},
    {"[2020-05-01T10:30:00.25Z] : [2021-01-02]", 0, "[2020-05-01 10:30:00.25] : [2021-01-02]"},
};

TEST(FormulaCompileTest, CorpusRoundTripsToTheSameBytes) {
  for (const auto& entry : kCorpus) {
    SCOPED_TRACE(entry.source);
    const auto first = MustCompile(entry.source);
    EXPECT_TRUE(FormulaPassesReaderCheck(first));
    std::string text;
    ASSERT_EQ(Decompile(first, entry.selection, &text), NOERROR);
    EXPECT_EQ(text, entry.canonical);
    const auto second = MustCompile(text);
    EXPECT_EQ(second, first);
    std::string again;
    ASSERT_EQ(Decompile(second, entry.selection, &again), NOERROR);
    EXPECT_EQ(again, text);
  }
}

TEST(FormulaCompileTest, LayoutOfTheIndexSelectionAndColumnFormulas) {
  // "SELECT @ALL": one main record holding the select-all operation and a statement end.
  EXPECT_EQ(MustCompile("@@SELECT@@ @@102@@"),
            (std::vector<uint8_t>{10, 0, 0, 0, 8, 0, 102, 0, 3, 0}));
  // A named column formula: record type 2, name padded to even, then the code.
  const auto column = MustCompile("@Modified", "$KRVLastModified");
  EXPECT_EQ(column, (std::vector<uint8_t>{28, 0, 2, 0, 26, 0, 16, 0, '$', 'K', 'R', 'V', 'L',
                                          'a', 's', 't', 'M', 'o', 'd', 'i', 'f', 'i', 'e', 'd',
                                          105, 0, 3, 0}));
  // A text constant of odd length is padded; an extended operation takes 4 bytes.
  EXPECT_EQ(MustCompile("\"abc\""),
            (std::vector<uint8_t>{16, 0, 0, 0, 14, 0, 1, 0, 3, 0, 'a', 'b', 'c', 0, 3, 0}));
  EXPECT_EQ(MustCompile("@UserName"),
            (std::vector<uint8_t>{12, 0, 0, 0, 10, 0, 251, 0, 49, 1, 3, 0}));
}

TEST(FormulaCompileTest, ConditionalBranchesJumpAndJoin) {
  const auto bytes = MustCompile("@If(c; 1; 2)");
  // code: name c (6), branch (6), 1 (10), jump (4), 2 (10), jump (4), join with 3 parts.
  const size_t code = 6;
  EXPECT_EQ(Word(bytes, code + 6), 175);
  EXPECT_EQ(Word(bytes, code + 8), 34);       // to the join at 40 from the branch at 6
  EXPECT_EQ(Word(bytes, code + 10), 26 - 10);  // else part at 26, from the branch + 4
  EXPECT_EQ(Word(bytes, code + 22), 174);
  EXPECT_EQ(Word(bytes, code + 24), 18);
  EXPECT_EQ(Word(bytes, code + 36), 174);
  EXPECT_EQ(Word(bytes, code + 38), 4);
  EXPECT_EQ(Word(bytes, code + 40), 0x0300 | 181);
}

struct BadFormula {
  const char* source;
  STATUS detail;
  uint16_t offset;
  uint16_t length;
};

TEST(FormulaCompileTest, SyntaxErrorsGiveTheBadToken) {
  const BadFormula kBad[] = {
      {"SELECT @Nonsense(1)", STATUS_FORMULA_UNKNOWN_FUNCTION, 7, 9},
      {"a := (1 + ;", STATUS_FORMULA_UNEXPECTED_TOKEN, 10, 1},
      {"x = \"open", STATUS_FORMULA_UNCLOSED_TEXT, 4, 5},
      {"@Left(\"a\")", STATUS_FORMULA_ARGUMENT_COUNT, 0, 5},
      {"@If(a; b)", STATUS_FORMULA_ARGUMENT_COUNT, 0, 3},
      {"[NoSuchKeyword]", STATUS_FORMULA_UNKNOWN_KEYWORD, 0, 15},
      {"SELECT a; SELECT b", STATUS_FORMULA_TWO_SELECTS, 10, 6},
      {"1 := 2", STATUS_FORMULA_NOT_A_NAME, 2, 2},
      {"a b", STATUS_FORMULA_UNEXPECTED_TOKEN, 2, 1},
      {"a # b", STATUS_FORMULA_UNEXPECTED_TOKEN, 2, 1},
      {"(a", STATUS_FORMULA_UNEXPECTED_TOKEN, 2, 0},
      {"@@NOPE@@", STATUS_FORMULA_UNKNOWN_KEYWORD, 0, 8},
  };
  for (const auto& bad : kBad) {
    SCOPED_TRACE(bad.source);
    DHANDLE handle = 7;
    STATUS detail = 0;
    uint16_t offset = 99, length = 99;
    EXPECT_EQ(FormulaCompile(bad.source, static_cast<uint16_t>(strlen(bad.source)), nullptr, 0,
                             &handle, nullptr, &detail, &offset, &length),
              STATUS_FORMULA_SYNTAX);
    EXPECT_EQ(handle, NULLHANDLE);
    EXPECT_EQ(detail, bad.detail);
    EXPECT_EQ(offset, bad.offset);
    EXPECT_EQ(length, bad.length);
  }
}

TEST(FormulaCompileTest, DeepNestingIsRefusedNotOverflowed) {
  const std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
  std::vector<uint8_t> bytes;
  EXPECT_EQ(Compile(deep, &bytes), STATUS_FORMULA_SYNTAX);
}

TEST(FormulaCompileTest, HiddenAndDamagedFormulas) {
  DHANDLE handle = NULLHANDLE;
  ASSERT_EQ(FormulaCompile("a", 1, nullptr, 0, &handle, nullptr, nullptr, nullptr, nullptr),
            NOERROR);
  ASSERT_EQ(FormulaHide(handle), NOERROR);
  std::string text;
  EXPECT_EQ(Decompile(TakeBlock(handle), 0, &text), STATUS_FORMULA_HIDDEN);

  auto bytes = MustCompile("a + \"text\"");
  const std::vector<std::vector<uint8_t>> damaged = {
      {bytes.begin(), bytes.end() - 2},                         // shorter than its length
      {4, 0, 0, 0},                                             // record head cut
      {8, 0, 0, 0, 2, 0, 0, 0},                                 // record length below 4
      {8, 0, 0, 0, 4, 0, 20, 0},                                // empty code
      {10, 0, 0, 0, 8, 0, 20, 0, 3, 0},                         // invalid item 20
      {12, 0, 0, 0, 10, 0, 1, 0, 200, 0, 3, 0},                 // text past the end
      {14, 0, 0, 0, 12, 0, 0x31, 2, 0, 0, 0, 0, 3, 0},          // operands missing
      {12, 0, 0, 0, 10, 0, 251, 0, 0, 0, 3, 0},                 // an extended item naming a constant
  };
  for (const auto& formula : damaged)
    EXPECT_EQ(Decompile(formula, 0, &text), STATUS_FORMULA_INVALID);
  EXPECT_EQ(Decompile({2, 0}, 1, &text), NOERROR);
  EXPECT_EQ(text, "");
  // Records before a body-start marker are not read: here a damaged one.
  auto marked = std::vector<uint8_t>{0, 0, 0, 0, 6, 0, 20, 0, 4, 0, 4, 0};
  const auto plain = MustCompile("SELECT @ALL");
  marked.insert(marked.end(), plain.begin() + 2, plain.end());
  marked[0] = static_cast<uint8_t>(marked.size());
  ASSERT_EQ(Decompile(marked, 1, &text), NOERROR);
  EXPECT_EQ(text, "SELECT @ALL");
}

TEST(FormulaCompileTest, SummaryItemsAndMergedColumnsKeepTheSelection) {
  DHANDLE selection = NULLHANDLE, column = NULLHANDLE;
  ASSERT_EQ(FormulaCompile("SELECT @ALL", 11, nullptr, 0, &selection, nullptr, nullptr, nullptr,
                           nullptr),
            NOERROR);
  ASSERT_EQ(FormulaCompile("@Modified", 9, "$KRVLastModified", 16, &column, nullptr, nullptr,
                           nullptr, nullptr),
            NOERROR);
  uint16_t before = 0, after = 0;
  ASSERT_EQ(FormulaSizeGet(selection, &before), NOERROR);
  EXPECT_EQ(FormulaSummaryItemAdd(selection, "$TITLE", 6), NOERROR);
  EXPECT_EQ(FormulaSummaryItemAdd(selection, "$title", 6), NOERROR);  // once per name
  EXPECT_EQ(FormulaSummaryItemAdd(selection, "$KRVLastModified", 16), NOERROR);
  EXPECT_EQ(FormulaMerge(column, selection), NOERROR);
  ASSERT_EQ(FormulaSizeGet(selection, &after), NOERROR);
  EXPECT_EQ(after, before + 12 + 22 + 26);
  const auto bytes = TakeBlock(selection);
  EXPECT_EQ(bytes.size(), after);
  EXPECT_TRUE(FormulaPassesReaderCheck(bytes));
  std::string text;
  ASSERT_EQ(Decompile(bytes, 1, &text), NOERROR);
  EXPECT_EQ(text, "SELECT @ALL");
  MemFree(column);
}

}  // namespace

// Compiling and decompiling formulas: round trips over a corpus, the exact layout of the
// forms other code reads, compile errors with their offsets, hidden and damaged formulas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula_test_support.h"
#include "rivov/formula.h"
#include "rivov/memory.h"
#include "rivov/time.h"

using namespace formula_test;

namespace {

struct RoundTrip {
  const char* source;
  int selection;
  const char* canonical;
};

const RoundTrip kCorpus[] = {
    {"@@SELECT@@ @@102@@", 1, "SELECT @All"},
    {"SELECT @ALL", 1, "SELECT @All"},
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
    {"[-4713-11-25]", 0, "[-4713-11-25]"},
    // Time ranges: a dash with a space on each side.
    {"@Modified = [2020-01-01 - 2020-12-31 23:59:59.5]", 0,
     "@Modified = [2020-01-01 - 2020-12-31 23:59:59.50]"},
    {"[ 10:00 - 12:30:00 ]", 0, "[10:00:00 - 12:30:00]"},
    // Commands print in their own spelling; one the table lacks is held by its text, as written.
    {"@Command([FileSave]); @Command([CloseWindow])", 0,
     "@Command([FileSave]); @Command([CloseWindow])"},
    {"@PostedCommand([EditDocument]; \"1\")", 0, "@PostedCommand([EditDocument]; \"1\")"},
    {"@Command([ toolsRunMacro ]; \"(Agent)\")", 0, "@Command([ToolsRunMacro]; \"(Agent)\")"},
    {"@Command([ krvRunNightly ]; \"(Agent)\")", 0, "@Command([krvRunNightly]; \"(Agent)\")"},
    {"@Command([formopen]; \"Memo\")", 0, "@Command([FormOpen]; \"Memo\")"},
    // DEFAULT, subscripts and the permuted operators.
    {"default Status:=\"Draft\"; Status", 0, "DEFAULT Status := \"Draft\"; Status"},
    {"DEFAULT n := 1; SELECT n > 0", 1, "DEFAULT n := 1; SELECT n > 0"},
    {"n + 1; DEFAULT n := 1", 0, "n + 1; DEFAULT n := 1"},
    {"Tags[ Count - 1 ] + Names[Idx[2]]", 0, "Tags[Count - 1] + Names[Idx[2]]"},
    {"-Tags[1]", 0, "-Tags[1]"},
    {"a*=b | a*<>b | a*<b | a*>b | a*<=b | a*>=b", 0,
     "a *= b | a *!= b | a *< b | a *> b | a *<= b | a *>= b"},
    {"1 : 2 *+ 10 : 20 *- 3", 0, "1 : 2 *+ 10 : 20 *- 3"},
    {"x ** (2 */ y)", 0, "x ** (2 */ y)"},
    {"a*-1", 0, "a *- 1"},
    {"a * -1", 0, "a * -1"},
    // Operations whose operands have no text form of their own print as calls.
    {"@@198@@(\"FormOpen\")", 0, "@@198@@(\"FormOpen\")"},
    {"@@198@@(x)", 0, "@@198@@(x)"},
    {"@@197@@(x; 1)", 0, "@@197@@(x; 1)"},
    {"@@197@@(x; 1); 2", 0, "DEFAULT x := 1; 2"},
    {"@@308@@(\"a\" : \"b\"; 1)", 0, "@@308@@(\"a\" : \"b\"; 1)"},
    {"@@10@@(1; 2; 3)", 0, "@@10@@(1; 2; 3)"},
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

TEST(FormulaCompileTest, LayoutOfDefaultsSubscriptsPermutedOperatorsCommandsAndRanges) {
  // DEFAULT: an expression record (never the value) of name, value, operation 197.
  EXPECT_EQ(MustCompile("DEFAULT x := 1"),
            (std::vector<uint8_t>{26, 0, 8, 0, 24, 0, 5, 0, 1, 0, 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0,
                                  0x3F, 197, 2, 3, 0}));
  // A subscript: the name, the index, operation 308 (extended).
  EXPECT_EQ(MustCompile("x[2]"), (std::vector<uint8_t>{28, 0, 0, 0, 26, 0, 5, 0, 1, 0, 'x', 0, 0, 0, 0,
                                                       0, 0, 0, 0, 0, 0, 0x40, 251, 2, 0x34, 1, 3, 0}));
  // A permuted operator: its plain operator's number plus 300.
  EXPECT_EQ(MustCompile("a *+ b"), (std::vector<uint8_t>{24, 0, 0, 0, 22, 0, 5, 0, 1, 0, 'a', 0, 5, 0,
                                                         1, 0, 'b', 0, 251, 2, 0x4E, 1, 3, 0}));
  // A command keyword held by its text: the text and operation 198 as the first argument.
  EXPECT_EQ(MustCompile("@Command([KrvSaved])"),
            (std::vector<uint8_t>{24, 0, 0, 0, 22, 0, 1, 0, 8, 0, 'K', 'r', 'v', 'S', 'a', 'v',
                                  'e', 'd', 198, 1, 177, 1, 3, 0}));
  // A time range: item 6 with its two times.
  const auto range = MustCompile("[2020-01-01 - 2020-01-02]");
  ASSERT_EQ(range.size(), 2u + 4u + 18u + 2u);
  EXPECT_EQ(Word(range, 6), FORMULA_ITEM_TIME_RANGE);
  EXPECT_EQ(Word(range, 24), FORMULA_ITEM_STATEMENT_END);
  for (const char* text : {"DEFAULT x := 1", "x[2]", "a *+ b", "@Command([FileSave])", "[2020-01-01 - 2020-01-02]"})
    EXPECT_TRUE(FormulaPassesReaderCheck(MustCompile(text))) << text;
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
      {"@@10@@", STATUS_FORMULA_ARGUMENT_COUNT, 0, 6},
      // Only a command's first argument, on its own, may be a keyword the table lacks.
      {"@Name([KrvSaved]; x)", STATUS_FORMULA_UNKNOWN_KEYWORD, 6, 10},
      {"@Command(x; [KrvSaved])", STATUS_FORMULA_UNKNOWN_KEYWORD, 12, 10},
      {"@Command([KrvSaved] : x)", STATUS_FORMULA_UNEXPECTED_TOKEN, 20, 1},
      {"@Command([File Save])", STATUS_FORMULA_UNKNOWN_KEYWORD, 9, 11},
      {"[2020-01-01-2020-02-01]", STATUS_TIME_TEXT_INVALID, 0, 23},
      {"[2020-01-01 - soon]", STATUS_TIME_TEXT_INVALID, 0, 19},
      {"DEFAULT 1 := 2", STATUS_FORMULA_NOT_A_NAME, 8, 1},
      {"Tags[1", STATUS_FORMULA_UNEXPECTED_TOKEN, 6, 0},
      {"x := Tags [1]", STATUS_TIME_TEXT_INVALID, 10, 3},  // "[" apart from the name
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

// The nesting limit counts the same structure in the text the compiler reads and in the
// text the decompiler prints (parentheses do not count), so whatever compiles round-trips.
TEST(FormulaCompileTest, NestingUpToTheLimitRoundTrips) {
  auto round_trips = [](const std::string& source) {
    std::vector<uint8_t> first, second;
    std::string text;
    return Compile(source, &first) == NOERROR && Decompile(first, 0, &text) == NOERROR &&
           Compile(text, &second) == NOERROR && second == first;
  };
  for (int n = 1; n <= 199; ++n) EXPECT_TRUE(round_trips(std::string(n, '!') + "a")) << n;
  std::vector<uint8_t> bytes;
  EXPECT_EQ(Compile(std::string(200, '!') + "a", &bytes), STATUS_FORMULA_SYNTAX);
  std::string right_nested = "1";
  for (int n = 1; n < 200; ++n) right_nested = "1 - (" + right_nested + ")";
  EXPECT_TRUE(round_trips(right_nested));
  std::string calls = "a";
  for (int n = 1; n < 200; ++n) calls = "@Trim(" + calls + ")";
  EXPECT_TRUE(round_trips(calls));
  EXPECT_TRUE(round_trips("@Command([FileSave]; " + std::string(198, '!') + "a)"));
  // A long list or sum is no nesting at all.
  std::string list = "1";
  for (int n = 1; n < 1000; ++n) list += " : 1";
  EXPECT_TRUE(round_trips(list));

  // Code nested deeper than the compiler reads has no text: 200 nots of a name.
  std::vector<uint8_t> formula = {0, 0, 0, 0, 0, 0, 5, 0, 1, 0, 'a', 0};
  for (int n = 0; n < 200; ++n) {
    formula.push_back(FORMULA_OP_NOT);
    formula.push_back(1);
  }
  formula.push_back(FORMULA_ITEM_STATEMENT_END);
  formula.push_back(0);
  const size_t size = formula.size();
  formula[0] = static_cast<uint8_t>(size), formula[1] = static_cast<uint8_t>(size >> 8);
  formula[4] = static_cast<uint8_t>(size - 2), formula[5] = static_cast<uint8_t>((size - 2) >> 8);
  std::string text;
  EXPECT_EQ(Decompile(formula, 0, &text), STATUS_FORMULA_INVALID);
}

TEST(FormulaCompileTest, TimesWithoutATextThatReadsBackAreRefused) {
  // A time of day past midnight and a "no time" value: no text compiles to these bytes.
  for (uint32_t hundredths : {TIME_HUNDREDTHS_PER_DAY, TIME_PART_ABSENT}) {
    std::vector<uint8_t> formula = {18, 0, 0, 0, 16, 0, FORMULA_ITEM_TIME, 0};
    for (uint32_t half : {hundredths, TIME_PART_ABSENT})
      for (int i = 0; i < 4; ++i) formula.push_back(static_cast<uint8_t>(half >> (8 * i)));
    formula.insert(formula.end(), {3, 0});
    std::string text;
    EXPECT_EQ(Decompile(formula, 0, &text), STATUS_FORMULA_INVALID) << text;
  }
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
      {18, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F, 3, 0},  // a NaN: no text gives it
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
  EXPECT_EQ(text, "SELECT @All");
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
  EXPECT_EQ(text, "SELECT @All");
  MemFree(column);

  // A column's DEFAULT comes along with it.
  const std::string defaulted = "DEFAULT n := 1; n + 1";
  ASSERT_EQ(FormulaCompile(defaulted.data(), static_cast<uint16_t>(defaulted.size()), "Next", 4, &column,
                           nullptr, nullptr, nullptr, nullptr),
            NOERROR);
  selection = NULLHANDLE;
  ASSERT_EQ(FormulaCompile("SELECT @ALL", 11, nullptr, 0, &selection, nullptr, nullptr, nullptr, nullptr),
            NOERROR);
  EXPECT_EQ(FormulaMerge(column, selection), NOERROR);
  ASSERT_EQ(Decompile(TakeBlock(selection), 1, &text), NOERROR);
  EXPECT_EQ(text, "SELECT @All; DEFAULT n := 1");
  MemFree(column);
}

}  // namespace

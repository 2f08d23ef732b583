// The whole vocabulary of the formula language: every @function and [keyword] compiles
// with the argument counts it accepts and prints back in its own spelling; one formula
// per family round-trips to the same bytes; dates read in the configured order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/formula_names.h"
#include "formula_test_support.h"
#include "rivov/formula.h"
#include "runtime_data_dir.h"

using namespace formula_test;

namespace {

// Compiles, prints and compiles again: the printed text and whether the bytes held.
bool RoundTrips(const std::string& source, std::string* printed, int selection = 0) {
  std::vector<uint8_t> first, second;
  // The printed text is filled in before the second compile, so a test can look at it even when
  // the bytes differ.
  if (Compile(source, &first) != NOERROR || Decompile(first, selection, printed) != NOERROR) return false;
  // Equal bytes show that printing lost nothing the compiler needs. The caller still compares the
  // text, since a different spelling can give the same bytes.
  return Compile(*printed, &second) == NOERROR && second == first && FormulaPassesReaderCheck(first);
}

// Builds a call with the given number of arguments: "@Do" with 2 gives "@Do(x; x)", and with 0 the
// bare name without parentheses.
std::string Call(std::string_view name, size_t arguments) {
  std::string text(name);
  for (size_t i = 0; i < arguments; ++i) text += (i ? "; " : "(") + std::string("x");
  return arguments ? text + ")" : text;
}

TEST(FormulaVocabularyTest, EveryFunctionCompilesWithItsCountsAndPrintsItsOwnSpelling) {
  using rivov::formula::kAnyCount;
  for (const auto& function : rivov::formula::FunctionVocabulary()) {
    // A function without an upper limit is tried with three arguments more than its minimum, so a
    // minimum of 2 is tested with 2 and 5.
    const size_t most = function.max_args == kAnyCount ? function.min_args + 3u : function.max_args;
    for (size_t count : {size_t{function.min_args}, most}) {
      // The source is written in lower case, so the spelling in the printed text has to come from
      // the vocabulary and not from the input.
      std::string lower(function.name), printed;
      // The cast matters because std::tolower is undefined for negative values other than EOF,
      // which a plain char may hold.
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      SCOPED_TRACE(Call(lower, count));
      ASSERT_TRUE(RoundTrips(Call(lower, count), &printed));
      EXPECT_EQ(printed, Call(function.name, count));
    }
    std::vector<uint8_t> bytes;
    // One argument above the maximum must be refused. Functions that take any count have no such
    // limit to test.
    if (function.max_args != kAnyCount)
      EXPECT_EQ(Compile(Call(function.name, function.max_args + 1u), &bytes), STATUS_FORMULA_SYNTAX) << function.name;
  }
}

TEST(FormulaVocabularyTest, EveryKeywordPrintsItsOwnSpelling) {
  for (const auto& keyword : rivov::formula::KeywordVocabulary()) {
    // Upper case plays the same part here as lower case does for functions: the vocabulary's own
    // spelling must come back.
    std::string upper(keyword.name), printed;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    SCOPED_TRACE(upper);
    // Each keyword is put in the command position of @Command, whatever it is normally used with,
    // so a single formula shape serves the whole list.
    ASSERT_TRUE(RoundTrips("@Command([" + upper + "]; x)", &printed));
    EXPECT_EQ(printed, "@Command([" + std::string(keyword.name) + "]; x)");
  }
}

TEST(FormulaVocabularyTest, OneFormulaPerFamilyRoundTripsToTheSameBytes) {
  // The second text is what the first must print as. They differ where the source uses another
  // letter case, as in "@for", or FIELD, which prints as @SetField.
  const struct {
    const char* source;
    const char* canonical;
  } kFamilies[] = {
      // Control: loops, sequences, choices, errors, formulas as text; assignments inside.
      {"n := 0; @for(i := 1; i <= 3; i := i + 1; n := n + i; FIELD Total := n); n",
       "n := 0; @For(i := 1; i <= 3; i := i + 1; n := n + i; @SetField(\"Total\"; n)); n"},
      {"@While(x < 3; x := x + 1) & @DoWhile(y := y + 1; y < 3)", "@While(x < 3; x := x + 1) & @DoWhile(y := y + 1; y < 3)"},
      {"@Do(a := 1; @IfError(@Error; @Nothing); @Select(2; a; \"b\"))",
       "@Do(a := 1; @IfError(@Error; @Nothing); @Select(2; a; \"b\"))"},
      {"@Eval(\"1 + 1\") : @CheckFormulaSyntax(\"1 +\") : @IsNull(x) : @Yes : @No",
       "@Eval(\"1 + 1\") : @CheckFormulaSyntax(\"1 +\") : @IsNull(x) : @Yes : @No"},
      {"(a := 1) + (b := 2)", "(a := 1) + (b := 2)"},
      {"(a := b := 1)", "(a := b := 1)"},
      // Lists.
      {"@Sort(Tags; [descending] : [CASESENSITIVE]) : @Sort(Tags; [Custom]; $A > $B)",
       "@Sort(Tags; [Descending] : [CaseSensitive]) : @Sort(Tags; [Custom]; $A > $B)"},
      {"@Transform(1 : 2; \"v\"; v * 2) : @Member(\"b\"; Tags) : @Count(Tags)",
       "@Transform(1 : 2; \"v\"; v * 2) : @Member(\"b\"; Tags) : @Count(Tags)"},
      {"@Keywords(Body; \"a\" : \"b\"; \" \") : @Compare(a; b; [CaseInsensitive])",
       "@Keywords(Body; \"a\" : \"b\"; \" \") : @Compare(a; b; [CaseInsensitive])"},
      // Text.
      {"@Word(s; \",\"; 2) + @MiddleBack(s; 1; 2) + @Repeat(\"-\"; 3; 2) + @Char(65) + @NewLine + @Soundex(s)",
       "@Word(s; \",\"; 2) + @MiddleBack(s; 1; 2) + @Repeat(\"-\"; 3; 2) + @Char(65) + @NewLine + @Soundex(s)"},
      {"@Matches(s; \"{A-Z}*\") | @Like(s; \"a%\"; \"\\\\\")", "@Matches(s; \"{A-Z}*\") | @Like(s; \"a%\"; \"\\\\\")"},
      // Numbers.
      {"@Power(2; 8) + @Sqrt(9) + @Pi * @Sin(0) + @ATan2(1; 1) + @Sign(-2) + @Random + @ToNumber(\"1\")",
       "@Power(2; 8) + @Sqrt(9) + @Pi * @Sin(0) + @ATan2(1; 1) + @Sign(-2) + @Random + @ToNumber(\"1\")"},
      {"@FloatEq(a; b; 0.5) & @Ln(@Exp(1)) = @Log(10)", "@FloatEq(a; b; 0.5) & @Ln(@Exp(1)) = @Log(10)"},
      // Time.
      {"@BusinessDays(a; b; 1 : 7; [2024-12-25]) + @Year(@ToTime(\"2024-01-01\")) + "
       "@Hour(@Adjust(@Now; 0; 0; 0; 1; 0; 0; [InLocalTime]))",
       "@BusinessDays(a; b; 1 : 7; [2024-12-25]) + @Year(@ToTime(\"2024-01-01\")) + "
       "@Hour(@Adjust(@Now; 0; 0; 0; 1; 0; 0; [InLocalTime]))"},
      // The session: environment, windows, users and mail.
      {"@SetEnvironment(\"Last\"; @Environment(\"Next\")); @Prompt([OkCancelEdit]; \"T\"; \"P\"; \"d\")",
       "@SetEnvironment(\"Last\"; @Environment(\"Next\")); @Prompt([OkCancelEdit]; \"T\"; \"P\"; \"d\")"},
      {"@DialogBox(\"F\"; [AutoHorzFit] : [AutoVertFit]; \"T\"); @PickList([Custom]; \"\" : \"\"; \"V\"; \"T\"; \"P\"; 1)",
       "@DialogBox(\"F\"; [AutoHorzFit] : [AutoVertFit]; \"T\"); @PickList([Custom]; \"\" : \"\"; \"V\"; \"T\"; \"P\"; 1)"},
      {"@MailSend(\"a\"; \"\"; \"\"; \"s\"; \"\"; \"\"; [Sign] : [Encrypt]); @StatusBar(\"done\")",
       "@MailSend(\"a\"; \"\"; \"\"; \"s\"; \"\"; \"\"; [Sign] : [Encrypt]); @StatusBar(\"done\")"},
      // Named only: the database, the user and the document.
      {"@userroles : @DbTitle : @AttachmentNames : @Name([OU2]; @UserName(1))",
       "@UserRoles : @DbTitle : @AttachmentNames : @Name([OU2]; @UserName(1))"},
  };
  for (const auto& family : kFamilies) {
    SCOPED_TRACE(family.source);
    std::string printed;
    ASSERT_TRUE(RoundTrips(family.source, &printed));
    EXPECT_EQ(printed, family.canonical);
  }
  // An assignment alone keeps its parentheses, so it stays one expression.
  std::string printed;
  ASSERT_TRUE(RoundTrips("SELECT x := 1", &printed, 1));
  EXPECT_EQ(printed, "SELECT (x := 1)");
}

TEST(FormulaVocabularyTest, UnknownFunctionsAndMisplacedAssignmentsNameTheBadToken) {
  // Offset and length mark the bad token in the source. In "@Do(x; @Frobnicate(1))" seven
  // characters come before the name and the name has 11, hence 7 and 11. For a misplaced
  // assignment the mark is on ":=", as in "1 + x := 2" at offset 6, and for a wrong argument count
  // on the function name.
  const struct {
    const char* source;
    STATUS detail;
    uint16_t offset, length;
  } kBad[] = {
      {"@Do(x; @Frobnicate(1))", STATUS_FORMULA_UNKNOWN_FUNCTION, 7, 11},
      {"@For(1 := 2; 1; 1; 1)", STATUS_FORMULA_UNEXPECTED_TOKEN, 7, 2},
      {"@Do(FIELD 1 := 2)", STATUS_FORMULA_NOT_A_NAME, 10, 1},
      {"1 + x := 2", STATUS_FORMULA_NOT_A_NAME, 6, 2},
      {"@While(x)", STATUS_FORMULA_ARGUMENT_COUNT, 0, 6},
  };
  for (const auto& bad : kBad) {
    SCOPED_TRACE(bad.source);
    DHANDLE handle = NULLHANDLE;
    STATUS detail = 0;
    uint16_t offset = 0, length = 0;
    // The return value is the same general syntax error for all five formulas; the precise cause
    // comes through the detail status.
    EXPECT_EQ(FormulaCompile(bad.source, static_cast<uint16_t>(strlen(bad.source)), nullptr, 0, &handle, nullptr,
                             &detail, &offset, &length),
              STATUS_FORMULA_SYNTAX);
    EXPECT_EQ(detail, bad.detail);
    EXPECT_EQ(offset, bad.offset);
    EXPECT_EQ(length, bad.length);
  }
}

// Dates in the order rivov.ini configures; ISO dates whatever the order.
class FormulaDateOrderTest : public DataDirTest {};

TEST_F(FormulaDateOrderTest, TimeConstantsReadTheConfiguredOrder) {
  // Printing uses year-month-day whatever the settings, so the result shows how the input was
  // read: "[01/02/2003]" is 2 January without settings and 1 February with DMY. A two-digit 03
  // becomes 2003. In the last case both ends are the same day, written once in ISO order and once
  // in DMY.
  const struct {
    const char* settings;
    const char* source;
    const char* canonical;
  } kCases[] = {
      {"", "[01/02/2003]", "[2003-01-02]"},
      {"", "[1/2/03 10:30]", "[2003-01-02 10:30:00]"},
      {"", "[2003/01/02]", "[2003-01-02]"},
      {"DateOrder=DMY\n", "[01/02/2003] : [01.02.1999]", "[2003-02-01] : [1999-02-01]"},
      {"DateOrder=MDY\nDateSeparator=-\n", "[12-31-2003]", "[2003-12-31]"},
      {"DateOrder=DMY\nDateSeparator=:\n", "[10:30:00]", "[10:30:00]"},  // ":" belongs to times
      {"DateOrder=DMY\n", "[2003-01-02 - 02/01/2003]", "[2003-01-02 - 2003-01-02]"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.settings) + c.source);
    // The file is written anew for each case, so no setting carries over from the case before. It
    // has to be in place before RoundTrips, which compiles under it.
    WriteFile("rivov.ini", std::string("[Rivov]\n") + c.settings);
    std::string printed;
    ASSERT_TRUE(RoundTrips(c.source, &printed));
    EXPECT_EQ(printed, c.canonical);
  }
  // Clears the DMY setting left by the last case, so the refusals below are tested with the
  // default order.
  WriteFile("rivov.ini", "[Rivov]\n");
  // In turn: 13 is no month in either order, the year is missing, the separators are mixed, and
  // text follows a complete date.
  for (const char* bad : {"[13/13/2003]", "[01/02]", "[01/02-2003]", "[01/02/2003 x]"}) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(Compile(bad, &bytes), STATUS_FORMULA_SYNTAX) << bad;
  }
}

}  // namespace

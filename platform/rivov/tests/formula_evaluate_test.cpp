// Evaluating formulas over a note: operators, conditionals, temporaries and fields,
// text, list, number and date functions, selection, columns, and the compute calls.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "formula_test_support.h"
#include "runtime_data_dir.h"
#include "rivov/formula.h"
#include "rivov/memory.h"
#include "rivov/text.h"
#include "rivov/time.h"
#include "rivov/value.h"

using namespace formula_test;

namespace {

// The note-like values the cases read, as temporaries in front of each formula.
const std::string kPrefix =
    "Subject := \"Quarterly report\"; Form := \"Memo\"; Tags := \"red\" : \"green\" : \"blue\"; "
    "Count := 3; Owner := \"CN=Ann Lee/OU=Sales/O=Acme\"; Stamp := [2024-06-30 12:00:00]; "
    "Born := [2021-03-04 05:06:07]; Missing := \"\"; ";

// Evaluates `text` without a note: the status, and "T:a;b", "N:1;2" or "D:..." (the
// value's kind and its entries).
STATUS EvaluateText(const std::string& text, std::string* rendered, int* matches = nullptr) {
  // The text must compile here. The status handed back comes only from ComputeStart or
  // ComputeEvaluate, so a case that expects an error expects one from running the formula, not
  // from its syntax.
  const auto formula = MustCompile(text);
  HCOMPUTE context = 0;
  // The compute call takes a 16-bit length, so the prefix and the case together must compile to at
  // most 65535 bytes.
  STATUS status = ComputeStart(0, formula.data(), static_cast<uint16_t>(formula.size()), &context);
  if (status != NOERROR) return status;
  DHANDLE result = NULLHANDLE;
  uint32_t length = 0;
  // No note is given, so the names in a formula get their values from assignments in the text
  // itself. A null `matches` is passed straight on, which is how callers that don't test selection
  // leave it out.
  status = ComputeEvaluate(context, NULLHANDLE, &result, &length, matches);
  // The context is stopped before the evaluation's status is looked at; returning first would
  // leave it open after every failing case.
  EXPECT_EQ(ComputeStop(context), NOERROR);
  // On failure `rendered` keeps what it held and no result is released, which relies on a failed
  // evaluation leaving the handle null.
  if (status != NOERROR) return status;
  const auto bytes = TakeBlock(result);
  // The value starts with its 16-bit type word. `length` counts that word too, and ValueToText
  // gets the whole block with the type beside it.
  const uint16_t type = Word(bytes, 0);
  char buffer[1024];
  uint32_t text_length = 0;
  // Entries are joined with ";", and the text has to fit in the 1024 bytes of the buffer. The
  // string is built from `text_length`, not from a terminator.
  EXPECT_EQ(ValueToText(type, bytes.data(), length, ";", buffer, sizeof buffer, &text_length), NOERROR);
  // Masking off the low byte gives types that differ only there, such as a single number and a
  // number list, the same prefix. "D:" is simply what remains after text (0x05) and number (0x03),
  // so it doesn't prove that a value is a time.
  const char* kind = (type & 0xFF00) == 0x0500 ? "T:" : (type & 0xFF00) == 0x0300 ? "N:" : "D:";
  *rendered = kind + std::string(buffer, text_length);
  return NOERROR;
}

// `expected` is written as EvaluateText renders it, so an empty entry shows as nothing between or
// after semicolons, and a semicolon inside an entry looks like a boundary.
struct Case {
  const char* formula;
  const char* expected;
};

// A comparison of lists gives one number, true as soon as one pair holds. In step, 1 : 5 > 4 : 9
// tests 1 > 4 and 5 > 9 and gives 0; the permuted form also tests 5 > 4 and gives 1. DEFAULT fills
// only a name without a value: Nope becomes 5 while Count stays 3, hence 8.
TEST(FormulaEvaluateTest, OperatorsAndFunctions) {
  // Subtracting times gives seconds. From Born to Stamp is 1214 days and 6:53:53, so 1214 * 86400
  // + 24833 = 104914433. @Adjust moves June 30 by one month and one day to July 31 and adds 30
  // seconds. The expected values depend on those in kPrefix, so changing the prefix means working
  // them out again.
  const Case kCases[] = {
      {"1 + 2 * 3", "N:7"},
      {"(1 + 2) * 3 - 4 / 2", "N:7"},
      {"-Count", "N:-3"},
      {"Subject", "T:Quarterly report"},
      {"Missing", "T:"},
      {"@IsAvailable(Subject) : @IsAvailable(Nope) : @IsUnavailable(Nope)", "N:1;0;1"},
      {"Subject + \"!\"", "T:Quarterly report!"},
      {"Tags + \"-x\"", "T:red-x;green-x;blue-x"},
      {"\"a\" : \"b\" + \"1\" : \"2\"", "T:a1;b2"},
      {"1 : 2 : 3 * 2", "N:2;4;6"},
      {"Form = \"memo\"", "N:1"},
      {"Form != \"Memo\"", "N:0"},
      {"Tags = \"green\"", "N:1"},
      {"Count > 2 & Count < 4", "N:1"},
      {"!(Count = 3) | @False", "N:0"},
      {"@If(Count = 1; \"one\"; Count = 3; \"three\"; \"many\")", "T:three"},
      {"@If(@False; 1; 2)", "N:2"},
      {"x := Count * 2; y := x + 1; y", "N:7"},
      {"@Left(Subject; 9)", "T:Quarterly"},
      {"@Left(Subject; \" \")", "T:Quarterly"},
      {"@Right(Subject; 6)", "T:report"},
      {"@RightBack(\"a-b-c\"; \"-\")", "T:c"},
      {"@LeftBack(\"a-b-c\"; \"-\")", "T:a-b"},
      {"@Middle(Subject; 2; 3)", "T:art"},
      {"@UpperCase(Form) : @LowerCase(Form) : @ProperCase(\"ann lee\")", "T:MEMO;memo;Ann Lee"},
      {"@Length(Subject)", "N:16"},
      {"@Elements(Tags) : @Elements(Missing)", "N:3;0"},
      {"@Contains(Subject; \"report\") : @Begins(Form; \"Me\") : @Ends(Form; \"x\")", "N:1;1;0"},
      {"@IsMember(\"red\" : \"blue\"; Tags) : @IsNotMember(\"pink\"; Tags)", "N:1;1"},
      {"@Subset(Tags; 2) : @Subset(Tags; -1)", "T:red;green;blue"},
      {"@Implode(Tags; \",\")", "T:red,green,blue"},
      {"@Explode(\"a, b;;c\")", "T:a;b;c"},
      {"@Unique(\"a\" : \"b\" : \"a\")", "T:a;b"},
      {"@Trim(\"  a   b \" : \"\" : \" c\")", "T:a b;c"},
      {"@ReplaceSubstring(\"aXa\"; \"a\"; \"b\")", "T:bXb"},
      {"@Replace(\"x\" : \"y\"; \"y\"; \"z\")", "T:x;z"},
      {"@Name([CN]; Owner) : @Name([O]; Owner) : @Name([Abbreviate]; Owner)",
       "T:Ann Lee;Acme;Ann Lee/Sales/Acme"},
      {"@TextToNumber(\"  12.5kg\") + @TextToNumber(\"x\")", "N:12.5"},
      {"@Text(Count) + \" items\"", "T:3 items"},
      {"@Sum(1 : 2; 3) : @Max(4 : 9 : 2) : @Min(4; 1 : 7) : @Abs(-2)", "N:6;9;1;4;2"},
      {"@Round(2.567; 0.01) : @Integer(7.9) : @Modulo(7; 3)", "N:2.57;7;1"},
      {"@Sort(\"b\" : \"C\" : \"a\")", "T:a;b;C"},
      {"@IsText(Subject) : @IsNumber(Count) : @IsTime(@Now)", "N:1;1;1"},
      {"@Year(Stamp) : @Month(Stamp) : @Day(Stamp) : @Hour(Stamp)",
       "N:2024;6;30;12"},
      {"@Weekday(Stamp)", "N:1"},
      {"@Adjust(Stamp; 0; 1; 1; 0; 0; 30)", "D:2024-07-31 12:00:30"},
      {"Stamp - Born > 0", "N:1"},
      {"@Date(2024; 2; 29)", "D:2024-02-29"},
      {"@TextToTime(\"2020-01-02\" : \"bad\")", "D:2020-01-02"},
      {"@Platform", "T:Windows/32"},
      {"@Set(\"v\"; 5); v + 1", "N:6"},
      {"@Return(\"early\"); \"late\"", "T:early"},
      {"@ViewOpen(\"\"; \"All\")", "T:"},
      // Subscripts, DEFAULT, time ranges.
      {"Tags[2] : Tags[Count]", "T:green;blue"},
      {"Tags[2.9]", "T:green"},
      {"DEFAULT Nope := 5; DEFAULT Count := 9; Nope + Count", "N:8"},
      {"[2020-01-01 - 2020-12-31 12:00]", "D:2020-01-01 - 2020-12-31 12:00:00"},
      // A time equals a range it lies in, and is below or above one it lies before or after.
      {"Year := [2024-01-01 00:00 - 2024-12-31 23:59]; (Stamp = Year) : (Born = Year) : (Born != Year) : "
       "(Born < Year) : (Stamp > Year) : (Born : Stamp >= Year) : (Born : Stamp *= Year)",
       "N:1;0;1;1;0;1;1"},
      {"@Elements([2020-01-01 - 2020-02-01]) : @Year([2020-01-01 - 2021-02-01])", "N:2;2020;2021"},
      // Permuted operators pair every entry with every entry; plain ones pair in step.
      {"1 : 2 *+ 10 : 20", "N:11;21;12;22"},
      {"\"a\" : \"b\" *+ \"1\" : \"2\"", "T:a1;a2;b1;b2"},
      {"10 : 20 *- 1 : 2", "N:9;8;19;18"},
      {"1 : 2 ** 3 : 4", "N:3;4;6;8"},
      {"12 */ 2 : 3", "N:6;4"},
      {"Stamp *- Born : Stamp", "N:104914433;0"},
      {"(1 : 5 > 4 : 9) : (1 : 5 *> 4 : 9)", "N:0;1"},
      {"(1 : 5 = 5 : 1) : (1 : 5 *= 5 : 1)", "N:0;1"},
      {"(2 *< 1 : 3) : (2 *<= 1 : 2) : (2 *>= 3 : 4) : (1 : 2 *!= 1)", "N:1;1;0;0"},
      {"Tags *= \"BLUE\"", "N:1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.formula);
    std::string rendered;
    // A failed evaluation ends the whole test at this case, since there would be no text to
    // compare; a wrong value below is only recorded and the loop goes on.
    ASSERT_EQ(EvaluateText(kPrefix + c.formula, &rendered), NOERROR);
    EXPECT_EQ(rendered, c.expected);
  }
}

// The loops differ in when they test. @While adds 2 to x until 6 is no longer below 5, while
// @DoWhile runs its body once before the test, so y reaches 11 although 10 was never below 3.
// @V2If must leave the branch it doesn't take uncomputed, or its 1 / 0 would fail the case.
// @Nothing drops its entry from a @Transform, which leaves 10 and 30.
TEST(FormulaEvaluateTest, LanguageFamiliesComputeWorkedValues) {
  // June 3 to 16, 2024 is 14 days. Leaving out weekdays 1 and 7 removes four and the holiday on
  // Wednesday the 5th one more, giving 9; the holiday on the 8th is a Saturday and already gone.
  // An end before the start gives -1. Logarithms and angles are rounded so that the last bits of a
  // floating-point result don't matter.
  const Case kCases[] = {
      // Control: loops, sequences, choices, error handlers, transforms, formulas as text.
      {"n := 0; @For(i := 1; i <= 4; i := i + 1; n := n + i); n", "N:10"},
      {"x := 0; @While(x < 5; x := x + 2); x", "N:6"},
      {"y := 10; @DoWhile(y := y + 1; y < 3); y", "N:11"},
      {"@Do(a := 2; b := a * 3; b + 1)", "N:7"},
      {"@Do(FIELD Sum := 3); Sum + 1", "N:4"},
      {"@Select(2; \"a\"; \"b\"; \"c\") : @Select(9; \"a\"; \"z\")", "T:b;z"},
      {"@IfError(1 / 0; -1) : @IfError(5; -1)", "N:-1;5"},
      {"@IfError(@Error)", "T:"},
      {"@Transform(1 : 2 : 3; \"v\"; @If(v = 2; @Nothing; v * 10))", "N:10;30"},
      {"@For(i := 1; i < 3; i := i + 1; @Return(\"out\")); \"late\"", "T:out"},
      {"@Eval(\"2 + \" + \"3\")", "N:5"},
      {"@CheckFormulaSyntax(\"1\") : @CheckFormulaSyntax(\"1 +\")", "T:1;Unexpected text in formula;4;0;"},
      {"@IsNull(Missing) : @IsNull(Tags) : @Yes : @No : @IsError(1)", "N:1;0;1;0;0"},
      {"@V2If(Subject = \"\"; 1 / 0; 2) : @V2If(@True; 3; 1 / 0)", "N:2;3"},
      {"@IsDB2 : @IsDB2(\"\" : \"d.nsf\")", "N:0;0"},
      {"@DB2Schema = \"\" & @DB2Schema(\"\" : \"d.nsf\") = \"\" & @V3UserName = @UserName", "N:1"},
      // Lists.
      {"@Sort(\"b\" : \"C\" : \"a\"; [Descending])", "T:C;b;a"},
      {"@Sort(3 : 1 : 2; [Custom]; $A < $B)", "N:3;2;1"},
      {"@Member(\"green\"; Tags) : @Member(\"x\"; Tags)", "N:2;0"},
      {"@Count(Missing) : @Elements(Missing) : @Count(Tags)", "N:1;0;3"},
      {"@Keywords(\"The red fox, the BLUE sky\"; Tags)", "T:red;blue"},
      {"@Compare(\"a\" : \"b\"; \"b\") : @Compare(\"A\"; \"a\"; [CaseInsensitive])", "N:-1;0;0"},
      // Text.
      {"@Word(\"a,b,c\"; \",\"; 2) : @Word(\"a,b,c\"; \",\"; -1) : @Word(\"a,b\"; \",\"; 5)", "T:b;c;"},
      {"@Matches(\"Ann\" : \"bob\"; \"{A-Z}*\") : @Matches(\"abc\"; \"a?c\") : @Matches(\"aaab\"; \"+ab\") : "
       "@Matches(\"x\"; \"{!a-z}\") : @Matches(\"a*\"; \"a\\\\*\")",
       "N:1;1;1;0;1"},
      {"@Like(\"report.txt\"; \"%.txt\") : @Like(\"a_b\"; \"a!_b\"; \"!\") : @Like(\"axb\"; \"a!_b\"; \"!\")", "N:1;1;0"},
      {"@MiddleBack(\"abcdef\"; 1; 2) : @Repeat(\"ab\"; 3) : @Repeat(\"ab\"; 3; 5) : (@Char(65) + @Char(97))",
       "T:de;ababab;ababa;Aa"},
      {"@Soundex(\"Robert\" : \"Tymczak\" : \"Pfister\")", "T:R163;T522;P236"},
      {"@Explode(\"a,,b\"; \",\"; @True)", "T:a;;b"},
      {"@Repeat(\"\"; 1e18) + \"x\"", "T:x"},
      // Numbers.
      {"@Power(2; 10) : @Sqrt(16) : @Sign(-3) : @Sign(0)", "N:1024;4;-1;0"},
      {"@Round(@Pi; 0.01) : @Round(@Log(1000); 1) : @Round(@Ln(@Exp(2)); 1) : @Round(@ATan2(1; 1) * 4; 0.001)",
       "N:3.14;3;2;3.142"},
      {"@FloatEq(0.1 + 0.2; 0.3) : @FloatEq(1; 2; 0.5) : @ToNumber(\" 12.5 \")", "N:1;0;12.5"},
      {"@Random >= 0 & @Random < 1", "N:1"},
      // Time.
      {"@BusinessDays([2024-06-03]; [2024-06-16] : [2024-06-02]; 1 : 7; [2024-06-05] : [2024-06-08])", "N:9;-1"},
      {"@Year(@ToTime(\"2024-03-01\")) : @Month(@TextToTime(\"01/02/2003\"))", "N:2024;1"},
      {"@Adjust(Stamp; 0; 0; 1; 0; 0; 0; [InLocalTime])", "D:2024-07-01 12:00:00"},
      {"@TimeMerge([2024-01-02]; [10:00]; \"UTC\")", "D:2024-01-02 10:00:00"},
  };
  // Each case is compiled and run in a context of its own with the prefix in front, so names such
  // as n or x have to be set within the case that reads them.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.formula);
    std::string rendered;
    ASSERT_EQ(EvaluateText(kPrefix + c.formula, &rendered), NOERROR);
    EXPECT_EQ(rendered, c.expected);
  }
}

// These formulas are well formed and fail only when run. Tags has three entries and subscripts
// count from 1, so both 4 and 0 are out of range. @ToNumber refuses "12kg", although @TextToNumber
// reads the number at the front of such a text. The loops whose condition stays true end only
// because the evaluation gives up, so without that limit this test would hang.
TEST(FormulaEvaluateTest, ErrorsOfEvaluation) {
  const struct {
    const char* formula;
    STATUS status;
  } kCases[] = {
      {"Subject + 1", STATUS_FORMULA_WRONG_TYPE},
      {"Subject : 1", STATUS_FORMULA_WRONG_TYPE},
      {"1 / 0", STATUS_FORMULA_EVALUATION},
      {"@Subset(Tags; 0)", STATUS_FORMULA_SUBSET_ZERO},
      {"@Name([FormOpen]; Owner)", STATUS_FORMULA_KEYWORD_UNSUPPORTED},
      {"@@4000@@(1)", STATUS_FORMULA_EVALUATION},
      {"@DbColumn(\"\"; \"\"; \"View\"; 1)", STATUS_FILE_NOT_FOUND},  // no note, so no database
      {"@DbColumn(\"ODBC\"; \"\"; \"View\"; 1)", STATUS_FORMULA_WRONG_TYPE},
      // Commands act in a window.
      {"@Command([FileSave]); @Command([CloseWindow])", STATUS_FORMULA_NOT_HERE},
      {"@PostedCommand([FormOpen]; \"Memo\")", STATUS_FORMULA_NOT_HERE},
      // So do functions that need a user or the mail system.
      {"@Prompt([Ok]; \"Title\"; \"Text\")", STATUS_FORMULA_NOT_HERE},
      {"@DialogBox(\"Form\"; [AutoHorzFit])", STATUS_FORMULA_NOT_HERE},
      {"@PickList([Name])", STATUS_FORMULA_NOT_HERE},
      {"@MailSend(\"ann\"; \"\"; \"\"; \"Hello\")", STATUS_FORMULA_NOT_HERE},
      {"@V4UserAccess(\"\" : \"d.nsf\")", STATUS_FORMULA_NOT_HERE},
      {"@OrgDir", STATUS_FORMULA_NOT_HERE},
      {"@EnableAlarms(1)", STATUS_FORMULA_NOT_HERE},
      {"@IsInCompositeApp", STATUS_FORMULA_NOT_HERE},
      {"@IsEmbeddedInsideWCT", STATUS_FORMULA_NOT_HERE},
      // What needs the password hashing of @Password is not computed here.
      {"@VerifyPassword(\"secret\"; \"(hash)\")", STATUS_FORMULA_EVALUATION},
      // Loops end; results outside the numbers and texts past their limit fail.
      {"@For(i := 0; 1; i := i; 0)", STATUS_FORMULA_EVALUATION},
      {"@While(@True; 0)", STATUS_FORMULA_EVALUATION},
      {"@Sqrt(-1)", STATUS_FORMULA_EVALUATION},
      {"@ToNumber(\"12kg\")", STATUS_FORMULA_WRONG_TYPE},
      {"@ToTime(\"soon\")", STATUS_TIME_TEXT_INVALID},
      {"@Repeat(\"x\"; 100000)", STATUS_FORMULA_TOO_LONG},
      {"@Matches(@Repeat(\"a\"; 60000); @Repeat(\"?\"; 2000))", STATUS_FORMULA_TOO_LONG},
      {"@Transform(1 : 2; \"v\"; @If(v = 1; \"a\"; 2))", STATUS_FORMULA_WRONG_TYPE},
      {"@Sort(1 : 2; [Custom])", STATUS_FORMULA_TOO_FEW_ARGUMENTS},
      {"@Error + 1", STATUS_FORMULA_EVALUATION},
      {"Tags[4]", STATUS_FORMULA_SUBSCRIPT},
      {"Tags[0]", STATUS_FORMULA_SUBSCRIPT},
      {"Tags[\"1\"]", STATUS_FORMULA_WRONG_TYPE},
      {"1 : 2 *+ \"a\"", STATUS_FORMULA_WRONG_TYPE},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.formula);
    std::string rendered;
    // Only the status is compared, because a failed evaluation leaves `rendered` empty. The check
    // doesn't stop the loop, so one run shows each case with a wrong status.
    EXPECT_EQ(EvaluateText(kPrefix + c.formula, &rendered), c.status);
  }
}

// Selection follows the value of the SELECT expression: Count - 3 is 0 and doesn't select, and
// Missing is empty, so comparing it with '' for inequality gives 0.
TEST(FormulaEvaluateTest, SelectionWithoutANote) {
  const struct {
    const char* formula;
    int matches;
  } kCases[] = {
      {"SELECT Form = \"Memo\" & Count >= 3", 1},
      {"SELECT @ALL", 1},
      {"@@SELECT@@ Missing!=''", 0},
      {"SELECT Subject", 0},  // a text never selects
      {"SELECT Count - 3", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.formula);
    std::string rendered;
    // Starts at a value that no case expects, so an evaluation that never sets the match is
    // noticed.
    int matches = -1;
    ASSERT_EQ(EvaluateText(kPrefix + c.formula, &rendered, &matches), NOERROR);
    EXPECT_EQ(matches, c.matches);
  }
}

TEST(FormulaEvaluateTest, DamagedCodeAnswersAStatus) {
  // A jump that goes backwards would never end; a call without its operands; no value;
  // an extended item where a constant belongs.
  const std::vector<std::vector<uint8_t>> damaged = {
      {12, 0, 0, 0, 10, 0, 0xAE, 0, 0, 0, 3, 0},
      {10, 0, 0, 0, 8, 0, 0x0A, 2, 3, 0},
      {8, 0, 0, 0, 6, 0, 3, 0},
      {12, 0, 0, 0, 10, 0, 251, 0, 0, 0, 3, 0},  // an extended item naming a number constant
  };
  // The lengths inside these blocks agree with their bytes: the first word is the total size and
  // the word at offset 4 is that size less 2, such as 12 and 10 in the first block. Starting
  // therefore has to succeed, and the damage must be found while the code runs.
  for (const auto& formula : damaged) {
    HCOMPUTE context = 0;
    ASSERT_EQ(ComputeStart(0, formula.data(), static_cast<uint16_t>(formula.size()), &context), NOERROR);
    DHANDLE result = NULLHANDLE;
    // The length and match outputs are null here, so a caller may leave both out.
    EXPECT_EQ(ComputeEvaluate(context, NULLHANDLE, &result, nullptr, nullptr), STATUS_FORMULA_INVALID);
    // Callers such as EvaluateText return on an error without freeing anything, so a failed
    // evaluation must not leave a block behind.
    EXPECT_EQ(result, NULLHANDLE);
    ComputeStop(context);
  }
  // The first word claims 20 bytes but only 4 are passed. This mismatch is refused already at the
  // start, so there is no context to stop.
  const std::vector<uint8_t> cut = {20, 0, 0, 0};
  HCOMPUTE context = 0;
  EXPECT_EQ(ComputeStart(0, cut.data(), 4, &context), STATUS_FORMULA_INVALID);
}

// Checks the raw bytes of a computed list, which the rendering in EvaluateText hides, and then the
// life of a context after it is stopped.
TEST(FormulaEvaluateTest, ComputeCallsGiveItemValues) {
  const auto formula = MustCompile("@If(@True; 2 : 3; 0)");
  HCOMPUTE context = 0;
  ASSERT_EQ(ComputeStart(0, formula.data(), static_cast<uint16_t>(formula.size()), &context), NOERROR);
  DHANDLE result = NULLHANDLE;
  uint32_t length = 0;
  int matches = 0;
  ASSERT_EQ(ComputeEvaluate(context, NULLHANDLE, &result, &length, &matches), NOERROR);
  // The formula has no SELECT, yet the match output is set all the same.
  EXPECT_EQ(matches, 1);
  const auto bytes = TakeBlock(result);
  ASSERT_EQ(bytes.size(), length);
  // Two bytes of type, four more before the first number, and two numbers of 8 bytes: 22 in all.
  // The reads below depend on this size, so a mismatch ends the test here.
  ASSERT_EQ(length, 2u + 4u + 16u);
  EXPECT_EQ(Word(bytes, 0), TYPE_NUMBER_RANGE);
  double first;
  // Offset 6 is not a multiple of 8, so the number is copied out instead of being read through a
  // double pointer.
  memcpy(&first, bytes.data() + 6, 8);  // the first number, six bytes into the result
  EXPECT_EQ(first, 2.0);
  EXPECT_EQ(ComputeStop(context), NOERROR);
  // `context` still holds the old value after the stop. Using it again, to stop or to evaluate,
  // has to answer a status instead of reaching released state.
  EXPECT_EQ(ComputeStop(context), STATUS_FORMULA_NO_SUCH_CONTEXT);
  EXPECT_EQ(ComputeEvaluate(context, NULLHANDLE, &result, &length, &matches), STATUS_FORMULA_NO_SUCH_CONTEXT);
}

}  // namespace

namespace {

// Blanks at both ends go, and each control character becomes one space, so "\r\n" leaves two after
// "Memo:". The size includes the terminator: 4 bytes hold "abc". A title also stops at 127
// characters however large the buffer is, as the 300 characters with a size of 500 show.
TEST(FormulaWindowTitleTest, TitlesAreCleanedAndCutAtACharacter) {
  const struct {
    std::string computed;
    // The size told to the call, which may be smaller than the real buffer but must not exceed the
    // 512 bytes of `out` below.
    uint16_t size;
    std::string expected;
  } kCases[] = {
      {"  Memo:\r\nQuarterly\treport  ", 128, "Memo:  Quarterly report"},
      {"", 128, "Untitled"},
      {std::string(300, 'x'), 500, std::string(127, 'x')},
      {"abcdef", 4, "abc"},
  };
  for (const auto& c : kCases) {
    char out[512];
    ASSERT_EQ(WindowTitleFinish(c.computed.data(), static_cast<uint16_t>(c.computed.size()), 0x20, out, c.size),
              NOERROR);
    // Reading `out` as a C string also depends on the terminator being written when the title was
    // cut.
    EXPECT_EQ(std::string(out), c.expected);
  }
  // Never half a character: two-byte characters cut to fit three bytes keep one.
  char omega[16];
  // Omega takes two bytes in UTF-8 and here also in LMBCS, so two of them make 4 bytes. The cut
  // below tests nothing unless that holds, hence the check on the length.
  const uint32_t length = TextTranslate(TRANSLATE_UTF8_TO_LMBCS, "\xCE\xA9\xCE\xA9", 4, omega, sizeof omega);
  ASSERT_EQ(length, 4u);
  // Room for three bytes and the terminator. A plain cut would keep one omega and the first byte
  // of the next; the expected title is the first two bytes only.
  char out[4];
  ASSERT_EQ(WindowTitleFinish(omega, 4, 0, out, sizeof out), NOERROR);
  EXPECT_EQ(std::string(out), std::string(omega, 2));
  // A null text with a length above zero is answered with a status and is not read.
  EXPECT_EQ(WindowTitleFinish(nullptr, 3, 0, out, sizeof out), STATUS_ARGUMENT_INVALID);
}

TEST(FormulaWindowTitleTest, InternationalSettingsBlock) {
  INTLSETTINGS settings;
  // The struct is not initialised before the call, so the values checked below have to come from
  // it.
  IntlSettingsGet(&settings);
  EXPECT_EQ(settings.Size, INTL_SETTINGS_SIZE);
  EXPECT_STREQ(settings.DateSeparator, "-");
}

// Environment variables: read at once, written only when the whole formula ran.
class FormulaEnvironmentTest : public DataDirTest {};

// The first formula reads "Last" back as 7 while its own write is still waiting, takes "Next" from
// the file, and gets an empty text for "None", which explains the trailing semicolon in "T:7;5;".
TEST_F(FormulaEnvironmentTest, WritesWaitForTheWholeFormula) {
  WriteFile("rivov.ini", "[Rivov]\nNext=5\n");
  std::string rendered;
  ASSERT_EQ(EvaluateText("@SetEnvironment(\"Last\"; \"7\"); @Environment(\"Last\" : \"Next\" : \"None\")", &rendered),
            NOERROR);
  EXPECT_EQ(rendered, "T:7;5;");
  char value[16];
  // The value is read outside the formula this time, which shows that the waiting write was
  // carried out once the evaluation succeeded.
  EXPECT_EQ(EnvironmentGetText("Last", value, sizeof value), 1);
  EXPECT_STREQ(value, "7");
  // With a second argument @Environment sets the variable. The division then fails, so the waiting
  // write has to be dropped. The status is checked as well, because a missing "Gone" means
  // something only if the formula got as far as the division.
  EXPECT_EQ(EvaluateText("@Environment(\"Gone\"; \"1\"); 1 / 0", &rendered), STATUS_FORMULA_EVALUATION);
  EXPECT_EQ(EnvironmentGetText("Gone", value, sizeof value), 0);
}

}  // namespace

// The script front end: the outline records it answers for a module, and the platform's
// compile calling it by the name rivov.ini gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data_dir.h"
#include "fixture_notes.h"
#include "language/frontend/ScriptOutline.h"
#include "rivov/rivov.h"

namespace {

const char kModule[] =
    "Use \"Helpers\"\n"                                              // 10
    "Declare Function Chime Lib \"sound.dll\" (ByVal a As Long, b() As Integer) As Long\n"
    "Declare Sub Quiet Lib \"sound.dll\" ()\n"
    "Class Counter\n"
    "  Private count As Integer\n"
    "  Sub New\n"                                                     // 15
    "    count = Total(1)\n"
    "  End Sub\n"
    "  Property Get Value As Integer\n"
    "    Value = count\n"
    "  End Property\n"                                                // 20
    "  Property Set Value As Integer\n"
    "  End Property\n"
    "End Class\n"
    "Function Total(n As Integer) As Integer\n"
    "  Total = n + Chime(1, 2)\n"                                      // 25
    "End Function\n"
    "Sub Initialize\n"
    "  Dim c As New Counter\n"
    "  Call Greet(1)\n"
    "  ' a comment\n"                                                // 30
    "  Greet 2 : Quiet\n"
    "  c.Total = 1 + _\n"
    "    Total(3)\n"
    "  Print Len(\"x\")\n"
    "End Sub\n";                                                      // 35

TEST(ScriptOutlineText, ModuleRecordsProceduresAndTheirCalls) {
  EXPECT_EQ(ScriptOutlineText(kModule, 10),
            "class\tCounter\n"
            "use\tHelpers\n"
            "declare\tChime\tsound.dll\t2\n"
            "declare\tQuiet\tsound.dll\t0\n"
            "sub\tNew\tCounter\t15\n"
            "statement\t16\tTotal\n"
            "get\tValue\tCounter\t18\n"
            "statement\t19\n"
            "set\tValue\tCounter\t21\n"
            "function\tTotal\t\t24\n"
            "statement\t25\tChime\n"
            "sub\tInitialize\t\t27\n"
            "statement\t28\n"
            "statement\t29\tGreet\n"
            "statement\t31\tGreet\tQuiet\n"
            "statement\t32\tTotal\n"
            "statement\t34\n");
}

// A syntax error is one record: its line counted from the module's first line.
TEST(ScriptOutlineText, SyntaxErrorIsOneRecordWithItsLine) {
  const struct {
    const char* source;
    uint16_t firstLine;
    std::string line;
  } kCases[] = {
      {"Sub A\n  x = (1 +\nEnd Sub\n", 1, "2"},
      {"Sub A\nEnd Sub\nSub B\n  If Then\nEnd Sub\n", 40, "43"},
      {"Sub A\n", 5, "5"},
  };
  for (const auto& c : kCases) {
    const std::string outline = ScriptOutlineText(c.source, c.firstLine);
    SCOPED_TRACE(outline);
    EXPECT_EQ(outline.rfind("error\t" + c.line + "\t", 0), 0u);
    EXPECT_EQ(outline.find('\n'), outline.size() - 1);
    EXPECT_GT(outline.size(), 10u);
  }
}

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Each kind of failure reads as a sentence: what was expected after which part of the
// statement and what was found, or what else stopped the parse, on the line it names.
TEST(ScriptOutlineText, ErrorsReadAsSentencesOnTheirLine) {
  const struct {
    std::string source;
    const char* record;
  } kCases[] = {
      {"Sub A\n  If x > 2\n    y = 1\n  End If\nEnd Sub\n",
       "error\t2\tExpected GoTo or Then after \"If x > 2\", found the end of the line\n"},
      {"Sub A\n  x = (1 +\nEnd Sub\n", "error\t2\tExpected an expression after \"x = (1 +\", found the end of the line\n"},
      {"Sub A\n  Call F(1, 2\nEnd Sub\n",
       "error\t2\tExpected \",\", \")\" or To after \"Call F(1, 2\", found the end of the line\n"},
      {"Sub A\n  y = 1 2\nEnd Sub\n", "error\t2\tExpected the end of the statement after \"y = 1\", found \"2\"\n"},
      {"Sub A\n  For i = 1 2\n  Next\nEnd Sub\n", "error\t2\tExpected To after \"For i = 1\", found \"2\"\n"},
      {"Function F(a\nEnd Function\n", "error\t1\tUnexpected end of the line after \"Function F(a\"\n"},
      {"Sub A\n", "error\t1\tExpected a statement, found the end of the script\n"},
      {"Sub A\n  x = aVeryLongNameForTheFirstOperand + aVeryLongNameForTheSecond * (3 +\nEnd Sub\n",
       "error\t2\tExpected an expression after \"... + aVeryLongNameForTheSecond * (3 +\", found the end of the line\n"},
      {"Sub A\n  Me 1\nEnd Sub\n", "error\t2\tMe is called as a procedure; it names the current object\n"},
      {"Sub A\n  x = 1\n  x = " + Repeated("(", 1000) + "1\n  x = 2\nEnd Sub\n",
       "error\t3\tNested too deeply: the expressions or blocks here nest deeper than the parser takes\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(ScriptOutlineText(c.source, 1), c.record);
  }
}

// The platform compiling with the front end named in rivov.ini.
class ScriptFrontEndCompile : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(EnvironmentSetText(LS_FRONTEND_VARIABLE, "krvscriptfront"), NOERROR);
    db_ = rivov::testkit::CreateDatabase("frontend.nsf");
    ASSERT_EQ(NoteCreate(db_, &note_), NOERROR);
  }
  void TearDown() override {
    NoteClose(note_);
    DbClose(db_);
    EnvironmentSetText(LS_FRONTEND_VARIABLE, "");
  }
  // The script in items of at most 60,000 bytes, which the compile joins.
  void SetScript(const std::string& text) {
    for (size_t at = 0; at < text.size(); at += 60000)
      ASSERT_EQ(ItemAppend(note_, 0, "$ScriptLib", 0, TYPE_TEXT, text.data() + at,
                           static_cast<uint32_t>(std::min<size_t>(60000, text.size() - at))),
                NOERROR);
  }
  // Whether the note holds compiled object code of the script library.
  bool HasObjectCode() {
    BLOCKID item{};
    uint16_t type = 0;
    DHANDLE value = 0;
    uint32_t length = 0;
    return ItemInfo(note_, "$ScriptLib_O", 12, &item, &type, &value, &length) == NOERROR && length > 0;
  }
  static STATUS Collect(const LSCOMPILE_ERRORINFO* info, void* context) {
    static_cast<std::vector<std::pair<uint16_t, std::string>>*>(context)->push_back({info->line, info->error_text});
    return NOERROR;
  }
  DBHANDLE db_ = NULLHANDLE;
  NOTEHANDLE note_ = NULLHANDLE;
};

TEST_F(ScriptFrontEndCompile, SyntaxErrorReachesTheCallback) {
  SetScript("Sub Initialize\n  Print 1\n  If Then\nEnd Sub\n");
  std::vector<std::pair<uint16_t, std::string>> errors;
  EXPECT_EQ(NSFNoteLSCompileExt(db_, note_, 0, Collect, &errors), STATUS_SCRIPT_SYNTAX);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].first, 3);
  EXPECT_EQ(errors[0].second, "Expected an expression after \"If\", found \"Then\"");
  EXPECT_FALSE(HasObjectCode());
}

// No source takes down the compile: nesting past a bound is an error on the line where it
// was passed, found by the front end or by the platform's compiler after it; a long chain
// of operators nests no deeper than one, and compiles.
TEST_F(ScriptFrontEndCompile, DeepSourcesAreRefusedOnTheirLine) {
  const struct {
    const char* what;
    std::string source;
    uint16_t firstLine, lastLine;  // where the error may stand: the lines the nesting spans
  } kCases[] = {
      {"parentheses", "Sub Initialize\n  x = 1\n  x = " + Repeated("(", 20000) + "1" + Repeated(")", 20000) + "\nEnd Sub\n",
       3, 3},
      {"negations", "Sub Initialize\n  x = 1\n  x = " + Repeated("-", 60000) + "1\nEnd Sub\n", 3, 3},
      {"parentheses the front end takes", "Sub Initialize\n  x = " + Repeated("(", 300) + "1" + Repeated(")", 300) +
                                              "\nEnd Sub\n", 2, 2},
      {"blocks", "Sub Initialize\n" + Repeated("If x Then\n", 3000) + Repeated("End If\n", 3000) + "End Sub\n", 2, 3001},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(NoteClose(note_), NOERROR);
    ASSERT_EQ(NoteCreate(db_, &note_), NOERROR);
    SetScript(c.source);
    std::vector<std::pair<uint16_t, std::string>> errors;
    EXPECT_EQ(NSFNoteLSCompileExt(db_, note_, 0, Collect, &errors), STATUS_SCRIPT_SYNTAX);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_GE(errors[0].first, c.firstLine);
    EXPECT_LE(errors[0].first, c.lastLine);
    EXPECT_EQ(errors[0].second.rfind("Nested too deeply: ", 0), 0u) << errors[0].second;
  }
  ASSERT_EQ(NoteClose(note_), NOERROR);
  ASSERT_EQ(NoteCreate(db_, &note_), NOERROR);
  SetScript("Sub Initialize\n  s = \"a\"" + Repeated(" & \"a\"", 30000) + "\nEnd Sub\n");
  std::vector<std::pair<uint16_t, std::string>> errors;
  EXPECT_EQ(NSFNoteLSCompileExt(db_, note_, 0, Collect, &errors), NOERROR);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(HasObjectCode());
}

TEST_F(ScriptFrontEndCompile, CorrectModuleCompiles) {
  SetScript(kModule);
  std::vector<std::pair<uint16_t, std::string>> errors;
  EXPECT_EQ(NSFNoteLSCompileExt(db_, note_, 0, Collect, &errors), NOERROR);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(HasObjectCode());
}

// Statements people write pass the front end and the compiler after it.
TEST_F(ScriptFrontEndCompile, ErrAssignmentAndNewWithArgumentsCompile) {
  SetScript("Class Pair\n  Sub New(a As Integer, b As Integer)\n  End Sub\nEnd Class\n"
            "Sub Initialize\n  On Error Resume Next\n  Dim p As New Pair(3, 4)\n  Err = 0\nEnd Sub\n");
  std::vector<std::pair<uint16_t, std::string>> errors;
  EXPECT_EQ(NSFNoteLSCompileExt(db_, note_, 0, Collect, &errors), NOERROR);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(HasObjectCode());
}

}  // namespace

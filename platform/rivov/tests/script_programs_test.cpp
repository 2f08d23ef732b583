// Scripts as users write them, compiled with `rivov compile` and run with `rivov run-agent`:
// each prints what it computes into the run's log, and the printed lines must be the
// expected ones. Runs that fail end with their status and a log line naming why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data_dir.h"
#include "rivov/rivov.h"
#include "tool_run.h"

using rivov::testkit::PlatformTest;

namespace {

// Runs the rivov command-line tool as separate processes against a database made anew for each
// test, and checks exit codes, output and error text. A script passes through three steps:
// AddAgent stores its source in a new note, Agent also compiles it, and Printed runs it and cuts
// the script's own lines out of the log. The steps share only the data directory and the note id,
// so each depends on the one before having written its result to disk. A table of programs covers
// scripts that succeed, and the later tests cover failing runs, configured limits and sources the
// compiler refuses.
class ScriptProgramsTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    const ToolRun created = Run("create d.nsf");
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // database.
    ASSERT_EQ(created.code, 0) << created.err;
  }

  // Runs the tool beside this test program with `arguments` in the data directory.
  ToolRun Run(const std::string& arguments) {
    // The link /proc/self/exe leads to this test binary, so the tool is found whatever the working
    // directory is.
    const std::string tool = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "rivov").string();
    // The arguments go to a shell as written; callers quote them themselves and may use command
    // substitution.
    return RunTool("'" + tool + "' " + arguments, data_dir_.path(), data_dir_.File("tool.err"));
  }

  // An agent holding `source`; its note id.
  std::string AddAgent(const std::string& source) {
    const ToolRun added = Run("add d.nsf agent Sample");
    EXPECT_EQ(added.code, 0) << added.err;
    // The note id is the first line that the add command prints.
    const std::string id = added.out.substr(0, added.out.find('\n'));
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the next command reads it.
    std::ofstream(data_dir_.File("agent.lss")) << source;
    // Single quotes keep the shell from expanding the item name as a variable. The double quotes
    // around the substitution keep the script's spaces and line breaks, and quotes inside the
    // script are not parsed again. The shell drops trailing newlines, so the stored source ends
    // without its last one. The whole source becomes one argument and must fit the system's limit
    // for that.
    EXPECT_EQ(Run("set d.nsf " + id + " '$AgentHScript' \"$(cat '" + data_dir_.File("agent.lss") + "')\"").code, 0);
    return id;
  }

  // The same, compiled.
  std::string Agent(const std::string& source) {
    const std::string id = AddAgent(source);
    const ToolRun compiled = Run("compile d.nsf " + id);
    // A failed compile is recorded here and the id is still returned, so the run that follows may
    // report a second failure with the same cause.
    EXPECT_EQ(compiled.code, 0) << compiled.err;
    return id;
  }

  // The lines the agent printed: its run log between the start and end lines.
  std::string Printed(const std::string& id, int expectedCode = 0) {
    const ToolRun run = Run("run-agent d.nsf " + id);
    EXPECT_EQ(run.code, expectedCode) << run.err;
    std::string log = run.out;
    const size_t start = log.find('\n');
    // Searching from the end means that a script printing these words itself does not cut its
    // output short.
    const size_t end = log.rfind("Done running agent");
    // Without both marker lines the whole log is returned, so that the failed comparison shows
    // what the run really wrote.
    return start == std::string::npos || end == std::string::npos ? log : log.substr(start + 1, end - start - 1);
  }
};

// The expected text follows the rules of Print: items parted by a semicolon are joined with
// nothing between them, a comma gives a tab, and each Print ends its line. This is why 8, 16 and
// "c" appear as 816c.
struct Program {
  const char* what;
  const char* source;
  const char* printed;
};

// Values run together in the expected text, so a change is best traced by hand. In the Step -3
// loop, i takes 10, 7, 4 and 1, so n grows through 10, 107 and 1074 to 10741, and i is left at -2.
// In the Bump program, x goes from 1 to 3 over two calls by reference; the third passes (x), a
// copy, and y is passed by value each time, which prints 31. In the array program, the squares 1
// to 25 add up to 55, and v = 0 clears the elements themselves, so a(2) prints 0.
const Program kPrograms[] = {
    {"loops with counts",
     "Sub Initialize\n"
     "  Dim i As Integer, j As Integer, n As Long, k As Integer\n"
     "  For i = 1 To 37\n    n = n + 1\n  Next\n"
     "  Print \"for\"; n\n"
     "  n = 0\n  For i = 10 To 1 Step -3\n    n = n * 10 + i\n  Next i\n"
     "  Print \"step\"; n; \" after\"; i\n"
     "  n = 0\n  For i = 1 To 3\n    For j = 1 To 4\n      If j = 3 Then Exit For\n      n = n + 1\n    Next\n  Next\n"
     "  Print \"nested\"; n\n"
     "  Do While k < 5\n    k = k + 1\n  Loop\n  Print \"do while\"; k\n"
     "  Do\n    k = k + 2\n  Loop Until k >= 11\n  Print \"loop until\"; k\n"
     "  Do Until k = 0\n    k = k - 1\n    If k = 6 Then Exit Do\n  Loop\n  Print \"exit do\"; k\n"
     "  While k < 9\n    k = k + 1\n  Wend\n  Print \"wend\"; k\n"
     "  Do\n    k = k - 4\n  Loop While k > 0\n  Print \"loop while\"; k\n"
     "  For i = 5 To 1\n    Print \"never\"\n  Next\n"
     "End Sub\n",
     "for37\nstep10741 after-2\nnested6\ndo while5\nloop until11\nexit do6\nwend9\nloop while-3\n"},
    {"nested Select",
     "Function Kind(x As Integer, y As String) As String\n"
     "  Select Case x\n"
     "  Case 1, 2\n"
     "    Select Case y\n"
     "    Case \"a\": Kind = \"low a\"\n"
     "    Case Else: Kind = \"low \" & y\n"
     "    End Select\n"
     "  Case 3 To 5\n    Kind = \"mid\"\n"
     "  Case Is >= 10\n    Kind = \"high\"\n"
     "  Case Else\n    Kind = \"other\"\n"
     "  End Select\n"
     "End Function\n"
     "Sub Initialize\n"
     "  Print Kind(1, \"a\"); \",\"; Kind(2, \"b\"); \",\"; Kind(4, \"\"); \",\"; Kind(12, \"\"); \",\"; Kind(7, \"\")\n"
     "End Sub\n",
     "low a,low b,mid,high,other\n"},
    {"recursion and calls by reference and by value",
     "Function Fact(n As Integer) As Long\n"
     "  If n <= 1 Then Fact = 1 Else Fact = n * Fact(n - 1)\n"
     "End Function\n"
     "Function Fib(n)\n  If n < 2 Then\n    Fib = n\n  Else\n    Fib = Fib(n - 1) + Fib(n - 2)\n  End If\nEnd Function\n"
     "Sub Bump(a As Integer, ByVal b As Integer)\n  a = a + 1\n  b = b + 1\nEnd Sub\n"
     "Sub Initialize\n"
     "  Dim x As Integer, y As Integer\n"
     "  Print Fact(12); \" \"; Fib(15)\n"
     "  x = 1: y = 1\n  Bump x, y\n  Call Bump(x, y)\n  Bump (x), y\n"
     "  Print x; y\n"
     "End Sub\n",
     "479001600 610\n31\n"},
    {"error handling",
     "Function Divide(a, b)\n  Divide = a / b\nEnd Function\n"
     "Sub Initialize\n"
     "  Dim r\n"
     "  On Error GoTo Failed\n"
     "  r = Divide(1, 0)\n"
     "  Print \"resumed\"; r\n"
     "  Error 1001, \"Own error\"\n"
     "  Print \"after own\"\n"
     "  On Error Resume Next\n"
     "  r = CInt(\"x\")\n"
     "  Print \"skipped\"; Err\n"
     "  On Error GoTo Again\n"
     "  r = 0\n"
     "  r = 10 / r\n"
     "  Print \"again\"; r\n"
     "  Exit Sub\n"
     "Failed:\n"
     "  Print \"caught\"; Err; \" \"; Error$; \" line\"; Erl\n"
     "  Resume Next\n"
     "Again:\n"
     "  r = 5\n"
     "  Resume\n"
     "End Sub\n",
     "caught11 Division by zero line7\nresumed\ncaught1001 Own error line9\nafter own\nskipped13\nagain2\n"},
    {"string building",
     "Sub Initialize\n"
     "  Dim s As String, i As Integer, t As String\n"
     "  For i = 1 To 5\n    s = s & Chr(Asc(\"a\") + i - 1)\n  Next\n"
     "  t = UCase(Left(s, 2)) + Mid(s, 3, 2) & Right(s, 1)\n"
     "  Print t; \"|\"; Len(t); \"|\"; InStr(t, \"cd\"); \"|\"; InStr(3, \"abcabc\", \"b\")\n"
     "  Print \"[\" & Trim(\"  pad  \") & \"][\" & LTrim(\"  x\") & \"][\" & RTrim(\"y  \") & \"]\"\n"
     "  Print LCase(\"MiXed\") & CStr(42) & Str(7) & \"/\" & Val(\"12.5kg\") & \"/\" & Space(2) & \"/\"\n"
     "  Print 7 \\ 2; 7 Mod 3; 2 ^ 10; 1 / 4; -7 \\ 2; Abs(-3); Int(-2.5); Fix(-2.5)\n"
     "  Print 1 = 1, \"a\" < \"b\", 3 > 4\n"
     "End Sub\n",
     "ABcde|5|3|5\n[pad][x][y]\nmixed42 7/12.5/  /\n3110240.25-33-3-2\nTrue\tTrue\tFalse\n"},
    {"arrays in one and two dimensions",
     "Sub Initialize\n"
     "  Dim a(1 To 5) As Integer, grid(2, 1 To 3) As Long, d() As String, i As Integer, j As Integer, n As Long\n"
     "  For i = LBound(a) To UBound(a)\n    a(i) = i * i\n  Next\n"
     "  For i = 0 To 2\n    For j = 1 To 3\n      grid(i, j) = i * 10 + j\n    Next\n  Next\n"
     "  Print a(3); a(5); grid(2, 3); UBound(grid, 2); LBound(grid, 2)\n"
     "  ReDim d(2)\n  d(0) = \"x\": d(2) = \"z\"\n"
     "  ReDim Preserve d(4)\n  d(4) = \"w\"\n"
     "  Print d(0) & d(2) & d(4); UBound(d)\n"
     "  ForAll v In a\n    n = n + v\n    v = 0\n  End ForAll\n"
     "  Print n; a(2)\n"
     "End Sub\n",
     "9252331\nxzw4\n550\n"},
    {"classes with members and methods",
     "Class Counter\n"
     "  Private count As Integer\n"
     "  Public label As String\n"
     "  Sub New(start As Integer, name As String)\n    count = start\n    label = name\n  End Sub\n"
     "  Sub Add(n As Integer)\n    count = count + n\n  End Sub\n"
     "  Function Twice() As Integer\n    Twice = count * 2\n  End Function\n"
     "  Property Get Value As Integer\n    Value = count\n  End Property\n"
     "  Property Set Value As Integer\n    count = Value\n  End Property\n"
     "  Function Described() As String\n    Described = label & \"=\" & Me.Value & \"/\" & Twice()\n  End Function\n"
     "End Class\n"
     "Sub Initialize\n"
     "  Dim c As Counter, d As Counter\n"
     "  Set c = New Counter(3, \"c\")\n"
     "  c.Add 4\n"
     "  Call c.Add(1)\n"
     "  Print c.Value; c.Twice(); c.label\n"
     "  c.Value = 20\n  c.label = \"renamed\"\n"
     "  Set d = c\n"
     "  d.Add 1\n"
     "  Print c.Described(); \" \"; d Is c; \" \"; c Is Nothing\n"
     "End Sub\n",
     "816c\nrenamed=21/42 True False\n"},
    {"constants, GoTo and module variables",
     "Const LIMIT = 4, GREETING = \"hi\"\n"
     "Dim total As Integer\n"
     "Sub Accumulate\n  total = total + LIMIT\nEnd Sub\n"
     "Sub Initialize\n"
     "  Const TWICE = LIMIT * 2\n"
     "  Dim i As Integer\n"
     "Again:\n"
     "  i = i + 1\n"
     "  Accumulate\n"
     "  If i < 3 Then GoTo Again\n"
     "  Print GREETING; total; TWICE\n"
     "End Sub\n",
     "hi128\n"},
    {"Err = 0 clears the error under On Error Resume Next",
     "Sub Initialize\n"
     "  Dim r\n"
     "  On Error Resume Next\n"
     "  r = 1 / 0\n"
     "  Print Err; \"[\"; Error$; \"]\"\n"
     "  Err = 0\n"
     "  Print Err; \"[\"; Error$; \"]\"; Erl\n"
     "  r = CInt(\"x\")\n"
     "  If Err <> 0 Then Print \"failed\"; Err\n"
     "  Err = 5\n"
     "  Print Err; \" \"; Error$\n"
     "End Sub\n",
     "11[Division by zero]\n0[]0\nfailed13\n5 Illegal function call\n"},
    {"Dim As New with the constructor's arguments",
     "Class Pair\n"
     "  Public a As Integer, b As Integer\n"
     "  Sub New(x As Integer, y As Integer)\n    a = x\n    b = y\n    Print \"made\"; a; b\n  End Sub\n"
     "  Function Sum() As Integer\n    Sum = a + b\n  End Function\n"
     "End Class\n"
     "Sub Initialize\n"
     "  Print \"before\"\n"
     "  Dim p As New Pair(3, 4), n As Integer\n"
     "  Print p.Sum()\n"
     "  For n = 1 To 2\n"
     "    Dim q As New Pair(n, n * 10)\n"
     "    Print q.Sum()\n"
     "  Next\n"
     "  Set p = New Pair(5, 6)\n"
     "  Print p.a; p.b\n"
     "End Sub\n",
     "before\nmade34\n7\nmade110\n11\nmade220\n22\nmade56\n56\n"},
    {"recursion 1,000 and 5,000 calls deep",
     "Function SumTo(n As Long) As Long\n"
     "  If n = 0 Then SumTo = 0 Else SumTo = n + SumTo(n - 1)\n"
     "End Function\n"
     "Sub Initialize\n"
     "  Print SumTo(1000); \" \"; SumTo(5000)\n"
     "End Sub\n",
     "500500 12502500\n"},
};

// The error program shows both ways of resuming. Resume Next goes on after the failed call, so r
// is still empty and "resumed" stands alone. Resume repeats the failed statement: the handler sets
// r to 5, and 10 / r then gives 2.
TEST_F(ScriptProgramsTest, ScriptsPrintWhatTheyCompute) {
  // The agents all go into one database under the same name, Sample, and are told apart by note id
  // alone.
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.what);
    // The inner call adds and compiles the agent before the outer one runs it. A mismatch does not
    // end the loop, so one run reports each program that differs.
    EXPECT_EQ(Printed(Agent(program.source)), program.printed);
  }
}

TEST_F(ScriptProgramsTest, RunsThatFailEndWithTheirStatusAndALogLine) {
  const std::string unhandled = Agent("Sub Initialize\n  Dim x As Integer\n  x = 40000\nEnd Sub\n");
  const ToolRun overflow = Run("run-agent d.nsf " + unhandled);
  EXPECT_EQ(overflow.code, 1);
  // The log in the standard output names the script error and its line, while the status number
  // goes to the error stream; the failing scripts below are checked in both places.
  EXPECT_NE(overflow.out.find("Error 6: Overflow at line 3 of Sample"), std::string::npos) << overflow.out;
  EXPECT_NE(overflow.err.find("(status 4430)"), std::string::npos) << overflow.err;

  const ToolRun missing = Run("run-agent d.nsf NT0000FFFF");
  EXPECT_EQ(missing.code, 1);
  // Compared whole, not searched, so any change to the wording of this message has to be made here
  // too.
  EXPECT_EQ(missing.err, "rivov: d.nsf: note NT0000FFFF: Note does not exist (status 4206)\n");

  // Each call makes another and none returns, so only the bound on depth ends the run. That bound
  // has to lie above 5000, the depth the SumTo program reaches successfully.
  const std::string recursing = Agent("Sub Again(n)\n  Again n + 1\nEnd Sub\nSub Initialize\n  Again 1\nEnd Sub\n");
  const ToolRun deep = Run("run-agent d.nsf " + recursing);
  EXPECT_EQ(deep.code, 1);
  EXPECT_NE(deep.out.find("Calls nested too deeply at line 2 of Sample"), std::string::npos) << deep.out;
  EXPECT_NE(deep.err.find("(status 4425)"), std::string::npos) << deep.err;

  // Each run is a new process, so the limits apply from here on. Written earlier, they would let
  // the instruction bound stop the recursion above before it reached its depth bound.
  std::ofstream(data_dir_.File("rivov.ini")) << "[Rivov]\nScriptInstructionLimit=5000\nScriptMemoryLimit=1\n";
  // Each turn of the loop costs at least one instruction, so n cannot pass 5000 and no overflow
  // comes before the bound.
  const std::string endless = Agent("Sub Initialize\n  Do\n    n = n + 1\n  Loop\nEnd Sub\n");
  const ToolRun bounded = Run("run-agent d.nsf " + endless);
  EXPECT_EQ(bounded.code, 1);
  // The text stops before the line number, because the bound may be reached on any line of the
  // loop.
  EXPECT_NE(bounded.out.find("The run passed its bound of 5000 instructions at line"), std::string::npos) << bounded.out;
  EXPECT_NE(bounded.err.find("(status 4431)"), std::string::npos) << bounded.err;

  // After k turns the string has 2^k characters. The limit of 1 in the settings is 1048576 bytes,
  // or 2^20, so the run ends by about turn 20 of 40, far too soon to reach the instruction bound.
  const std::string doubling = Agent("Sub Initialize\n  s = \"x\"\n  For i = 1 To 40\n    s = s & s\n  Next\nEnd Sub\n");
  const ToolRun large = Run("run-agent d.nsf " + doubling);
  EXPECT_EQ(large.code, 1);
  EXPECT_NE(large.out.find("The run passed its bound of 1048576 bytes of strings and arrays at line 4 of Sample"),
            std::string::npos)
      << large.out;
  EXPECT_NE(large.err.find("for strings and arrays (status 4432)"), std::string::npos) << large.err;
}

// What no source may do is take down the compiler: nesting past the bound is an error on
// its line, and the tool goes on to the next note.
TEST_F(ScriptProgramsTest, DeepSourcesAreRefusedOnTheirLine) {
  // Uses AddAgent because this source must not compile; Agent would count that as a failure.
  const std::string deep = AddAgent("Sub Initialize\n  x = 1\n  x = " + std::string(20000, '(') + "1" +
                                    std::string(20000, ')') + "\nEnd Sub\n");
  const std::string fine = AddAgent("Sub Initialize\n  Print 1\nEnd Sub\n");
  // With no note id the command compiles the agents of the whole database. One refused note makes
  // the exit code 1, though the others are still compiled.
  const ToolRun compiled = Run("compile d.nsf");
  EXPECT_EQ(compiled.code, 1);
  EXPECT_NE(compiled.err.find("note " + deep + ": line 3: syntax error: Nested too deeply: more than 256 levels"),
            std::string::npos)
      << compiled.err;
  // Running the second agent proves that it was compiled by the same command that refused the
  // first.
  EXPECT_EQ(Printed(fine), "1\n");
}

}  // namespace

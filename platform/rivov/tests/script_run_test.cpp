// The script runner on modules compiled in the test: calls nested as deep as scripts
// recurse, strings built a piece at a time, loops, comparisons and appends run without
// the stack keeping the language's results at their edges, the bounds that stop a run,
// and structures that go away without exhausting the stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace {

struct Ran {
  STATUS status = NOERROR;
  std::string printed;  // the log's lines between its first and its last
  std::string message;  // what stopped the run: the log's line before its last
};

// Agents compiled from their source and run as AgentRun runs them, in a database of
// their own; `memoryMegabytes` is rivov.ini's bound of memory (0: the default).
class ScriptRun : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override { db_ = rivov::testkit::CreateDatabase("run.nsf"); }
  void TearDown() override {
    DbClose(db_);
    EnvironmentSetText("ScriptMemoryLimit", "");
    EnvironmentSetText("ScriptInstructionLimit", "");
  }

  Ran RunSource(const std::string& source, int memoryMegabytes = 0) {
    EnvironmentSetText("ScriptMemoryLimit", memoryMegabytes ? std::to_string(memoryMegabytes).c_str() : "");
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db_, &note), NOERROR);
    const uint16_t noteClass = NOTE_CLASS_FILTER;
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass);
    ItemSetText(note, FIELD_TITLE, "Sample", 6);
    for (size_t at = 0; at < source.size(); at += 60000)  // long sources go in several items
      EXPECT_EQ(ItemAppend(note, 0, "$AgentHScript", 13, TYPE_TEXT, source.data() + at,
                           static_cast<uint32_t>(std::min<size_t>(60000, source.size() - at))),
                NOERROR);
    EXPECT_EQ(NSFNoteLSCompile(db_, note, 0), NOERROR);
    const NOTEID id = rivov::testkit::SaveAndClose(note);
    Ran ran;
    ran.status = AgentRun(db_, id, 0);
    const std::string log = Log(id);
    const size_t first = log.find('\n') + 1, last = log.rfind("Done running agent");
    ran.printed = log.substr(first, last - first);
    if (ran.status && !ran.printed.empty()) {
      const size_t line = ran.printed.rfind('\n', ran.printed.size() - 2);
      ran.message = ran.printed.substr(line == std::string::npos ? 0 : line + 1);
      ran.message.pop_back();
    }
    return ran;
  }

  std::string Log(NOTEID id) {
    uint32_t object = 0;
    for (const rivov::testkit::ItemDump& item : rivov::testkit::DumpItems(db_, id))
      if (item.name == FIELD_ASSIST_RUN_INFO && item.value.size() >= 8)
        std::copy_n(item.value.data() + 4, sizeof object, reinterpret_cast<uint8_t*>(&object));
    DHANDLE prepared = NULLHANDLE;
    EXPECT_EQ(NoteRunInfoPrepare(db_, object, &prepared), NOERROR);
    std::string log(65536, '\0');
    EXPECT_EQ(NoteRunInfoGet(prepared, nullptr, log.data(), static_cast<uint32_t>(log.size()), nullptr), NOERROR);
    MemFree(prepared);
    return log.c_str();
  }

  DBHANDLE db_ = NULLHANDLE;
};

TEST_F(ScriptRun, RecursionGoesThousandsOfCallsDeep) {
  const char kSource[] =
      "Function Depth(n As Long) As Long\n"
      "  If n = 0 Then Depth = 0 Else Depth = Depth(n - 1) + 1\n"
      "End Function\n"
      "Class Chain\n"
      "  Public below As Chain\n"
      "  Property Get Length As Long\n"
      "    If below Is Nothing Then Length = 1 Else Length = below.Length + 1\n"
      "  End Property\n"
      "  Function Count(n As Long) As Long\n"
      "    If n = 0 Then Count = 0 Else Count = Me.Count(n - 1) + 1\n"
      "  End Function\n"
      "End Class\n"
      "Sub Initialize\n"
      "  Dim c As Chain, top As Chain, i As Long\n"
      "  For i = 1 To 5000\n"
      "    Set c = New Chain\n"
      "    Set c.below = top\n"
      "    Set top = c\n"
      "  Next\n"
      "  Print Depth(1000); \" \"; Depth(5000); \" \"; top.Length; \" \"; top.Count(5000)\n"
      "End Sub\n";
  const Ran ran = RunSource(kSource);
  EXPECT_EQ(ran.status, NOERROR) << ran.message;
  EXPECT_EQ(ran.printed, "1000 5000 5000 5000\n");
}

TEST_F(ScriptRun, EndlessRecursionStopsOnTheLineOfTheCall) {
  const Ran ran = RunSource("Sub Again(n)\n  Again n + 1\nEnd Sub\nSub Initialize\n  Again 1\nEnd Sub\n");
  EXPECT_EQ(ran.status, STATUS_SCRIPT_TOO_DEEP);
  EXPECT_EQ(ran.message, "Calls nested too deeply at line 2 of Sample");
}

// An error deep in the calls reaches the handler of the caller that set one; End ends
// every call in progress.
TEST_F(ScriptRun, ErrorsAndEndCrossThousandsOfFrames) {
  const char kSource[] =
      "Function Divide(n As Long) As Long\n"
      "  If n = 0 Then Divide = 1 / n Else Divide = Divide(n - 1)\n"
      "End Function\n"
      "Sub Halt(n As Long)\n"
      "  If n = 0 Then End\n"
      "  Halt n - 1\n"
      "  Print \"never\"\n"
      "End Sub\n"
      "Sub Initialize\n"
      "  On Error GoTo Caught\n"
      "  x = Divide(3000)\n"
      "  Print \"after\"\n"
      "  Halt 3000\n"
      "  Print \"never\"\n"
      "  Exit Sub\n"
      "Caught:\n"
      "  Print \"caught\"; Err\n"
      "  Resume Next\n"
      "End Sub\n";
  const Ran ran = RunSource(kSource);
  EXPECT_EQ(ran.status, NOERROR) << ran.message;
  EXPECT_EQ(ran.printed, "caught11\nafter\n");
}

// A string built a character at a time shares its bytes with the copies taken on the
// way, and appending to one leaves the others as they were.
TEST_F(ScriptRun, AppendedStringsKeepEveryCopyAsItWas) {
  const char kSource[] =
      "Sub Initialize\n"
      "  Dim s As String, t As String, u As String, v, i As Long\n"
      "  For i = 1 To 200000\n"
      "    s = s & Chr(97 + i Mod 3)\n"
      "  Next\n"
      "  t = s\n"
      "  s = s & \"X\"\n"
      "  u = t & \"Y\"\n"
      "  v = t\n"
      "  v = v + \"Z\"\n"
      "  Print Len(s); Len(t); Len(u); Len(v); \" \"; Right(s, 3); Right(t, 3); Right(u, 3); Right(v, 3)\n"
      "  s = \"ab\"\n"
      "  s = s & s\n"
      "  s = s & s\n"
      "  Print s; \" \"; Mid(t, 199999); \" \"; Left(u, 4)\n"
      "End Sub\n";
  const Ran ran = RunSource(kSource);
  EXPECT_EQ(ran.status, NOERROR) << ran.message;
  EXPECT_EQ(ran.printed, "200001200000200001200001 bcXabcbcYbcZ\nabababab bc bcab\n");
}

// For counters at the edges of their types, comparisons of every kind of value, and
// appends of what is not a string run as the language runs them, one instruction at a
// time: the runner's fused forms of these sequences decline what they do not know.
TEST_F(ScriptRun, LoopsComparisonsAndAppendsKeepTheirResultsAtTheEdges) {
  const struct {
    const char* what;
    const char* body;
    const char* printed;
  } kCases[] = {
      {"For counters",
       "Sub Initialize\n"
       "  Dim i As Integer, l As Long, n As Long, d As Double, b As Byte\n"
       "  For l = 1 To 10 Step 3\n    n = n + l\n  Next\n  Print \"step\"; n; l\n"
       "  For l = 10 To 1 Step -4\n    n = n + l\n  Next\n  Print \"down\"; n; l\n"
       "  For v = 32765 To 32770\n    n = n + 1\n  Next\n  Print \"variant\"; n; v\n"
       "  For v = 1 To 2.5\n    n = n + 1\n  Next\n  Print \"double limit\"; n; v\n"
       "  For d = 1 To 2 Step 0.5\n    n = n + 1\n  Next\n  Print \"double\"; n; d\n"
       "  For b = 250 To 254\n    n = n + 1\n  Next\n  Print \"byte\"; n; b\n"
       "  For l = 1 To 10\n    l = l + 2\n  Next\n  Print \"changed\"; l\n"
       "  For l = 2147483640 To 2147483645 Step 3\n    n = n + 1\n  Next\n  Print \"near\"; n; l\n"
       "  For i = 1 To 0\n    n = 0\n  Next\n  Print \"empty\"; n; i\n"
       "  On Error GoTo Caught\n"
       "  For i = 32760 To 32767\n    n = n + 1\n  Next\n"
       "  Exit Sub\n"
       "Caught:\n"
       "  Print \"caught\"; Err; Erl; n; i\n"
       "End Sub\n",
       "step2213\ndown40-2\nvariant4632771\ndouble limit483\ndouble512.5\nbyte56255\nchanged13\n"
       "near582147483646\nempty581\ncaught6426632767\n"},
      {"comparisons and branches",
       "Sub Initialize\n"
       "  Dim i As Integer, l As Long, s As String, b As Boolean, d As Double, n As Long\n"
       "  For i = 1 To 6\n"
       "    If i = 3 Then Print \"three\"\n"
       "    If i <> 3 Then n = n + 1\n"
       "    If i <= 2 Then n = n + 10\n"
       "    If i > 5 Then Print \"gt\"\n"
       "  Next\n"
       "  d = 2.5\n"
       "  Do While l < d\n    l = l + 1\n  Loop\n"
       "  Do Until l >= 7\n    l = l + 2\n  Loop\n"
       "  Do\n    l = l - 1\n  Loop Until l <= 5\n"
       "  Print n; l\n"
       "  If v = 0 Then Print \"empty is zero\"\n"
       "  b = True\n"
       "  If b = -1 Then Print \"true is -1\"\n"
       "  s = \"abc\"\n"
       "  If s = \"abc\" Then Print \"string\"\n"
       "  If l = 2147483648 Then Print \"no\" Else Print \"big\"\n"
       "  v = \"12\"\n"
       "  If v = 12 Then Print \"text number\"\n"
       "  If d > l Then Print \"no\" Else Print \"double\"\n"
       "End Sub\n",
       "three\ngt\n255\nempty is zero\ntrue is -1\nstring\nbig\ntext number\ndouble\n"},
      {"appends",
       "Sub AddTo(t As String)\n  t = t & \"r\"\nEnd Sub\n"
       "Sub Initialize\n"
       "  Dim s As String, i As Integer, l As Long, d As Double, u As String\n"
       "  For i = 1 To 3\n    s = s & i\n  Next\n"
       "  l = -70000\n  s = s & l\n"
       "  d = 1.5\n  s = s & d\n"
       "  s = s & v\n"
       "  b = True\n  s = s & b\n"
       "  s = s & s\n"
       "  Print s\n"
       "  v = 5\n  v = v & \"x\"\n  Print v\n"
       "  AddTo s\n"
       "  u = s\n  s = s & u\n"
       "  Print Right(s, 5); Len(s); \" \"; Right(u, 5); Len(u)\n"
       "End Sub\n",
       "123-700001.5True123-700001.5True\n5x\nTruer66 Truer33\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const Ran ran = RunSource(c.body);
    EXPECT_EQ(ran.status, NOERROR) << ran.message;
    EXPECT_EQ(ran.printed, c.printed);
  }
}

// A run stops on the very instruction past its bound, with the line that instruction
// runs on, wherever the bound falls among the instructions a step runs at once.
TEST_F(ScriptRun, InstructionBoundStopsOnTheInstructionPastIt) {
  const char kSource[] =
      "Sub Initialize\n"
      "  Dim s As String, i As Long, n As Integer\n"
      "  For i = 1 To 3\n"
      "    s = s & \"x\": n = n + 1\n"
      "    If i = 2 Then s = \"\"\n"
      "    If n > 1 Then n = n + 2 Else n = n - 1\n"
      "  Next\n"
      "  Do While n < 100\n"
      "    n = n * 2\n"
      "  Loop\n"
      "End Sub\n";
  // Where the line changes: the marker of a line is the first instruction counted on it.
  const struct {
    int bound;
    int line;
  } kCases[] = {{6, 3}, {7, 4}, {19, 4}, {20, 5}, {37, 6}, {38, 7}, {39, 7}, {40, 4}, {111, 7}, {112, 8}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.bound);
    EnvironmentSetText("ScriptInstructionLimit", std::to_string(c.bound).c_str());
    const Ran ran = RunSource(kSource);
    EXPECT_EQ(ran.status, STATUS_SCRIPT_LIMIT);
    EXPECT_EQ(ran.message, "The run passed its bound of " + std::to_string(c.bound) + " instructions at line " +
                               std::to_string(c.line) + " of Sample");
  }
}

// A chain of 30,000 operators compiles and runs: nothing along the way recurses per term.
TEST_F(ScriptRun, LongOperatorChainsRun) {
  std::string texts = "\"a\"", numbers = "0";
  for (int i = 1; i < 30000; ++i) {
    texts += " & \"a\"";
    numbers += " + 1";
  }
  const Ran ran = RunSource("Sub Initialize\n  s = " + texts + "\n  n = " + numbers + "\n  Print Len(s); n\nEnd Sub\n");
  EXPECT_EQ(ran.status, NOERROR) << ran.message;
  EXPECT_EQ(ran.printed, "3000029999\n");
}

// Strings and arrays past the memory bound stop the run on their line, before they are
// built; what a run lets go of is given back.
TEST_F(ScriptRun, MemoryBoundStopsTheRunOnTheLine) {
  const std::string passed = "The run passed its bound of 1048576 bytes of strings and arrays at line ";
  const struct {
    const char* what;
    const char* body;
    uint16_t line;
  } kCases[] = {
      {"doubling", "  s = \"x\"\n  Do\n    s = s & s\n  Loop\n", 4},
      {"one character at a time", "  Do\n    s = s & \"x\"\n  Loop\n", 3},
      {"Space", "  s = Space(2000000)\n", 2},
      {"String", "  s = String(2000000, \"x\")\n", 2},
      {"Replace", "  s = Space(1000)\n  s = Replace(s, \" \", Space(2000))\n", 3},
      {"an array", "  ReDim a(1000000)\n", 2},
      {"arrays kept", "  Dim a(100) As Variant\n  For i = 0 To 100\n    a(i) = Space(20000)\n  Next\n", 4},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const Ran ran = RunSource(std::string("Sub Initialize\n") + c.body + "End Sub\n", 1);
    EXPECT_EQ(ran.status, STATUS_SCRIPT_MEMORY);
    EXPECT_EQ(ran.message, passed + std::to_string(c.line) + " of Sample");
  }
  const Ran reused = RunSource(
      "Sub Initialize\n  For i = 1 To 100\n    s = Space(300000)\n    ReDim a(1000)\n  Next\n  Print Len(s)\nEnd Sub\n", 1);
  EXPECT_EQ(reused.status, NOERROR) << reused.message;
  EXPECT_EQ(reused.printed, "300000\n");
}

// A list of objects linked through their members goes away in a loop, not by recursion.
TEST_F(ScriptRun, LongLinkedListsGoAwayWhenTheirProcedureEnds) {
  const char kSource[] =
      "Class Node\n"
      "  Public nextNode As Node\n"
      "End Class\n"
      "Sub Build\n"
      "  Dim head As Node, n As Node, i As Long\n"
      "  For i = 1 To 300000\n"
      "    Set n = New Node\n"
      "    Set n.nextNode = head\n"
      "    Set head = n\n"
      "  Next\n"
      "End Sub\n"
      "Sub Initialize\n"
      "  Build\n"
      "  Print \"done\"\n"
      "End Sub\n";
  const Ran ran = RunSource(kSource);
  EXPECT_EQ(ran.status, NOERROR) << ran.message;
  EXPECT_EQ(ran.printed, "done\n");
}

}  // namespace

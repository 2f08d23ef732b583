// The script runner on modules compiled in the test: calls nested as deep as scripts
// recurse, strings built a piece at a time, the bounds that stop a run, and structures
// that go away without exhausting the stack.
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

// The source lookup over design notes compiled through the platform: which item or record
// holds a procedure's source, the module of it, class members, changed notes and damage.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "SourceFixture.h"
#include "common/SamrelMessageIds.h"
#include "core/messages/FrameworkMessageIds.h"
#include "source/ProcedureSourceLookup.h"
#include "source/ScriptModules.h"

namespace {

using namespace samrel_test;

// Each module string is used twice, as text stored in a note and as the expected result, so a
// found source must come back whole with its header line. The second argument is the line base
// written into the header; results for procedures outside a class don't depend on it.
const std::string kOptions = ScriptModule("(Options)", 0, "Option Public\n");
const std::string kCompute = ScriptModule("Compute", 3, "Sub Compute\n  x = 1\nEnd Sub\n");
// The module name carries a type suffix while the Sub inside it doesn't, so both Report and
// REPORT$ must lead here.
const std::string kReport = ScriptModule("Report$", 7, "Sub Report\n  x = 2\nEnd Sub\n");
const std::string kWorker = ScriptModule("(Declarations)", 4,
                                         "Dim count As Integer\n"
                                         "Class Worker\n"
                                         "  Sub New\n"
                                         "  End Sub\n"
                                         "  Sub Run\n"
                                         "    x = 1\n"
                                         "  End Sub\n"
                                         "End Class\n");
const std::string kClick = ScriptModule("Click", 1, "Sub Click\n  x = 1\nEnd Sub\n");
const std::string kExiting = ScriptModule("Exiting", 1, "Sub Exiting\n  x = 2\nEnd Sub\n");
// A source as stored without the development environment's headers.
const std::string kPlain =
    "' pricing\n"
    "Sub Other\n  y = 1\nEnd Sub\n\n"
    "Public Function Compute$(x As Integer)\n  Compute$ = x\nEnd Function\n"
    "Property Get Total As Integer\n  Total = 1\nEnd Property\n"
    "Class Account\n  Sub Run\n    x = 1\n  End Sub\n  Property Get Value As Integer\n  End Property\nEnd Class\n";
// The printed word tells two otherwise equal Initialize modules apart, which shows whether the
// action record or the script item supplied the source.
std::string Initialize(const std::string& where) {
  return ScriptModule("Initialize", 1, "Sub Initialize\n  Print \"" + where + "\"\nEnd Sub\n");
}

// One lookup and its expected outcome. A row expecting a failure leaves the text empty, and
// rowShift needs a value only where comments stand above the declaration.
struct Case {
  const char* what;
  const char* note;
  const char* codeItem;
  // Records of a rich-text item count from 1, so 0 and 4 both find nothing in the form's three
  // hotspots. Rows whose code item isn't addressed by record pass 0.
  int32_t ordinal;
  const char* procedure;
  KRVSTATUS status;
  std::string text;  // the source found
  int32_t rowShift = 0;
};

// The trailing underscore keeps the fixture's name apart from the ProcedureSource type; with equal
// names, the declarations of source inside the tests would mean the fixture.
class ProcedureSource_ : public SourceNotes {
 protected:
  void SetUp() override {
    SourceNotes::SetUp();
    notes_["library"] = AddNote([](NOTEHANDLE n) { SetText(n, "$ScriptLib", kOptions + kCompute + kReport); });
    notes_["classes"] = AddNote([](NOTEHANDLE n) { SetText(n, "$ScriptLib", kWorker + kCompute); });
    // The cut at byte 70 divides kCompute between two items of the same name, so neither item
    // holds the whole module and the lookup must join them. kCompute may not become shorter than
    // 70 bytes, or substr(70) throws.
    notes_["spread"] = AddNote([](NOTEHANDLE n) {
      SetText(n, "$ScriptLib", kOptions + kCompute.substr(0, 70));
      SetText(n, "$ScriptLib", kCompute.substr(70) + kReport);
    });
    notes_["plain"] = AddNote([](NOTEHANDLE n) { SetText(n, "$ScriptLib", kPlain); });
    notes_["commented"] = AddNote([](NOTEHANDLE n) {
      SetText(n, "$ScriptLib", ScriptModule("Compute", 3, "' totals\n\nSub Compute\n  x = 1\nEnd Sub\n"));
    });
    notes_["saved again"] = AddNote([](NOTEHANDLE n) { SetText(n, "$ScriptLib", kCompute); });
    // The third hotspot has no header, so its procedure must be found by its declaration, and the
    // expected text ends at End Sub without the final line break.
    notes_["form"] = AddNote([](NOTEHANDLE n) {
      SetRecords(n, "$Body", TYPE_COMPOSITE,
                 Records({ScriptHotspot(kClick), Paragraph(), ScriptHotspot(kExiting),
                          ScriptHotspot("Sub Plain\n  x = 1\nEnd Sub\n")}));
      ItemTextListCreate(n, "$Fields", "Status", 6);
      // A field's source is stored under two dollar signs: $Status_O leads to $$Status because
      // Status is listed in $Fields. Other isn't listed, so $Other_O leads to $Other.
      SetText(n, "$$Status", ScriptModule("Status", 1, "Sub Status\nEnd Sub\n"));
      SetText(n, "$Other", ScriptModule("Other", 1, "Sub Other\nEnd Sub\n"));
    });
    // An action of type 5 holds script, and one of type 2 doesn't.
    notes_["navigator"] = AddNote([](NOTEHANDLE n) {
      SetRecords(n, "$ViewMapLayout", TYPE_VIEWMAP_LAYOUT,
                 Records({NavigatorAction(5, kClick, static_cast<uint16_t>(kClick.size())), NavigatorAction(2, "", 0)}));
    });
    notes_["actions"] = AddNote([](NOTEHANDLE n) {
      // The number in $SCRIPTOBJ_2 counts bar actions from 0, including those without script:
      // First is 0, Save is 1 and Third is 2. Compute is in none of them, so it must come from the
      // older $ACTIONS item.
      SetRecords(n, "$V5ACTIONS", TYPE_ACTION,
                 Records({BarAction(2, "First", kExiting), BarAction(1, "Save", ""), BarAction(2, "Third", kClick)}));
      SetRecords(n, "$ACTIONS", TYPE_ACTION, Records({BarAction(2, "Old", kCompute)}));
    });
    notes_["agent"] = AddNote([](NOTEHANDLE n) { SetRecords(n, "$AssistAction", TYPE_ACTION, AgentAction(Initialize("action"))); });
    // Both places hold an Initialize, and the one in $AgentHScript must win. Compute is only in
    // the action record, so finding it proves that the lookup goes on there when the script item
    // lacks the procedure.
    notes_["agent with script"] = AddNote([](NOTEHANDLE n) {
      SetRecords(n, "$AssistAction", TYPE_ACTION, AgentAction(Initialize("action") + kCompute));
      SetText(n, "$AgentHScript", Initialize("script"));
    });
    // Written as stored, not compiled: the object code first, and damaged lengths.
    notes_["hand-made"] = AddNote(
        [](NOTEHANDLE n) {
          // The length 4000 exceeds the script text in the last two records. An event stores its
          // length in 32 bits and a navigator action in 16, so both ways of reading a length are
          // tested against the end of the record.
          SetRecords(n, "$Body", TYPE_COMPOSITE,
                     Records({ObjectCodeRecord(), ScriptHotspot(kClick), ObjectCodeRecord(),
                              ScriptEvent(kExiting, static_cast<uint32_t>(kExiting.size())), Paragraph(),
                              ObjectCodeRecord(),
                              ScriptEvent(kExiting, 4000), NavigatorAction(5, kClick, 4000)}));
        },
        false);
    // The times must be taken before the next line saves one note again. That leaves its recorded
    // time older than the note, which is what gives MSG_SAMREL_SOURCE_MODIFIED; in the other order
    // its source would be found.
    for (const auto& [name, id] : notes_) times_[name] = ProfiledTime(id);
    SaveAgain(notes_["saved again"]);
  }

  std::map<std::string, NOTEID> notes_;
  // Kept under the same names as notes_. A location only points into these arrays, so they must
  // outlive the lookup.
  std::map<std::string, std::array<uint8_t, 8>> times_;
};

TEST_F(ProcedureSource_, EachCodeItemFindsItsSource) {
  // A property procedure is asked for with the prefix GET_, so GET_TOTAL is found while TOTAL,
  // which would name a Sub or Function, is not. The row shift of -2 stands for the comment and the
  // blank line above Sub Compute.
  const Case cases[] = {
      {"plain procedure, second of three modules", "library", "$ScriptLib_O", 0, "Compute", 0, kCompute},
      {"module name with a type suffix", "library", "$ScriptLib_O", 0, "Report", 0, kReport},
      {"names compare without case", "library", "$ScriptLib_O", 0, "COMPUTE", 0, kCompute},
      {"the suffix on the compiled name too", "library", "$ScriptLib_O", 0, "REPORT$", 0, kReport},
      {"a declaration below comments counts from its own line", "commented", "$ScriptLib_O", 0, "COMPUTE", 0,
       ScriptModule("Compute", 3, "' totals\n\nSub Compute\n  x = 1\nEnd Sub\n"), -2},
      {"no headers: found by its declaration", "plain", "$ScriptLib_O", 0, "COMPUTE", 0,
       "Public Function Compute$(x As Integer)\n  Compute$ = x\nEnd Function"},
      {"no headers: a property procedure", "plain", "$ScriptLib_O", 0, "GET_TOTAL", 0,
       "Property Get Total As Integer\n  Total = 1\nEnd Property"},
      {"no headers: a property is no Sub", "plain", "$ScriptLib_O", 0, "TOTAL", MSG_ENTRY_NOT_FOUND, ""},
      {"no headers: not declared", "plain", "$ScriptLib_O", 0, "MISSING", MSG_ENTRY_NOT_FOUND, ""},
      {"class in no declarations module", "library", "$ScriptLib_O", 0, "Worker::Run", MSG_ENTRY_NOT_FOUND, ""},
      {"source spread over two items", "spread", "$ScriptLib_O", 0, "Compute", 0, kCompute},
      {"note saved after profiling", "saved again", "$ScriptLib_O", 0, "Compute", MSG_SAMREL_SOURCE_MODIFIED, ""},
      {"first hotspot: object code after it", "form", "$Body", 1, "Click", 0, kClick},
      {"second hotspot", "form", "$Body", 2, "Exiting", 0, kExiting},
      {"hotspot without headers", "form", "$Body", 3, "PLAIN", 0, "Sub Plain\n  x = 1\nEnd Sub"},
      {"ordinal past the records", "form", "$Body", 4, "Click", MSG_ENTRY_NOT_FOUND, ""},
      {"ordinal 0", "form", "$Body", 0, "Click", MSG_ENTRY_NOT_FOUND, ""},
      {"object code followed by its hotspot", "hand-made", "$Body", 1, "Click", 0, kClick},
      {"event before object code", "hand-made", "$Body", 2, "Exiting", 0, kExiting},
      {"event whose length runs past it", "hand-made", "$Body", 3, "Exiting", MSG_ENTRY_NOT_FOUND, ""},
      {"navigator action whose length runs past it", "hand-made", "$Body", 4, "Click", MSG_ENTRY_NOT_FOUND, ""},
      {"navigator script action", "navigator", "$ViewMapLayout", 1, "Click", 0, kClick},
      {"navigator action by its object code", "navigator", "$ViewMapLayout", 2, "Click", 0, kClick},
      {"third bar action", "actions", "$SCRIPTOBJ_2", 0, "Click", 0, kClick},
      {"else the first old action", "actions", "$SCRIPTOBJ_2", 0, "Compute", 0, kCompute},
      {"no number", "actions", "$SCRIPTOBJ_", 0, "Click", MSG_ENTRY_NOT_FOUND, ""},
      {"agent without script item", "agent", "$AssistAction_Ex", 0, "Initialize", 0, Initialize("action")},
      {"agent with script item", "agent with script", "$AssistAction_Ex", 0, "Initialize", 0, Initialize("script")},
      {"agent's action when the item lacks it", "agent with script", "$AssistAction_Ex", 0, "Compute", 0, kCompute},
      {"agent object code without script item", "agent", "$AgentHScript_O", 0, "Initialize", 0, Initialize("action")},
      {"field listed in $Fields", "form", "$Status_O", 0, "Status", 0,
       ScriptModule("Status", 1, "Sub Status\nEnd Sub\n")},
      {"item not listed in $Fields", "form", "$Other_O", 0, "Other", 0, ScriptModule("Other", 1, "Sub Other\nEnd Sub\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CKRVString procedure(c.procedure);
    ProcedureLocation location;
    location.noteId = notes_.at(c.note);
    location.codeItemName = c.codeItem;
    location.recordOrdinal = c.ordinal;
    location.procedureName = &procedure;
    location.noteTime = times_.at(c.note).data();
    ProcedureSource source;
    EXPECT_EQ(FindProcedureSource(db_, location, source), c.status);
    // After an expected failure there is no source to compare.
    if (c.status || c.text.empty()) continue;
    EXPECT_EQ(source.text.GetText(), c.text);
    // Both fields serve class members and stay 0 for other procedures, even in a module with line
    // base 3.
    EXPECT_EQ(source.startLine, 0);
    EXPECT_EQ(source.lineOffset, 0);
    EXPECT_EQ(source.rowShift, c.rowShift);
  }
}

// A member's lines are the compiler's: numbered from the module's line base after a header
// (line 3 of the module with base 4 is 5), from 1 in a source without headers.
TEST_F(ProcedureSource_, AClassMemberGivesItsClassAndItsLines) {
  struct Member {
    const char* note;
    const char* procedure;
    int32_t startLine, lineOffset, rowShift;
    const char* classLine;
  };
  const Member members[] = {
      {"classes", "Worker::Run", 3, 6 - 4, 5, "Class Worker"},
      {"classes", "WORKER::RUN", 3, 6 - 4, 5, "Class Worker"},
      {"plain", "ACCOUNT::RUN", 12, 13 - 1, 12, "Class Account"},
      {"plain", "GET_ACCOUNT::VALUE", 12, 16 - 1, 12, "Class Account"},
  };
  for (const Member& m : members) {
    SCOPED_TRACE(m.procedure);
    const CKRVString procedure(m.procedure);
    // Filled by position, so the values must follow the field order of ProcedureLocation.
    ProcedureLocation location{notes_.at(m.note), "$ScriptLib_O", 0, &procedure, times_.at(m.note).data()};
    ProcedureSource source;
    ASSERT_EQ(FindProcedureSource(db_, location, source), 0u);
    EXPECT_EQ(source.startLine, m.startLine) << "the class's line in its text, a header being line 1";
    EXPECT_EQ(source.lineOffset, m.lineOffset) << "the member's line less the line base";
    EXPECT_EQ(source.rowShift, m.rowShift);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the class line, without the header or the Dim line above it.
    EXPECT_EQ(std::string(source.text.GetText()).rfind(m.classLine, 0), 0u) << source.text.GetText();
  }
}

TEST(ScriptModules, SplitAtTheHeaders) {
  // Text ahead of the first header must be kept as a module of its own.
  const std::string text = "lead\n" + kCompute + kReport;
  const std::vector<std::string> modules = SplitScriptModules(text.data(), text.size());
  EXPECT_EQ(modules, (std::vector<std::string>{"lead\n", kCompute, kReport}));
  // The length is passed separately: 6 bytes for the first line and 8 for the second make 14. Text
  // without a header stays one module, while empty text gives none.
  EXPECT_EQ(SplitScriptModules("Sub A\nEnd Sub\n", 14), std::vector<std::string>{"Sub A\nEnd Sub\n"});
  EXPECT_TRUE(SplitScriptModules("", 0).empty());
}

}  // namespace

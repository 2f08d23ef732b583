// The code part analyzer: the code items and type list of each kind of code, events, display
// names with and without the piece's own name, script chunks, and refused documents of every
// part analyzer.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "LinkRecordBuilders.h"
#include "PartDocumentFixture.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "design/itemvalues/ItemLSText.h"
#include "rivov/environment.h"
#include "rivov/extension.h"

namespace qord_test {
namespace {

// Events after a piece: a JavaScript click event and its code.
std::unique_ptr<CKRVItemComposite> ClickEvent() {
  const std::string event = WordRecord(0xFFF9, RecordBody().Zeros(4).Word(1).Zeros(22).AsText());
  const std::string code = WordRecord(0xFFDC, RecordBody().Word(0).Word(9).Zeros(10).Text("alert(1);").AsText());
  // Records in a composite start at even offsets. The code record's body has 2 + 2 + 10 + 9 = 23
  // bytes, so it needs one zero byte after it; the event's body has 28 and needs none. The word 9
  // is the length of "alert(1);".
  const std::string value = WordBytes(TYPE_COMPOSITE) + event + code + std::string(code.size() % 2, '\0');
  KRVSTATUS status = 0;
  auto events = std::make_unique<CKRVItemComposite>(value.data(), static_cast<uint32_t>(value.size()), &status);
  EXPECT_EQ(status, 0u);
  return events;
}

// The script holds one Sub, which is why the chunk test expects exactly one child below "Subs".
const std::string kScript = LSTEXT_SECTION_MARKER + std::string("\nSub Click(Source As Button)\nEnd Sub\n");

// Fixture for code pieces hung under the "Hotspots" heading. Analyze makes a new node on each
// call, so the rows of a test do not share a document.
class CodeParts : public PartDocuments {
 protected:
  // The part is taken by value and moved on because it owns its events; a caller must not use it
  // afterwards. The check inside does not stop the test, so callers look at the note id
  // themselves.
  CQORDFormula* Analyze(int32_t sequence, CodePart part, ORIGINATORID* oid = nullptr) {
    auto* formula = NewPart<CQORDFormula>("Hotspots");
    EXPECT_EQ(formula->Analyze(sequence, std::move(part), oid), 0u);
    return formula;
  }
};

// Without a name of its own a piece gets the short form, number and kind. Events add "JavaScript"
// to the type list without removing duplicates, so JavaScript code with an event lists it twice.
// Navigator actions share the type and item of simple actions. An unknown kind still gets a
// document, with an empty name and no type list.
TEST_F(CodeParts, KindsOfCode) {
  const std::string formula = CompiledFormula("Subject + Total");
  const std::string actions = ActionList();
  const std::string navigatorAction = ViewMapActionRecord(6, "");
  const struct {
    const char* label;
    int32_t kind;
    std::string text;
    std::string code;
    bool events;
    const char* name;
    Texts types;
    const char* codeItem;  // the item holding the code; null: none
    std::string codeText;  // "": only its presence is checked
  } cases[] = {
      {"an empty formula", CODE_PART_FORMULA, "", "", false, "1. Empty", {"Empty"}, nullptr, ""},
      {"an empty formula with events", CODE_PART_FORMULA, "", "", true, "1. Empty", {"Empty", "JavaScript"}, nullptr,
       ""},
      {"a formula", CODE_PART_FORMULA, "Subject + Total", formula, false, "1. Formula", {"Formula"}, "fmscFormula",
       "Subject + Total"},
      {"RivovScript", CODE_PART_SCRIPT, kScript, "", false, "1. Script", {"Script"}, "fmscScript", ""},
      {"no simple actions", CODE_PART_SIMPLE_ACTIONS, "", "", false, "1. Simple Action", {"Simple_Action"}, nullptr,
       ""},
      {"simple actions", CODE_PART_SIMPLE_ACTIONS, "", actions, false, "1. Simple Action", {"Simple_Action"},
       "fmscSimpleActions", ""},
      {"a navigator action", CODE_PART_NAVIGATOR_ACTION, "", navigatorAction, false, "1. Simple Action",
       {"Simple_Action"}, "fmscSimpleActions", ""},
      {"JavaScript with events", CODE_PART_JAVASCRIPT, "go();", "", true, "1. JavaScript",
       {"JavaScript", "JavaScript"}, "fmscJavaScript", "go();"},
      {"an unknown kind", 9, "x", "", false, "", {"<absent>"}, nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CodePart part;
    part.title = CKRVString("Hotspot");
    part.kind = c.kind;
    part.text = CKRVString(c.text.c_str(), c.text.size());
    // The span only views the row's bytes, which outlive the call. Text and stored code are
    // separate inputs: the formula row sets both, the script row only the text.
    part.code = Span(c.code);
    // A new composite is built for each row, since the part takes ownership of it.
    if (c.events) part.events = ClickEvent();
    CQORDFormula* node = Analyze(0, std::move(part));
    const NOTEID id = node->GetNoteId();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Text(id, "fspvName_WB"), c.name);
    EXPECT_EQ(node->GetKey().GetText(), std::string(c.name));
    EXPECT_EQ(List(id, "fmscType"), c.types);
    for (const char* item : {"fmscFormula", "fmscScript", "fmscSimpleActions", "fmscJavaScript"}) {
      SCOPED_TRACE(item);
      // The null test comes first because a std::string must not be built from a null pointer.
      // Checking all four items also catches code stored under the wrong one.
      const bool expected = c.codeItem && std::string(c.codeItem) == item;
      EXPECT_EQ(Has(id, item), expected);
      if (expected && !c.codeText.empty()) EXPECT_EQ(Code(id, item), c.codeText);
    }
    EXPECT_EQ(Has(id, "fevjEvent_onClick"), c.events);
    EXPECT_EQ(Text(id, "fmscTitle"), "Hotspot");
    EXPECT_EQ(Text(id, "Form"), "CMSC00");
    EXPECT_EQ(Number(id, "$QORDType"), 25);
    EXPECT_EQ(Number(id, "fspvIcon_WB"), 40);
  }
}

// No kind is set on the first part, and it is handled as a formula. Its field names are expected
// in reading order; the script after it must leave chunks in the tree and hand back the id of the
// document saved.
TEST_F(CodeParts, FieldsReadAndScriptChunks) {
  const std::string formula = CompiledFormula("Subject + Total");
  CodePart part;
  part.text = CKRVString("Subject + Total");
  part.code = Span(formula);
  const NOTEID id = Analyze(0, std::move(part))->GetNoteId();
  EXPECT_EQ(List(id, "fspvFieldXRef"), (Texts{"Subject", "Total"}));

  CodePart script;
  script.kind = CODE_PART_SCRIPT;
  script.text = CKRVString(kScript.c_str());
  ORIGINATORID oid{};
  CQORDFormula* node = Analyze(1, std::move(script), &oid);
  EXPECT_EQ(UnidOf(oid), UnidText(node->GetNoteId()));
  CQORDNode* subs = nullptr;
  ASSERT_EQ(node->FindChildByName("Subs", &subs), 0u);
  EXPECT_EQ(subs->GetChildCount(), 1u);
}

// A formula part hung under a named heading, made once and reused.
TEST_F(CodeParts, AddFormulaHangsPartsUnderTheirHeading) {
  // Both passes name the same heading, so the second has to find the one the first made; two
  // children below a single heading prove it.
  for (int32_t sequence : {0, 1}) {
    CodePart part;
    part.text = CKRVString("Subject");
    ASSERT_EQ(element_->AddFormula("Hotspots", sequence, std::move(part), nullptr), 0u);
  }
  CQORDNode* heading = nullptr;
  ASSERT_EQ(element_->FindChildByName("Hotspots", &heading), 0u);
  ASSERT_EQ(heading->GetChildCount(), 2u);
  const CQORDNode* first = heading->GetChildren().front().get();
  // On a pointer dynamic_cast gives null for another type, so a wrong node class fails the check
  // and does not throw.
  EXPECT_NE(dynamic_cast<const CQORDFormula*>(first), nullptr);
  EXPECT_EQ(Text(first->GetNoteId(), "Form"), "CMSC00");
  EXPECT_EQ(RefTarget(first->GetNoteId()), UnidText(heading->GetNoteId()));
}

// The piece's own name gives the long form and is replaced by the display name; an empty
// name gives the short form and is replaced too.
TEST_F(CodeParts, DisplayNamesReplaceTheCallersName) {
  // One character over the limit of 25: the expected name drops the final "k" and adds "...". The
  // long form ends in a blank after its bracket, the short form does not, and the comparison is
  // exact.
  const std::string name26 = "Recalculate_every_total_ok";
  const struct {
    const char* label;
    int32_t sequence;
    int32_t kind;
    std::string name;
    const char* expected;
  } cases[] = {
      {"26 characters", 0, CODE_PART_FORMULA, name26, "1. Empty ( Recalculate_every_total_o... ) "},
      {"short", 4, CODE_PART_SCRIPT, "Click", "5. Script ( Click ) "},
      {"empty", 1, CODE_PART_JAVASCRIPT, "", "2. JavaScript"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CKRVString name(c.name.c_str());
    CodePart part;
    part.kind = c.kind;
    // The name is both input and output: Analyze reads the piece's name through this pointer and
    // overwrites it with the display name, so the variable must outlive the call.
    part.name = &name;
    const NOTEID id = Analyze(c.sequence, std::move(part))->GetNoteId();
    EXPECT_EQ(Text(id, "fspvName_WB"), c.expected);
    EXPECT_EQ(name.GetText(), std::string(c.expected));
  }
}

// The stored code of each kind cut at every length: read within its bytes, the document saved.
TEST_F(CodeParts, StoredCodeCutAtEveryLength) {
  const struct {
    int32_t kind;
    std::string code;
  } cases[] = {
      {CODE_PART_FORMULA, CompiledFormula("@If(Total > 1; Subject; \"none\")")},
      {CODE_PART_SIMPLE_ACTIONS, ActionList()},
      {CODE_PART_NAVIGATOR_ACTION, ViewMapActionRecord(6, "Main")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Only the stored code shrinks; the text stays "Total". Each cut gets its own node, and even a
    // cut that leaves no usable code must end in a saved document.
    ForEveryCut(c.code, [&](std::span<const uint8_t> cut) {
      CodePart part;
      part.kind = c.kind;
      part.text = CKRVString("Total");
      part.code = cut;
      EXPECT_NE(Analyze(0, std::move(part))->GetNoteId(), 0u);
    });
  }
}

// Runs the five part analyzers under conditions in which no document can be saved or created. The
// fixture prepares the refusal and the log, and each test supplies its own cause of failure and
// the log text to expect.
class RefusedPartDocuments : public CodeParts {
 protected:
  void SetUp() override {
    StartRefusingSaves();
    CodeParts::SetUp();
    InstallHostUICallback(RecordLine);
  }
  void TearDown() override {
    // Undoes SetUp in reverse order: the callback goes first, then the base fixture, and the
    // refusal ends last.
    ClearHostUICallback();
    CodeParts::TearDown();
    StopRefusingSaves();
  }
  // Runs every part analyzer on a new node; each is expected to fail with a reported status,
  // leave its node without a document or chunks and log one line holding `line`.
  void ExpectEveryPartFails(const std::string& line) {
    const std::string bar = WordRecord(0xFFAC, std::string(8, '\0') + "Title");
    const std::string layout = ByteRecord(0xB7, std::string(26, '\0'));
    // The lambdas below capture these records and strings by reference, so they have to live until
    // ExpectEveryRunFails returns.
    const auto barRecord = Record(bar), layoutRecord = Record(layout);
    const std::string script = kScript;
    // Each run stores its node through `node` before it analyzes, so the caller can inspect the
    // node after the failure. The parts are minimal, some of them empty, because the failure has
    // to come from the document and not from the input.
    const PartRun runs[] = {
        [&](CQORDNode** node) {
          auto* part = NewPart<CQORDBar>("Sections");
          *node = part;
          SectionParts parts;
          parts.bar = barRecord.get();
          return part->Analyze(0, parts);
        },
        [&](CQORDNode** node) {
          // The layout has no heading name, which is why the test of failed creates prepares four
          // headings for five parts.
          auto* part = NewPart<CQORDLayout>(nullptr);
          *node = part;
          return part->Analyze(0, nullptr, *layoutRecord, nullptr, nullptr);
        },
        [&](CQORDNode** node) {
          auto* part = NewPart<CQORDLayer>("Layers");
          *node = part;
          return part->Analyze(0, nullptr, LayerParts{});
        },
        [&](CQORDNode** node) {
          auto* part = NewPart<CQORDResource>("Other Resources");
          *node = part;
          return part->Analyze(0, nullptr, {});
        },
        [&](CQORDNode** node) {
          auto* part = NewPart<CQORDFormula>("Hotspots");
          *node = part;
          CodePart code;
          code.kind = CODE_PART_SCRIPT;
          code.text = CKRVString(script.c_str());
          ORIGINATORID oid{};
          const KRVSTATUS status = part->Analyze(0, std::move(code), &oid);
          EXPECT_EQ(UnidOf(oid), UnidOf(ORIGINATORID{}));  // no originator id handed back
          return status;
        },
    };
    ExpectEveryRunFails(runs, line);
  }
};

// Saves refused for every part document's code.
TEST_F(RefusedPartDocuments, RefusedSavesAreReportedAndMarked) {
  // Refusal goes by form name, one for each of the five runs, so documents with other forms, such
  // as headings, are not named here.
  ASSERT_EQ(EnvironmentSetText("QordRefusedForm", "CBAR00,CLOR00,CLYR00,CRSC00,CMSC00"), NOERROR);
  ExpectEveryPartFails("Error: 'Update refused' updating note");  // 67609
}

// Documents that cannot be created: the analysis database's handle is gone.
TEST_F(RefusedPartDocuments, FailedCreatesAreReportedAndMarked) {
  CQORDNode* heading = nullptr;
  // The headings are made while the database handle is still good. Otherwise the first failure
  // would be that of a heading and not of the part's own document.
  for (const char* group : {"Sections", "Layers", "Other Resources", "Hotspots"})
    ASSERT_EQ(element_->GetGroupNode(group, &heading), 0u);
  context_.analysisDb = 0x7FF0;
  // The text to match starts at the closing quote, so the status message in front of it is left
  // open.
  ExpectEveryPartFails("' opening a note in database");  // 67606
  // Puts the real handle back before TearDown runs.
  context_.analysisDb = analysisDb_;
}

}  // namespace
}  // namespace qord_test

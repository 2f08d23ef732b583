// The action-bar analyzer on bars of actions made from bytes: the tree under "Actions", the
// items of an action's document by flags and code type, the records after an action, damaged
// lengths, and a refused save; then the event formulas of forms and views.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LinkRecordBuilders.h"
#include "PartDocumentFixture.h"
#include "model/ElementEvents.h"
#include "rivov/item.h"

namespace qord_test {
namespace {

// An action record (long header): type, icon 7, flags, the padded title, code and hide formula.
std::string Action(uint16_t type, const std::string& title, const std::string& code, uint32_t flags = 0,
                   const std::string& hide = "") {
  // The fixed part is 22 bytes: the signature at 0, the length at 2, type at 6, icon at 8, flags
  // at 10 and the two text lengths at 14 and 16. DamagedLengths overwrites the words at 14 and 16,
  // so these offsets must stay in step with it.
  std::string bytes(22, '\0');
  PutWord(bytes, 0, 0xFFBE);
  PutWord(bytes, 6, type);
  PutWord(bytes, 8, 7);
  bytes.replace(10, 4, LongBytes(flags));
  PutWord(bytes, 14, static_cast<uint16_t>(title.size()));
  PutWord(bytes, 16, static_cast<uint16_t>(hide.size()));
  bytes += title;
  // The pad puts the code at an even offset and is not counted in the title's length: "Title"
  // stores 5 and its code starts at 28.
  if (title.size() % 2) bytes += '\0';
  // No length is stored for the code; it is what the title and the hide formula leave of the
  // record.
  bytes += code + hide;
  // Written once the parts are in and before the final pad, so the length is that of the record
  // proper: a "Save" action without code gives 22 + 4 = 26.
  bytes.replace(2, 4, LongBytes(static_cast<uint32_t>(bytes.size())));
  if (bytes.size() % 2) bytes += '\0';  // records start at even offsets
  return bytes;
}
// The extension record (word header): control type, the three formulas and the composite id.
std::string Extension(uint16_t control, const std::string& ctrl, const std::string& label, const std::string& id) {
  // The texts follow the 28 fixed bytes without pads between them. The word at 14 stays zero, and
  // RecordsAfterAnAction checks that no fnacPLFormula is written.
  std::string bytes(28, '\0');
  PutWord(bytes, 0, 0xFF5E);
  PutWord(bytes, 8, control);
  PutWord(bytes, 10, static_cast<uint16_t>(ctrl.size()));
  PutWord(bytes, 12, static_cast<uint16_t>(label.size()));
  PutWord(bytes, 16, static_cast<uint16_t>(id.size()));
  bytes += ctrl + label + id;
  PutWord(bytes, 2, static_cast<uint16_t>(bytes.size()));
  if (bytes.size() % 2) bytes += '\0';
  return bytes;
}
// The language-entry record (word header): platform and code type.
std::string LanguageEntry(uint16_t platform, uint16_t codeType) {
  // The size is fixed and even, so the length is a constant and no pad is needed.
  std::string bytes(16, '\0');
  PutWord(bytes, 0, 0xFF5F);
  PutWord(bytes, 2, 16);
  PutWord(bytes, 4, platform);
  PutWord(bytes, 8, codeType);
  return bytes;
}

// Script code that opens with a marker line. CodeTypes expects an action of type 8 to count as a
// script when its code starts like this.
const std::string kMarker = "'++RivovScript Development Environment:2:5:(Options):0:66\nSub Click\nEnd Sub\n";

// Each test builds a bar from bytes, runs it through Analyze and reads the result back from the
// node tree and the saved documents. ActionId ties the two together: the nth action record of the
// first bar analysed is the nth action node.
class ActionBars : public PartDocuments {
 protected:
  void SetUp() override {
    PartDocuments::SetUp();
    // The note is made in the source database, so it comes after the base SetUp and is closed
    // before the base TearDown.
    ASSERT_EQ(NoteCreate(sourceDb_, &design_), NOERROR);
  }
  void TearDown() override {
    NoteClose(design_);
    PartDocuments::TearDown();
  }
  KRVSTATUS Analyze(const std::string& records) {
    // The value starts with its type word, as a stored item does, and the records follow it.
    const std::string value = WordBytes(TYPE_COMPOSITE) + records;
    KRVSTATUS status = 0;
    CKRVItemComposite bar(value.data(), static_cast<uint32_t>(value.size()), &status);
    EXPECT_EQ(status, 0u);
    // The analyzer's status goes back unchecked so that a test can expect a failure.
    return element_->AnalyzeActionBar(bar, design_);
  }
  // The "Actions" heading's children: the bar first, then the actions.
  std::vector<CQORDNode*> Nodes() const {
    CQORDNode* group = nullptr;
    std::vector<CQORDNode*> nodes;
    // A missing heading gives an empty list, which ActionId turns into 0 instead of reading past
    // the end.
    if (element_->FindChildByName("Actions", &group) != 0) return nodes;
    for (const auto& child : group->GetChildren()) nodes.push_back(child.get());
    return nodes;
  }
  NOTEID ActionId(size_t index) const {
    const auto nodes = Nodes();
    // The bar takes the first place, so action 0 is nodes[1]. An index with no node gives 0, which
    // is no document's id.
    return index + 1 < nodes.size() ? nodes[index + 1]->GetNoteId() : 0;
  }
  NOTEHANDLE design_ = NULLHANDLE;
};

TEST_F(ActionBars, TreeAndItemsOfAnUntitledActionWithFlagsZero) {
  const std::string formula = CompiledFormula("Subject");
  // The first action has flags zero, the second sets the five bits that switch off what zero flags
  // bring, so the two sets of expectations are opposites.
  ASSERT_EQ(Analyze(Action(1, "", formula) + Action(5, "Save", "", 0x80 | 0x08 | 0x04 | 0x10 | 0x100)), 0u);
  const auto nodes = Nodes();
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_NE(dynamic_cast<CQORDActionBar*>(nodes[0]), nullptr);
  // The node keeps the empty title as its key; "(Untitled)" stands in for it in the document's key
  // and name.
  EXPECT_EQ(std::string(nodes[1]->GetKey().GetText()), "");
  EXPECT_EQ(std::string(nodes[2]->GetKey().GetText()), "Save");
  const NOTEID id = ActionId(0);
  EXPECT_EQ(Text(id, "$QORDKey"), "(Untitled)");
  EXPECT_EQ(Text(id, "fspvName_WB"), "(Untitled)");
  EXPECT_EQ(Text(id, "Form"), "CNAC00");
  EXPECT_EQ(Number(id, "fspvSort_WB"), 1);
  EXPECT_EQ(Number(id, "fspvIcon_WB"), 159);
  // The title item is written though it is empty, so its presence is checked apart from its text.
  EXPECT_TRUE(Has(id, "fnacTitle"));
  EXPECT_EQ(Text(id, "fnacTitle"), "");
  EXPECT_EQ(List(id, "fnacOptions"), Texts{"RivovFlow_Open"});
  // Hiding works by absent bits here: with no flag set the action counts as hidden in all four
  // read and edit modes, and "Hide_When" joins its code type.
  EXPECT_EQ(List(id, "fhwpHide"), (Texts{"Read", "Read_Preview", "Edit", "Edit_Preview"}));
  EXPECT_EQ(List(id, "fccdType"), (Texts{"Formula", "Hide_When"}));
  EXPECT_EQ(Code(id, "fccdFormula"), "Subject");
  // The 7 is the icon number that the builder puts in each action record.
  EXPECT_EQ(Text(id, "fnacPicture"), "7");
  EXPECT_EQ(Text(id, "fnacPictureLocation"), "Left");
  // An action's parent reference names the document of the heading, not that of the bar beside it.
  EXPECT_EQ(RefTarget(id), UnidText(nodes[0]->GetParent()->GetNoteId()));
  // Every hide flag set and no hide-when: nothing hidden, the type alone.
  const NOTEID save = ActionId(1);
  EXPECT_EQ(Number(save, "fnacPosition"), 2);
  EXPECT_EQ(List(save, "fhwpHide"), Texts{"<absent>"});  // an empty list writes no item
  EXPECT_EQ(List(save, "fccdType"), Texts{"Standard"});
}

TEST_F(ActionBars, OptionHideAndPictureFlags) {
  const std::string hide = CompiledFormula("@IsNewDoc");
  // None of the five bits set on "Save" in the test before is among these, so the read and edit
  // hides stay in the list next to the ones asked for here.
  const uint32_t all = 0x01 | 0x02 | 0x20 | 0x1000 | 0x40 | 0x80000 | 0x800000 | 0x10000 | 0x10000000 | 0x20000000 |
                       0x4000 | 0x2000 | 0x4000000 | 0x100000;
  ASSERT_EQ(Analyze(Action(4, "All", "", all, hide)), 0u);
  const NOTEID id = ActionId(0);
  EXPECT_EQ(List(id, "fnacOptions"), (Texts{"Menu", "ActionBar", "RivovFlow", "RivovFlow_Front", "RivovFlow_Close",
                                            "RightAlign", "IconOnly", "Shared", "Popup", "Split"}));
  // The list ends with "Formula" because this action carries a hide formula, whose text goes to
  // fhwpFormula.
  EXPECT_EQ(List(id, "fhwpHide"), (Texts{"Read", "Read_Preview", "Edit", "Edit_Preview", "Web", "Rivov", ".mobile",
                                         "Formula"}));
  EXPECT_EQ(Code(id, "fhwpFormula"), "@IsNewDoc");
  // The record still holds icon 7, yet with these flags no picture number is written.
  EXPECT_FALSE(Has(id, "fnacPicture"));
  EXPECT_EQ(Text(id, "fnacPictureLocation"), "Right");
}

TEST_F(ActionBars, CodeTypes) {
  // The number in the item's name is the action's place counted from 0, so this is the source of
  // the third action.
  WriteTextItem(design_, "$$ACTSRC_2", CKRVString("Sub Click\nEnd Sub"));
  // The length 4 is given because the bytes hold a zero, at which a plain C string would end.
  const std::string simple = std::string("\x10\x00\x81\x02", 4) + std::string(8, '\0');
  struct Case {
    std::string record;
    Texts types;     // fccdType
    Texts allTypes;  // fnacType
  };
  // The order matters: the third case must stay third to match its source item, and the seventh
  // must have none. Type 7 is JavaScript unless such an item exists, and type 8 is told by its
  // code bytes. Flags 0x80 keep "Hide_When" out of the lists, which the first case shows without
  // them.
  const Case cases[] = {
      {Action(1, "F", CompiledFormula("1")), {"Formula", "Hide_When"}, {"Formula", "Hide_When"}},
      {Action(2, "S", kMarker, 0x80), {"Script"}, {"Script"}},
      {Action(7, "From source", std::string(4, '\0'), 0x80), {"Script"}, {"Script"}},  // third: "$$ACTSRC_2"
      {Action(8, "Marker", kMarker, 0x80), {"Script"}, {"Script"}},
      {Action(3, "Simple", simple, 0x80), {"Simple_Action"}, {"Simple_Action"}},
      {Action(8, "Simple bytes", simple, 0x80), {"Simple_Action"}, {"Simple_Action"}},
      {Action(7, "Empty", "", 0x80), {"JavaScript"}, {"JavaScript"}},
      {Action(9, "Other", "", 0x80), {"Unknown"}, {"Unknown"}},
  };
  std::string bar;
  // The cases share one bar, so that the places run from 0 to 7 and case i is action i.
  for (const Case& c : cases) bar += c.record;
  ASSERT_EQ(Analyze(bar), 0u);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(List(ActionId(i), "fccdType"), cases[i].types);
    EXPECT_EQ(List(ActionId(i), "fnacType"), cases[i].allTypes);
  }
  // The two scripts come from different places: the second action's from its own record, marker
  // included, and the third's from the design note's item.
  EXPECT_EQ(Code(ActionId(1), "fccdScript").substr(0, 3), "'++");
  EXPECT_EQ(Code(ActionId(2), "fccdScript").substr(0, 9), "Sub Click");
  // The seventh action has no source item of its own ("$$ACTSRC_6"), so it stays JavaScript.
  EXPECT_FALSE(Has(ActionId(6), "fccdScript"));
}

TEST_F(ActionBars, RecordsAfterAnAction) {
  const std::string ctrl = CompiledFormula("Status"), label = CompiledFormula("\"Go\"");
  // Each extension or language entry belongs to the action before it. The first action gets a full
  // set; the second gets a language entry for platform 2 and an extension with control type 7,
  // neither of which may leave a trace in the type list or the control type.
  ASSERT_EQ(Analyze(Action(7, "Web", "", 0x80) + Extension(1, ctrl, label, "cmp") + LanguageEntry(1, 0) +
                    LanguageEntry(1, 2) + Action(7, "Other platform", "", 0x80) + LanguageEntry(2, 0) +
                    Extension(7, "", "", "")),
            0u);
  const NOTEID id = ActionId(0);
  EXPECT_EQ(Text(id, "fnacCtrlType"), "Checkbox");
  EXPECT_EQ(Code(id, "fnacCtrlFormula"), "Status");
  EXPECT_EQ(Code(id, "fnacLabelFormula"), "\"Go\"");
  EXPECT_FALSE(Has(id, "fnacPLFormula"));
  EXPECT_EQ(Text(id, "fnacCompActionID"), "cmp");
  // Only the first language entry counts: its formula type joins the lists.
  EXPECT_EQ(List(id, "fccdType"), (Texts{"JavaScript", "Formula"}));
  EXPECT_EQ(List(id, "fnacType"), (Texts{"JavaScript", "Formula"}));
  const NOTEID other = ActionId(1);
  EXPECT_EQ(List(other, "fccdType"), Texts{"JavaScript"});
  EXPECT_FALSE(Has(other, "fnacCtrlType"));
  EXPECT_EQ(Text(other, "fnacCompActionID"), "");
}

// A JavaScript event after a formula action joins "JavaScript" to the type lists; the target
// frame and the graphic before it are written too.
TEST_F(ActionBars, EventsTargetAndGraphic) {
  // The word 4 is the length of "_top", as the 8 in the script record is that of "alert(1)"; a
  // changed text needs its number changed too.
  const std::string target = WordRecord(0xFFF2, RecordBody().Word(4).Word(0).Dword(0).Text("_top").AsText());
  // The event record names the event, here 1 for onClick, and the script record after it brings
  // the code.
  const std::string event = WordRecord(0xFFF9, RecordBody().Zeros(4).Word(1).Zeros(22).AsText());
  const std::string script = WordRecord(0xFFDC, RecordBody().Word(0).Word(8).Zeros(10).Text("alert(1)").AsText());
  ASSERT_EQ(Analyze(Action(1, "Web", CompiledFormula("1"), 0x80) + ResourceRecord(0, 1, 0, "go.gif") + target +
                    event + script + Action(4, "Next", "", 0x80)),
            0u);
  const NOTEID id = ActionId(0);
  EXPECT_EQ(Code(id, "fnacTarget"), "_top");
  EXPECT_EQ(List(id, "fevjEvents"), Texts{"onClick"});
  EXPECT_EQ(List(id, "fccdType"), (Texts{"Formula", "JavaScript"}));
  EXPECT_EQ(List(id, "fnacType"), (Texts{"Formula", "JavaScript"}));
  EXPECT_EQ(Code(id, "fnacGraphicValue"), "go.gif");
  // The second action stays plain, which shows that the records gathered for the first are not
  // carried over.
  EXPECT_EQ(List(ActionId(1), "fccdType"), Texts{"Standard"});
}

// Lengths that run past their record: the action keeps its fixed items only; an extension's
// formulas stop where they would run past.
TEST_F(ActionBars, DamagedLengths) {
  std::string titleTooLong = Action(1, "Title", CompiledFormula("1"), 0, "xx");
  // 400 is far more than either record holds, so the title here and the hide formula below would
  // run past the end.
  PutWord(titleTooLong, 14, 400);
  std::string hideTooLong = Action(1, "T", CompiledFormula("1"), 0, "xx");
  PutWord(hideTooLong, 16, 400);
  std::string extension = Extension(0, CompiledFormula("1"), CompiledFormula("2"), "id");
  // This spoils the label's length. The control formula lies before the label and is still read,
  // while the id lies after it and is lost with it.
  PutWord(extension, 12, 400);
  ASSERT_EQ(Analyze(titleTooLong + hideTooLong + Action(1, "E", "") + extension), 0u);
  for (size_t i : {0, 1}) {
    SCOPED_TRACE(i);
    const NOTEID id = ActionId(i);
    // The second action is untitled as well, although its title length is right: one bad length
    // makes the analyzer drop the title, the code and the hide formula together.
    EXPECT_EQ(Text(id, "$QORDKey"), "(Untitled)");
    EXPECT_EQ(List(id, "fnacOptions"), Texts{"RivovFlow_Open"});
    EXPECT_FALSE(Has(id, "fccdFormula"));
    EXPECT_FALSE(Has(id, "fhwpFormula"));
  }
  const NOTEID e = ActionId(2);
  EXPECT_EQ(Text(e, "fnacCtrlType"), "Button");
  EXPECT_EQ(Code(e, "fnacCtrlFormula"), "1");
  EXPECT_FALSE(Has(e, "fnacLabelFormula"));
  EXPECT_FALSE(Has(e, "fnacCompActionID"));
  // Every cut of a whole action and extension reads nothing past its buffer.
  for (const std::string& whole : {Action(1, "Cut", CompiledFormula("1"), 0, "ab"), Extension(0, "ab", "cd", "e")})
    ForEveryCut(whole, [&](std::span<const uint8_t> cut) {
      // A shorter cut has no room for the signature and the length word that is rewritten below.
      if (cut.size() < 4) return;
      std::string record(cut.begin(), cut.end());
      // The length is set to the size of the cut, so the record ends where the buffer does and the
      // lengths inside it are what run past. A cut action of 4 or 5 bytes cannot hold the long
      // length and gets a word instead.
      if (GetWord(record, 0) == 0xFFBE && record.size() >= 6) record.replace(2, 4, LongBytes(record.size()));
      else PutWord(record, 2, static_cast<uint16_t>(record.size()));
      // The whole action in front gives a cut extension something to belong to. The cut record
      // comes last, so an odd size needs no pad.
      EXPECT_EQ(Analyze(Action(1, "A", "") + record), 0u);
    });
}

// The hook refuses the save of the action titled "Refused".
class RefusedActionSaves : public ActionBars {
 protected:
  void SetUp() override {
    // The refusal is switched on before the base SetUp and off after its TearDown, so it spans the
    // whole life of the fixture.
    StartRefusingSaves();
    ActionBars::SetUp();
    InstallHostUICallback(RecordLine);
  }
  void TearDown() override {
    ClearHostUICallback();
    ActionBars::TearDown();
    StopRefusingSaves();
  }
};

TEST_F(RefusedActionSaves, StopTheBarAndKeepTheActionsBefore) {
  // Lines logged earlier would spoil the count below.
  LoggedLines().clear();
  const KRVSTATUS status = Analyze(Action(4, "First", "") + Action(4, "Refused", "") + Action(4, "Third", ""));
  // The failure comes back marked as reported and has been logged once, so a caller need not
  // report it again.
  EXPECT_EQ(status & STATUS_REPORTED_BIT, STATUS_REPORTED_BIT);
  EXPECT_EQ(LoggedLines().size(), 1u);
  const auto nodes = Nodes();
  // The bar and "First" remain: the refused action leaves no node behind, and "Third" is not
  // reached.
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_TRUE(Exists(nodes[1]->GetNoteId()));
}

// Event formulas of an element's own document.
class ElementEvents : public AnalysisDatabase {
 protected:
  void SetUp() override {
    AnalysisDatabase::SetUp();
    // The formulas are read from a note of the source database and the results go to one of the
    // analysis database; neither note is saved.
    ASSERT_EQ(NoteCreate(sourceDb_, &design_), NOERROR);
    ASSERT_EQ(NoteCreate(analysisDb_, &note_), NOERROR);
  }
  void TearDown() override {
    NoteClose(note_);
    NoteClose(design_);
    AnalysisDatabase::TearDown();
  }
  void AddFormula(const char* item, const char* text) {
    const std::string formula = WordBytes(TYPE_FORMULA) + CompiledFormula(text);
    // The type is passed as an argument of its own, so the value starts after the two bytes of the
    // type word.
    ASSERT_EQ(ItemAppend(design_, 0, item, static_cast<uint16_t>(strlen(item)), TYPE_FORMULA, formula.data() + 2,
                         formula.size() - 2),
              NOERROR);
  }
  Texts Events() const {
    std::vector<CKRVString> entries;
    Texts texts;
    // The marker tells a missing list from one that is present but empty.
    if (ReadTextListItem(note_, "fevfEvents", entries) != 0) return {"<absent>"};
    for (const CKRVString& entry : entries) texts.emplace_back(entry.GetText());
    return texts;
  }
  NOTEHANDLE design_ = NULLHANDLE;
  NOTEHANDLE note_ = NULLHANDLE;
};

TEST_F(ElementEvents, FormAndViewFormulas) {
  // The "a" that ends the item's name comes back as the 10 in "Event_10".
  AddFormula("$$FormActiona", "@Command([FileSave])");
  WriteTextItem(design_, "$HTMLHeadTag", CKRVString("not a formula"));
  // A value from an earlier run must go when the design has no formula for it; the text item above
  // has the name but not the type.
  WriteTextItem(note_, "fevfHTMLHead", CKRVString("stale"));
  ASSERT_EQ(AnalyzeEvents(design_, note_, true, nullptr), 0u);
  EXPECT_EQ(Events(), Texts{"Event_10"});
  EXPECT_EQ(CodeText(note_, "fevfEvent_10"), "@Command([FileSave])");
  EXPECT_EQ(CodeText(note_, "fevfHTMLHead"), "<missing>");

  AddFormula("$WEBQueryOpen", "@True");
  // The same notes are now read as a view's. The list item is shared and written anew, while the
  // formula's own item starts with "fevv" instead of "fevf"; the form formula still in the design
  // note is passed over.
  ASSERT_EQ(AnalyzeEvents(design_, note_, false, nullptr), 0u);
  EXPECT_EQ(Events(), Texts{"WebQueryOpen"});
  EXPECT_EQ(CodeText(note_, "fevvWebQueryOpen"), "@True");
}

TEST_F(ElementEvents, AnEmptyListDeletesTheList) {
  // Stands for the list of an earlier run; the design note has no event formula, so the item has
  // to be removed and not left as it was.
  WriteTextItem(note_, "fevfEvents", CKRVString("Event_1"));
  ASSERT_EQ(AnalyzeEvents(design_, note_, true, nullptr), 0u);
  EXPECT_EQ(Events(), Texts{"<absent>"});
}

}  // namespace
}  // namespace qord_test

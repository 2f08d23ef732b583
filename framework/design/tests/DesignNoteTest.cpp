// The design-note classes: the factory's classes by kind, the exact order of the items and
// locations each class offers, action bars and their compiled scripts, and the references
// collected per kind.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "CompositeRecordBuilder.h"
#include "ItemValueTestFixture.h"
#include "design/filedata/FileData.h"
#include "design/notes/ActionBar.h"
#include "design/notes/DesignNoteClasses.h"
#include "design/notes/FormNotes.h"
#include "design/references/DesignReference.h"
#include "richtext/location/BodyRewriter.h"
#include "richtext/rewrite/LanguageServices.h"
#include "richtext/rewrite/ReferenceCollector.h"

namespace {

using namespace composite_test;

// Offer every kind of part; the find-only form never writes.
constexpr uint32_t kOfferAll = REWRITE_OFFER_FORMULA | REWRITE_OFFER_TEXT | REWRITE_OFFER_NAMES |
                               REWRITE_OFFER_SCRIPT | REWRITE_OFFER_OBJECT_CODE;
constexpr uint32_t kFindAll = kOfferAll | REWRITE_FIND_ONLY;

// One line per part offered: the item, the part's kind, the detail kind, the path's entries
// (code and name) and "*" while the selection-formula marker is set.
struct Offers {
  std::vector<std::string> lines;
  std::map<std::string, std::string> replacements;  // part text -> new text
};

KRVSTATUS RecordOffer(int32_t kind, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out,
                      CKRVLocationPath* path, void* userData) {
  auto* offers = static_cast<Offers*>(userData);
  std::string part(static_cast<const char*>(text), length);
  while (!part.empty() && part.back() == '\0') part.pop_back();
  std::string line = std::string(path->GetItemName()) + " " + std::to_string(kind) + " #" +
                     std::to_string(path->GetDetailKind()) + " ";
  for (size_t i = 1; i < path->GetDepth(); ++i)
    line += "[" + std::to_string(path->GetEntry(i).code) + " " + std::string(path->GetEntry(i).name) + "]";
  offers->lines.push_back(line + (path->IsSelectionFormula() ? "*" : ""));
  const auto found = offers->replacements.find(part);
  const std::string put = found == offers->replacements.end() ? std::string(static_cast<const char*>(text), length)
                                                              : found->second;
  return out->AppendBytes(put.data(), static_cast<uint32_t>(put.size()));
}

// An action record as the platform stores it: the 22-byte fixed part, the title padded to
// even length, then the formula.
std::string Action(uint16_t type, const std::string& title, const std::string& formula = "") {
  std::string body;
  body += WordBytes(type);
  body += WordBytes(0);  // icon
  body += LongBytes(0);  // flags
  body += WordBytes(static_cast<uint32_t>(title.size()));
  body += WordBytes(static_cast<uint32_t>(formula.size()));
  body += LongBytes(0);  // share id
  body += title;
  if (title.size() & 1) body.push_back('\0');
  body += formula;
  std::string record;
  record += WordBytes(0xFFBE);
  record += LongBytes(static_cast<uint32_t>(body.size() + 6));
  return record + body;
}

class DesignNotes : public ItemValueTest {
 protected:
  void SetUp() override {
    ItemValueTest::SetUp();
    ASSERT_EQ(CKRVLocationPath::Create(&path_), 0u);
    path_->Push(3, "Element");
  }
  void TearDown() override {
    CKRVLocationPath::Destroy(path_);
    ItemValueTest::TearDown();
  }

  void SetClass(uint16_t noteClass, const char* flags = "") {
    ASSERT_EQ(NoteHeaderSet(note_, NOTE_FIELD_CLASS, &noteClass), NOERROR);
    if (*flags) Text("$Flags", flags);
  }
  void Text(const char* name, const std::string& value) { Append(name, TYPE_TEXT, value); }
  void Texts(const std::vector<const char*>& names) {
    for (const char* name : names) Text(name, std::string("text of ") + name);
  }
  void Composite(const char* name, const std::vector<std::string>& records) {
    Append(name, TYPE_COMPOSITE, Records(records));
  }
  std::unique_ptr<CKRVDesignNote> Made() {
    std::unique_ptr<CKRVDesignNote> made;
    EXPECT_EQ(CreateDesignNote(note_, &made), 0u);
    EXPECT_NE(made, nullptr);
    return made;
  }
  std::vector<std::string> Walk(uint32_t flags, KRVSTATUS expected = 0) {
    Offers offers;
    EXPECT_EQ(Made()->Rewrite(flags, path_, RecordOffer, &offers), expected);
    return offers.lines;
  }
  // Notes of a class and flags holding the named text items, each with the parts its
  // find-only walk offers.
  struct WalkCase {
    uint16_t noteClass;
    const char* flags;
    std::vector<const char*> items;
    std::vector<std::string> expected;
  };
  void ExpectWalks(const std::vector<WalkCase>& cases) {
    for (const WalkCase& c : cases) {
      NoteClose(note_);
      ASSERT_EQ(NoteCreate(db_, &note_), NOERROR);
      SetClass(c.noteClass, c.flags);
      Texts(c.items);
      EXPECT_EQ(Walk(kFindAll), c.expected) << c.noteClass << " " << c.flags;
    }
  }
  bool Has(const char* name) const {
    for (const auto& item : Items())
      if (item.name == name) return true;
    return false;
  }

  CKRVLocationPath* path_ = nullptr;
};

// The factory's class for each kind the class and flags make.
TEST_F(DesignNotes, FactoryMakesTheClassOfEachKind) {
  struct Case {
    uint16_t noteClass;
    const char* flags;
    const std::type_info& type;
  };
  const Case cases[] = {
      {NOTE_CLASS_FORM, "", typeid(CKRVForm)},           {NOTE_CLASS_FORM, "U", typeid(CKRVSubform)},
      {NOTE_CLASS_FORM, "W", typeid(CKRVPage)},          {NOTE_CLASS_FORM, "y", typeid(CKRVSharedActions)},
      {NOTE_CLASS_FORM, "#", typeid(CKRVFrameset)},      {NOTE_CLASS_FORM, "i", typeid(CKRVImage)},
      {NOTE_CLASS_FORM, "@", typeid(CKRVApplet)},        {NOTE_CLASS_FORM, "=", typeid(CKRVStyleSheet)},
      {NOTE_CLASS_FORM, "z", typeid(CKRVDesignNote)},    {NOTE_CLASS_FORM, "g2", typeid(CKRVDesignNote)},
      {NOTE_CLASS_FORM, "g", typeid(CKRVFileResource)},  {NOTE_CLASS_FORM, "gK", typeid(CKRVXPage)},
      {NOTE_CLASS_FORM, "g;", typeid(CKRVCustomControl)}, {NOTE_CLASS_VIEW, "", typeid(CKRVView)},
      {NOTE_CLASS_VIEW, "F", typeid(CKRVView)},          {NOTE_CLASS_VIEW, "G", typeid(CKRVNavigator)},
      {NOTE_CLASS_VIEW, "^", typeid(CKRVSharedColumn)},  {NOTE_CLASS_FILTER, "m", typeid(CKRVOutline)},
      {NOTE_CLASS_FILTER, "f", typeid(CKRVAgent)},       {NOTE_CLASS_FILTER, "t", typeid(CKRVDbScript)},
      {NOTE_CLASS_FILTER, ".", typeid(CKRVScriptLibrary)}, {NOTE_CLASS_FILTER, "k", typeid(CKRVDataConnection)},
      {NOTE_CLASS_FILTER, "{", typeid(CKRVWebService)},  {NOTE_CLASS_FIELD, "", typeid(CKRVSharedField)},
      {NOTE_CLASS_ICON, "", typeid(CKRVIconNote)},       {NOTE_CLASS_INFO, "", typeid(CKRVHelpNote)},
      {NOTE_CLASS_REPLFORMULA, "", typeid(CKRVReplFormula)}, {NOTE_CLASS_DOCUMENT, "", typeid(CKRVDataNote)},
  };
  for (const Case& c : cases) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteCreate(db_, &note), NOERROR);
    uint16_t noteClass = c.noteClass;
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass);
    if (*c.flags) ItemSetText(note, "$Flags", c.flags, static_cast<uint16_t>(strlen(c.flags)));
    std::unique_ptr<CKRVDesignNote> made;
    EXPECT_EQ(CreateDesignNote(note, &made), 0u);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(typeid(*made), c.type) << c.noteClass << " " << c.flags;
    EXPECT_EQ(made->GetNoteHandle(), note);
    made.reset();
    NoteClose(note);
  }
}

// A form with fields, a formula action and two script actions, events, web properties and
// scripts: every part in the walk's order, with its kind, detail kind and location. Script
// text is offered as its text and its closing part.
TEST_F(DesignNotes, FormOffersItsPartsInOrder) {
  SetClass(NOTE_CLASS_FORM);
  Texts({"$TITLE", "$Comment", "$KRVProperties", "$$FormAction0", "$$FormAction1", "$$FormActionC", "$Background",
         "$HTMLCode", "$$FormScript", "$$$FormScript_O", "$Script", "$$A", "$A_O", "$$B", "$B_O", "$WindowTitle",
         "$Readers", "$FormUsers", "$StyleSheetList", "$$ACTSRC_1", "$SCRIPTOBJ_1", "$$ACTSRC_2"});
  Composite("$Body", {Paragraph(), Field("A"), Field("B")});
  Composite("$ACTIONS", {Action(1, "Formula"), Action(2, "First"), Action(2, "Second")});
  const std::vector<std::string> expected = {
      "$TITLE 2 #13 ",
      "$Comment 2 #1 ",
      "$KRVProperties 2 #0 [11 ]",
      "$Body 3 #8 ",
      "$Body 2 #66 ",
      "$Body 3 #8 ",
      "$Body 2 #66 ",
      // The action records: each title, and a script action's script.
      "$ACTIONS 2 #13 [1 Formula]",
      "$ACTIONS 2 #13 [1 First]",
      "$ACTIONS 4 #9 [1 First]",
      "$ACTIONS 2 #13 [1 Second]",
      "$ACTIONS 4 #9 [1 Second]",
      "$$ACTSRC_1 4 #9 [1 First]",
      "$$ACTSRC_1 4 #9 [1 First]",
      "$SCRIPTOBJ_1 5 #9 [1 First]",
      "$$ACTSRC_2 4 #9 [1 Second]",
      "$$ACTSRC_2 4 #9 [1 Second]",
      "$$FormAction0 2 #192 ",
      "$$FormAction1 2 #193 ",
      "$$FormActionC 2 #204 ",
      "$Background 2 #0 [49 ]",
      "$HTMLCode 2 #73 ",
      "$$FormActionC 2 #4 [63 ]",
      "$$FormScript 4 #151 ",
      "$$FormScript 4 #151 ",
      "$$$FormScript_O 5 #151 ",
      "$Script 4 #152 ",
      "$Script 4 #152 ",
      "$$A 4 #9 [4 A]",
      "$$A 4 #9 [4 A]",
      "$A_O 5 #9 [4 A]",
      "$$B 4 #9 [4 B]",
      "$$B 4 #9 [4 B]",
      "$B_O 5 #9 [4 B]",
      "$StyleSheetList 2 #148 ",
      "$WindowTitle 2 #77 ",
      "$Readers 2 #129 ",
      "$FormUsers 2 #130 ",
  };
  EXPECT_EQ(Walk(kFindAll), expected);
}

// The other classes: their items in the walk's order. The view's collation series stops at
// the first missing number and its "$Readers" is offered once; an agent's items keep the
// detail kind the common items left.
TEST_F(DesignNotes, ClassesOfferTheirItemsInOrder) {
  ExpectWalks({
      {NOTE_CLASS_VIEW,
       "",
       {"$TITLE", "$Formula", "$FormFormula", "$Comment", "$ViewAction0", "$ViewActionE", "$Collation", "$Collation1",
        "$Collation2", "$Collation4", "$ViewScript", "$Readers", "$viewers", "$threadview"},
       {"$TITLE 2 #13 ", "$Comment 2 #1 ", "$Formula 2 #86 *", "$FormFormula 2 #85 ", "$ViewAction0 2 #177 ", "$ViewActionE 2 #191 ", "$Collation 2 #84 ", "$Collation1 2 #84 ",
        "$Collation2 2 #84 ", "$ViewScript 4 #151 ", "$ViewScript 4 #151 ", "$Readers 2 #129 ", "$viewers 2 #157 ",
        "$threadview 2 #158 "}},
      {NOTE_CLASS_VIEW,
       "<",
       {"$Formula", "$ViewSQLQuery"},
       {"$ViewSQLQuery 2 #86 *"}},
      {NOTE_CLASS_FILTER,
       "f",
       {"$TITLE", "$Comment", "$AssistAction", "$AgentHScript", "$AssistQuery", "$AssistAction_Ex", "$MachineName",
        "$OnBehalfOf"},
       {"$TITLE 2 #13 ", "$Comment 2 #1 ", "$AssistAction 2 #62 *", "$AgentHScript 4 #62 *", "$AgentHScript 4 #62 *",
        "$AssistQuery 2 #62 ", "$AssistAction_Ex 2 #62 ", "$MachineName 2 #46 ", "$OnBehalfOf 2 #165 "}},
      {NOTE_CLASS_FILTER,
       ".",
       {"$TITLE", "$ScriptLib", "$ScriptLib_O", "$AssistAction", "$JavaScriptLibrary", "$ServerJavaScriptLibrary"},
       {"$TITLE 2 #13 ", "$ScriptLib 4 #9 ", "$ScriptLib 4 #9 ", "$ScriptLib_O 5 #9 ", "$AssistAction 2 #9 ",
        "$JavaScriptLibrary 2 #9 ", "$ServerJavaScriptLibrary 2 #9 "}},
      {NOTE_CLASS_FORM,
       "#",
       {"$TITLE", "$FrameInfo", "$FrameSet", "$WindowTitle", "$CompAppName"},
       {"$TITLE 2 #13 ", "$FrameInfo 2 #62 ", "$FrameSet 2 #62 ", "$WindowTitle 2 #77 ", "$CompAppName 2 #77 "}},
      {NOTE_CLASS_FORM,
       "W",
       {"$TITLE", "$HTMLHeadTag", "$WindowTitle", "$Header"},
       {"$TITLE 2 #13 ", "$HTMLHeadTag 2 #73 ", "$WindowTitle 2 #77 "}},
      {NOTE_CLASS_FORM, "U", {"$WindowTitle", "$Script"}, {"$Script 4 #152 ", "$Script 4 #152 "}},
      {NOTE_CLASS_FILTER,
       "t",
       {"$DBScript", "$DBAction0", "$DBAction9", "$DBActionA"},
       {"$DBScript 4 #9 ", "$DBScript 4 #9 ", "$DBAction9 2 #215 "}},
      {NOTE_CLASS_FORM, "z", {"$TITLE", "$Body", "$Comment"}, {"$TITLE 2 #13 ", "$Comment 2 #1 "}},
  });
}

// A form without a body still has its actions, events and scripts walked, and a replacing
// walk rewrites them.
TEST_F(DesignNotes, FormWithoutBodyStillWalksTheRest) {
  SetClass(NOTE_CLASS_FORM);
  Texts({"$$FormAction0", "$Script", "$WindowTitle"});
  const std::vector<std::string> expected = {"$$FormAction0 2 #192 ", "$Script 4 #152 ", "$Script 4 #152 ",
                                             "$WindowTitle 2 #77 "};
  EXPECT_EQ(Walk(kFindAll), expected);
  Offers offers;
  offers.replacements["text of $WindowTitle"] = "Orders";
  EXPECT_EQ(Made()->Rewrite(kOfferAll, path_, RecordOffer, &offers), 0u);
  EXPECT_EQ(Values("$WindowTitle"), std::vector<std::string>{"Orders"});
}

// Renaming a field to the name of another of the same body ends the walk after the body.
TEST_F(DesignNotes, DuplicateFieldNameEndsTheWalk) {
  SetClass(NOTE_CLASS_FORM);
  Composite("$Body", {Paragraph(), Field("Alpha"), Field("Beta")});
  Texts({"$WindowTitle"});
  EXPECT_EQ(CheckDuplicateFieldNames(note_), 0u);
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), NOERROR);
  SetClass(NOTE_CLASS_FORM);
  Composite("$Body", {Paragraph(), Field("Alpha"), Field("ALPHA")});
  Texts({"$WindowTitle"});
  EXPECT_EQ(CheckDuplicateFieldNames(note_), MSG_DUPLICATE_FIELD_NAME);
  EXPECT_EQ(Walk(kOfferAll, MSG_DUPLICATE_FIELD_NAME).back(), "$Body 2 #66 ");
  EXPECT_EQ(Walk(kFindAll).back(), "$WindowTitle 2 #77 ");  // a find-only walk does not check
}

// Only an action whose record changed loses its compiled script.
TEST_F(DesignNotes, ChangedActionLosesItsCompiledScriptOnly) {
  Texts({"$SCRIPTOBJ_0", "$SCRIPTOBJ_1", "$SCRIPTOBJ_2"});
  const std::string before =
      WithType(TYPE_COMPOSITE, Records({Action(1, "Formula"), Action(2, "One"), Action(2, "Two")}));
  const std::string after =
      WithType(TYPE_COMPOSITE, Records({Action(1, "Formula"), Action(2, "One"), Action(2, "Twx")}));
  KRVSTATUS status = 0;
  const CKRVItemComposite old(before.data(), static_cast<uint32_t>(before.size()), &status);
  ASSERT_EQ(status, 0u);
  const CKRVItemComposite now(after.data(), static_cast<uint32_t>(after.size()), &status);
  ASSERT_EQ(status, 0u);
  DeleteStaleScriptObjects(note_, old, now);
  EXPECT_TRUE(Has("$SCRIPTOBJ_0"));
  EXPECT_TRUE(Has("$SCRIPTOBJ_1"));
  EXPECT_FALSE(Has("$SCRIPTOBJ_2"));
}

// A walk that changes no action record, find only or replacing other records, deletes nothing.
TEST_F(DesignNotes, UnchangedActionsKeepTheirCompiledScripts) {
  SetClass(NOTE_CLASS_FORM, "y");
  Texts({"$SCRIPTOBJ_0", "$$ACTSRC_0"});
  Composite("$ACTIONS", {Action(2, "Run"), composite_test::Text("label")});
  Walk(kFindAll);
  Offers offers;
  offers.replacements["label"] = "other label";
  offers.replacements["text of $$ACTSRC_0"] = "Sub Click\nEnd Sub";
  EXPECT_EQ(Made()->Rewrite(kOfferAll, path_, RecordOffer, &offers), 0u);
  EXPECT_TRUE(Has("$SCRIPTOBJ_0"));
}

// A damaged action record is skipped but still counted.
TEST_F(DesignNotes, ActionRecordsAreCountedEvenWhenDamaged) {
  std::string damaged = Action(2, "Bad");
  damaged[14] = 9;  // a title longer than the record
  const std::string bytes = WithType(TYPE_COMPOSITE, Records({damaged, Action(2, "Good")}));
  KRVSTATUS status = 0;
  const CKRVItemComposite actions(bytes.data(), static_cast<uint32_t>(bytes.size()), &status);
  ASSERT_EQ(status, 0u);
  const auto found = ReadActionRecords(actions);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].index, 1u);
  EXPECT_EQ(std::string(found[0].title), "Good");
}

std::string CompiledFormula(const char* text) {
  DHANDLE block = NULLHANDLE;
  uint16_t length = 0;
  EXPECT_EQ(FormulaCompile(text, static_cast<uint16_t>(strlen(text)), nullptr, 0, &block, &length, nullptr, nullptr,
                           nullptr),
            NOERROR);
  std::string bytes(static_cast<const char*>(MemLock(block)), length);
  MemUnlock(block);
  MemFree(block);
  return bytes;
}

// The merged selection formula is rebuilt from the view's columns only by a walk that
// replaced something in them or in the selection.
TEST_F(DesignNotes, ViewFormulaIsRebuiltOnlyWhenAPartWasReplaced) {
  auto walkReplacing = [&](KRVSTATUS expected) {
    Offers offers;
    offers.replacements["Subject"] = "Topic";
    EXPECT_EQ(Made()->Rewrite(kOfferAll, path_, RecordOffer, &offers), expected);
  };
  SetClass(NOTE_CLASS_VIEW);
  Append("$Formula", TYPE_FORMULA, CompiledFormula("SELECT @All"));
  std::string format(10, '\0'), column(32, '\0');
  format[2] = 1;            // one column
  column[4] = 7;            // its item name's length
  Append("$ViewFormat", TYPE_VIEW_FORMAT, format + column + "Subject");
  const std::string stored = Values("$Formula").front();
  Walk(kFindAll);
  EXPECT_EQ(Values("$Formula").front(), stored);
  Walk(kOfferAll);  // offered, nothing replaced
  EXPECT_EQ(Values("$Formula").front(), stored);
  walkReplacing(0);
  EXPECT_NE(Values("$Formula").front().find("Topic"), std::string::npos);

  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), NOERROR);
  SetClass(NOTE_CLASS_VIEW);
  Text("$Formula", "not compiled");
  Append("$ViewFormat", TYPE_VIEW_FORMAT, format + column + "Subject");
  walkReplacing(MSG_UNEXPECTED_DATATYPE);
}

// A protected agent's own items are found, never replaced; its common items follow the flags.
TEST_F(DesignNotes, ProtectedAgentKeepsItsOwnItems) {
  SetClass(NOTE_CLASS_FILTER, "f");
  Texts({"$TITLE", "$AssistAction", "$AssistQuery"});
  Text("$AssistFlags", "P");
  Offers offers;
  offers.replacements = {{"text of $TITLE", "New"}, {"text of $AssistQuery", "New"}, {"text of $AssistAction", "New"}};
  EXPECT_EQ(Made()->Rewrite(kOfferAll, path_, RecordOffer, &offers), 0u);
  EXPECT_EQ(offers.lines.size(), 3u);
  EXPECT_EQ(Values("$TITLE"), std::vector<std::string>{"New"});
  EXPECT_EQ(Values("$AssistQuery"), std::vector<std::string>{"text of $AssistQuery"});
  EXPECT_EQ(Values("$AssistAction"), std::vector<std::string>{"text of $AssistAction"});
}

// An agent without an action, a navigator without a layout or a dataset and a shared field
// without a name have the items they hold walked, and the walk succeeds.
TEST_F(DesignNotes, MissingItemsDoNotEndTheWalk) {
  ExpectWalks({
      {NOTE_CLASS_FILTER, "f", {"$AgentHScript", "$AssistQuery"},
       {"$AgentHScript 4 #62 *", "$AgentHScript 4 #62 *", "$AssistQuery 2 #62 "}},
      {NOTE_CLASS_VIEW, "G", {"$TITLE"}, {"$TITLE 2 #13 "}},
      {NOTE_CLASS_VIEW, "G", {"$ViewMapDataset"}, {"$ViewMapDataset 2 #62 "}},
      {NOTE_CLASS_FIELD, "", {"$Fields"}, {"$Fields 2 #72 "}},
  });
}

// An emptied "$Comment" is removed; an emptied "$TITLE" stays as an empty item.
TEST_F(DesignNotes, EmptiedCommentIsRemovedTitleStays) {
  SetClass(NOTE_CLASS_FORM, "z");
  Texts({"$TITLE", "$Comment"});
  Offers offers;
  offers.replacements = {{"text of $TITLE", ""}, {"text of $Comment", ""}};
  EXPECT_EQ(Made()->Rewrite(kOfferAll, path_, RecordOffer, &offers), 0u);
  EXPECT_TRUE(Has("$TITLE"));
  EXPECT_FALSE(Has("$Comment"));
}

// A data document's items in case-insensitive order, each name once; a profile's name never.
TEST_F(DesignNotes, DataNoteWalksEveryItemOnce) {
  SetClass(NOTE_CLASS_DOCUMENT);
  Texts({"beta", "Alpha", "Gamma", "Delta"});
  const std::vector<std::string> document = {"Alpha 2 #0 [6 Alpha]", "beta 2 #0 [6 beta]", "Delta 2 #0 [6 Delta]",
                                             "Gamma 2 #0 [6 Gamma]"};
  EXPECT_EQ(Walk(kFindAll), document);
  Texts({"ALPHA"});
  EXPECT_EQ(Walk(kFindAll).size(), 3u);  // "Alpha" twice is walked once (its two texts offer nothing)
  Text("$name", "$profile_007Options_");
  for (const auto& line : Walk(kFindAll)) EXPECT_EQ(line.find("$name"), std::string::npos) << line;
}

// The icon note's title parts, each under its own detail kind, written back as "$TITLE".
TEST_F(DesignNotes, IconNoteOffersItsTitleParts) {
  SetClass(NOTE_CLASS_ICON);
  const std::string info = "Orders\nSales\nTemplate\nDesign";
  ASSERT_EQ(ItemSetText(note_, "$TITLE", info.data(), static_cast<uint16_t>(info.size())), NOERROR);
  Texts({"$DefaultNavigator", "$DefaultClientXPage"});
  Offers offers;
  offers.replacements["Sales"] = "Purchases";
  EXPECT_EQ(Made()->Rewrite(kOfferAll, path_, RecordOffer, &offers), 0u);
  const std::vector<std::string> expected = {"$TITLE 2 #13 ", "$TITLE 2 #58 ", "$TITLE 2 #59 ", "$TITLE 2 #60 ",
                                             "$DefaultNavigator 2 #131 ", "$DefaultClientXPage 2 #163 "};
  EXPECT_EQ(offers.lines, expected);
  EXPECT_EQ(Values("$TITLE"), std::vector<std::string>{"Orders\nPurchases\nTemplate\nDesign"});
}

// A shared field offers its script under its own "Field" entry, then the item of its name.
TEST_F(DesignNotes, SharedFieldOffersItsScriptAndItsItem) {
  SetClass(NOTE_CLASS_FIELD);
  Text("$TITLE", "Total");
  Texts({"$$Total", "$$FormScript_O", "Total", "$Fields"});
  const std::vector<std::string> expected = {"$TITLE 3 #13 ",         "$Fields 2 #72 ",        "$$Total 4 #0 [4 Total]",
                                             "$$Total 4 #0 [4 Total]", "$$FormScript_O 5 #0 ",  "Total 3 #0 "};
  EXPECT_EQ(Walk(kFindAll), expected);
}

// What CollectReferences adds, per kind. Script text names its libraries through a finder
// standing in for the language tools.
KRVSTATUS FindUsedLibrary(const char* text, uint16_t length, ReferenceCollector* collector) {
  const std::string script(text, length);
  const size_t use = script.find("Use \"");
  if (use == std::string::npos) return 0;
  const size_t end = script.find('"', use + 5);
  std::unique_ptr<DesignReference> reference;
  CreateDesignReference(DESIGN_KIND_SCRIPT_LIBRARY, script.substr(use + 5, end - use - 5).c_str(), collector->path,
                        &reference);
  return AddDesignReference(collector->references, std::move(reference));
}

// Elements stored as file data walk their file after the common items: XPage markup is
// rewritten and names the references, other files are only found.
TEST_F(DesignNotes, FileDataElementsWalkTheirFiles) {
  const std::string markup = "<xp:view xmlns:xp=\"x\"><xp:include pageName=\"/other.xsp\"/></xp:view>";
  const std::string changed = "<xp:view xmlns:xp=\"x\"><xp:include pageName=\"/moved.xsp\"/></xp:view>";
  auto fileData = [&] {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(ReadFileData(note_, &bytes), 0u);
    return std::string(bytes.begin(), bytes.end());
  };
  auto offeredUnder = [](const std::vector<std::string>& lines, int detail) {
    for (const std::string& line : lines)
      if (line.find("#" + std::to_string(detail) + " ") != std::string::npos) return true;
    return false;
  };

  SetClass(NOTE_CLASS_FORM, "gK");
  Text("$TITLE", "Home");
  ASSERT_EQ(WriteFileData(note_, std::vector<uint8_t>(markup.begin(), markup.end())), 0u);
  const auto found = Walk(kFindAll);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.front().rfind("$TITLE", 0), 0u);
  EXPECT_TRUE(offeredUnder(found, DETAIL_XPAGE_SOURCE));
  Offers offers;
  offers.replacements[markup] = changed;
  ASSERT_EQ(Made()->Rewrite(kOfferAll, path_, RecordOffer, &offers), 0u);
  EXPECT_EQ(fileData(), changed);
  DesignReferenceList list;
  ASSERT_EQ(Made()->CollectReferences(COLLECT_REFERENCES_MODE, path_, NULLHANDLE, &list), 0u);
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_STREQ(list.GetReference(0).Name.GetText(), "moved.xsp");

  // A style sheet's file is walked find only: never replaced.
  ASSERT_EQ(ItemDelete(note_, "$Flags", 6), NOERROR);
  SetClass(NOTE_CLASS_FORM, "=");
  const std::string css = "body { color: red; }";
  ASSERT_EQ(WriteFileData(note_, std::vector<uint8_t>(css.begin(), css.end())), 0u);
  Offers cssOffers;
  cssOffers.replacements[css] = "body {}";
  ASSERT_EQ(Made()->Rewrite(kOfferAll, path_, RecordOffer, &cssOffers), 0u);
  EXPECT_EQ(fileData(), css);
}

TEST_F(DesignNotes, ReferencesCollectedPerKind) {
  const LanguageServices saved = GetLanguageServices();
  LanguageServices services = saved;
  services.collectScriptReferences = FindUsedLibrary;
  InstallLanguageServices(services);
  struct Case {
    uint16_t noteClass;
    const char* flags;
    std::vector<std::pair<const char*, const char*>> items;
    std::vector<std::string> expected;  // kind and name
  };
  const Case cases[] = {
      {NOTE_CLASS_FORM, "", {{"$Script", "Use \"Tools\"\nUse \"Tools\""}, {"$FrameInfo", "Main"}},
       {"11 Tools", "17 Main"}},
      {NOTE_CLASS_FORM, "y", {{"$$FormScript", "Use \"Shared\""}}, {"11 Shared"}},
      {NOTE_CLASS_VIEW, "", {{"$FrameInfo", "Frames"}, {"$ThreadView", "Threads"}, {"$ViewScript", "Use \"V\""}},
       {"11 V", "17 Frames", "3 Threads"}},
      {NOTE_CLASS_FILTER, "f", {{"$AssistAction", "x"}, {"$AgentHScript", "Use \"Agents\""}}, {"11 Agents"}},
      {NOTE_CLASS_FILTER, ".", {{"$ScriptLib", "Use \"Base\""}}, {"11 Base"}},
      {NOTE_CLASS_FORM, "#", {{"$CompAppName", "App"}}, {}},
  };
  for (const Case& c : cases) {
    NoteClose(note_);
    ASSERT_EQ(NoteCreate(db_, &note_), NOERROR);
    SetClass(c.noteClass, c.flags);
    for (const auto& [name, value] : c.items) Text(name, value);
    DesignReferenceList list;
    EXPECT_EQ(Made()->CollectReferences(COLLECT_REFERENCES_MODE, path_, db_, &list), 0u);
    std::vector<std::string> found;
    for (size_t i = 0; i < list.GetCount(); ++i)
      found.push_back(std::to_string(list.GetReference(i).Kind) + " " + std::string(list.GetReference(i).Name));
    EXPECT_EQ(found, c.expected) << c.noteClass << " " << c.flags;
  }
  // A frameset with its frames names its composite application.
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), NOERROR);
  SetClass(NOTE_CLASS_FORM, "#");
  Composite("$FrameSet", {Paragraph()});
  Text("$CompAppName", "App");
  DesignReferenceList list;
  EXPECT_EQ(Made()->CollectReferences(COLLECT_REFERENCES_MODE, path_, db_, &list), 0u);
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(list.GetReference(0).Kind, DESIGN_KIND_COMPOSITE_APPLICATION);
  InstallLanguageServices(saved);
}

}  // namespace

// Filling a pane: a database's node filled once on first expansion, what each kind of pane
// lists, headers and actions in their order, and the selection tests and counts over it.
#include <algorithm>
#include <string>
#include <vector>

#include "PaneFixture.h"
#include "core/string/LmbcsText.h"
#include "design/itemvalues/ItemTextList.h"
#include "engine/options/HolbrineOptions.h"

namespace {

using Lines = std::vector<std::string>;

// One library database holding a bit of everything a pane can list: plain and inheriting elements,
// a view, an element's own actions, shared actions, an icon and a group object. The expected rows
// in the tests follow from this set, so a note added here changes them.
class PaneFillTest : public PaneFixture {
 protected:
  void SetUp() override {
    PaneFixture::SetUp();
    m_db = MakeDatabase("lib.ntf", "Lib", "StdLib");
    rivov::testkit::AddIconNote(m_db, "Lib\n\nStdLib\n");
    AddNote(m_db, NOTE_CLASS_FORM, "Zeta");
    AddNote(m_db, NOTE_CLASS_FORM, "Beta", {{"$Class", "StdLib"}});
    AddNote(m_db, NOTE_CLASS_VIEW, "Mid");
    AddActionElement(m_db, "Orders", {{"Zulu"}, {"Linked", SHARED, 1}, {"Alpha"}});
    AddActionElement(m_db, "$ACTIONS", {{"Go", SHARED, 1}}, WITH_BOTH, SHARED_ACTIONS_FLAGS, 1);
    // The group object is no note of its own but a text list on the icon note; "Sales" then
    // appears under [25].
    NOTEHANDLE icon = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(m_db, NOTEID_ICON, 0, &icon), NOERROR);
    ASSERT_EQ(WriteTextListFromList(icon, "$GroupObject_0", {CKRVString("Sales")}), NOERROR);
    ASSERT_EQ(NoteSave(icon, 0), NOERROR);
    NoteClose(icon);
  }
  void TearDown() override { DbClose(m_db); }
  DBHANDLE m_db = NULLHANDLE;
};

TEST_F(PaneFillTest, DatabaseFilledOnceOnFirstExpansionInKindAndNumberOrder) {
  CTestPane pane;
  Add(pane, m_db);
  EXPECT_EQ(pane.Lines(), Lines{"Lib (Local)"});
  ATreeNode* database = pane.Root()->firstChild;
  pane.SetNodeState(database, TVE_EXPAND);
  // Kinds come in ascending number. Within a kind the elements are sorted by title (Beta, Orders,
  // Zeta), but actions keep their stored order, so Zulu stays before Alpha.
  const Lines filled = {"Lib (Local)", "  [1]", "    Beta", "    Orders", "      Zulu", "      Linked", "      Alpha",
                        "    Zeta",    "  [3]", "    Mid",  "  [6]",      "    Database Icon", "  [21]",      "    $ACTIONS",
                        "      Go",    "  [25]", "    Sales"};
  EXPECT_EQ(pane.Lines(), filled);
  // The second expansion must find the node already filled; filling it again would list the
  // children twice.
  pane.SetNodeState(database, TVE_COLLAPSE);
  pane.SetNodeState(database, TVE_EXPAND);
  EXPECT_EQ(pane.Lines(), filled);
}

// Elements listed in the platform's collating order, whatever their titles: letters and
// digits, case, punctuation, prefixes and texts beyond ASCII.
TEST_F(PaneFillTest, ElementsSortInCollatingOrder) {
  const std::vector<std::string> titles = {
      "item 10", "Item 9", "item9",  "Item-9", "item 1a", "ITEM 1B", "a",    "A",     "ab",    "a b", "Z",
      "z1",      "z0",     "10",     "9",      "_x",      "x_",      "Ab",   "aB",    "b1c",   "B1b", "x.1",
      "x-1",     "x1",     "caf\x82", "cafe", "cafz",    "Element 100", "Element 99", "element 100a"};
  DBHANDLE db = MakeDatabase("titles.nsf", "Titles", "");
  for (const std::string& title : titles) AddNote(db, NOTE_CLASS_FIELD, title);
  std::vector<std::string> sorted = titles;
  // The expected order is computed with the platform's comparison instead of being written out.
  // The sort is stable, so titles that compare equal stay in the order their notes were added, and
  // the pane is held to the same.
  std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return CompareText(a.data(), static_cast<uint32_t>(a.size()), b.data(), static_cast<uint32_t>(b.size()), 0) < 0;
  });
  CTestPane pane;
  Add(pane, db);
  pane.SetNodeState(pane.Root()->firstChild, TVE_EXPAND);
  Lines expected = {"Titles (Local)", "  [5]"};
  for (const std::string& title : sorted) expected.push_back("    " + title);
  EXPECT_EQ(pane.Lines(), expected);
  DbClose(db);
}

TEST_F(PaneFillTest, WhatEachPaneLists) {
  struct Case {
    const char* name;
    bool mainPane, hideShared, filtered;
    Lines lines;
  };
  // In the editor's tree the icon, $ACTIONS and group object sections are gone, while "Linked"
  // stays because it sits under an ordinary form. The filter drops the unmarked Beta and Orders
  // but still lists the group object.
  const Case cases[] = {
      {"editor's tree", false, true, false,
       {"Lib (Local)", "  [1]", "    Beta", "    Orders", "      Zulu", "      Linked", "      Alpha", "    Zeta", "  [3]",
        "    Mid"}},
      {"filter", true, false, true, {"Lib (Local)", "  [1]", "    Zeta", "  [25]", "    Sales"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTestPane pane;
    pane.m_mainPane = c.mainPane;
    pane.m_hideSharedActions = c.hideShared;
    pane.filtered = c.filtered;
    Add(pane, m_db);
    CHOLBDatabase* database = nullptr;
    size_t position = 0;
    ASSERT_EQ(pane.NextDatabase(&position, &database), NOERROR);
    CKRVNoteSetNode* zeta = nullptr;
    database->GetCollection()->FindByName("Zeta", DESIGN_KIND_FORM, nullptr, &zeta);
    // The mark is set before the node is expanded, because filling happens once and reads it then.
    // It is set in both cases: without a filter it must not hide the unmarked elements.
    zeta->entry->SelectionBits |= HOLB_ENTRY_MATCH;
    pane.SetNodeState(pane.Root()->firstChild, TVE_EXPAND);
    EXPECT_EQ(pane.Lines(), c.lines);
  }
}

TEST_F(PaneFillTest, SystemCommandsListedOnlyWithTheOption) {
  // "Print" is a system command (type word 4).
  std::string value = ActionBarRecord(0);
  for (const auto& [title, type] : {std::pair<const char*, uint16_t>{"Save", 1}, {"Print", 4}}) {
    std::string record = ActionRecord({title});
    // Overwrites the type word at byte 6 of the finished record, the one difference between the
    // two commands apart from the title.
    PutWord(record, 6, type);
    value += record + ByteRecord(0xD7, "cc");
  }
  const NOTEID id = AddNote(m_db, NOTE_CLASS_FORM, "Commands");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(m_db, id, 0, &note), NOERROR);
  for (const char* item : {ACTION_BAR_ITEM, ACTION_BAR_ITEM_V5})
    ASSERT_EQ(ItemAppend(note, ITEM_SIGN, item, static_cast<uint16_t>(strlen(item)), TYPE_ACTION, value.data(),
                         static_cast<uint32_t>(value.size())),
              NOERROR);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  for (const bool show : {false, true}) {
    // Set before the pane is filled. Each pass takes a new pane, since a filled database node
    // would keep the rows of the earlier setting.
    HolbrineOptions::Get().showSystemActions = show;
    CTestPane pane;
    Add(pane, m_db);
    pane.SetNodeState(pane.Root()->firstChild, TVE_EXPAND);
    const Lines lines = pane.Lines();
    const auto commands = std::find(lines.begin(), lines.end(), "    Commands");
    ASSERT_NE(commands, lines.end());
    // The range starts after the "Commands" row and ends at offset 3 with both actions or 2 with
    // one. The row at that end must be "Orders", which proves that no further action was listed.
    EXPECT_EQ(Lines(commands + 1, commands + (show ? 3 : 2)),
              show ? Lines({"      Save", "      Print"}) : Lines({"      Save"}));
    EXPECT_EQ(*(commands + (show ? 3 : 2)), "    Orders");
  }
  // The options are shared by the whole process, so later tests need the switch back off.
  HolbrineOptions::Get().showSystemActions = false;
}

TEST_F(PaneFillTest, SelectionTestsAndCounts) {
  CTestPane pane;
  Add(pane, m_db);
  pane.ExpandAll();
  struct Case {
    std::vector<std::string> selected;
    uint32_t flags;
    bool answer;
  };
  // One fitting node in the selection is enough, as [1] with Beta shows for 0x1. 0x1, 0x2, 0x4,
  // 0x20 and 0x1000 ask for an element, a kind header, a database, a group object and an action.
  // 0x8 narrows to inheriting elements, so Beta passes and Zeta fails. 0x2000 accepts the linked
  // action in a form and 0x4000 the one in $ACTIONS; Zulu is neither.
  const Case cases[] = {
      {{"Beta"}, 0x1, true},
      {{"Zeta"}, 0x1 | 0x8, false},
      {{"Beta"}, 0x1 | 0x8, true},
      {{"[1]"}, 0x1, false},
      {{"[1]"}, 0x2, true},
      {{"[1]", "Beta"}, 0x1, true},
      {{"[1]", "Zeta"}, 0x1 | 0x8 | 0x10, true},
      {{"[1]"}, 0x1 | 0x10, false},
      {{"Lib (Local)"}, 0x4, true},
      {{"Lib (Local)"}, 0x4 | 0x8, false},
      {{"Lib (Local)"}, 0x1 | 0x40, true},
      {{"[1]"}, 0x1 | 0x40, false},
      {{}, 0x40, false},
      {{"Sales"}, 0x20, true},
      {{"Sales"}, 0x1 | 0x4, false},
      {{"Go"}, 0x1000, true},
      {{"Go"}, 0x1000 | 0x2000, false},
      {{"Go"}, 0x1000 | 0x4000, true},
      {{"Linked"}, 0x1000 | 0x2000, true},
      {{"Linked"}, 0x1000 | 0x4000, false},
      {{"Zulu"}, 0x1000 | 0x2000 | 0x4000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.selected.empty() ? "" : c.selected[0]) << " 0x" << std::hex << c.flags);
    pane.SelectOnly(c.selected);
    EXPECT_EQ(pane.TestSelection(c.flags), c.answer);
  }
  // A node given is tested alone.
  pane.SelectOnly({"[1]"});
  EXPECT_TRUE(pane.TestSelection(0x1, pane.Find("Beta")));

  // Seven nodes are selected but only five counted: Beta and Zeta, Sales, Go and Linked. The
  // database and the header have no part in these counts.
  pane.SelectOnly({"Lib (Local)", "[1]", "Beta", "Zeta", "Sales", "Go", "Linked"});
  AUINodeCounts counts;
  pane.CountSelection(&counts, false);
  EXPECT_EQ((std::vector<int32_t>{counts.elements, counts.groupObjects, counts.actions}), (std::vector<int32_t>{2, 1, 2}));
  // With true the count is 3, matching the elements under the selected [1]: Beta, Orders and Zeta,
  // each once although two are also selected themselves. The same record is reused, so the call
  // must start from zero and not add to the earlier 2.
  pane.CountSelection(&counts, true);
  EXPECT_EQ(counts.elements, 3);
}

}  // namespace

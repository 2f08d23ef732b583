// The Library and Database panes: their context menus by node and selection, Delete in
// each, copying through the clipboard database, moving databases between panes, template
// names of open libraries, the Library pane's clicks and search filter, and the Database
// pane as a drop target.
#include <string>
#include <vector>

#include "PaneFixture.h"
#include "core/hostui/HostUICallback.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/nodes/AUIActionNode.h"
#include "holb/ADatabaseView.h"
#include "holb/ALibraryView.h"
#include "holb/ASearchDialog.h"
#include "DialogTestSupport.h"
#include "afxdriver.h"

namespace {

using Lines = std::vector<std::string>;

// The questions asked, and the answer given to each.
std::vector<std::string> g_questions;
// The reply to every message box while AnswerBoxes is installed; a test changes it before the key
// press that asks.
HUIVALUE g_answer = HUI_RESULT_YES;

// Stands in for the host's user interface through CKRVHostUIScope. For a message box the first
// value is a pointer to the question, copied here so that it outlives the call; other kinds of
// request get 0.
HUIVALUE AnswerBoxes(uint16_t kind, HUIVALUE a, HUIVALUE) {
  if (kind != HUI_MESSAGE_BOX) return 0;
  g_questions.emplace_back(reinterpret_cast<const char*>(a));
  return g_answer;
}

// The states other than enabled, as "command:G" (greyed) or "command:R" (removed).
std::string Described(const std::vector<HolbMenuItemState>& states) {
  std::string text;
  // Enabled items are left out, so an empty text means that the whole menu is available. The order
  // of the states is kept and is therefore part of what the tests compare.
  for (const HolbMenuItemState& item : states)
    if (item.state != HOLB_MENU_ENABLED)
      text += (text.empty() ? "" : " ") + std::to_string(item.command) + (item.state == HOLB_MENU_GREYED ? ":G" : ":R");
  return text;
}

// Two real panes wired to each other and to one recording owner, each with one database already
// open and expanded. Both databases have an "Orders" element with actions A, B and C, so a test
// must look a node up in the right pane.
class PanesTest : public PaneFixture {
 protected:
  void SetUp() override {
    PaneFixture::SetUp();
    // These globals outlive a test, so questions and answers of the previous one are cleared
    // first.
    g_questions.clear();
    g_answer = HUI_RESULT_YES;
    m_lib = MakeDatabase("lib.ntf", "Lib", "StdLib");
    rivov::testkit::AddIconNote(m_lib, "Lib\n\nStdLib\n");
    // The comment holds words that are not in the title; the search tests find "Beta" through
    // them.
    AddNote(m_lib, NOTE_CLASS_FORM, "Beta", {{"$Comment", "customer ledger"}});
    AddActionElement(m_lib, "Orders", {{"A"}, {"B"}, {"C"}});
    m_target = MakeDatabase("t1.nsf", "T1", "");
    rivov::testkit::AddIconNote(m_target, "T1\n\n\n");
    AddActionElement(m_target, "Orders", {{"A"}, {"B"}, {"C"}});
    AddActionElement(m_target, "Linker", {{"Linked", SHARED, 1}});
    AddActionElement(m_target, "$ACTIONS", {{"Go", SHARED, 1}}, WITH_BOTH, SHARED_ACTIONS_FLAGS, 1);
    AddNote(m_target, NOTE_CLASS_FORM, "Invoice");
    // The casts give both pointers the common base type, without which the braced list has no
    // single element type to loop over.
    for (AHolbrineTree* pane : {static_cast<AHolbrineTree*>(&m_library), static_cast<AHolbrineTree*>(&m_database)})
      pane->SetOwner(&m_owner);
    m_library.SetOtherPane(&m_database);
    m_database.SetOtherPane(&m_library);
    Add(m_library, m_lib);
    Add(m_database, m_target);
    // Expansion comes after the databases are added, because it fills the nodes that the tests
    // look up by text.
    m_library.ExpandAll();
    m_database.ExpandAll();
  }
  void TearDown() override {
    DbClose(m_lib);
    DbClose(m_target);
  }
  // The action numbers under a node, in order.
  std::vector<size_t> ActionNumbers(ATreeNode* element) {
    std::vector<size_t> numbers;
    // The type is tested before the cast, as only an action node has a number. Reading the numbers
    // from the nodes shows whether the remaining actions were renumbered after a deletion.
    for (ATreeNode* child = element->firstChild; child; child = child->next)
      if (AHolbrineTree::DataOf(child)->IsAction())
        numbers.push_back(static_cast<AUIActionNode*>(AHolbrineTree::DataOf(child))->GetNumber());
    return numbers;
  }
  // Reads the database itself and not the pane, so a change that reached only the tree is noticed.
  // Sorting makes the result independent of the order in which notes are found. Elements with
  // actions, "$ACTIONS" among them, count as forms here.
  Lines FormsOf(DBHANDLE db) {
    Lines titles;
    for (NOTEID id : NotesOf(db, NOTE_CLASS_FORM)) titles.push_back(Text(db, id, "$TITLE"));
    std::sort(titles.begin(), titles.end());
    return titles;
  }

  DBHANDLE m_lib = NULLHANDLE;
  DBHANDLE m_target = NULLHANDLE;
  CPaneProbe<ALibraryView> m_library;
  CPaneProbe<ADatabaseView> m_database;
};

TEST_F(PanesTest, ContextMenusFollowTheNodeAndTheSelection) {
  struct Case {
    bool library;
    Lines selection;
    const char* node;
    // In the Database pane 40143 stays for the plain action "A" and 40142 for the linked one,
    // while "Go" in $ACTIONS loses both. 40145 and 40146 stay for all three actions and go for the
    // database, element and header rows. In the Library pane a selection of two elements also
    // greys 40027 and 40028.
    const char* states;
  } cases[] = {
      {true, {"Lib (Local)"}, "Lib (Local)", ""},
      {true, {"Orders"}, "Orders", "40130:R"},
      {true, {"[1]"}, "[1]", "40101:G 40008:G 40130:R"},
      {true, {"Beta", "Orders"}, "Beta", "40101:G 40008:G 40027:G 40028:G 40131:R 40130:R"},
      {false, {"T1 (Local)"}, "T1 (Local)", "40102:G 40144:G 40008:G 40104:R 40024:R 40145:R 40146:R 40142:R 40143:R"},
      {false, {"Orders"}, "Orders", "40102:G 40104:R 40024:R 40145:R 40146:R 40142:R 40143:R 40130:R"},
      {false, {"A"}, "A", "40102:G 40144:G 40008:G 40104:R 40024:R 40142:R 40131:R 40130:R"},
      {false, {"Linked"}, "Linked", "40102:G 40144:G 40008:G 40104:R 40024:R 40143:R 40131:R 40130:R"},
      {false, {"Go"}, "Go", "40102:G 40008:G 40104:R 40024:R 40142:R 40143:R 40131:R 40130:R"},
      {false, {"[1]"}, "[1]", "40101:G 40102:G 40144:G 40008:G 40104:R 40024:R 40145:R 40146:R 40142:R 40143:R 40130:R"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    if (c.library) {
      // Selected before the states are asked for, since the answer depends on the selection as
      // well as on the node clicked.
      m_library.SelectOnly(c.selection);
      EXPECT_EQ(Described(m_library.MenuStates(m_library.Find(c.node))), c.states);
    } else {
      m_database.SelectOnly(c.selection);
      EXPECT_EQ(Described(m_database.MenuStates(m_database.Find(c.node))), c.states);
    }
  }
}

TEST_F(PanesTest, MenuStatesRemoveItemsAndTheSeparatorsLeftLoose) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(HOLB_MENU_DATABASE_PANE));
  CMenu* popup = menu.GetSubMenu(0);
  m_database.SelectOnly({"Orders"});
  ApplyMenuStates(popup, m_database.MenuStates(m_database.Find("Orders")));
  std::vector<UINT> ids;
  // A separator reports the id 0, so the single 0 in the expected list is the one separator left
  // once the removed commands are gone. The greyed 40102 keeps its place, unlike the removed ones.
  for (int at = 0; at < popup->GetMenuItemCount(); ++at) ids.push_back(popup->GetMenuItemID(at));
  EXPECT_EQ(ids, (std::vector<UINT>{40101, 40102, 40144, 40008, 0, 40029, 40030, 40135, 40131}));
  EXPECT_TRUE(popup->GetMenuState(40102, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(PanesTest, DeleteClosesLibrariesButDeletesFromDatabasesAfterAsking) {
  CKRVHostUIScope scope(AnswerBoxes);
  m_library.SelectOnly({"Lib (Local)", "Orders"});
  // In the Library pane the key closes the database and ignores the selected element: nothing is
  // asked, and both forms are still in the file afterwards.
  m_library.OnKey(VK_DELETE);
  EXPECT_EQ(m_library.GetDatabaseCount(), 0u);
  EXPECT_EQ(FormsOf(m_lib), (Lines{"Beta", "Orders"}));
  EXPECT_TRUE(g_questions.empty());

  struct Case {
    Lines selection;
    HUIVALUE answer;
    const char* question;
    Lines forms;
    // The cases share one database, so each starts from what the last one left. A, B and C are 0,
    // 1 and 2; "No" keeps them all, deleting B moves C from 2 to 1, and deleting A leaves C as 0.
    std::vector<size_t> numbers;  // of the actions left under Orders
  } cases[] = {
      {{"B"}, HUI_RESULT_NO, "Delete selected element permanently from the database?",
       {"$ACTIONS", "Invoice", "Linker", "Orders"}, {0, 1, 2}},
      {{"B"}, HUI_RESULT_YES, "Delete selected element permanently from the database?",
       {"$ACTIONS", "Invoice", "Linker", "Orders"}, {0, 1}},
      {{"Invoice", "A"}, HUI_RESULT_YES, "Delete all selected elements?", {"$ACTIONS", "Linker", "Orders"}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection.front());
    g_questions.clear();
    g_answer = c.answer;
    m_database.SelectOnly(c.selection);
    m_database.OnKey(VK_DELETE);
    EXPECT_EQ(g_questions, Lines{c.question});
    EXPECT_EQ(FormsOf(m_target), c.forms);
    // The node is looked up again after each deletion, so no pointer from before the change is
    // used.
    EXPECT_EQ(ActionNumbers(m_database.Find("Orders")), c.numbers);
  }
  EXPECT_EQ(m_database.Find("B"), nullptr);
  // A read-only pane must refuse before it asks, hence no question at all.
  m_database.m_readOnly = true;
  g_questions.clear();
  m_database.SelectOnly({"Orders"});
  m_database.OnKey(VK_DELETE);
  EXPECT_TRUE(g_questions.empty());
}

TEST_F(PanesTest, CtrlCThenCtrlVCopiesThroughTheClipboardDatabase) {
  CKRVHostUIScope scope(AnswerBoxes);
  g_answer = HUI_RESULT_NO;  // no inheritance for the paste
  m_library.SelectOnly({"Beta"});
  // The pane learns of Ctrl from its own key event, so the control key is sent ahead of the
  // letter.
  m_library.OnKey(VK_CONTROL);
  m_library.OnKey('C');
  m_database.SelectOnly({"T1 (Local)"});
  // Ctrl went to the Library pane only; the Database pane has not seen it and must take this as a
  // plain letter.
  m_database.OnKey('V');  // without Ctrl: nothing pasted
  EXPECT_EQ(FormsOf(m_target), (Lines{"$ACTIONS", "Invoice", "Linker", "Orders"}));
  m_database.OnKey(VK_CONTROL);
  m_database.OnKey('V');
  EXPECT_EQ(FormsOf(m_target), (Lines{"$ACTIONS", "Beta", "Invoice", "Linker", "Orders"}));
  // The pasted element has to show up in the open tree without the database being closed or
  // expanded again.
  EXPECT_NE(m_database.Find("Beta"), nullptr);
}

TEST_F(PanesTest, DatabasesMoveBetweenPanesUnlessAlreadyOpenThere) {
  m_library.SelectOnly({"Lib (Local)"});
  m_library.MoveSelectedDatabasesTo(m_database);
  EXPECT_EQ(m_library.GetDatabaseCount(), 0u);
  EXPECT_EQ(m_database.GetDatabaseCount(), 2u);
  EXPECT_TRUE(m_owner.log.empty());

  // The database is opened in the Library pane again while the other pane still holds it, so the
  // second move is refused: it stays where it is and a warning is logged. The first move logged
  // nothing.
  Add(m_library, m_lib);
  m_library.ExpandAll();
  m_library.SelectOnly({"Lib (Local)"});
  m_library.MoveSelectedDatabasesTo(m_database);
  EXPECT_EQ(m_library.GetDatabaseCount(), 1u);
  EXPECT_EQ(m_owner.log, Lines{"3 Database 'lib.ntf' is already open."});
}

TEST_F(PanesTest, ALibraryIsOpenByItsTemplateNameUnderAnyFile) {
  // Shares only the template name "StdLib" with the open library; file and title differ. The next
  // database has another template name and must not match.
  const DBHANDLE copy = MakeDatabase("copy.ntf", "Lib copy", "StdLib");
  const DBHANDLE other = MakeDatabase("other.ntf", "Other", "OtherLib");
  EXPECT_TRUE(m_library.IsDatabaseOpen(copy));
  EXPECT_FALSE(m_library.IsDatabaseOpen(other));
  EXPECT_TRUE(m_library.IsDatabaseOpen(m_lib));
  EXPECT_FALSE(m_library.IsDatabaseOpen(m_target));
  DbClose(copy);
  DbClose(other);
}

TEST_F(PanesTest, SearchFilterListsOnlyMatchingElements) {
  struct Case {
    const char* name;
    // Matched against Beta's comment "customer ledger". "ledg" fits inside a word but fails once
    // whole words are asked for, and the accented term fits only while accents are ignored.
    std::vector<std::u16string> terms;
    HolbSearchMode mode;
    uint32_t options;
    Lines listed;
  } cases[] = {
      {"any", {u"ledger", u"absent"}, HOLB_SEARCH_ANY, 0, {"Lib (Local)", "  [1]", "    Beta"}},
      {"all, one missing", {u"ledger", u"absent"}, HOLB_SEARCH_ALL, 0, {"Lib (Local)"}},
      {"all", {u"ledger", u"customer"}, HOLB_SEARCH_ALL, 0, {"Lib (Local)", "  [1]", "    Beta"}},
      {"inside a word", {u"ledg"}, HOLB_SEARCH_ANY, 0, {"Lib (Local)", "  [1]", "    Beta"}},
      {"whole words", {u"ledg"}, HOLB_SEARCH_ANY, TEXT_MATCH_WHOLE_WORDS, {"Lib (Local)"}},
      {"case", {u"Ledger"}, HOLB_SEARCH_ANY, TEXT_MATCH_CASE, {"Lib (Local)"}},
      {"accents", {u"lédger"}, HOLB_SEARCH_ANY, TEXT_MATCH_ACCENTS, {"Lib (Local)"}},
      {"accents ignored", {u"lédger"}, HOLB_SEARCH_ANY, 0, {"Lib (Local)", "  [1]", "    Beta"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_owner.log.clear();
    // All cases run on the same pane, so a search must drop the marks of the one before: the first
    // case finds Beta, and the second has to list the database alone.
    m_library.RunSearch({c.terms, c.mode, c.options});
    EXPECT_NE(m_library.GetFilter(), nullptr);
    m_library.ExpandAll();
    EXPECT_EQ(m_library.Lines(), c.listed);
    // The database row is listed in every case, so only a second row means that something was
    // found and logged.
    const bool found = c.listed.size() > 1;
    const Lines log = found ? Lines{"1 Found in 'Beta'", "1 Finished Searching"} : Lines{"1 Finished Searching"};
    EXPECT_EQ(m_owner.log, log);
  }
  // Without a filter the elements that did not match come back, "Orders" among them.
  m_library.SetFilter(nullptr);
  m_library.ExpandAll();
  EXPECT_NE(m_library.Find("Orders"), nullptr);
}

// The panes in a window, for clicks and drags.
class PaneWindowsTest : public PanesTest {
 protected:
  void SetUp() override {
    PanesTest::SetUp();
    ASSERT_TRUE(m_host.CreateEx(0, u"HolbHost", u"Panes", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                                CRect(0, 0, 500, 300), nullptr, 0));
    ASSERT_TRUE(m_library.CreatePane(RECT{0, 0, 240, 280}, &m_host, 1007));
    ASSERT_TRUE(m_database.CreatePane(RECT{250, 0, 490, 280}, &m_host, 1006));
    // The trees were filled before the windows existed, so the list rows are built from them now;
    // clicks and row positions need those rows.
    m_library.RebuildList();
    m_database.RebuildList();
  }
  void TearDown() override {
    // The panes go before their parent window, and the windows before the databases are closed.
    m_library.DestroyWindow();
    m_database.DestroyWindow();
    m_host.DestroyWindow();
    PanesTest::TearDown();
  }
  // The middle of a node's row, 60 pixels in from its left edge, packed as a mouse message carries
  // it. The node must have a row in the list, so it may not lie under a collapsed parent.
  template <class Pane>
  static LPARAM PointOf(Pane& pane, const char* text) {
    RECT rect{};
    pane.GetItemRect(pane.FindEntry(pane.Find(text)), &rect);
    return MAKELPARAM(rect.left + 60, (rect.top + rect.bottom) / 2);
  }
  // Press and release at one point, so no drag starts. As in real mouse messages, the left button
  // flag is set on the press and absent from the release.
  void Click(const char* text, WPARAM keys) {
    const LPARAM point = PointOf(m_library, text);
    m_library.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, point);
    m_library.SendMessage(WM_LBUTTONUP, keys, point);
  }
  Lines Selected() {
    Lines selected;
    // Reads the selection from the marked lines and strips the star and the indentation: "*
    // Beta" becomes "Beta".
    for (const std::string& line : m_library.Lines())
      if (line[0] == '*') selected.push_back(line.substr(line.find_first_not_of("* ")));
    return selected;
  }
  CWnd m_host;
};

TEST_F(PaneWindowsTest, ClicksToggleSelectARangeAndReselect) {
  // Steps build on each other. Ctrl adds Orders to Beta, then a second Ctrl click takes Beta out
  // again. That click still makes Beta the anchor, so Shift on B selects the four rows from Beta
  // down to B.
  struct Step {
    const char* node;
    WPARAM keys;
    Lines selected;
  } steps[] = {
      {"Beta", 0, {"Beta"}},
      {"Orders", MK_CONTROL, {"Beta", "Orders"}},
      {"Beta", MK_CONTROL, {"Orders"}},
      {"B", MK_SHIFT, {"Beta", "Orders", "A", "B"}},  // from the anchor the last toggle left
      {"A", 0, {"A"}},                         // a press on the selection, released in place
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.node);
    Click(step.node, step.keys);
    EXPECT_EQ(Selected(), step.selected);
  }
}

TEST_F(PaneWindowsTest, DragOverMakesTheNodeUnderThePointTheDropTarget) {
  // Starts at -1, a value the handler does not answer with, so an answer that was never written is
  // not taken for a refusal or a consent.
  int32_t accept = -1;
  m_database.SendMessage(HOLB_DRAG_OVER, static_cast<WPARAM>(PointOf(m_database, "Invoice")),
                         reinterpret_cast<LPARAM>(&accept));
  EXPECT_EQ(accept, 1);
  EXPECT_EQ(m_database.m_dropTarget, m_database.Find("Invoice"));
  EXPECT_FALSE(m_database.IsDropOnAction());
  m_database.SendMessage(HOLB_DRAG_OVER, static_cast<WPARAM>(PointOf(m_database, "Linked")),
                         reinterpret_cast<LPARAM>(&accept));
  EXPECT_TRUE(m_database.IsDropOnAction());
  // A point near the bottom of the 280 pixel high pane, below the last row: the drop is refused
  // and the earlier target is forgotten.
  m_database.SendMessage(HOLB_DRAG_OVER, MAKEWPARAM(60, 270), reinterpret_cast<LPARAM>(&accept));
  EXPECT_EQ(accept, 0);
  EXPECT_EQ(m_database.m_dropTarget, nullptr);
  // Sets a target again first; after the refusal it was already null, and the leave message would
  // have had nothing to clear.
  m_database.SendMessage(HOLB_DRAG_OVER, static_cast<WPARAM>(PointOf(m_database, "Invoice")),
                         reinterpret_cast<LPARAM>(&accept));
  m_database.SendMessage(HOLB_DRAG_LEAVE);
  EXPECT_EQ(m_database.m_dropTarget, nullptr);

  // Collapsed so that hovering has something to open. Find walks the tree, but FindEntry gives the
  // row in the list, so a result of 0 or more shows that the header became visible.
  m_database.CollapseAll();
  m_database.SendMessage(WM_MOUSEHOVER, 0, PointOf(m_database, "T1 (Local)"));
  ASSERT_NE(m_database.Find("[1]"), nullptr);
  EXPECT_GE(m_database.FindEntry(m_database.Find("[1]")), 0);
}

TEST_F(PanesTest, FilterDialogReadsTheModeTheTermsAndTheOptions) {
  CScriptedDriver driver;
  // Registered before DoModal, which does not return until the dialog is closed; the script runs
  // while it is open.
  driver.ExpectDialog(IDD_HOLB_FILTER, [](CDialogHandle& d) {
    EXPECT_TRUE(d.Screenshot(ScreenshotPath("holb-filter.png")));
    d.Type(IDC_HOLB_FILTER_FIRST_TERM, u"ledger");
    // Seven places after the first term, the eighth and last field. The empty fields between are
    // kept in the result, so a term's position is preserved.
    d.Type(IDC_HOLB_FILTER_FIRST_TERM + 7, u"customer");
    d.Check(IDC_HOLB_FILTER_ALL, 1);
    d.Check(IDC_HOLB_FILTER_CASE, 1);
    d.Click(IDOK);
  });
  // The script leaves the accents option alone and adds the case option, so both must come back.
  // The old term and mode are replaced.
  ASearchDialog dialog(HolbSearch{{u"old"}, HOLB_SEARCH_ANY, TEXT_MATCH_ACCENTS});
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(driver.Finish(), "");
  const HolbSearch& search = dialog.GetSearch();
  EXPECT_EQ(search.mode, HOLB_SEARCH_ALL);
  EXPECT_EQ(search.options, static_cast<uint32_t>(TEXT_MATCH_CASE | TEXT_MATCH_ACCENTS));
  EXPECT_EQ(search.terms, (std::vector<std::u16string>{u"ledger", u"", u"", u"", u"", u"", u"", u"customer"}));
}

}  // namespace

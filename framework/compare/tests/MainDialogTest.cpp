// The main compare dialog driven offscreen over two databases: the display check boxes
// rebuilding the trees, the preferences, the report command with its outcomes, and which
// ways of closing keep the options.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "afxdriver.h"
#include "compare/dialogs/DIFFPPageGeneral.h"
#include "compare/filters/FilterSet.h"
#include "compare/maindialog/DIFFNMainDialog.h"
#include "compare/maindialog/Preview.h"
#include "compare/nodes/DIFFNoteNodeData.h"
#include "compare/session/CompareEntryPoints.h"
#include "core/hostui/HostUICallback.h"
#include "CompareStates.h"
#include "ItemFixture.h"
#include "DialogTestSupport.h"
#include "RecordBuilder.h"
#include "ReportTestSupport.h"
#include "core/controls/HelpTopic.h"
#include "fixture_notes.h"
#include "rivov/compound_text.h"
#include "rivov/db.h"
#include "win/shell.h"
#include "win/text.h"

namespace {

// Fixture that runs the dialog from inside a script. Run queues the script with m_driver and then
// opens the dialog, which returns once the script has closed it; expectations set in the script
// are checked while the session is alive. The two forms differ in "Price" alone, so the tests can
// tell identical rows from differing ones.
class MainDialog : public ItemFixture {
 protected:
  void SetUp() override {
    ItemFixture::SetUp();
    // The options belong to the whole process and are also stored, so each test first puts both
    // back to a known state.
    SaveOptionsShowingAll();
    m_leftNote = Form(m_left, "1");
    m_rightNote = Form(m_right, "2");
  }
  void TearDown() override {
    // Finish answers a text that is empty when the scripted dialogs and boxes went as expected, so
    // a failure inside the driver shows up here.
    EXPECT_EQ(m_driver.Finish(), "");
    // Run sets this to 1 and leaves it so; without the reset it would carry over into the next
    // test.
    NoteCompareRunning = 0;
    ItemFixture::TearDown();
  }
  static void SaveOptionsShowingAll() {
    CompareOptions& options = GetCompareOptions();
    options.Reset();
    // Has to follow Reset, which would otherwise put its own display flags back.
    options.m_displayFlags = 0;
    options.Save();
  }
  // A saved form whose "Price" differs between the databases; the rest is the same.
  NOTEHANDLE Form(DBHANDLE db, const std::string& price) {
    // "Order" is the title on both sides, and "Subject" is equal too, which leaves "Price" as the
    // differing item.
    NOTEHANDLE note = NewNote(db, NOTE_CLASS_FORM, "", "Order");
    SetText(note, "Subject", "shared");
    SetText(note, "Price", price);
    EXPECT_EQ(NoteSave(note, UPDATE_FORCE), NOERROR);
    return note;
  }
  // Runs the main dialog of a session over the two forms (or the left one only).
  void Run(CScriptedDriver::DialogScript script, bool bothSides = true, uint32_t flags = 0) {
    // Routes message boxes to the driver for as long as this object lives, which covers the whole
    // dialog.
    CKRVHostUIScope host(&BoxesThroughDriver);
    CDIFFParentTree session;
    session.Initialize(true);
    // Run drives the session directly instead of through CompareRivovInteractive, so it sets the
    // flag itself.
    NoteCompareRunning = 1;
    ASSERT_EQ(session.BuildRootPair(m_leftNote, bothSides ? m_rightNote : NULLHANDLE, flags, "Before", "After"), NOERROR);
    m_session = &session;
    // The script must be queued before RunMainDialog, because that call does not return until the
    // dialog is closed. A script therefore has to end by closing it.
    m_driver.ExpectDialog(IDD_DIFF_MAIN, std::move(script));
    session.RunMainDialog();
    // The nodes are deleted while the session object still exists, and m_session is cleared so
    // that it does not point at a local that is about to go.
    session.DeleteNode(TVI_ROOT);
    m_session = nullptr;
  }
  static CDIFFChildTree& Tree(CDialogHandle& d, UINT id) {
    // FromHandlePermanent answers the C++ object attached to the window. FromHandle could answer a
    // temporary plain CWnd, for which this cast would be wrong.
    return *static_cast<CDIFFChildTree*>(CWnd::FromHandlePermanent(d.Item(id)));
  }
  // Counts the rows directly below the root. A freshly built tree has none until its root is
  // opened, so 0 after a command is how the tests recognize a rebuild.
  int ChildRows(CDialogHandle& d, UINT id) {
    CDIFFChildTree& tree = Tree(d, id);
    int rows = 0;
    for (HTREEITEM item = tree.GetChildItem(tree.GetRootItem()); item; item = tree.GetNextSiblingItem(item)) ++rows;
    return rows;
  }
  // Opening the root on the left opens the right tree with it; the tests count rows on the right
  // straight afterwards.
  void OpenRoot(CDialogHandle& d) {
    ASSERT_TRUE(d.ClickTreeItem(IDC_DIFF_LEFT_TREE, Tree(d, IDC_DIFF_LEFT_TREE).GetRootItem(),
                                CDialogHandle::TreePart::Button));
  }
  static uint32_t SavedDisplayFlags() {
    // Loads into a fresh object, so the answer is what was stored and not what the live options
    // currently hold.
    CompareOptions saved;
    saved.Load();
    return saved.m_displayFlags;
  }

  CScriptedDriver m_driver;
  // Set only while Run has its dialog open; tests that call CompareRivovInteractive leave it null.
  CDIFFParentTree* m_session = nullptr;
  NOTEHANDLE m_leftNote = NULLHANDLE;
  NOTEHANDLE m_rightNote = NULLHANDLE;
};

TEST_F(MainDialog, DisplayBoxesRebuildBothTreesWithTheNewFlags) {
  Run([&](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_DIFF_LEFT_ITEM), u" Before");
    EXPECT_EQ(d.Text(IDC_DIFF_RIGHT_ITEM), u" After");
    for (UINT box : {IDC_DIFF_SHOW_SMART_FILTER, IDC_DIFF_SHOW_HIDE_IDENTICAL, IDC_DIFF_SHOW_HIDE_UNIQUE})
      EXPECT_EQ(d.CheckState(box), 0) << box;
    OpenRoot(d);
    const int allRows = ChildRows(d, IDC_DIFF_RIGHT_TREE);
    EXPECT_GT(allRows, 2);

    ASSERT_TRUE(d.Check(IDC_DIFF_SHOW_HIDE_IDENTICAL, 1));
    // The box changes the live options at once; whether they are stored depends on how the dialog
    // is closed.
    EXPECT_EQ(GetCompareOptions().m_displayFlags, DISPLAY_HIDE_IDENTICAL);
    for (UINT tree : {IDC_DIFF_LEFT_TREE, IDC_DIFF_RIGHT_TREE}) {
      // Both trees were built anew and are collapsed, so the root has to be opened again before
      // rows can be counted.
      EXPECT_EQ(ChildRows(d, tree), 0) << tree;
      EXPECT_FALSE(d.TreeExpanded(tree, Tree(d, tree).GetRootItem())) << tree;
    }
    OpenRoot(d);
    const int differingRows = ChildRows(d, IDC_DIFF_RIGHT_TREE);
    // "Subject" and the other equal items drop out, and both sides keep the same number of rows.
    EXPECT_LT(differingRows, allRows);
    EXPECT_EQ(ChildRows(d, IDC_DIFF_LEFT_TREE), differingRows);
    ASSERT_TRUE(d.Screenshot(ScreenshotPath("main_dialog.png")));

    ASSERT_TRUE(d.Check(IDC_DIFF_SHOW_SMART_FILTER, 1));
    ASSERT_TRUE(d.Check(IDC_DIFF_SHOW_HIDE_UNIQUE, 1));
    // Each box adds its own flag and leaves the earlier ones set.
    EXPECT_EQ(GetCompareOptions().m_displayFlags, DISPLAY_SMART_FILTER | DISPLAY_HIDE_IDENTICAL | DISPLAY_HIDE_UNIQUE_NOTES);
    d.Click(IDOK);
  });
}

TEST_F(MainDialog, CloseKeepsTheOptionsEscapeAndTheCloseBoxDoNot) {
  const struct {
    const char* what;
    std::function<void(CDialogHandle&)> end;
    uint32_t saved;
  } cases[] = {
      {"Close", [](CDialogHandle& d) { d.Click(IDOK); }, DISPLAY_HIDE_IDENTICAL},
      {"Escape", [](CDialogHandle& d) { d.PressKey(IDC_DIFF_LEFT_TREE, VK_ESCAPE); }, 0},
      {"close box", [](CDialogHandle& d) { d.Close(); }, 0},
  };
  for (const auto& c : cases) {
    // Escape and the close box leave the changed flag in the live options, so each case needs a
    // fresh start; otherwise the next click on the box would not be a change.
    SaveOptionsShowingAll();
    Run([&](CDialogHandle& d) {
      d.Check(IDC_DIFF_SHOW_HIDE_IDENTICAL, 1);
      // The same change is made in each case, so the stored flags differ only through the way of
      // closing.
      c.end(d);
    });
    EXPECT_EQ(SavedDisplayFlags(), c.saved) << c.what;
  }
}

TEST_F(MainDialog, PreferencesTurnToolTipsOnAndTakeTheSmartFilterOnlyOnOk) {
  FilterSet& process = GetFilterSet();
  ASSERT_FALSE(process.m_items.empty());
  // Cancel comes first and must leave the entry as it was; OK then flips it. The old state is read
  // again in each round, so neither round relies on the other.
  for (const int answer : {IDCANCEL, IDOK}) {
    const bool excludedBefore = process.m_items[0]->IsExcluded();
    Run([&](CDialogHandle& d) {
      CMenu* menu = CWnd::FromHandle(d.Hwnd())->GetMenu();
      ASSERT_NE(menu, nullptr);
      // The first round leaves tool tips switched over, and the second switches them back. The
      // checks therefore compare with the state found here and not with a fixed value.
      const bool before = GetCompareOptions().m_toolTips;
      ASSERT_TRUE(d.ChooseMenuCommand(ID_DIFF_ENABLE_TOOLTIPS));
      EXPECT_NE(GetCompareOptions().m_toolTips, before);
      EXPECT_EQ((menu->GetMenuState(ID_DIFF_ENABLE_TOOLTIPS, MF_BYCOMMAND) & MF_CHECKED) != 0, !before);
      for (UINT tree : {IDC_DIFF_LEFT_TREE, IDC_DIFF_RIGHT_TREE})
        EXPECT_EQ((Tree(d, tree).GetStyle() & TVS_INFOTIP) != 0, !before) << tree;

      OpenRoot(d);
      const int rows = ChildRows(d, IDC_DIFF_LEFT_TREE);
      // Queued before the menu command, because choosing the command opens the filter dialog and
      // does not return until it is closed.
      m_driver.ExpectDialog(IDD_DIFF_SMART_FILTER, [&](CDialogHandle& filter) {
        filter.Select(IDC_DIFF_FILTER_TYPES, 3);  // "Items"
        filter.Select(IDC_DIFF_FILTER_NAMES, 0);  // a click flips the first entry
        filter.Click(answer);
      });
      ASSERT_TRUE(d.ChooseMenuCommand(ID_DIFF_SMART_FILTER_OPTIONS));
      EXPECT_EQ(process.m_items[0]->IsExcluded(), answer == IDOK ? !excludedBefore : excludedBefore);
      // OK rebuilds the trees, which leaves the root collapsed with 0 rows; Cancel leaves the open
      // rows alone.
      EXPECT_EQ(ChildRows(d, IDC_DIFF_LEFT_TREE), answer == IDOK ? 0 : rows);
      d.Click(IDOK);
    });
  }
}

// The row of a tree for the item `name` (its text is the name, then the value), among the
// root item's children.
HTREEITEM RowNamed(CDIFFChildTree& tree, const std::u16string& name) {
  // The blank after the name keeps "Price" from matching a longer name such as "PriceList".
  for (HTREEITEM item = tree.GetChildItem(tree.GetRootItem()); item; item = tree.GetNextSiblingItem(item))
    if (std::u16string(tree.GetItemText(item)).starts_with(name + u" ")) return item;
  return nullptr;
}

TEST_F(MainDialog, AddToSmartFilterFromThePairMenuHidesTheItem) {
  // A new filter entry hides rows only while this flag is on, so it is set before the dialog
  // builds its trees.
  GetCompareOptions().m_displayFlags = DISPLAY_SMART_FILTER;
  GetCompareOptions().Save();
  Run([&](CDialogHandle& d) {
    OpenRoot(d);
    CDIFFChildTree& left = Tree(d, IDC_DIFF_LEFT_TREE);
    const HTREEITEM price = RowNamed(left, u"Price");
    ASSERT_NE(price, nullptr);
    CRect rect;
    // TRUE asks for the rectangle of the text alone, so its centre is sure to lie on the label and
    // not in the empty part of the row.
    left.GetItemRect(price, &rect, TRUE);
    ASSERT_TRUE(d.RightClick(left.GetSafeHwnd(), rect.CenterPoint()));
    // The system's answer to the click's release: the menu at the screen point.
    CPoint screen = rect.CenterPoint();
    left.ClientToScreen(&screen);
    // The menu choice is queued first, since the message below opens the menu. WM_CONTEXTMENU
    // carries screen coordinates, hence the conversion above.
    m_driver.ExpectMenu(ID_DIFF_ADD_TO_SMART_FILTER);
    left.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(left.GetSafeHwnd()), MAKELPARAM(screen.x, screen.y));
    d.Wait(50);
    const CDIFFFilterNode* filter = GetFilterSet().FindItemFilter(CKRVString("Price"));
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(filter->IsExcluded());
    EXPECT_EQ(RowNamed(left, u"Price"), nullptr);
    EXPECT_EQ(RowNamed(Tree(d, IDC_DIFF_RIGHT_TREE), u"Price"), nullptr);
    EXPECT_NE(RowNamed(left, u"Subject"), nullptr);
    d.Click(IDOK);
  });
  // The filter set outlives the dialog, so the new entry is taken out again, or it would hide
  // "Price" in later tests. Here the entry is matched by its name in capitals.
  std::erase_if(GetFilterSet().m_items, [](const auto& entry) { return entry->GetName() == CKRVString("PRICE"); });
}

// A script library whose module "Beta" holds `beta`.
std::string ScriptLibrary(const std::string& beta) {
  // Builds the line that opens a module; the text up to the next such line is that module's body.
  auto header = [](const char* module) {
    return std::string("'++RivovScript Development Environment:2:5:") + module + ":0:1\n";
  };
  // Only the body of "Beta" depends on the argument, so two libraries made here differ in that one
  // module.
  return header("(Options)") + "Option Public\n" + header("Alpha") + "Sub Alpha\nEnd Sub\n" + header("Beta") +
         "Sub Beta\n" + beta + "End Sub\n";
}

// The child row of `parent` whose text begins with `text`.
HTREEITEM ChildRow(CDIFFChildTree& tree, HTREEITEM parent, const std::u16string& text) {
  // Unlike RowNamed this takes any parent and a bare prefix, so an empty text answers the first
  // child.
  for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
    if (std::u16string(tree.GetItemText(item)).starts_with(text)) return item;
  return nullptr;
}

TEST_F(MainDialog, AMergedScriptModuleIsAnsweredOnlyWhenTheCallerAsks) {
  NOTEHANDLE libraries[2];
  for (int side = 0; side < 2; ++side) {
    libraries[side] = NewNote(side ? m_right : m_left, NOTE_CLASS_FILTER, "sh", "Tools");
    SetText(libraries[side], "$ScriptLib", ScriptLibrary(side ? "  Print 2\n" : "  Print 1\n"));
    ASSERT_EQ(NoteSave(libraries[side], UPDATE_FORCE), NOERROR);
  }
  for (const uint32_t flags : {uint32_t{0}, uint32_t{SESSION_FLAG_REPORT_MERGED}}) {
    // The merge in the first round made "Beta" the same on both sides. The right library gets its
    // differing text back, or the second round would have nothing to merge.
    SetText(libraries[1], "$ScriptLib", ScriptLibrary("  Print 2\n"));
    ASSERT_EQ(NoteSave(libraries[1], UPDATE_FORCE), NOERROR);
    // Queued without Run, because CompareRivovInteractive below builds and runs its own session.
    m_driver.ExpectDialog(IDD_DIFF_MAIN, [&](CDialogHandle& d) {
      OpenRoot(d);
      CDIFFChildTree& left = Tree(d, IDC_DIFF_LEFT_TREE);
      const HTREEITEM script = ChildRow(left, left.GetRootItem(), u"$ScriptLib");
      ASSERT_NE(script, nullptr);
      ASSERT_TRUE(d.ClickTreeItem(IDC_DIFF_LEFT_TREE, script, CDialogHandle::TreePart::Button));
      const HTREEITEM beta = ChildRow(left, script, u"Beta");
      ASSERT_NE(beta, nullptr);
      // The click puts the caret on the module, and the merge command acts on the caret's row.
      ASSERT_TRUE(d.ClickTreeItem(IDC_DIFF_LEFT_TREE, beta));
      ASSERT_TRUE(left.CanMergeCaret());
      left.SendMessage(WM_COMMAND, ID_DIFF_MERGE_TO_RIGHT);
      // Rebuilt, the way down opened again, the caret on the merged module, now the same.
      const HTREEITEM caret = left.GetSelectedItem();
      ASSERT_NE(caret, nullptr);
      EXPECT_TRUE(std::u16string(left.GetItemText(caret)).starts_with(u"Beta"));
      EXPECT_EQ(left.PairOf(caret)->m_exact, COMPARE_STATE_SAME);
      d.Click(IDOK);
    });
    // The merge happens in both rounds, but it shows in the answer only when the flag was passed;
    // without it the answer is 0.
    EXPECT_EQ(CompareRivovInteractive(libraries[0], libraries[1], flags, "Before", "After"),
              flags ? MSG_ITEMS_MERGED : 0u);
    // CompareRivovInteractive has to clear the flag itself; nothing in this test does.
    EXPECT_EQ(NoteCompareRunning, 0);
  }
}

// The script an agent keeps in its action, written without module headers, is one module
// named as the agent is.
TEST_F(MainDialog, AnAgentsScriptWithoutHeadersIsAModuleNamedAsTheAgent) {
  NOTEHANDLE agents[2];
  for (int side = 0; side < 2; ++side) {
    agents[side] = NewNote(side ? m_right : m_left, NOTE_CLASS_FILTER, "f", "Nightly Cleanup");
    const std::string action = AgentScriptAction(std::string("Sub Initialize\n  Print ") + (side ? "2" : "1") + "\nEnd Sub\n");
    // 13 is the length of "$AssistAction". The action goes in with its size rather than as a
    // terminated string, so zero bytes inside it are kept.
    ASSERT_EQ(ItemAppend(agents[side], 0, "$AssistAction", 13, TYPE_ACTION, action.data(),
                         static_cast<uint32_t>(action.size())),
              NOERROR);
    ASSERT_EQ(NoteSave(agents[side], UPDATE_FORCE), NOERROR);
  }
  m_driver.ExpectDialog(IDD_DIFF_MAIN, [&](CDialogHandle& d) {
    OpenRoot(d);
    CDIFFChildTree& left = Tree(d, IDC_DIFF_LEFT_TREE);
    // The action item, its script action, then the script's module.
    HTREEITEM row = ChildRow(left, left.GetRootItem(), u"$AssistAction");
    // Each pass opens the current row and steps down one level. From "$AssistAction" the first
    // pass finds "Script"; the second opens that and takes its first child, since the empty text
    // matches any row. What is left in row is the module.
    for (const char16_t* below : {u"Script", u""}) {
      ASSERT_NE(row, nullptr) << "no row before " << win::ToUtf8(below);
      ASSERT_TRUE(d.ClickTreeItem(IDC_DIFF_LEFT_TREE, row, CDialogHandle::TreePart::Button));
      row = ChildRow(left, row, below);
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(std::u16string(left.GetItemText(row)), u"Nightly Cleanup");
    EXPECT_EQ(left.PairOf(row)->m_exact, COMPARE_STATE_DIFFERENT);
    EXPECT_TRUE(d.Screenshot(ScreenshotPath("agent_script_module.png")));
    d.Click(IDOK);
  });
  // Nothing was merged, so the answer is 0.
  EXPECT_EQ(CompareRivovInteractive(agents[0], agents[1], 0, "Before", "After"), 0u);
}

TEST_F(MainDialog, ANestedCompareKeepsTheOuterMergeRestriction) {
  Run(
      [&](CDialogHandle& d) {
        CDIFFChildTree& left = Tree(d, IDC_DIFF_LEFT_TREE);
        CDIFFChildTree& right = Tree(d, IDC_DIFF_RIGHT_TREE);
        left.SelectItem(left.GetRootItem());
        right.SelectItem(right.GetRootItem());
        // The nested dialog uses the same id as the outer one. It is queued from inside the outer
        // script, so it is met only when the compare command below opens it.
        m_driver.ExpectDialog(IDD_DIFF_MAIN, [&](CDialogHandle& nested) {
          // Only the note pair merges: to the left still, never to the right.
          CDIFFChildTree& nestedLeft = Tree(nested, IDC_DIFF_LEFT_TREE);
          CDIFFChildTree& nestedRight = Tree(nested, IDC_DIFF_RIGHT_TREE);
          nestedLeft.SelectItem(nestedLeft.GetRootItem());
          nestedRight.SelectItem(nestedRight.GetRootItem());
          // A tree merges towards the other side, so the left tree is the one that would write to
          // the right note and is held back by the outer session's flag.
          EXPECT_FALSE(nestedLeft.CanMergeCaret());
          EXPECT_TRUE(nestedRight.CanMergeCaret());
          nested.Click(IDOK);
        });
        left.SendMessage(WM_COMMAND, ID_DIFF_COMPARE);
        d.Click(IDOK);
      },
      true, SESSION_FLAG_NO_MERGE_RIGHT);
}

// The side-by-side text of an item is captioned with the item's name as the note spells
// it, as its row shows it.
TEST_F(MainDialog, AnItemsTextCompareIsCaptionedWithItsOwnSpelling) {
  for (NOTEHANDLE note : {m_leftNote, m_rightNote}) {
    // The values differ, and the name mixes upper and lower case, so a caption taken from a
    // capitalized key would be noticed.
    SetText(note, "Trim2", note == m_leftNote ? "left" : "right");
    ASSERT_EQ(NoteSave(note, UPDATE_FORCE), NOERROR);
  }
  Run([&](CDialogHandle& d) {
    OpenRoot(d);
    CDIFFChildTree& left = Tree(d, IDC_DIFF_LEFT_TREE);
    const HTREEITEM trim = RowNamed(left, u"Trim2");
    ASSERT_NE(trim, nullptr);
    m_driver.ExpectDialog(IDD_DIFF_TEXT_COMPARE, [](CDialogHandle& text) {
      // The caption begins with a blank, as the item captions of the main dialog do.
      EXPECT_EQ(text.Text(IDC_DIFF_LEFT_ITEM), u" Item: Trim2");
      EXPECT_EQ(text.Text(IDC_DIFF_RIGHT_ITEM), u" Item: Trim2");
      EXPECT_TRUE(text.Screenshot(ScreenshotPath("item_text_caption.png")));
      text.Close();
    });
    ASSERT_TRUE(d.DoubleClickTreeItem(IDC_DIFF_LEFT_TREE, trim));
    d.Click(IDOK);
  });
}

// A help database as the trees read it: the index view keyed by the first sorted column
// "Key", and one document per topic whose "Details" hold the text runs given.
class MainDialogHelp : public MainDialog {
 protected:
  void SetUp() override {
    MainDialog::SetUp();
    // Tool tips are switched on before the dialog opens, so its trees have the info tip style from
    // the start.
    GetCompareOptions().m_toolTips = true;
    GetCompareOptions().Save();
    DBHANDLE help = rivov::testkit::CreateDatabase(HELP_DATABASE_DEFAULT, "Help");
    rivov::testkit::AddSortedView(help, "KRVHelpIndex", "Key");
    // Three runs of 60 make 180 characters, more than a tip shows, which is what the cutting test
    // needs.
    AddTopic(help, "ITEM/PRICE", {std::string(60, 'p'), std::string(60, 'q'), std::string(60, 'r')});
    // A general topic for items without one of their own. Its two runs must come out joined, with
    // nothing between them.
    AddTopic(help, "ITEM", {"Any item ", "of the note."});
    DbClose(help);
  }
  static void AddTopic(DBHANDLE help, const std::string& key, const std::vector<std::string>& runs) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteCreate(help, &note), NOERROR);
    ItemSetText(note, "Key", key.data(), static_cast<uint16_t>(key.size()));
    const rivov::testkit::RichTextBody body = rivov::testkit::StartRichTextBody(note, "Details", "Normal", "Arial", 0x21);
    for (const std::string& run : runs)
      ASSERT_EQ(CompoundTextAddText(body.builder, body.style, FONT_ID_DEFAULT, run.data(),
                                    static_cast<uint32_t>(run.size()), nullptr, 0, nullptr),
                NOERROR);
    // The builder is closed before the note is saved, so that the finished "Details" text is part
    // of what is stored.
    ASSERT_EQ(CompoundTextClose(body.builder), NOERROR);
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }
  // Rests the pointer on the item's row of the left tree; the tip it shows.
  std::u16string TipOf(CDialogHandle& d, const std::u16string& name) {
    const HTREEITEM row = RowNamed(Tree(d, IDC_DIFF_LEFT_TREE), name);
    // The marker text tells a row that was not found or not reached from a tip that is really
    // empty.
    if (!row || !d.HoverTreeItem(IDC_DIFF_LEFT_TREE, row)) return u"<no row>";
    return d.TreeInfoTip(IDC_DIFF_LEFT_TREE);
  }
};

// Reports the host hears (their texts), message boxes answered by the driver.
std::vector<std::string> g_reports;
HUIVALUE RecordReports(uint16_t kind, HUIVALUE a, HUIVALUE b) {
  // The text arrives as a pointer in b, which may be null, and is copied at once. The list is
  // global because the host takes a plain function, which cannot reach the fixture.
  if (kind == HUI_LOG && b) g_reports.push_back(reinterpret_cast<const char*>(b));
  return BoxesThroughDriver(kind, a, b);
}

TEST_F(MainDialogHelp, ToolTipsCutLongTopicsFallBackALevelAndReportAMissingOneOnce) {
  // The list is global, so reports from an earlier run must not be counted.
  g_reports.clear();
  Run([&](CDialogHandle& d) {
    // Takes over from the callback that Run installed, and only until this script ends.
    CKRVHostUIScope reports(&RecordReports);
    OpenRoot(d);
    EXPECT_TRUE(Tree(d, IDC_DIFF_LEFT_TREE).GetStyle() & TVS_INFOTIP);
    // The 180 characters are cut to 60 + 60 + 5 = 125, and the three dots bring the tip to 128.
    EXPECT_EQ(TipOf(d, u"Price"), std::u16string(60, u'p') + std::u16string(60, u'q') + u"rrrrr...");
    // There is no topic "ITEM/SUBJECT", so the tip falls back to "ITEM".
    EXPECT_EQ(TipOf(d, u"Subject"), u"Any item of the note.");
    // The row is visited twice to show that the second visit does not report the missing topic
    // again.
    for (int hover = 0; hover < 2; ++hover) {
      const HTREEITEM info = RowNamed(Tree(d, IDC_DIFF_LEFT_TREE), u"Note");
      ASSERT_NE(info, nullptr);
      ASSERT_TRUE(d.HoverTreeItem(IDC_DIFF_LEFT_TREE, info));
      EXPECT_EQ(d.TreeInfoTip(IDC_DIFF_LEFT_TREE), u"");
    }
    // Reported once (the root row's topic is missing too, once the pointer passed it).
    const std::string missing = "Error 'Entry not found' reading topic 'DESIGN NOTE/INFO' in help file 'diffhelp.nsf'";
    EXPECT_EQ(std::count(g_reports.begin(), g_reports.end(), missing), 1);
    // The missing topic is remembered with an empty text under its own key.
    EXPECT_STREQ(m_session->m_toolTips.at(CKRVString("DESIGN NOTE/INFO")).GetText(), "");
    d.Click(IDOK);
  });
}

TEST_F(MainDialogHelp, WhatsThisShowsTheTopicAndHelpOpensThePage) {
  win::shell::ClearRequests();
  Run([&](CDialogHandle& d) {
    OpenRoot(d);
    CDIFFChildTree& left = Tree(d, IDC_DIFF_LEFT_TREE);
    ASSERT_TRUE(d.ClickTreeItem(IDC_DIFF_LEFT_TREE, RowNamed(left, u"Price")));
    m_driver.ExpectDialog(IDD_DIFF_PREVIEW, [](CDialogHandle& viewer) {
      EXPECT_FALSE(viewer.IsVisible(IDC_DIFF_EXPAND_TABBED));
      auto* view = static_cast<CPreview*>(CWnd::FromHandlePermanent(viewer.Item(IDC_DIFF_LEFT_PREVIEW)));
      ASSERT_NE(view, nullptr);
      ASSERT_NE(view->GetEditor(), nullptr);
      EXPECT_GT(view->GetTotalSize().cy, 0);
      EXPECT_TRUE(viewer.Screenshot(ScreenshotPath("help_viewer.png")));
      viewer.Click(IDOK);
    });
    left.SendMessage(WM_COMMAND, ID_DIFF_WHATS_THIS);
    // The help key asks the shell for a page. The request is recorded, so the test can read it
    // after the dialog has closed.
    ASSERT_TRUE(d.Click(ID_KRV_HELP_KEY));
    d.Click(IDOK);
  });
  const auto requests = win::shell::Requests();
  // Exactly one request: the topic viewer above works without the shell.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].file.find(u"varix/using"), std::u16string::npos);
  win::shell::ClearRequests();
}

class MainDialogReport : public MainDialog {
 protected:
  void SetUp() override {
    MainDialog::SetUp();
    char dataDir[DB_PATH_SIZE] = {};
    DataDirGet(dataDir, sizeof dataDir);
    // The template has to lie in the data directory before a report database is created. The base
    // SetUp goes first, and copy_file throws if the file is already there.
    std::filesystem::copy_file(REPORT_TEMPLATE_FILE, std::filesystem::path(dataDir) / REPORT_DATABASE_TEMPLATE);
  }
  // Chooses the path on the sheet's first page and presses OK.
  void ExpectSheet(const std::u16string& path, bool ok = true) {
    // The sheet is expected under id 0, as a property sheet has no dialog template of its own.
    // Path and ok are captured by value because the script runs after this function has returned.
    m_driver.ExpectDialog(0, [path, ok](CDialogHandle& sheet) {
      auto* pages = static_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.Hwnd()));
      // The page is a window of its own inside the sheet: the fields are reached through its
      // handle, the OK and Cancel buttons through the sheet's.
      CDialogHandle general(pages->GetActivePage()->GetSafeHwnd());
      EXPECT_EQ(general.Text(IDC_DIFF_DESCRIPTION), u"'Before' and 'After'");
      general.Type(IDC_DIFF_PATH, path);
      sheet.Click(ok ? IDOK : IDCANCEL);
    });
  }
};

TEST_F(MainDialogReport, ReportsIntoANewAndAnExistingDatabaseAndKeepsThePath) {
  const struct {
    const char* what;
    bool created;
    const char16_t* box;
  } cases[] = {
      {"new", true, u"created in reports.nsf.\nTo view the report you must first add the database"},
      {"existing", false, u"The report has been successfully created in reports.nsf."},
  };
  // The order matters: the second case finds the database that the first one created.
  for (const auto& c : cases) {
    Run([&](CDialogHandle& d) {
      // Expectations are queued in the order the windows appear: the sheet, for a new database the
      // question and the title dialog, and last the result box.
      ExpectSheet(u"reports.nsf");
      if (c.created) {
        m_driver.ExpectBox(IDYES, u"create it?");
        m_driver.ExpectDialog(IDD_DIFF_NEW_DATABASE, [](CDialogHandle& title) { title.Click(IDOK); });
      }
      m_driver.ExpectBox(IDOK, c.box);
      OpenRoot(d);
      ASSERT_TRUE(d.Click(IDC_DIFF_REPORT));
      EXPECT_EQ(ChildRows(d, IDC_DIFF_LEFT_TREE), 0) << c.what;
      // Escape does not store the options, so the path found below must have been saved by the
      // report command itself.
      d.PressKey(IDC_DIFF_LEFT_TREE, VK_ESCAPE);
    });
    ASSERT_FALSE(m_driver.Boxes().empty());
    // The advice to add the database belongs to a newly created one and must be missing from the
    // second message.
    EXPECT_EQ(m_driver.Boxes().back().text.find(u"add the database") != std::u16string::npos, c.created) << c.what;
    CompareOptions saved;
    saved.Load();
    EXPECT_STREQ(saved.m_reportDatabase.GetText(), "reports.nsf") << c.what;
  }
  DBHANDLE reports = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("reports.nsf", &reports), NOERROR);
  EXPECT_FALSE(DocumentIds(reports).empty());
  DbClose(reports);
}

TEST_F(MainDialogReport, CancelledSheetOrAMissingSideWritesNothing) {
  Run([&](CDialogHandle& d) {
    ExpectSheet(u"reports.nsf", false);
    ASSERT_TRUE(d.Click(IDC_DIFF_REPORT));
    d.Click(IDOK);
  });
  EXPECT_FALSE(std::filesystem::exists(data_dir_.File("reports.nsf")));
  // One side missing: no sheet opens (the driver fails on any dialog).
  Run(
      [&](CDialogHandle& d) {
        OpenRoot(d);
        ASSERT_TRUE(d.Click(IDC_DIFF_REPORT));
        // The command still rebuilds the trees although it writes no report, so the opened root is
        // collapsed again.
        EXPECT_EQ(ChildRows(d, IDC_DIFF_LEFT_TREE), 0);
        d.Click(IDOK);
      },
      false);
}

}  // namespace

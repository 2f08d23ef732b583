// The call tree and the child-calls pane of the results window on a hand-made run: labels,
// calls without a record left out, combining, "Show Function", the child list of the last
// instance, the history, and the settings the tree writes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SamrelFixture.h"
#include "afxdriver.h"
#include "common/SnapshotFile.h"
#include "core/controls/DialogUtilities.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/WideText.h"
#include "data_dir.h"
#include "viewer/ProfileResultsDialog.h"
#include "viewer/SamrelDialogIds.h"

namespace {

using namespace samrel_test;

std::string Utf8(const std::u16string& text) { return FromWideString(text).GetText(); }

// The tree as "P(Q Q) S(Q)": each item's first letter, its children in brackets.
std::string TreePicture(CTreeCtrl& tree, HTREEITEM first) {
  std::string text;
  for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
    if (!text.empty()) text += " ";
    text += Utf8(std::u16string(tree.GetItemText(item).GetString())).substr(0, 1);
    if (HTREEITEM child = tree.GetChildItem(item)) text += "(" + TreePicture(tree, child) + ")";
  }
  return text;
}

class CallPanes : public rivov::testkit::PlatformTest {
 protected:
  // P calls Q three times, then once (that Q calls R); X has no record, so neither it nor
  // the R it calls shows; S calls Q too.
  void SetUp() override {
    PlatformTest::SetUp();
    const auto modules = Owned(Module('P'), Module('Q'), Module('R'), Module('S'));
    std::vector<const ProfiledModule*> written;
    for (const auto& module : modules) written.push_back(module.get());
    const auto calls = Owned(Call('P', 100, Owned(Call('Q', 10), Call('Q', 10), Call('Q', 10))),
                             Call('P', 100, Owned(Call('Q', 40, Owned(Call('R', 20))))),
                             Call('X', 50, Owned(Call('R', 20))), Call('S', 100, Owned(Call('Q', 50))));
    path_ = data_dir_.File("calls.qvf");
    ASSERT_TRUE(WriteSnapshotBytes(path_.c_str(), EncodeSnapshot(1000, written, calls, {})));
  }

  std::string Run(const CScriptedDriver::DialogScript& script) { return Run(path_, script); }
  std::string Run(const std::string& path, const CScriptedDriver::DialogScript& script) {
    CScriptedDriver driver;
    driver.ExpectDialog(IDD_SAMREL_RESULTS, script);
    window_.RunWithPath(CKRVString(path.c_str()));
    return driver.Finish();
  }

  int Row(CDialogHandle& d, const char* name) {
    for (int row = 0; row < window_.GetFunctionList().GetItemCount(); ++row)
      if (Utf8(d.CellText(IDC_SAMREL_FUNCTIONS, row, FUNCTION_COLUMN_NAME)) == name) return row;
    return -1;
  }
  std::string Shown() {
    const CAggregateTimes* shown = window_.GetChildCalls().GetShown();
    return shown ? shown->procedure->procedureName.GetText() : "";
  }

  std::string path_;
  CProfileResultsDialog window_;
};

TEST_F(CallPanes, TheTreeShowsCallsWithARecordCombinedOrNot) {
  WriteIniInt(SAMREL_SETTINGS_SECTION, SAMREL_TREE_COMBINE_KEY, 0);
  const std::string failures = Run([&](CDialogHandle& d) {
    CCallTreeDlg& treeWindow = window_.GetCallTree();
    EXPECT_FALSE(treeWindow.IsWindowVisible());
    EXPECT_TRUE(d.ChooseMenuCommand(ID_SAMREL_CALL_TREE));
    EXPECT_TRUE(treeWindow.IsWindowVisible());
    EXPECT_EQ(ReadIniInt(SAMREL_SETTINGS_SECTION, SAMREL_TREE_VISIBLE_KEY), 1);
    CDialogHandle tree(treeWindow.GetSafeHwnd());
    CTreeCtrl& items = treeWindow.GetTree();
    EXPECT_EQ(Utf8(std::u16string(items.GetItemText(items.GetRootItem()).GetString())), "P ( Library )");
    const struct {
      int combine;
      const char* picture;
    } cases[] = {
        {BST_UNCHECKED, "P(Q Q Q) P(Q(R)) S(Q)"},
        {BST_CHECKED, "P(Q(R)) S(Q)"},  // the top level merges too
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.combine);
      EXPECT_TRUE(tree.Check(IDC_SAMREL_COMBINE, c.combine));
      EXPECT_EQ(TreePicture(items, items.GetRootItem()), c.picture);
      EXPECT_EQ(ReadIniInt(SAMREL_SETTINGS_SECTION, SAMREL_TREE_COMBINE_KEY), c.combine == BST_CHECKED ? 1 : 0);
    }
    // "Show Function" on the Q under S selects Q's row and shows it in the pane.
    HTREEITEM s = items.GetNextSiblingItem(items.GetRootItem());
    EXPECT_TRUE(tree.ClickTreeItem(IDC_SAMREL_TREE, s, CDialogHandle::TreePart::Button));
    EXPECT_TRUE(tree.ClickTreeItem(IDC_SAMREL_TREE, items.GetChildItem(s)));
    EXPECT_TRUE(tree.Click(IDC_SAMREL_SHOW_FUNCTION));
    EXPECT_EQ(d.SelectedRows(IDC_SAMREL_FUNCTIONS), std::vector<int>{Row(d, "Q")});
    EXPECT_EQ(Shown(), "Q");
    MINMAXINFO info{};
    ::SendMessageW(treeWindow.GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, SAMREL_TREE_MIN_WIDTH);
    EXPECT_EQ(info.ptMinTrackSize.y, SAMREL_TREE_MIN_HEIGHT);
    // Its close box hides it as the menu command does; the command shows it again.
    EXPECT_TRUE(tree.Close());
    EXPECT_FALSE(treeWindow.IsWindowVisible());
    EXPECT_EQ(ReadIniInt(SAMREL_SETTINGS_SECTION, SAMREL_TREE_VISIBLE_KEY), 0);
    EXPECT_TRUE(d.ChooseMenuCommand(ID_SAMREL_CALL_TREE));
    EXPECT_TRUE(treeWindow.IsWindowVisible());
    d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
  });
  EXPECT_EQ(failures, "");
  CKRVString placement;
  EXPECT_TRUE(ReadIniString(SAMREL_SETTINGS_SECTION, SAMREL_TREE_PLACEMENT_KEY, &placement));
  EXPECT_FALSE(placement.IsEmpty());
  // The next window opens with the tree shown and combining as left.
  CProfileResultsDialog again;
  CScriptedDriver driver;
  driver.ExpectDialog(IDD_SAMREL_RESULTS, [&](CDialogHandle& d) {
    EXPECT_TRUE(again.GetCallTree().IsWindowVisible());
    EXPECT_TRUE(again.GetCallTree().IsCombining());
    d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
  });
  again.RunWithPath(CKRVString(path_.c_str()));
  EXPECT_EQ(driver.Finish(), "");
}

TEST_F(CallPanes, ChildCallsShowTheLastInstanceAndKeepAHistory) {
  const std::string failures = Run([&](CDialogHandle& d) {
    CChildCallsDlg& pane = window_.GetChildCalls();
    CDialogHandle children(pane.GetSafeHwnd());
    EXPECT_TRUE(d.ClickCell(IDC_SAMREL_FUNCTIONS, Row(d, "P"), 0));
    EXPECT_EQ(Shown(), "P");
    // Q once, as the second call of P made it; its share is of P's time with children.
    ASSERT_EQ(pane.GetList().GetItemCount(), 1);
    EXPECT_EQ(Utf8(children.CellText(IDC_SAMREL_CHILD_LIST, 0, FUNCTION_COLUMN_NAME)), "Q");
    EXPECT_EQ(Utf8(children.CellText(IDC_SAMREL_CHILD_LIST, 0, FUNCTION_COLUMN_CALLS)), "1");
    const CAggregateTimes* q = pane.GetList().GetAggregate(0);
    EXPECT_DOUBLE_EQ(q->percentOfParent, 40.0 / 200 * 100);
    EXPECT_EQ(Utf8(children.Text(IDC_SAMREL_FUNCTION_TIME)), "0.200000");
    // Into Q, back to P, forward to Q again.
    const struct {
      const char* action;
      const char* shown;
      size_t position, size;
      bool back, forward;
    } steps[] = {
        {"double click", "Q", 2, 2, true, false},
        {"back", "P", 1, 2, false, true},
        {"forward", "Q", 2, 2, true, false},
        {"main list", "S", 1, 1, false, false},  // a row of the main list starts a new history
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step.action);
      const std::string action = step.action;
      if (action == "double click") EXPECT_TRUE(children.DoubleClickCell(IDC_SAMREL_CHILD_LIST, 0, 0));
      if (action == "back") EXPECT_TRUE(children.Click(IDC_SAMREL_BACK));
      if (action == "forward") EXPECT_TRUE(children.Click(IDC_SAMREL_FORWARD));
      if (action == "main list") EXPECT_TRUE(d.ClickCell(IDC_SAMREL_FUNCTIONS, Row(d, "S"), 0));
      EXPECT_EQ(Shown(), step.shown);
      EXPECT_EQ(d.SelectedRows(IDC_SAMREL_FUNCTIONS), std::vector<int>{Row(d, step.shown)});
      EXPECT_EQ(pane.GetHistoryPosition(), step.position);
      EXPECT_EQ(pane.GetHistorySize(), step.size);
      EXPECT_EQ(children.IsEnabled(IDC_SAMREL_BACK), step.back);
      EXPECT_EQ(children.IsEnabled(IDC_SAMREL_FORWARD), step.forward);
    }
    d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
  });
  EXPECT_EQ(failures, "");
}

}  // namespace

namespace {

// A loop over documents: Initialize calls its helper 300,000 times (each call a line of its
// own); choosing Initialize lists the helper with every call, as does the helper's own row.
TEST_F(CallPanes, ALoopOfThreeHundredThousandCallsOpensAtOnce) {
  constexpr int kCalls = 300000;
  FunctionCallList helpers;
  helpers.reserve(kCalls);
  for (int call = 0; call < kCalls; ++call) helpers.push_back(Call('H', 2, {}, {{1, {1, 2}}}));
  const auto modules = Owned(Module('I', "apps.nsf", "INITIALIZE"), Module('H', "apps.nsf", "HELPER"));
  const std::string path = data_dir_.File("loop.qvf");
  ASSERT_TRUE(WriteSnapshotBytes(path.c_str(), EncodeSnapshot(1000, {modules[0].get(), modules[1].get()},
                                                               Owned(Call('I', 3 * kCalls, std::move(helpers))), {})));
  const std::string failures = Run(path, [&](CDialogHandle& d) {
    CDialogHandle children(window_.GetChildCalls().GetSafeHwnd());
    for (const char* chosen : {"INITIALIZE", "HELPER"}) {
      SCOPED_TRACE(chosen);
      EXPECT_TRUE(d.ClickCell(IDC_SAMREL_FUNCTIONS, Row(d, chosen), 0));
      EXPECT_EQ(Shown(), chosen);
    }
    EXPECT_EQ(window_.GetChildCalls().GetList().GetItemCount(), 0) << "the helper calls nothing";
    EXPECT_TRUE(d.ClickCell(IDC_SAMREL_FUNCTIONS, Row(d, "INITIALIZE"), 0));
    ASSERT_EQ(window_.GetChildCalls().GetList().GetItemCount(), 1);
    EXPECT_EQ(Utf8(children.CellText(IDC_SAMREL_CHILD_LIST, 0, FUNCTION_COLUMN_NAME)), "HELPER");
    EXPECT_EQ(Utf8(children.CellText(IDC_SAMREL_CHILD_LIST, 0, FUNCTION_COLUMN_CALLS)), "300000");
    EXPECT_EQ(Utf8(children.CellText(IDC_SAMREL_CHILD_LIST, 0, FUNCTION_COLUMN_WITH_CHILDREN)), "600.000");
    EXPECT_EQ(Utf8(children.Text(IDC_SAMREL_FUNCTION_TIME)), "900.000000");
    EXPECT_TRUE(d.Screenshot(ScreenshotPath("samrel_loop_children.png")));
    d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
  });
  EXPECT_EQ(failures, "");
}

}  // namespace

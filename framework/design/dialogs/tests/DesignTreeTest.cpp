// The design-note tree on real databases: filling, ticking, the page's tab label, keys and
// clicks, and the round trip between ticks and a design-type selection.
#include <cstring>
#include <set>

#include "DesignTreeFixture.h"
#include "afxdriver.h"
#include "win/shell.h"

namespace {

using DesignTree = DesignTreeFixture;

TEST_F(DesignTree, OneTypeItemPerTypeWithItsNotesSortedAllTicked) {
  AddFiveNotes();
  ShowPage(nullptr);
  const HTREEITEM root = Tree().GetRoot();
  EXPECT_EQ(Text(root), "Everything");
  EXPECT_EQ(Children(root), "Forms,Views");
  EXPECT_EQ(Children(Child(root, "Forms")), "Alpha,Orders,Zeta");
  EXPECT_EQ(Children(Child(root, "Views")), "All,By Date");
  EXPECT_TRUE(Tree().GetCheck(root));
  EXPECT_EQ(Tree().GetNoteCount(), 5);
  EXPECT_EQ(Tree().GetTickedCount(), 5);
  EXPECT_EQ(Label(), "Design Notes (All)");
}

TEST_F(DesignTree, ADatabaseWithoutDesignNotesReadsAll) {
  ShowPage(nullptr);
  EXPECT_EQ(Children(Tree().GetRoot()), "");
  EXPECT_EQ(Label(), "Design Notes (All)");
}

TEST_F(DesignTree, TicksMoveTheCountNotifyPerNoteAndKeepParentsInLine) {
  AddFiveNotes();
  ShowPage(nullptr);
  const HTREEITEM root = Tree().GetRoot();
  const HTREEITEM forms = Child(root, "Forms");
  const HTREEITEM views = Child(root, "Views");
  const struct {
    HTREEITEM item;
    bool ticked;
    int count;          // ticked notes after the step
    int notifications;  // one per note visited
    bool forms, views, root;
    const char* label;
  } steps[] = {
      {root, false, 0, 5, false, false, false, "Design Notes (None)"},
      {Child(forms, "Alpha"), true, 1, 1, false, false, false, "Design Notes (1 of 5)"},
      {forms, true, 3, 3, true, false, false, "Design Notes (3 of 5)"},
      {views, true, 5, 2, true, true, true, "Design Notes (All)"},
      {Child(views, "All"), false, 4, 1, true, false, false, "Design Notes (4 of 5)"},
      {Child(views, "By Date"), false, 3, 1, true, false, false, "Design Notes (3 of 5)"},
      {forms, true, 3, 3, true, false, false, "Design Notes (3 of 5)"},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    s_labelChanges = 0;
    Tree().SetTick(steps[i].item, steps[i].ticked);
    EXPECT_EQ(Tree().GetTickedCount(), steps[i].count) << i;
    EXPECT_EQ(s_labelChanges, steps[i].notifications) << i;
    EXPECT_EQ(static_cast<bool>(Tree().GetCheck(forms)), steps[i].forms) << i;
    EXPECT_EQ(static_cast<bool>(Tree().GetCheck(views)), steps[i].views) << i;
    EXPECT_EQ(static_cast<bool>(Tree().GetCheck(root)), steps[i].root) << i;
    EXPECT_EQ(Label(), steps[i].label) << i;
  }
}

TEST_F(DesignTree, SpaceAndCheckBoxClicksToggleWholeBranches) {
  AddFiveNotes();
  ShowPage(nullptr);
  CDialogHandle page(m_page->GetSafeHwnd());
  const HTREEITEM forms = Child(Tree().GetRoot(), "Forms");
  const HTREEITEM alpha = Child(forms, "Alpha");
  Tree().SelectItem(forms);
  ASSERT_TRUE(page.PressKey(IDC_DESIGN_TREE, VK_SPACE));
  EXPECT_FALSE(Tree().GetCheck(forms));
  EXPECT_FALSE(Tree().GetCheck(alpha));
  EXPECT_EQ(Tree().GetTickedCount(), 2);
  ASSERT_TRUE(page.PressKey(IDC_DESIGN_TREE, VK_SPACE));
  EXPECT_TRUE(Tree().GetCheck(forms));
  EXPECT_TRUE(Tree().GetCheck(alpha));
  EXPECT_EQ(Tree().GetTickedCount(), 5);

  // A click on a check box toggles once: the tree's own handling does not turn it back.
  ASSERT_TRUE(page.ClickTreeItem(IDC_DESIGN_TREE, forms, CDialogHandle::TreePart::CheckBox));
  EXPECT_FALSE(Tree().GetCheck(forms));
  EXPECT_EQ(Tree().GetTickedCount(), 2);
  Tree().Expand(forms, TVE_EXPAND);
  ASSERT_TRUE(page.ClickTreeItem(IDC_DESIGN_TREE, alpha, CDialogHandle::TreePart::CheckBox));
  EXPECT_TRUE(Tree().GetCheck(alpha));
  EXPECT_EQ(Label(), "Design Notes (3 of 5)");
}

TEST_F(DesignTree, HelpOpensThePageOfTheHelpKey) {
  ShowPage(nullptr);
  win::shell::ClearRequests();
  CDialogHandle page(m_page->GetSafeHwnd());
  ASSERT_TRUE(page.Click(IDC_PAGE_HELP_BUTTON));
  const auto requests = win::shell::Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].file, u"https://help.korvane.example/35.0/pendax/design");
  win::shell::ClearRequests();
}

// Selections shown in the tree and read back.
class SelectionRoundTrip : public DesignTreeFixture {
 protected:
  UNID UnidOf(NOTEID id) {
    UNID unid;
    std::memcpy(&unid, m_set->FindById(id)->entry->UniversalId, sizeof(unid));
    return unid;
  }
};

TEST_F(SelectionRoundTrip, TypesSingleNotesAndTheSharedAgentFlag) {
  // A database with V3 macros and no agents.
  const NOTEID orders = Add(NOTE_CLASS_FORM, "Orders");
  const NOTEID alpha = Add(NOTE_CLASS_FORM, "Alpha");
  const NOTEID all = Add(NOTE_CLASS_VIEW, "All");
  const NOTEID macro = Add(NOTE_CLASS_FILTER, "Macro");
  DesignTypeSelection defaults;
  defaults.SetDefaults();
  DesignTypeSelection selection;
  ShowPage(&selection);
  const NOTEID none = 0;
  const struct {
    const char* name;
    std::set<DesignElementKind> types;  // flags set before, the rest clear
    NOTEID single;                      // a single note selected before
    bool forms, views, agents, v3;      // flags read back
    std::set<NOTEID> ids;               // notes read back
    bool defaults;                      // the root stays ticked: defaults, no notes
  } cases[] = {
      {"forms", {DESIGN_KIND_FORM}, none, true, false, false, false, {orders, alpha}, false},
      {"one form", {}, orders, false, false, false, false, {orders}, false},
      // The note set files V3 macros with the agents: the agent flag selects them and
      // both flags follow their item.
      {"agents", {DESIGN_KIND_AGENT}, none, false, false, true, true, {macro}, false},
      {"v3 macros only", {DESIGN_KIND_V3_MACRO}, none, false, false, false, false, {}, false},
      {"everything", {DESIGN_KIND_FORM, DESIGN_KIND_VIEW, DESIGN_KIND_AGENT}, none, true, true, true, true, {}, true},
  };
  for (const auto& c : cases) {
    DesignTypeSelection before;
    for (DesignElementKind kind : c.types) before.typeFlags[kind] = 1;
    if (c.single) before.SelectUnid(UnidOf(c.single), true);
    Tree().ApplySelection(before);
    DesignTypeSelection after;
    after.SelectUnid(UnidOf(orders), true);  // emptied by the read
    Tree().ReadSelection(&after);
    const bool expectDefault = c.defaults;
    EXPECT_EQ(after.typeFlags[DESIGN_KIND_FORM], expectDefault ? defaults.typeFlags[DESIGN_KIND_FORM] : c.forms) << c.name;
    EXPECT_EQ(after.typeFlags[DESIGN_KIND_VIEW], expectDefault ? defaults.typeFlags[DESIGN_KIND_VIEW] : c.views) << c.name;
    EXPECT_EQ(after.typeFlags[DESIGN_KIND_AGENT], expectDefault ? defaults.typeFlags[DESIGN_KIND_AGENT] : c.agents) << c.name;
    EXPECT_EQ(after.typeFlags[DESIGN_KIND_V3_MACRO], expectDefault ? defaults.typeFlags[DESIGN_KIND_V3_MACRO] : c.v3) << c.name;
    // A type without notes has no item and keeps its default.
    EXPECT_EQ(after.typeFlags[DESIGN_KIND_PAGE], defaults.typeFlags[DESIGN_KIND_PAGE]) << c.name;
    EXPECT_EQ(after.selectedIds.size(), c.ids.size()) << c.name;
    for (NOTEID id : c.ids) EXPECT_TRUE(after.selectedIds.Contains(UnidOf(id))) << c.name << " " << id;
  }
}

TEST_F(SelectionRoundTrip, ThePageWritesItsSelectionWhenItsWindowCloses) {
  Add(NOTE_CLASS_FORM, "Orders");
  const NOTEID all = Add(NOTE_CLASS_VIEW, "All");
  DesignTypeSelection selection;
  selection.SetDefaults();
  ShowPage(&selection);
  Tree().SetTick(Child(Tree().GetRoot(), "Forms"), false);
  m_page->DestroyWindow();
  EXPECT_EQ(selection.typeFlags[DESIGN_KIND_FORM], 0);
  EXPECT_EQ(selection.typeFlags[DESIGN_KIND_VIEW], 1);
  EXPECT_TRUE(selection.selectedIds.Contains(UnidOf(all)));
}

}  // namespace

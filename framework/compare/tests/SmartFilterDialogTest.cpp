// The Smart Filter dialog edits a copy of the process filter set: the item filters in
// their stored order, a deselected name excluded in the copy only, and "&Hide All"
// excluding the entries of the selected type only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afxdriver.h"
#include "compare/dialogs/CompareDialogIds.h"
#include "compare/dialogs/DIFFFilterDialog.h"
#include "compare/filters/FilterSet.h"
#include "core/string/WideText.h"
#include "data_dir.h"

namespace {

// A template because the filter lists may hold different entry types. The flags are returned by
// value, so a result taken before the dialog runs is a snapshot that later changes cannot touch.
template <typename List>
std::vector<bool> ExcludedFlags(const List& list) {
  std::vector<bool> flags;
  for (const auto& entry : list) flags.push_back(entry->IsExcluded());
  return flags;
}

// Finish() must return an empty text after each test, so a problem the driver reports fails the
// test even if its body passed.
class SmartFilterDialog : public rivov::testkit::PlatformTest {
 protected:
  void TearDown() override { EXPECT_EQ(m_driver.Finish(), ""); }
  CScriptedDriver m_driver;
};

TEST_F(SmartFilterDialog, ItemFiltersInStoredOrderAndADeselectedNameExcludedInTheCopyOnly) {
  // This is a reference to the process set itself. Both filters go in before the dialog is made,
  // so that its copy holds them.
  FilterSet& process = GetFilterSet();
  process.SetItemFilter(CKRVString("$Zeta"), false);
  process.SetItemFilter(CKRVString("Alpha*"), false);
  CDIFFFilterDialog dialog;
  m_driver.ExpectDialog(IDD_DIFF_SMART_FILTER, [&](CDialogHandle& d) {
    EXPECT_EQ(d.Count(IDC_DIFF_FILTER_TYPES), 4);
    EXPECT_EQ(d.ItemText(IDC_DIFF_FILTER_TYPES, 3), u"Items");
    d.Select(IDC_DIFF_FILTER_TYPES, 3);
    ASSERT_EQ(d.Count(IDC_DIFF_FILTER_NAMES), static_cast<int>(process.m_items.size()));
    for (size_t i = 0; i < process.m_items.size(); ++i)
      EXPECT_EQ(d.ItemText(IDC_DIFF_FILTER_NAMES, static_cast<int>(i)), ToWideString(process.m_items[i]->GetName()));
    // "$Zeta" was added just before "Alpha*", so it is the last entry but one: in a list of 10 its
    // index is 8.
    const int zeta = static_cast<int>(process.m_items.size()) - 2;
    d.Select(IDC_DIFF_FILTER_NAMES, zeta);  // a click toggles it off
    EXPECT_TRUE(dialog.GetFilterSet().m_items[zeta]->IsExcluded());
    EXPECT_FALSE(process.m_items[zeta]->IsExcluded());
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The lower-case name must find the filter stored as "$Zeta", so the lookup ignores case.
  EXPECT_FALSE(process.FindItemFilter(CKRVString("$zeta"))->IsExcluded());
}

TEST_F(SmartFilterDialog, HideAllExcludesOnlyTheSelectedType) {
  const FilterSet& process = GetFilterSet();
  const std::vector<bool> richText = ExcludedFlags(process.m_richText);
  const std::vector<bool> actions = ExcludedFlags(process.m_action);
  CDIFFFilterDialog dialog;
  m_driver.ExpectDialog(IDD_DIFF_SMART_FILTER, [&](CDialogHandle& d) {
    EXPECT_EQ(d.Selection(IDC_DIFF_FILTER_TYPES), 0);
    d.Select(IDC_DIFF_FILTER_TYPES, 2);  // "Actions"
    EXPECT_EQ(d.ItemText(IDC_DIFF_FILTER_TYPES, 2), u"Actions");
    d.Click(IDC_DIFF_HIDE_ALL);
    d.Click(IDOK);
  });
  // The dialog ends with OK here, yet the process set must still be unchanged below: DoModal does
  // not write the copy back.
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(ExcludedFlags(dialog.GetFilterSet().m_action), std::vector<bool>(actions.size(), true));
  EXPECT_EQ(ExcludedFlags(dialog.GetFilterSet().m_richText), richText);
  EXPECT_EQ(ExcludedFlags(process.m_action), actions);
}

}  // namespace

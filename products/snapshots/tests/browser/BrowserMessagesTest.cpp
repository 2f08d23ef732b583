// What the tree shows in place of snapshots: a database the settings do not cover, one
// without snapshots, and a snapshot database that does not open. A message entry can be
// marked but enables neither button.
#include <gtest/gtest.h>

#include "BrowserFixture.h"
#include "browser/TolmekDialogIds.h"
#include "fixture_notes.h"

namespace tolmek_test {
namespace {

using BrowserMessages = BrowserTest;

// The one entry the tree shows; it is marked with a plain click and enables nothing.
std::u16string OnlyEntry(CDialogHandle& d) {
  const HWND tree = d.Item(IDC_TOLMEK_TREE);
  const std::vector<HTREEITEM> items = TreeChildren(tree, nullptr);
  if (items.size() != 1) return u"<" + std::u16string(1, static_cast<char16_t>(u'0' + items.size())) + u" entries>";
  d.ClickTreeItem(IDC_TOLMEK_TREE, items[0]);
  EXPECT_FALSE(d.IsEnabled(IDC_TOLMEK_ROLLBACK));
  EXPECT_FALSE(d.IsEnabled(IDC_TOLMEK_COMPARE));
  return TreeText(tree, items[0]);
}

TEST_F(BrowserMessages, ADatabaseWithoutSnapshotsAndASnapshotDatabaseThatDoesNotOpen) {
  // No snapshot at all yet: the snapshot database has not been made.
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    EXPECT_EQ(OnlyEntry(d), u"Error: 'File does not exist' opening Tolmek log file.");
    d.Click(IDCANCEL);
  });
  // Snapshots of another database only.
  DBHANDLE other = rivov::testkit::CreateDatabase("other.ntf", "Other");
  const NOTEID form = AddForm("Elsewhere", "v1", other);
  ASSERT_EQ(SaveText(form, "$Fields", "v2", other), NOERROR);
  DbClose(other);
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    EXPECT_EQ(OnlyEntry(d), u"The undo buffer for this database is empty.");
    d.Click(IDCANCEL);
  });
}

class UncoveredBrowser : public BrowserTest {
 protected:
  std::string TolmekSection() const override { return "IncludeFiles=*.nsf\n"; }
};

TEST_F(UncoveredBrowser, ADatabaseTheSettingsDoNotCoverShowsOnlyThatMessage) {
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    EXPECT_EQ(OnlyEntry(d),
              u"Korvane Tolmek has not been configured to maintain an undo buffer for this database.");
    d.Click(IDCANCEL);
  });
}

}  // namespace
}  // namespace tolmek_test

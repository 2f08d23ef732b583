// What the browser's tree shows for a database with snapshots, and how marks, keys and the
// context menu act on it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "BrowserFixture.h"
#include "browser/TolmekDialogIds.h"

namespace tolmek_test {
namespace {

std::string PicturePath(const std::string& folder, const std::string& name) {
  const char* chosen = std::getenv("TOLMEK_SCREENSHOT_DIR");
  return (chosen ? std::string(chosen) : folder) + "/" + name;
}

using BrowserTree = BrowserTest;

TEST_F(BrowserTree, ShowsKindsInOrderNotesByTitleAndLabelledSnapshots) {
  AddSnapshots();
  EXPECT_EQ(RunBrowser(kDesignDb,
                       [&](CDialogHandle& d) {
                         const HWND tree = d.Item(IDC_TOLMEK_TREE);
                         EXPECT_EQ(d.Text(IDC_TOLMEK_CAPTION), u"Current database: design.ntf");
                         EXPECT_EQ(TreeTexts(tree, nullptr),
                                   (std::vector<std::u16string>{u"Form", u"View", u"Agent"}));
                         EXPECT_EQ(TreeTexts(tree, TreeChild(tree, nullptr, u"Form")),
                                   (std::vector<std::u16string>{u"Alpha", u"Beta"}));
                         EXPECT_EQ(TreeTexts(tree, TreeChild(tree, nullptr, u"Agent")),
                                   (std::vector<std::u16string>{u"Nightly ( Deleted )"}));
                         ExpandAll(d);
                         const std::vector<HTREEITEM> alpha = SnapshotsOf(d, u"Form", u"Alpha");
                         ASSERT_EQ(alpha.size(), 2u);
                         for (HTREEITEM snapshot : alpha) {
                           const std::u16string label = TreeText(tree, snapshot);
                           EXPECT_NE(label.find(u" by "), std::u16string::npos) << std::string(label.begin(), label.end());
                           EXPECT_TRUE(label.ends_with(u" ")) ;
                           EXPECT_EQ(StatePicture(tree, snapshot), 3);
                         }
                         EXPECT_FALSE(d.IsEnabled(IDC_TOLMEK_ROLLBACK));
                         EXPECT_FALSE(d.IsEnabled(IDC_TOLMEK_COMPARE));
                         EXPECT_TRUE(d.Screenshot(PicturePath(data_dir_.path(), "tolmek_browser_tree.png")));
                         d.Click(IDCANCEL);
                       }),
            NOERROR);
}

}  // namespace
}  // namespace tolmek_test

// The compare application from a program that has none of its code or resources, the way
// the platform's driver host starts it: through the loaded library's DBDPerformFunction.
// The start dialog compares two databases and the comparison window's trees show their
// pictures: both image lists, and a state picture on the row of a form one side lacks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "afxdriver.h"
#include "compare/maindialog/MainDialogIds.h"
#include "compare/trees/DIFFChildTree.h"
#include "data_dir.h"
#include "dialogs/VarixDialogIds.h"
#include "fixture_notes.h"
#include "imagelist.h"
#include "libloaderapi.h"
#include "rivov/hosts.h"
#include "rivov/rivov.h"
#include "rivov/test_controls.h"

namespace {

// The pictures bitmaps 608 and 623 give, and the state of a pair with one side missing.
constexpr int KIND_PICTURES = 43;
constexpr int STATE_PICTURES = 7;

// The items below `parent` (the tree's roots for null).
std::vector<HTREEITEM> Children(HWND tree, HTREEITEM parent) {
  std::vector<HTREEITEM> items;
  auto next = [&](UINT code, HTREEITEM from) {
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(from)));
  };
  for (HTREEITEM item = parent ? next(TVGN_CHILD, parent) : next(TVGN_ROOT, nullptr); item;
       item = next(TVGN_NEXT, item))
    items.push_back(item);
  return items;
}

// An item's text, and whether it shows a button to open it.
struct ShownItem {
  std::u16string text;
  bool opens;
};
ShownItem Shown(HWND tree, HTREEITEM item) {
  char16_t text[256] = {};
  TVITEMW query{};
  query.mask = TVIF_TEXT | TVIF_CHILDREN;
  query.hItem = item;
  query.pszText = text;
  query.cchTextMax = 256;
  SendMessage(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
  return {text, query.cChildren != 0};
}

class VarixDriver : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    DBHANDLE left = rivov::testkit::CreateDatabase("left.nsf", "Left");
    DBHANDLE right = rivov::testkit::CreateDatabase("right.nsf", "Right");
    rivov::testkit::AddDesignNote(left, NOTE_CLASS_FORM, "Shared");
    rivov::testkit::AddDesignNote(right, NOTE_CLASS_FORM, "Shared");
    rivov::testkit::AddDesignNote(left, NOTE_CLASS_FORM, "Left Only");
    DbClose(left);
    DbClose(right);
    RivovTestSetWorkspaceLoaded(1);
  }
  void TearDown() override {
    RivovTestSetWorkspaceLoaded(0);
    EXPECT_EQ(m_driver.Finish(), "");
  }

  // The left tree of the comparison window, opened down to the one-sided form's row.
  void CheckTrees(CDialogHandle& main) {
    const HWND left = main.Item(IDC_DIFF_LEFT_TREE);
    for (UINT id : {IDC_DIFF_LEFT_TREE, IDC_DIFF_RIGHT_TREE}) {
      const HWND tree = main.Item(id);
      auto kinds = reinterpret_cast<HIMAGELIST>(SendMessage(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
      auto states = reinterpret_cast<HIMAGELIST>(SendMessage(tree, TVM_GETIMAGELIST, TVSIL_STATE, 0));
      ASSERT_NE(kinds, nullptr) << id;
      ASSERT_NE(states, nullptr) << id;
      EXPECT_EQ(ImageList_GetImageCount(kinds), KIND_PICTURES);
      EXPECT_EQ(ImageList_GetImageCount(states), STATE_PICTURES);
    }
    HTREEITEM oneSided = nullptr;
    std::vector<HTREEITEM> pending = Children(left, nullptr);
    while (!pending.empty() && !oneSided) {
      const HTREEITEM item = pending.back();
      pending.pop_back();
      const ShownItem shown = Shown(left, item);
      if (shown.text.starts_with(u"Left Only")) {
        oneSided = item;
        break;
      }
      if (shown.opens) main.ClickTreeItem(IDC_DIFF_LEFT_TREE, item, CDialogHandle::TreePart::Button);
      for (HTREEITEM child : Children(left, item)) pending.push_back(child);
    }
    ASSERT_NE(oneSided, nullptr) << main.Describe();
    EXPECT_NE(main.TreeCheck(IDC_DIFF_LEFT_TREE, oneSided), 0);  // a state picture, not the blank one
    const char* dir = std::getenv("VARIX_SCREENSHOT_DIR");
    EXPECT_TRUE(main.Screenshot((dir ? std::string(dir) : data_dir_.path()) + "/varix_driver_trees.png"));
  }

  CScriptedDriver m_driver;
};

TEST_F(VarixDriver, TheComparisonWindowShowsItsPicturesWhenStartedThroughTheDriverEntry) {
  HMODULE varix = LoadLibraryW(u"ndbvarix.dll");
  ASSERT_NE(varix, nullptr);
  auto perform = reinterpret_cast<DBDPERFORMPROC>(GetProcAddress(varix, "_DBDPerformFunction@32"));
  ASSERT_NE(perform, nullptr);
  m_driver.ExpectDialog(IDD_VARIX_START, [&](CDialogHandle& start) {
    start.Type(IDC_VARIX_FIRST_FILE, u"left.nsf");
    start.Type(IDC_VARIX_SECOND_FILE, u"right.nsf");
    m_driver.ExpectDialog(IDD_DIFF_MAIN, [&](CDialogHandle& main) {
      CheckTrees(main);
      main.Click(IDOK);
    });
    start.Click(IDOK);
    start.Click(IDCANCEL);
  });
  DHANDLE result = NULLHANDLE;
  uint32_t length = 0;
  EXPECT_EQ(perform(nullptr, nullptr, 0, 0, 0, 0, &result, &length), NOERROR);
  EXPECT_EQ(result, NULLHANDLE);  // the comparison hands nothing back
  FreeLibrary(varix);
}

}  // namespace

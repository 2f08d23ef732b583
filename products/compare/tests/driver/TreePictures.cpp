// The trees' pictures read through the tree controls' messages, which every module of the
// process reaches.
#include "TreePictures.h"

#include <vector>

#include "compare/trees/DIFFChildTree.h"
#include "imagelist.h"

namespace {

// The pictures bitmaps 608 and 623 give.
constexpr int KIND_PICTURES = 43;
constexpr int STATE_PICTURES = 7;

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

std::string CheckImageLists(HWND tree) {
  auto kinds = reinterpret_cast<HIMAGELIST>(SendMessage(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
  auto states = reinterpret_cast<HIMAGELIST>(SendMessage(tree, TVM_GETIMAGELIST, TVSIL_STATE, 0));
  if (!kinds || !states) return "a tree has no image lists\n";
  if (ImageList_GetImageCount(kinds) != KIND_PICTURES || ImageList_GetImageCount(states) != STATE_PICTURES)
    return "a tree's image lists miss pictures\n";
  return "";
}

// The left tree's row of the one-sided form, its ancestors opened.
HTREEITEM FindOneSidedRow(CDialogHandle& main) {
  const HWND left = main.Item(IDC_DIFF_LEFT_TREE);
  std::vector<HTREEITEM> pending = main.TreeChildren(IDC_DIFF_LEFT_TREE, nullptr);
  while (!pending.empty()) {
    const HTREEITEM item = pending.back();
    pending.pop_back();
    const ShownItem shown = Shown(left, item);
    if (shown.text.starts_with(u"Left Only")) return item;
    if (shown.opens) main.ClickTreeItem(IDC_DIFF_LEFT_TREE, item, CDialogHandle::TreePart::Button);
    for (HTREEITEM child : main.TreeChildren(IDC_DIFF_LEFT_TREE, item)) pending.push_back(child);
  }
  return nullptr;
}

}  // namespace

std::string CheckTreePictures(CDialogHandle& main, const std::string& screenshotPath) {
  std::string problems =
      CheckImageLists(main.Item(IDC_DIFF_LEFT_TREE)) + CheckImageLists(main.Item(IDC_DIFF_RIGHT_TREE));
  const HTREEITEM oneSided = FindOneSidedRow(main);
  if (!oneSided) problems += "no row of the one-sided form\n";
  else if (main.TreeCheck(IDC_DIFF_LEFT_TREE, oneSided) == 0) problems += "the one-sided row shows no state picture\n";
  if (!main.Screenshot(screenshotPath)) problems += "the window could not be saved as a picture\n";
  return problems;
}

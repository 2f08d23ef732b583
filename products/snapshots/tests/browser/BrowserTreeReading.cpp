#include "BrowserTreeReading.h"

#include "browser/TolmekDialogIds.h"

namespace tolmek_test {

std::vector<HTREEITEM> TreeChildren(HWND tree, HTREEITEM parent) {
  std::vector<HTREEITEM> items;
  auto next = [&](UINT code, HTREEITEM from) {
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(from)));
  };
  for (HTREEITEM item = parent ? next(TVGN_CHILD, parent) : next(TVGN_ROOT, nullptr); item;
       item = next(TVGN_NEXT, item))
    items.push_back(item);
  return items;
}

std::u16string TreeText(HWND tree, HTREEITEM item) {
  char16_t text[512] = {};
  TVITEMW query{};
  query.mask = TVIF_TEXT;
  query.hItem = item;
  query.pszText = text;
  query.cchTextMax = 512;
  SendMessage(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
  return text;
}

HTREEITEM TreeChild(HWND tree, HTREEITEM parent, const std::u16string& prefix) {
  for (HTREEITEM item : TreeChildren(tree, parent))
    if (TreeText(tree, item).starts_with(prefix)) return item;
  return nullptr;
}

std::vector<std::u16string> TreeTexts(HWND tree, HTREEITEM parent) {
  std::vector<std::u16string> texts;
  for (HTREEITEM item : TreeChildren(tree, parent)) texts.push_back(TreeText(tree, item));
  return texts;
}

int StatePicture(HWND tree, HTREEITEM item) {
  TVITEMW query{};
  query.mask = TVIF_STATE;
  query.hItem = item;
  query.stateMask = TVIS_STATEIMAGEMASK;
  SendMessage(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
  return static_cast<int>((query.state & TVIS_STATEIMAGEMASK) >> 12);
}

void ExpandAll(CDialogHandle& d) {
  const HWND tree = d.Item(IDC_TOLMEK_TREE);
  std::vector<HTREEITEM> pending = TreeChildren(tree, nullptr);
  while (!pending.empty()) {
    const HTREEITEM item = pending.back();
    pending.pop_back();
    const std::vector<HTREEITEM> children = TreeChildren(tree, item);
    if (children.empty()) continue;
    if (StatePicture(tree, item) == 1) d.ClickTreeItem(IDC_TOLMEK_TREE, item, CDialogHandle::TreePart::CheckBox);
    pending.insert(pending.end(), children.begin(), children.end());
  }
}

std::vector<HTREEITEM> SnapshotsOf(CDialogHandle& d, const std::u16string& category, const std::u16string& note) {
  const HWND tree = d.Item(IDC_TOLMEK_TREE);
  const HTREEITEM noteItem = TreeChild(tree, TreeChild(tree, nullptr, category), note);
  return noteItem ? TreeChildren(tree, noteItem) : std::vector<HTREEITEM>{};
}

}  // namespace tolmek_test

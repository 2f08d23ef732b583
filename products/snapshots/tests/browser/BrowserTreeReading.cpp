/*
 * Reads a tree control's items through the dialog that holds it, and opens its branches by
 * clicking them. TreeChildren lists one level and TreeText reads one item; the searches and
 * listings are built from these two, with a null parent standing for the top level. Nothing is
 * cached, so a call sees the tree as it is at that moment.
 */
#include "BrowserTreeReading.h"

#include "browser/TolmekDialogIds.h"

namespace tolmek_test {

// The driver reads a tree as the dialog holding it.
std::vector<HTREEITEM> TreeChildren(HWND tree, HTREEITEM parent) {
  return CDialogHandle(::GetParent(tree)).TreeChildren(static_cast<UINT>(::GetDlgCtrlID(tree)), parent);
}

std::u16string TreeText(HWND tree, HTREEITEM item) {
  return CDialogHandle(::GetParent(tree)).TreeItemText(static_cast<UINT>(::GetDlgCtrlID(tree)), item);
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
  // The picture's index is in bits 12 to 15 of the state, so a state of 0x3000 gives 3.
  return static_cast<int>((query.state & TVIS_STATEIMAGEMASK) >> 12);
}

void ExpandAll(CDialogHandle& d) {
  const HWND tree = d.Item(IDC_TOLMEK_TREE);
  std::vector<HTREEITEM> pending = TreeChildren(tree, nullptr);
  while (!pending.empty()) {
    const HTREEITEM item = pending.back();
    pending.pop_back();
    const std::vector<HTREEITEM> children = TreeChildren(tree, item);
    // Leaves are skipped, so the snapshots' own check boxes are not clicked and no marks change.
    if (children.empty()) continue;
    // Picture 1 is a closed branch; an open one shows 2 and is left alone.
    if (StatePicture(tree, item) == 1) d.ClickTreeItem(IDC_TOLMEK_TREE, item, CDialogHandle::TreePart::CheckBox);
    pending.insert(pending.end(), children.begin(), children.end());
  }
}

std::vector<HTREEITEM> SnapshotsOf(CDialogHandle& d, const std::u16string& category, const std::u16string& note) {
  const HWND tree = d.Item(IDC_TOLMEK_TREE);
  const HTREEITEM noteItem = TreeChild(tree, TreeChild(tree, nullptr, category), note);
  // Without this test a missing note would yield the categories, because a null parent means the
  // top level.
  return noteItem ? TreeChildren(tree, noteItem) : std::vector<HTREEITEM>{};
}

}  // namespace tolmek_test

// Items carry their call; a call whose procedure has no record is left out with its
// subtree. Combining applies at every level, the top one included.
#include "viewer/CallTreeDlg.h"

#include <string>
#include <utility>
#include <vector>

#include "core/controls/DialogUtilities.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/WideText.h"
#include "viewer/ProfileResultsDialog.h"
#include "viewer/SamrelDialogIds.h"

namespace {

// The tree's and the check box's distance from the window's right and bottom edges.
constexpr int kEdge = 14;

}  // namespace

BEGIN_MESSAGE_MAP(CCallTreeDlg, CDialog)
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_BN_CLICKED(IDC_SAMREL_COMBINE, &CCallTreeDlg::OnCombine)
  ON_BN_CLICKED(IDC_SAMREL_SHOW_FUNCTION, &CCallTreeDlg::OnShowFunction)
END_MESSAGE_MAP()

CCallTreeDlg::CCallTreeDlg() : CDialog(IDD_SAMREL_CALL_TREE) {}

// Neither pointer is owned. Both may be null: without a model the tree stays empty, and without
// the pane "Show Function" does nothing.
void CCallTreeDlg::Attach(const CProfileResults* model, CChildCallsDlg* childCalls) {
  m_model = model;
  m_childCalls = childCalls;
}

BOOL CCallTreeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_tree.SubclassDlgItem(IDC_SAMREL_TREE, this);
  RestoreWindowPlacement(GetSafeHwnd(), SAMREL_SETTINGS_SECTION, SAMREL_TREE_MIN_WIDTH, SAMREL_TREE_MIN_HEIGHT,
                         SAMREL_TREE_PLACEMENT_KEY);
  m_combine = ReadIniInt(SAMREL_SETTINGS_SECTION, SAMREL_TREE_COMBINE_KEY) != 0;
  CheckDlgButton(IDC_SAMREL_COMBINE, m_combine ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

// Does nothing until OnInitDialog has subclassed the tree control. The items point into the
// model's calls, so this has to run again whenever those calls are replaced, before an item is
// used.
void CCallTreeDlg::Rebuild() {
  if (!m_tree.GetSafeHwnd()) return;
  m_tree.DeleteAllItems();
  if (!m_model) return;
  for (const CFunctionCall& call : m_model->GetCalls()) AddCall(TVI_ROOT, call);
}

// Compares the new key with each sibling in turn, so the cost of combining grows with the number
// of different procedures under one parent.
HTREEITEM CCallTreeDlg::FindChild(HTREEITEM parent, const FunctionKey& key) const {
  // TVI_ROOT is a pseudo handle, not a real item, so the top level is reached through GetRootItem.
  HTREEITEM item = parent == TVI_ROOT ? m_tree.GetRootItem() : m_tree.GetChildItem(parent);
  for (; item; item = m_tree.GetNextSiblingItem(item))
    if (reinterpret_cast<const CFunctionCall*>(m_tree.GetItemData(item))->Key() == key) return item;
  return nullptr;
}

HTREEITEM CCallTreeDlg::ItemFor(HTREEITEM parent, const CFunctionCall& call) {
  const auto record = m_model->GetFunctions().find(call.Key());
  if (record == m_model->GetFunctions().end()) return nullptr;
  // A shared item keeps the address of the first call that made it. That is enough, because later
  // lookups use only the key. Example: A calls B, C and B again; A gets two items, B and C, and
  // the callees of both B calls gather under the one B.
  if (HTREEITEM shared = m_combine ? FindChild(parent, call.Key()) : nullptr) return shared;
  const std::string label =
      std::string(record->second->procedureName.GetText()) + " ( " + record->second->noteTitle.GetText() + " )";
  HTREEITEM item = m_tree.InsertItem(TextToWideString(label.c_str()).c_str(), parent, TVI_LAST);
  // The item stores the call's address, not a copy, so the call must stay in place for as long as
  // the item exists.
  m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(&call));
  return item;
}

// The calls still to add, each with the item it goes under, the next one at the back: the
// tree is filled in call order, each call before the calls made from it.
void CCallTreeDlg::AddCall(HTREEITEM parent, const CFunctionCall& call) {
  std::vector<std::pair<HTREEITEM, const CFunctionCall*>> pending{{parent, &call}};
  while (!pending.empty()) {
    const auto [under, next] = pending.back();
    pending.pop_back();
    const HTREEITEM item = ItemFor(under, *next);
    // The children are pushed only after this test, which is how a call without an item takes its
    // whole subtree with it.
    if (!item) continue;
    // Pushed in reverse because the back is taken first: for children 1, 2, 3 the stack receives
    // 3, 2, 1, and 1 is added next, with everything below it, before 2.
    for (auto child = next->children.rbegin(); child != next->children.rend(); ++child)
      pending.emplace_back(item, &*child);
  }
}

void CCallTreeDlg::OnCombine() {
  m_combine = IsDlgButtonChecked(IDC_SAMREL_COMBINE) == BST_CHECKED;
  Rebuild();
  WriteIniInt(SAMREL_SETTINGS_SECTION, SAMREL_TREE_COMBINE_KEY, m_combine ? 1 : 0);
}

void CCallTreeDlg::OnCancel() {
  ShowWindow(SW_HIDE);
  WriteIniInt(SAMREL_SETTINGS_SECTION, SAMREL_TREE_VISIBLE_KEY, 0);
}

void CCallTreeDlg::OnShowFunction() {
  const HTREEITEM item = m_tree.GetSelectedItem();
  if (!item || !m_model) return;
  const auto* call = reinterpret_cast<const CFunctionCall*>(m_tree.GetItemData(item));
  const auto aggregate = m_model->GetAggregates().find(call->Key());
  // A call may have an item, which needs only a record, and still find no aggregate here; the pane
  // then stays as it is.
  if (aggregate == m_model->GetAggregates().end()) return;
  if (m_childCalls) m_childCalls->ShowFunction(aggregate->second.get(), true);
}

void CCallTreeDlg::OnDestroy() {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (GetWindowPlacement(&placement))
    SaveWindowPlacement(placement, SAMREL_SETTINGS_SECTION, SAMREL_TREE_PLACEMENT_KEY);
  CDialog::OnDestroy();
}

void CCallTreeDlg::OnGetMinMaxInfo(MINMAXINFO* info) {
  info->ptMinTrackSize.x = SAMREL_TREE_MIN_WIDTH;
  info->ptMinTrackSize.y = SAMREL_TREE_MIN_HEIGHT;
}

void CCallTreeDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  CWnd* combine = GetDlgItem(IDC_SAMREL_COMBINE);
  // WM_SIZE can arrive before OnInitDialog has attached the tree; there is nothing to place then.
  if (!combine || !m_tree.GetSafeHwnd()) return;
  CRect box, tree;
  combine->GetWindowRect(&box);
  ScreenToClient(&box);
  // Only the left edge follows the window: at cx 400 a box 120 wide goes to 400 - 14 - 120 = 266.
  // The tree below keeps its top left corner and grows instead.
  combine->SetWindowPos(nullptr, cx - kEdge - box.Width(), box.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_tree.GetWindowRect(&tree);
  ScreenToClient(&tree);
  m_tree.MoveWindow(tree.left, tree.top, cx - kEdge - tree.left, cy - kEdge - tree.top);
}

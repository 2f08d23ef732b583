// The group-object editor's member tree: check marks by click, the dependency marks, and
// the context menu reduced to what the editor offers.
#include "holb/AEditGrpObjView.h"

#include <algorithm>

#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "engine/messages/HolbMessageIds.h"

namespace {

// Commands of the Database pane's menu the editor does not offer.
constexpr UINT EDITOR_REMOVED[] = {HOLB_CMD_EDIT_GROUP_OBJECT, HOLB_CMD_UNLINK_ELEMENTS, HOLB_CMD_SHARE_ACTIONS,
                                   HOLB_CMD_UNSHARE_ACTIONS, HOLB_CMD_SELECT_REFERENCES};

}  // namespace

// These two entries take the clicks before the base classes' maps are searched, so a left click
// here changes check marks instead of reaching the handler AHolbrineTree maps. The drag and hover
// messages are still handled by ADatabaseView.
BEGIN_MESSAGE_MAP(AEditGrpObjView, ADatabaseView)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

AEditGrpObjView::AEditGrpObjView() {
  m_mainPane = false;
  m_showProfileDocuments = false;
  m_hideSharedActions = true;
  // Makes the inherited OnKey ignore Delete, so a member cannot be deleted from the database here.
  m_readOnly = true;
}

void AEditGrpObjView::SelectDependencies() {
  CHOLBDatabase* database = nullptr;
  CKRVNoteSet* collection = nullptr;
  uint32_t itemKind = 0;
  if (GetCaretSelection(&database, &collection, &itemKind) && itemKind == AUI_ITEM_ELEMENT) {
    // The check marks are the selection itself, which the next call works on. HOLB_ENTRY_MARKED
    // carries them across it, and the last call of the method puts them back.
    MarkByFlags(true, true, HOLB_ENTRY_MARKED);
    Select(HOLB_SELECT_DEPENDENCIES);
    m_dependenciesShown = true;
  }
  MarkByFlags(false, true, HOLB_ENTRY_MARKED);
}

void AEditGrpObjView::DeselectDependencies() {
  MarkByFlags(true, false, HOLB_ENTRY_MARKED);
  // NextDatabase advances the position and ends the loop with an error status after the last
  // database.
  for (size_t position = 0;;) {
    CHOLBDatabase* database = nullptr;
    if (NextDatabase(&position, &database) != NOERROR) break;
    // A database may have no collection yet. Only the dependency bit is cleared, so the other
    // selection bits of an entry survive.
    if (CKRVNoteSet* collection = database->GetCollection())
      for (CKRVNoteSetNode& entry : collection->GetEntries()) entry.entry->SelectionBits &= ~HOLB_ENTRY_DEPENDENCY;
  }
  MarkByFlags(false, true, HOLB_ENTRY_MARKED);
  m_dependenciesShown = false;
}

void AEditGrpObjView::SelectCaretSubtree() {
  ADatabaseView::SelectCaretSubtree();
  EnableRevert();
}

void AEditGrpObjView::EnableRevert() {
  // Does nothing while the tree has no parent or the parent has no such button.
  if (CWnd* revert = GetParent() ? GetParent()->GetDlgItem(IDC_HOLB_GROUP_REVERT) : nullptr)
    revert->EnableWindow(TRUE);
}

// Ctrl, or no Shift: the node's check mark flips and it becomes the anchor. Shift: every
// node from the anchor to this one is checked.
void AEditGrpObjView::OnLButtonDown(UINT flags, CPoint point) {
  SetFocus();
  const int index = ItemFromPoint(point.x, point.y);
  ATreeNode* node = index >= 0 ? NodeAt(index) : nullptr;
  if (!node) return;
  SetCaretIndex(index, TRUE);
  // A click on the expand button only opens or closes the node; check marks, anchor and the Revert
  // button stay as they are.
  if (HitExpandButton(node, point.x, point.y)) {
    ToggleCaretNode();
    return;
  }
  const bool ctrl = (flags & MK_CONTROL) != 0, shift = (flags & MK_SHIFT) != 0;
  // -1 if there is no anchor or it is not in the visible list, for example under a collapsed node.
  // Shift then checks the clicked node alone.
  const int anchor = m_anchor ? FindEntry(m_anchor) : -1;
  // Works in both directions: with the anchor at 5 and a click on 2, entries 2 to 5 are checked.
  // Marks are only added, and the anchor stays, so a second Shift click extends from the same
  // place.
  if (!ctrl && shift && anchor >= 0) {
    for (int at = std::min(anchor, index); at <= std::max(anchor, index); ++at)
      NodeAt(at)->item.state |= ATREE_STATE_SELECTED;
  } else if (!ctrl && shift) {
    node->item.state |= ATREE_STATE_SELECTED;
  } else {
    node->item.state ^= ATREE_STATE_SELECTED;
    m_anchor = node;
  }
  RebuildList();
  // The list has been rebuilt, so the node's index is looked up again.
  SetCaretIndex(FindEntry(node), TRUE);
  EnableRevert();
}

std::vector<HolbMenuItemState> AEditGrpObjView::EditorMenuStates(ATreeNode* node) {
  // Starts from the Database pane's states and overrides some. `set` replaces the state of a
  // command already listed and appends one that is not, so a command has a single state from here
  // on.
  std::vector<HolbMenuItemState> states = MenuStates(node);
  auto set = [&states](UINT command, HolbMenuState state) {
    auto found = std::find_if(states.begin(), states.end(), [command](const auto& s) { return s.command == command; });
    if (found == states.end())
      states.push_back({command, state});
    else
      found->state = state;
  };
  for (UINT command : EDITOR_REMOVED) set(command, HOLB_MENU_REMOVED);
  const AUINode* data = node ? DataOf(node) : nullptr;
  // On an element the command to take the underlines away is visible, though greyed until
  // dependencies are shown; the Database pane's states have it removed. Without a node, only the
  // fixed removals apply.
  if (data && data->IsElement()) {
    set(HOLB_CMD_DESELECT_DEPENDENCIES, m_dependenciesShown ? HOLB_MENU_ENABLED : HOLB_MENU_GREYED);
  } else if (data) {
    set(HOLB_CMD_DESELECT_DEPENDENCIES, HOLB_MENU_REMOVED);
    set(HOLB_CMD_SELECT_DEPENDENCIES, HOLB_MENU_REMOVED);
    if (data->IsHeader()) set(HOLB_CMD_PROPERTIES, HOLB_MENU_REMOVED);
  }
  return states;
}

void AEditGrpObjView::OnRButtonDown(UINT, CPoint point) {
  SetFocus();
  const int index = ItemFromPoint(point.x, point.y);
  ATreeNode* node = index >= 0 ? NodeAt(index) : nullptr;
  if (node) SetCaretIndex(index, TRUE);
  CMenu menu;
  if (!menu.LoadMenu(HOLB_MENU_DATABASE_PANE)) return;
  CMenu* popup = menu.GetSubMenu(0);
  CKRVString text;
  LoadMessageString(MSG_HOLB_IDENTIFY_DEPENDENCIES, &text);
  // Has to precede ApplyMenuStates: ModifyMenu finds the item by its command, which fails once it
  // is removed, and it would also reset a greyed item to enabled.
  popup->ModifyMenu(HOLB_CMD_SELECT_DEPENDENCIES, MF_BYCOMMAND | MF_STRING, HOLB_CMD_SELECT_DEPENDENCIES,
                    ToWideString(text).c_str());
  ApplyMenuStates(popup, EditorMenuStates(node));
  // TrackPopupMenu wants screen coordinates, while the click arrives in client ones.
  ClientToScreen(&point);
  popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

BOOL AEditGrpObjView::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case HOLB_CMD_SELECT_DEPENDENCIES:
      SelectDependencies();
      return TRUE;
    case HOLB_CMD_DESELECT_DEPENDENCIES:
      DeselectDependencies();
      return TRUE;
    case HOLB_CMD_SELECT_CHILDREN:
      SelectCaretSubtree();
      return TRUE;
    // Caught here and not left to the Database pane, because the check marks change and Revert
    // must be enabled.
    case HOLB_CMD_SELECT_ALL:
      Select(HOLB_SELECT_ALL);
      EnableRevert();
      return TRUE;
    default:
      return ADatabaseView::OnCommand(wParam, lParam);
  }
}

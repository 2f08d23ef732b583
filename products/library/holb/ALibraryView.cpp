// The Library pane: its keys, its mouse selection, the search filter, template names of
// open libraries, copying to the clipboard database, and its context menu and commands.
#include "holb/ALibraryView.h"

#include <algorithm>

#include "core/hostui/Reporting.h"
#include "core/string/LmbcsText.h"
#include "engine/copy/Clipboard.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/dialogs/APropertyDialog.h"
#include "engine/groups/GroupObjectMember.h"
#include "engine/history/HolbHistory.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/nodes/AUIGONode.h"
#include "engine/options/HolbrineOptions.h"
#include "holb/AInfoView.h"
#include "holb/HolbPaneOwner.h"

namespace {

// Whether Ctrl went down last among the Library pane's keys.
bool g_libraryCtrlDown = false;

// The properties dialog's read-only mode.
constexpr uint32_t PROPERTIES_READ_ONLY = 0x1;
// A database's template name; false for a database that is no template.
bool ReadTemplateName(DBHANDLE database, CKRVString* name) {
  return ReadDbInfoField(database, INFOFIELD_CLASS, name) == NOERROR && name->GetLength() > 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(ALibraryView, AHolbrineTree)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

ALibraryView::ALibraryView() {
  m_dragAllowed = true;
  SetRecentFileList(std::make_unique<CRecentFileList>(0, u"HolbrineRecentLibraries", u"file%d", 10, 50));
}

void ALibraryView::ShowInPreview(AUINode* data) {
  if (m_info) m_info->ShowPreview(HOLB_PAGE_LIBRARY, data);
  if (m_owner) m_owner->ShowElementComment(data);
}

// ---- Keys ----

BOOL ALibraryView::OnKey(UINT virtualKey) {
  // Ctrl counts just for the key right after it, because the flag is read into ctrl and then
  // replaced on each key. Ctrl, A, C therefore selects all and passes the C on to the base class.
  const bool ctrl = g_libraryCtrlDown;
  g_libraryCtrlDown = virtualKey == VK_CONTROL;
  if (virtualKey == VK_CONTROL) return TRUE;
  if (virtualKey == VK_ESCAPE && IsDragging()) {
    CancelDrag();
    return TRUE;
  }
  if (virtualKey == VK_DELETE) {
    CloseSelectedDatabases();
    return TRUE;
  }
  if (ctrl && virtualKey == 'A') {
    Select(HOLB_SELECT_ALL);
    return TRUE;
  }
  if (ctrl && virtualKey == 'C') {
    CopyToClipboardDatabase();
    return TRUE;
  }
  return AHolbrineTree::OnKey(virtualKey);
}

// Works in two passes: the entries of selected elements and of group object members are marked
// first, then each collection goes to the clipboard copy. That call is given no nodes, so the
// marks carry the selection.
void ALibraryView::CopyToClipboardDatabase() {
  CWaitCursor wait;
  MarkByFlags(true, true, HOLB_ENTRY_MARKED);
  std::vector<CKRVString> missing;
  HolbGroupNames groups;
  for (const ATreeNode* node : SelectedNodes()) {
    if (!DataOf(node)->IsGroupObject()) continue;
    const auto& group = static_cast<const AUIGONode&>(*DataOf(node));
    const std::vector<CKRVString>& list = group.GetList();
    MarkGroupObjectMembers(HOLB_ENTRY_MARKED | HOLB_ENTRY_GROUP_MEMBER, group, &missing);
    // The list has the group's name in front and its members from GROUP_OBJECT_FIRST_MEMBER on,
    // GROUP_OBJECT_MEMBER_ENTRIES strings apart. The at + 1 bound skips a last member whose second
    // string is absent, and ids that find no entry are passed over.
    for (size_t at = GROUP_OBJECT_FIRST_MEMBER; at + 1 < list.size(); at += GROUP_OBJECT_MEMBER_ENTRIES)
      if (CKRVNoteSetNode* member = group.FindMember(list[at])) groups[member->entry->NoteId] = list.front();
  }
  const uint32_t inherit = HolbrineOptions::Get().inheritOnCopy ? 0 : CLIPBOARD_NO_INHERIT;
  bool first = true;
  for (const auto& database : m_databases) {
    CKRVNoteSet* collection = database->GetCollection();
    if (!collection) continue;
    // The first database with a collection empties the clipboard database and later ones do not.
    // With three open and the first lacking a collection, the second gets CLIPBOARD_EMPTY_FIRST.
    // An error is reported and the loop goes on.
    if (KRVSTATUS status = CopyToClipboard(*collection, inherit | (first ? CLIPBOARD_EMPTY_FIRST : 0), groups))
      ReportStatus(HUI_LEVEL_ERROR, status);
    first = false;
  }
}

// ---- Mouse selection ----

void ALibraryView::OnLButtonDown(UINT flags, CPoint point) {
  SetFocus();
  const int index = ItemFromPoint(point.x, point.y);
  m_pressNode = index >= 0 ? NodeAt(index) : nullptr;
  m_pressPoint = point;
  // Taken before the base handler runs, since that may change the selection; this copy is what
  // gets restored below.
  m_pressSelection = SelectedNodes();
  const auto copyable = std::count_if(m_pressSelection.begin(), m_pressSelection.end(), [](const ATreeNode* node) {
    return DataOf(node)->IsElement() || DataOf(node)->IsAction();
  });
  m_togglePending = (flags & MK_CONTROL) != 0;
  m_rangePending = !m_togglePending && (flags & MK_SHIFT);
  // A plain press on one of several selected elements or actions must not drop the others yet, as
  // it may begin a drag. With three selected, a press on the second keeps all three, and releasing
  // at the same point leaves the second alone selected.
  m_reselectPending = !m_togglePending && !m_rangePending && copyable > 1 && m_pressNode &&
                      (m_pressNode->item.state & ATREE_STATE_SELECTED);
  AHolbrineTree::OnLButtonDown(flags & ~(MK_CONTROL | MK_SHIFT), point);
  // The pane decides on release; a drag meanwhile carries the selection as it was.
  if (m_togglePending || m_rangePending || m_reselectPending) {
    ClearSelection();
    for (ATreeNode* node : m_pressSelection) node->item.state |= ATREE_STATE_SELECTED;
    RebuildList();
  }
  if (!m_togglePending && !m_rangePending && !m_reselectPending && m_pressNode) m_anchorNode = m_pressNode;
}

void ALibraryView::OnLButtonUp(UINT flags, CPoint point) {
  // Asked before the base handler, which may end the drag. A drag released on the row it started
  // from counts as a click.
  const bool dragged = IsDragging() && ItemFromPoint(point.x, point.y) != FindEntry(m_pressNode);
  AHolbrineTree::OnLButtonUp(flags, point);
  ATreeNode* node = m_pressNode;
  const bool toggle = m_togglePending, range = m_rangePending, reselect = m_reselectPending;
  m_togglePending = m_rangePending = m_reselectPending = false;
  if (dragged || !node) return;
  if (toggle) {
    node->item.state ^= ATREE_STATE_SELECTED;
    m_anchorNode = node;
  } else if (range) {
    SelectRange(node);
  } else if (reselect && point == m_pressPoint) {
    ClearSelection();
    node->item.state |= ATREE_STATE_SELECTED;
    m_anchorNode = node;
  } else {
    return;
  }
  RebuildList();
}

// Selects the rows from the anchor to the given node in either direction and leaves the anchor in
// place: with the anchor at row 2, row 5 gives 2 to 5, and then row 0 gives 0 to 2. With no anchor
// row, the node joins the selection and becomes the anchor.
void ALibraryView::SelectRange(ATreeNode* to) {
  const int anchor = m_anchorNode ? FindEntry(m_anchorNode) : -1;
  if (anchor < 0) {
    to->item.state |= ATREE_STATE_SELECTED;
    m_anchorNode = to;
    return;
  }
  ClearSelection();
  const int end = FindEntry(to);
  for (int at = std::min(anchor, end); at <= std::max(anchor, end); ++at)
    if (ATreeNode* node = NodeAt(at)) node->item.state |= ATREE_STATE_SELECTED;
}

// ---- Filter and open libraries ----

void ALibraryView::SetFilter(const void* filter) {
  m_filter = filter;
  CollapseAll();
}

void ALibraryView::RunSearch(const HolbSearch& search) {
  CWaitCursor wait;
  const LibrarySearch matcher(search);
  for (const auto& database : m_databases) {
    CKRVNoteSet* collection = database->GetCollection();
    if (!collection) continue;
    // Marks of the previous search go first, so an entry whose note cannot be opened below ends up
    // unmatched.
    for (CKRVNoteSetNode& entry : collection->GetEntries()) entry.entry->SelectionBits &= ~HOLB_ENTRY_MATCH;
    for (CKRVNoteSetNode& entry : collection->GetEntries()) {
      AUINode element(database.get(), AUI_ITEM_ELEMENT, &entry);
      NOTEHANDLE note = NULLHANDLE;
      if (element.OpenNote(&note) != NOERROR) continue;
      const bool matches = matcher.Matches(note);
      element.CloseNote();
      if (!matches) continue;
      entry.entry->SelectionBits |= HOLB_ENTRY_MATCH;
      CKRVString title;
      element.GetText(&title, AUI_TEXT_TITLE_ONLY);
      LogMessage(HUI_LEVEL_INFO, MSG_HOLB_FOUND_IN, title.GetText());
    }
  }
  // Set after the marking, as it collapses the tree. The matches themselves are in the entries'
  // bits, and the pane's own address serves as a non-null filter.
  SetFilter(this);
  LogMessage(HUI_LEVEL_INFO, MSG_HOLB_FINISHED_SEARCHING);
}

bool ALibraryView::IsTemplateOpen(const CKRVString& name) const {
  CKRVString open;
  for (const auto& database : m_databases)
    if (ReadTemplateName(database->GetHandle(), &open) &&
        CompareText(open.GetText(), static_cast<uint32_t>(open.GetLength()), name.GetText(),
                    static_cast<uint32_t>(name.GetLength()), 0) == 0)
      return true;
  return false;
}

// Templates are compared by name, so a second file with the same template name counts as open even
// under another path. A database without a template name falls back to the base test.
bool ALibraryView::IsDatabaseOpen(DBHANDLE database) const {
  CKRVString name;
  if (ReadTemplateName(database, &name)) return IsTemplateOpen(name);
  return AHolbrineTree::IsDatabaseOpen(database);
}

// The caller's choice is ignored: the base is always told to save the list.
void ALibraryView::CloseAllDatabases(bool) { AHolbrineTree::CloseAllDatabases(true); }

// ---- Context menu and commands ----

std::vector<HolbMenuItemState> ALibraryView::MenuStates(ATreeNode* clicked) {
  const size_t selected = SelectedNodes().size();
  const bool many = selected > 1;
  auto greyedIf = [](bool greyed) { return greyed ? HOLB_MENU_GREYED : HOLB_MENU_ENABLED; };
  auto removedUnless = [](bool shown) { return shown ? HOLB_MENU_ENABLED : HOLB_MENU_REMOVED; };
  // Greyed items stay visible, removed ones are left out. With two databases selected, Properties
  // is greyed by the count, while the move to the other pane stays if the last one tests as a
  // database.
  const bool header = TestSelection(HOLB_TEST_HEADER);
  return {
      {HOLB_CMD_PROPERTIES, greyedIf(header || TestSelection(HOLB_TEST_GROUP_OBJECT) || many)},
      {HOLB_CMD_SELECT_DEPENDENCIES, greyedIf(header || many)},
      {HOLB_CMD_OPEN_INHERITED_DATABASES, greyedIf(many)},
      {HOLB_CMD_OPEN_INHERITED_ELEMENTS, greyedIf(many)},
      {HOLB_CMD_EXPAND_ALL, HOLB_MENU_ENABLED},
      {HOLB_CMD_COLLAPSE_ALL, HOLB_MENU_ENABLED},
      {HOLB_CMD_SELECT_ALL, HOLB_MENU_ENABLED},
      {HOLB_CMD_SELECT_CHILDREN, removedUnless(clicked && NodeHasChildren(clicked))},
      {HOLB_CMD_MOVE_TO_OTHER_PANE, removedUnless(selected > 0 && TestSelection(HOLB_TEST_LAST_IS_DATABASE))},
  };
}

void ALibraryView::OnRButtonDown(UINT flags, CPoint point) {
  SetFocus();
  const int index = ItemFromPoint(point.x, point.y);
  ATreeNode* node = index >= 0 ? NodeAt(index) : nullptr;
  // A Ctrl right click keeps the caret and the anchor. Otherwise the row becomes the caret before
  // the menu opens, because Properties acts on the caret entry and not on the selection.
  if (!(flags & MK_CONTROL) && node) {
    m_anchorNode = node;
    SetCaretIndex(index, TRUE);
  }
  TrackPaneMenu(this, HOLB_MENU_LIBRARY_PANE, MenuStates(node), point);
}

BOOL ALibraryView::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case HOLB_CMD_PROPERTIES: {
      const int caret = CaretEntry();
      AUINode* data = caret >= 0 ? DataOf(NodeAt(caret)) : nullptr;
      if (!data) return TRUE;
      APropertyDialog(*data, PROPERTIES_READ_ONLY, this).DoModal();
      ShowInPreview(data);
      return TRUE;
    }
    case HOLB_CMD_SELECT_DEPENDENCIES:
      SelectDependencies();
      return TRUE;
    case HOLB_CMD_OPEN_INHERITED_DATABASES:
    case HOLB_CMD_OPEN_INHERITED_ELEMENTS:
      // Sent on to the owner's window with its parameters unchanged; without an owner the command
      // still counts as handled.
      if (CWnd* owner = m_owner ? m_owner->GetOwnerWindow() : nullptr) owner->SendMessage(WM_COMMAND, wParam, lParam);
      return TRUE;
    default:
      return RunPaneCommand(LOWORD(wParam)) || AHolbrineTree::OnCommand(wParam, lParam);
  }
}

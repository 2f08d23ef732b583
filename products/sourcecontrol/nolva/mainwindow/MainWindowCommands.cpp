// The main window's commands in one table, and what they run: element operations on the
// selection through the engine or the session, the refresh that keeps the selection and the
// tree's expanded kinds, the switch between the views, the preferences and the columns, and
// the list's keys, double click and popups.
#include <set>
#include <vector>

#include "core/about/KRVNDialogsAbout.h"
#include "core/hostui/Reporting.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/WideText.h"
#include "engine/config/ConfigLocation.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/operations/OperationOptions.h"
#include "engine/operations/OperationSupport.h"
#include "engine/version/VersionOptions.h"
#include "nolva/compare/CompareWithPrevious.h"
#include "nolva/dialogs/NOLVANClientInfoDialog.h"
#include "nolva/elements/ElementSort.h"
#include "nolva/history/ElementHistory.h"
#include "nolva/mainwindow/CNOLVANMainDialog.h"
#include "nolva/mainwindow/SourceControlItemsRemoval.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "nolva/session/SourceControlSession.h"
#include "rivov/idtable.h"

namespace {

using D = CNOLVANMainDialog;

// Make Version from the window: the access-control list copied; the version dialog, the
// progress window, the final status and the comment dialog; 0x80 means nothing to the engine
// and is passed as the window always has.
constexpr uint32_t WINDOW_VERSION_OPTIONS = VERSION_COPY_ACL;
constexpr uint32_t WINDOW_VERSION_UI =
    VERSION_UI_DIALOG | 0x80 | VERSION_UI_FINAL_STATUS | VERSION_UI_PROGRESS | VERSION_UI_ASK_COMMENT;
// The window's result when it closes by Exit or for a restart.
constexpr INT_PTR WINDOW_CLOSED = 1;
// The list's keys.
constexpr UINT KEY_DELETE = 46;
// These are virtual key codes as LVN_KEYDOWN carries them, not characters. A letter's code equals
// its uppercase ASCII value, so 65 matches the A key with or without Shift.
constexpr UINT KEY_CONTROL = 17;
constexpr UINT KEY_A = 65;

// The last key the list heard was Ctrl (shared, as only one main window runs at a time).
bool g_controlPressed = false;

// Zero is success and shows nothing, so callers can pass any result straight in without testing it
// first.
void Report(KRVSTATUS status) {
  if (status) ReportStatus(HUI_LEVEL_ERROR, status);
}

// One element's operation of commands 182, 186 and 184, with the dialogs it asks.
KRVSTATUS RunOnElement(SourceControlEngine& engine, DBHANDLE db, UINT command, NOTEID id) {
  CKRVString comment;
  // Both answers start as not asked and live for this one call, so an answer given for one element
  // never carries over to the next command.
  HUIVALUE first = ANSWER_NOT_ASKED, second = ANSWER_NOT_ASKED;
  // The default branch is the grab. The command table sends just three ids this way, so a fourth
  // one routed to RunOnSelection would run as a grab unless it gets its own case here and in
  // RunOnSet.
  switch (command) {
    case ID_NOLVA_CHECK_OUT: return engine.CheckOutNote(db, id, &comment, nullptr, OPTION_ASK_COMMENT);
    case ID_NOLVA_UNDO_CHECK_OUT: return engine.RevertCheckOut(db, id, &first, &second, nullptr);
    default: return engine.GrabNote(db, id, &comment, OPTION_ASK_COMMENT | GRAB_ASK_WARNING, &first, nullptr);
  }
}

// The same operation on a set of elements.
KRVSTATUS RunOnSet(SourceControlEngine& engine, DBHANDLE db, UINT command, DHANDLE ids) {
  CKRVString comment;
  switch (command) {
    case ID_NOLVA_CHECK_OUT: return engine.CheckOutRivov(db, ids, &comment);
    case ID_NOLVA_UNDO_CHECK_OUT: return engine.RevertCheckOuts(db, ids);
    default: return engine.GrabRivov(db, ids, &comment);
  }
}

void Toggle(bool* flag) { *flag = !*flag; }

}  // namespace

// Being nested in the class lets the table's lambdas reach private members, and having no captures
// lets them convert to plain function pointers. The id is handed on so that one method can serve
// several commands, as RunOnSelection does.
struct CNOLVANMainDialog::Command {
  UINT id;
  void (*run)(D& d, UINT id);
};

// OnCommand takes the first entry whose id matches, so an id listed twice would run its upper
// entry alone. The order has no other meaning. Column commands are not listed here, because they
// are found by their position in NOLVA_COLUMN_COMMANDS.
const CNOLVANMainDialog::Command CNOLVANMainDialog::COMMANDS[] = {
    {ID_NOLVA_REMOVE_ITEMS, [](D& d, UINT) { d.RemoveSourceControlItems(); }},
    {ID_NOLVA_MAKE_VERSION, [](D& d, UINT) { d.MakeVersion(); }},
    {ID_NOLVA_CHANGE_REPORT, [](D& d, UINT) { d.m_session.CreateChangeReport(); }},
    {ID_NOLVA_CHECKOUT_REPORT, [](D& d, UINT) { d.m_session.CreateCheckoutReport(); }},
    {ID_NOLVA_TOOLTIPS, [](D& d, UINT) { d.ToggleToolTips(); }},
    {ID_NOLVA_IGNORE_CASE, [](D& d, UINT) { d.ToggleIgnoreCase(); }},
    {ID_NOLVA_HIDE_LINKED, [](D& d, UINT) { d.ToggleHideLinked(); }},
    {ID_NOLVA_NORMAL_FONT, [](D& d, UINT) { d.ChooseFont(ELEMENT_FONT_NORMAL); }},
    {ID_NOLVA_MODIFIED_FONT, [](D& d, UINT) { d.ChooseFont(ELEMENT_FONT_MODIFIED); }},
    {ID_NOLVA_LINKED_FONT, [](D& d, UINT) { d.ChooseFont(ELEMENT_FONT_LINKED); }},
    {ID_NOLVA_RESTORE_FONTS, [](D& d, UINT) { d.RestoreDefaultFonts(); }},
    {ID_NOLVA_EXIT, [](D& d, UINT) { d.EndDialog(WINDOW_CLOSED); }},
    {ID_NOLVA_SELECT_DEPENDENCIES, [](D& d, UINT) { d.SelectDependencies(); }},
    {ID_NOLVA_SELECT_ALL, [](D& d, UINT) { d.SelectAll(); }},
    {ID_NOLVA_HISTORY, [](D& d, UINT) { d.ShowHistory(); }},
    {ID_NOLVA_COMPARE_PREVIOUS, [](D& d, UINT) { d.CompareWithPrevious(); }},
    {ID_NOLVA_CHECK_OUT_COMMENT, [](D& d, UINT) { d.EditCheckOutComment(); }},
    {ID_NOLVA_REFRESH, [](D& d, UINT) { d.Refresh(); }},
    {ID_NOLVA_CLIENT_INFO, [](D& d, UINT) { d.ClientInfo(); }},
    {ID_NOLVA_CATEGORIZED_VIEW, [](D& d, UINT) { d.SwitchView(); }},
    {ID_NOLVA_CHECK_OUT, [](D& d, UINT id) { d.RunOnSelection(id); }},
    {ID_NOLVA_UNDO_CHECK_OUT, [](D& d, UINT id) { d.RunOnSelection(id); }},
    {ID_NOLVA_GRAB, [](D& d, UINT id) { d.RunOnSelection(id); }},
    {ID_NOLVA_CHECK_IN,
     [](D& d, UINT) {
       d.m_session.CheckInSelected();
       d.Refresh();
     }},
    {ID_NOLVA_DELETE,
     [](D& d, UINT) {
       d.m_session.DeleteSelected();
       d.Refresh();
     }},
    {ID_NOLVA_RECOVER,
     [](D& d, UINT) {
       // Recovery takes no selection: it is given the engine and the database alone. The refresh
       // follows whether or not an error was reported.
       Report(RecoverElement(d.m_session.Engine(), d.m_session.Database()));
       d.Refresh();
     }},
    {ID_NOLVA_HELP_TOPICS, [](D& d, UINT) { d.OnHelp(); }},
    {ID_NOLVA_ABOUT, [](D& d, UINT) { ShowAboutBox(&d); }},
    {ID_NOLVA_HIDE_COLUMN, [](D& d, UINT) { d.HideColumnUnderCursor(); }},
};

BOOL CNOLVANMainDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The low word holds the id. The high word, which tells a menu choice from an accelerator, is
  // ignored, so both run the same entry, and so does the WM_COMMAND that OnNotify posts.
  const UINT id = LOWORD(wParam);
  for (const Command& command : COMMANDS) {
    if (command.id != id) continue;
    command.run(*this, id);
    return TRUE;
  }
  // The index of the matching id is itself the column number: 40012 stands at index 2, so it
  // toggles column 2. That array must therefore stay in list column order.
  for (int column = 0; column < ELEMENT_COLUMN_COUNT; ++column) {
    if (NOLVA_COLUMN_COMMANDS[column] != id) continue;
    ToggleColumn(column);
    return TRUE;
  }
  return CKRVHelpDialog::OnCommand(wParam, lParam);
}

// ---- Element commands ----

void CNOLVANMainDialog::RunOnSelection(UINT command) {
  // The id table is built from the marks in the session's elements, not from the controls. Without
  // this step the command would run on the selection as it was last synchronised.
  m_session.SyncSelection(SELECTION_FROM_VIEW);
  CINAPTableHandle ids;
  // With no elements loaded the status is 0 and the handle stays null, so neither branch below
  // runs and only the refresh remains.
  const KRVSTATUS built = m_session.Elements() ? m_session.Elements()->BuildMarkedIdTable(&ids.handle) : 0;
  if (built) {
    Report(built);
  } else if (ids.handle != NULLHANDLE) {
    // Ownership is claimed only once a table has really been built, so an error or an empty handle
    // leaves nothing to free.
    ids.owns = true;
    SourceControlEngine& engine = m_session.Engine();
    const uint32_t count = IdTableCount(ids.handle);
    NOTEID only = 0;
    // One marked element goes through the single call, which can ask for a comment and hold the
    // answers. Three marked elements go to the engine together as one table. A count of 0 runs
    // neither.
    if (count == 1 && IdTableScan(ids.handle, 1, &only))
      Report(RunOnElement(engine, m_session.Database(), command, only));
    else if (count > 1)
      Report(RunOnSet(engine, m_session.Database(), command, ids.handle));
  }
  Refresh();
}

// This is the tree's caret item or the list's focused row, which need not be checked or selected.
// It is null when nothing has the focus or the tree item has no element row, so callers test it.
// They also finish with the pointer before Refresh reloads the elements.
const ElementRow* CNOLVANMainDialog::CurrentElement() {
  if (IsTreeShown()) return m_tree.RowOf(m_tree.GetSelectedItem());
  const int focused = m_list.GetNextItem(-1, LVNI_FOCUSED);
  return focused >= 0 ? m_list.RowAt(focused) : nullptr;
}

bool CNOLVANMainDialog::IsTreeShown() const { return m_session.IsTreeView(); }

void CNOLVANMainDialog::ShowHistory() {
  const ElementRow* row = CurrentElement();
  if (!row) return;
  // The leading :: is needed: inside the class the plain name finds this member, which takes no
  // arguments.
  Report(::ShowHistory(m_session.Engine(), m_session.Database(), row->noteId));
  if (IsTreeShown()) m_tree.SetFocus();
  else Refresh();
}

void CNOLVANMainDialog::CompareWithPrevious() {
  const ElementRow* row = CurrentElement();
  if (!row) return;
  // The check-out test comes before the modified test, so an element that fails both gets the
  // check-out message. Either refusal leaves before the comparison and the refresh.
  if (row->owner.empty() || row->templateLinked) {
    AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_OK, MSG_NOLVA_NOT_CHECKED_OUT, FromWideString(row->name).GetText());
    return;
  }
  if (!row->modified) {
    AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_OK, MSG_NOLVA_NOT_DIFFERENT);
    return;
  }
  Report(::CompareWithPrevious(m_session.Engine(), m_session.Database(), row->noteId));
  Refresh();
  if (IsTreeShown()) m_tree.SetFocus();
}

void CNOLVANMainDialog::EditCheckOutComment() {
  NOTEID first = 0;
  if (IsTreeShown()) {
    // The caret's element wins. If the caret is on an item without a row, the walk from the root
    // takes the first checked item that has one. Zero means none was found yet.
    if (const ElementRow* row = m_tree.RowOf(m_tree.GetSelectedItem())) first = row->noteId;
    for (HTREEITEM item = m_tree.Root(); item && !first; item = m_tree.NextInPreOrder(item))
      if (m_tree.RowOf(item) && m_tree.GetCheck(item)) first = m_tree.RowOf(item)->noteId;
  } else {
    // The search starts before row 0, so with rows 3 and 7 selected the comment of row 3 is
    // edited.
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0) first = m_list.RowAt(selected)->noteId;
  }
  if (!first) return;
  m_session.EditCheckOutComment(first);
  if (!IsTreeShown()) Refresh();
}

void CNOLVANMainDialog::SelectDependencies() {
  CWaitCursor wait;
  // The selection makes a round trip: from the view into the session's marks, extended there by
  // the referenced elements, then back to the view. It is written back only when the extension
  // returns 0; otherwise the view keeps what the user had selected.
  m_session.SyncSelection(SELECTION_FROM_VIEW);
  if (m_session.Elements() && m_session.Elements()->SelectReferencedEntries() == 0)
    m_session.SyncSelection(SELECTION_TO_VIEW);
}

void CNOLVANMainDialog::SelectAll() {
  if (IsTreeShown()) {
    if (m_tree.Root()) m_tree.CheckWithSubtree(m_tree.Root(), TRUE);
    return;
  }
  // Index -1 applies the state to every row in one call.
  m_list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
}

void CNOLVANMainDialog::MakeVersion() {
  Report(m_session.Engine().MakeVersion(m_session.Database(), CKRVString(""), CKRVString(""), WINDOW_VERSION_OPTIONS,
                                        WINDOW_VERSION_UI));
  Refresh();
}

void CNOLVANMainDialog::ClientInfo() {
  if (RunClientInfoDialog(m_session.Engine(), m_session.Database()) != CLIENT_INFO_CURRENT_CHANGED) return;
  // The request must be recorded in the session, because the dialog result is the same
  // WINDOW_CLOSED that Exit gives and cannot tell a restart from a plain close.
  m_session.RequestRestart();
  EndDialog(WINDOW_CLOSED);
}

// Refused without the grab right: the command stays for a user who has it.
void CNOLVANMainDialog::RemoveSourceControlItems() {
  const KRVSTATUS status = RemoveSourceControlState(m_session.Engine(), m_session.Database());
  // The reported bit says the user has already had this message, so returning here avoids showing
  // it twice and skips the settings write below.
  if (status == (MSG_NOLVA_NOT_AUTHORIZED | STATUS_REPORTED_BIT)) return;
  Report(status);
  WriteIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_ENABLE_REMOVAL, 0);
  Refresh();
}

// ---- Refresh and the views ----

void CNOLVANMainDialog::Refresh() {
  // Refresh works in three stages whose order matters: save the selection, scroll positions,
  // expanded kinds and caret; reload and sort the elements; put the saved state back. Anything
  // that identifies an element is kept as a note id, since row indexes and tree items need not
  // survive the reload.
  m_session.SyncSelection(SELECTION_FROM_VIEW);
  CINAPTableHandle marked;
  if (m_session.Elements() && m_session.Elements()->BuildMarkedIdTable(&marked.handle) == NOERROR)
    marked.owns = marked.handle != NULLHANDLE;
  const int topRow = m_list.GetTopIndex();
  const int focusedRow = m_list.GetNextItem(-1, LVNI_FOCUSED);
  const int treeScroll = ::GetScrollPos(m_tree.GetSafeHwnd(), SB_VERT);
  // Categories are the root's children. They are remembered by kind, because an item handle means
  // nothing once its item has been made anew.
  std::set<DesignElementKind> expandedKinds;
  for (HTREEITEM category = m_tree.Root() ? m_tree.GetChildItem(m_tree.Root()) : nullptr; category;
       category = m_tree.GetNextSiblingItem(category))
    if ((m_tree.GetItemState(category, TVIS_EXPANDED) & TVIS_EXPANDED) && m_tree.NodeOf(category))
      expandedKinds.insert(m_tree.NodeOf(category)->m_kind);
  // The id is copied out now, as the row pointer must not be used after the reload.
  const ElementRow* caretRow = m_tree.RowOf(m_tree.GetSelectedItem());
  const NOTEID caret = caretRow ? caretRow->noteId : 0;

  // Drawing of the list stays off until everything is back in place, so each path from here must
  // reach the SetRedraw(TRUE) below.
  m_list.SetRedraw(FALSE);
  m_session.RefreshElements(m_settings.hideLinked, m_settings.useNameAsAlias);
  // Sorting comes before the selection is restored, so the row indexes used below are already the
  // final ones.
  m_list.SortByColumn(m_list.SortColumn());
  if (marked.owns) {
    for (int index = 0; index < m_list.GetItemCount(); ++index)
      if (IdTableContains(marked.handle, m_list.RowAt(index)->noteId))
        m_list.SetItemState(index, LVIS_SELECTED, LVIS_SELECTED);
    // The tree is restored as well as the list, whichever of them is shown.
    for (HTREEITEM item = m_tree.Root(); item; item = m_tree.NextInPreOrder(item)) {
      const ElementRow* row = m_tree.RowOf(item);
      if (!row) continue;
      if (caret && row->noteId == caret) m_tree.SelectItem(item);
      if (!IdTableContains(marked.handle, row->noteId)) continue;
      m_tree.SetCheck(item, TRUE);
      // A marked element's category is opened even if it was closed before, so that its check mark
      // can be seen.
      HTREEITEM parent = m_tree.GetParentItem(item);
      if (parent && !(m_tree.GetItemState(parent, TVIS_EXPANDED) & TVIS_EXPANDED)) m_tree.Expand(parent, TVE_EXPAND);
    }
  }
  // This pass stands outside the test for marks, so open categories come back even when nothing
  // was selected. A kind that no longer has a category is simply dropped.
  for (HTREEITEM category = m_tree.Root() ? m_tree.GetChildItem(m_tree.Root()) : nullptr; category;
       category = m_tree.GetNextSiblingItem(category)) {
    const ANOLVAUITreeNode* node = m_tree.NodeOf(category);
    if (node && expandedKinds.count(node->m_kind) && !(m_tree.GetItemState(category, TVIS_EXPANDED) & TVIS_EXPANDED))
      m_tree.Expand(category, TVE_EXPAND);
  }
  m_list.SetRedraw(TRUE);
  // Turning drawing on again does not repaint what changed meanwhile, so the whole list is
  // invalidated.
  m_list.Invalidate();
  CRect firstRow;
  // Scroll takes pixels, not rows: with row 12 at the top and rows 17 pixels high it moves by 204.
  if (topRow > 0 && m_list.GetItemRect(0, &firstRow, LVIR_BOUNDS)) m_list.Scroll(CSize(0, firstRow.Height() * topRow));
  // The focus returns by row number, while the selection follows note ids.
  if (focusedRow >= 0) m_list.SetItemState(focusedRow, LVIS_FOCUSED, LVIS_FOCUSED);
  // The old position travels in the high word of the message's wParam. Position 0 needs no
  // message.
  if (treeScroll) m_tree.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, treeScroll), 0);
  if (IsTreeShown()) m_tree.SetFocus();
  else m_list.SetFocus();
}

void CNOLVANMainDialog::SwitchView() {
  if (IsTreeShown()) {
    m_tree.ShowWindow(SW_HIDE);
    CheckMenu(ID_NOLVA_CATEGORIZED_VIEW, false);
    m_list.ShowWindow(SW_SHOW);
    m_list.SetFocus();
    // The selection must be read before SetTreeView changes which view the session works with, and
    // written after it. That way the tree's check marks become the list's selected rows.
    m_session.SyncSelection(SELECTION_FROM_VIEW);
    m_session.SetTreeView(false);
    m_session.SyncSelection(SELECTION_TO_VIEW);
    Refresh();
    return;
  }
  // The root is opened first so that its categories are visible when the tree appears.
  if (m_tree.Root() && !(m_tree.GetItemState(m_tree.Root(), TVIS_EXPANDED) & TVIS_EXPANDED))
    m_tree.Expand(m_tree.Root(), TVE_EXPAND);
  // The same three steps run in the other direction, and they finish before the tree is shown, so
  // it appears with its check marks already set.
  m_session.SyncSelection(SELECTION_FROM_VIEW);
  m_session.SetTreeView(true);
  m_session.SyncSelection(SELECTION_TO_VIEW);
  m_list.ShowWindow(SW_HIDE);
  CheckMenu(ID_NOLVA_CATEGORIZED_VIEW, true);
  m_tree.ShowWindow(SW_SHOW);
  m_tree.SetFocus();
}

// ---- Preferences and columns ----

void CNOLVANMainDialog::ToggleToolTips() {
  Toggle(&m_settings.toolTips);
  CheckMenu(ID_NOLVA_TOOLTIPS, m_settings.toolTips);
  // Both views are told, so the choice still holds after a switch between them.
  m_list.EnableToolTips(m_settings.toolTips);
  m_tree.EnableToolTips(m_settings.toolTips);
}

void CNOLVANMainDialog::ToggleIgnoreCase() {
  Toggle(&m_settings.ignoreCase);
  CheckMenu(ID_NOLVA_IGNORE_CASE, m_settings.ignoreCase);
  // The sort flags must be set before the list is sorted again, or the rows would keep the old
  // order. The call sets both flags, so the accent setting is passed along unchanged.
  SetElementSortFlags(m_settings.ignoreCase, m_settings.ignoreAccents);
  m_list.SortByColumn(m_list.SortColumn());
}

void CNOLVANMainDialog::ToggleHideLinked() {
  Toggle(&m_settings.hideLinked);
  CheckMenu(ID_NOLVA_HIDE_LINKED, m_settings.hideLinked);
  // Which elements are listed is decided while they are loaded, so this flag needs a full reload
  // where the case flag needs only a new sort.
  Refresh();
}

void CNOLVANMainDialog::ToggleColumn(int column) {
  // The state is read before it changes, so the same value picks the action and gives the menu its
  // new check mark.
  const bool show = m_list.Header().IsHidden(column);
  if (show) m_list.ShowColumn(column);
  else m_list.HideColumn(column);
  CheckMenu(NOLVA_COLUMN_COMMANDS[column], show);
}

void CNOLVANMainDialog::HideColumnUnderCursor() {
  // OnContextMenu stores this column when the header popup opens. The range test guards the array
  // index below, and the reset to -1 keeps a later command from hiding a column left over from an
  // earlier popup.
  if (m_columnUnderCursor >= 0 && m_columnUnderCursor < ELEMENT_COLUMN_COUNT) {
    m_list.HideColumn(m_columnUnderCursor);
    CheckMenu(NOLVA_COLUMN_COMMANDS[m_columnUnderCursor], false);
  }
  m_columnUnderCursor = -1;
}

void CNOLVANMainDialog::CheckMenu(UINT command, bool checked) {
  // A window without a menu bar has nothing to mark, and the call then does nothing.
  if (CMenu* menu = GetMenu()) menu->CheckMenuItem(command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// ---- The list's notifications and the popups ----

BOOL CNOLVANMainDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->idFrom != IDC_NOLVA_ELEMENT_LIST) return CKRVHelpDialog::OnNotify(wParam, lParam, result);
  switch (header->code) {
    case NM_DBLCLK:
      ShowHistory();
      // Posted rather than called, so this refresh runs from the message loop after the list's
      // notification has returned.
      PostMessage(WM_COMMAND, ID_NOLVA_REFRESH, 0);
      return TRUE;
    case LVN_KEYDOWN: OnListKey(reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey); return TRUE;
    default: return CKRVHelpDialog::OnNotify(wParam, lParam, result);
  }
}

void CNOLVANMainDialog::OnListKey(UINT key) {
  // The earlier state is read before this key replaces it, so only an A heard directly after Ctrl
  // selects all: Ctrl, A does, while Ctrl, X, A does not.
  const bool afterControl = g_controlPressed;
  g_controlPressed = key == KEY_CONTROL;
  if (key == KEY_DELETE) {
    m_session.DeleteSelected();
    Refresh();
  } else if (key == KEY_A && afterControl) {
    SelectAll();
  }
}

void CNOLVANMainDialog::OnContextMenu(CWnd* window, CPoint point) {
  UINT popup = 0;
  if (window && window->GetSafeHwnd() == m_list.GetSafeHwnd()) {
    CRect header;
    m_list.Header().GetWindowRect(&header);
    // Both the rectangle and the point are in screen coordinates, so they compare directly.
    if (header.PtInRect(point)) {
      // The column is kept in a member because the popup's command arrives later, through
      // OnCommand, without the click position.
      m_columnUnderCursor = m_list.HeaderHitTest(point);
      popup = IDR_NOLVA_HEADER_POPUP;
    } else {
      popup = IDR_NOLVA_ELEMENT_POPUP;
    }
  } else if (window && window->GetSafeHwnd() == m_tree.GetSafeHwnd() && m_tree.RowOf(m_tree.GetSelectedItem())) {
    // The tree offers the popup only while its caret is on an element; on a category nothing
    // opens.
    popup = IDR_NOLVA_ELEMENT_POPUP;
  }
  if (!popup) return;
  CMenu menu;
  if (!menu.LoadMenu(popup)) return;
  // A loaded menu resource is a menu bar, and its first submenu is the popup that can be tracked.
  // Naming this window as the owner brings the chosen command to OnCommand.
  if (CMenu* items = menu.GetSubMenu(0)) items->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

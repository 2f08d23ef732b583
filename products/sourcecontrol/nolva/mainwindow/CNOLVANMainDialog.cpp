// The main window's life: what it builds at opening (fonts, menus, placement, the tree, the
// columns and the saved settings, the start element), its layout, and the settings it
// writes when it goes. The product's work runs the session with it.
#include "nolva/mainwindow/CNOLVANMainDialog.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "core/controls/DialogUtilities.h"
#include "core/databases/DbDisplayPath.h"
#include "core/messages/MessageText.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/WideText.h"
#include "engine/config/ConfigLocation.h"
#include "engine/config/NolvaDbConfig.h"
#include "nolva/elements/ElementSort.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "nolva/session/SourceControlSession.h"

namespace {

constexpr char HELP_TOPIC[] = "nolva/using";
constexpr char16_t WINDOW_TITLE[] = u"Korvane Nolva!";
// Layout in pixels: the database frame and caption at the top, the views below them.
constexpr int MARGIN = 10;
constexpr int FRAME_TOP = 5;
constexpr int FRAME_HEIGHT = 35;
constexpr int CAPTION_LEFT = 20;
constexpr int CAPTION_TOP = 20;
constexpr int CAPTION_HEIGHT = 15;
constexpr int VIEWS_TOP = 45;
// Taken from the client height to give the tree's height, not its bottom edge. With a client 400
// high the tree is 350 high and runs from 45 to 395, leaving 5 pixels; the list, with 52, ends at
// 393.
constexpr int TREE_BOTTOM_MARGIN = 50;
constexpr int LIST_BOTTOM_MARGIN = 52;
// The smallest window in pixels.
constexpr LONG MIN_WIDTH = 420;
constexpr LONG MIN_HEIGHT = 200;
// The system commands that maximise the window.
constexpr UINT SC_MAXIMIZE_FIRST = 0xF030;
constexpr UINT SC_MAXIMIZE_LAST = 0xF03F;
// The tree's styles beyond those it makes itself.
constexpr DWORD TREE_EXTENDED_STYLES = 0x00120000;

// A comma list of numbers; empty fields are skipped.
std::vector<int> NumberList(const CKRVString& text) {
  // The closing zero is handled like a comma so that the last field is stored too: "3,,5" gives 3
  // and 5. A field that is not a number becomes 0, so callers check ranges where it matters.
  std::vector<int> numbers;
  std::string field;
  for (const char* at = text.GetText();; ++at) {
    if (*at == ',' || *at == '\0') {
      if (!field.empty()) numbers.push_back(std::atoi(field.c_str()));
      field.clear();
      if (*at == '\0') break;
    } else {
      field += *at;
    }
  }
  return numbers;
}

// Writes the form NumberList reads: 3 and 5 become "3,5", and no numbers give an empty text.
CKRVString JoinNumbers(const std::vector<int>& numbers) {
  std::string text;
  for (size_t at = 0; at < numbers.size(); ++at) text += (at ? "," : "") + std::to_string(numbers[at]);
  return CKRVString(text.c_str());
}

void WriteSetting(const char* key, const CKRVString& value) { WriteIniString(NOLVA_SETTINGS_SECTION, key, value); }

}  // namespace

BEGIN_MESSAGE_MAP(CNOLVANMainDialog, CKRVHelpDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_WM_SYSCOMMAND()
  ON_WM_CONTEXTMENU()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CNOLVANMainDialog::CNOLVANMainDialog(SourceControlSession& session, CWnd* parent)
    : CKRVHelpDialog(IDD_NOLVA_MAIN, parent, HELP_TOPIC), m_session(session) {
  // A database without a display path still opens the window, with a message as its caption.
  if (GetDbDisplayPath(session.Database(), 0, &m_caption) != NOERROR)
    LoadMessageString(MSG_NOLVA_UNAVAILABLE, &m_caption);
}

CNOLVANMainDialog::~CNOLVANMainDialog() { DeleteFonts(); }

// ---- Opening ----

BOOL CNOLVANMainDialog::OnInitDialog() {
  SetIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_NOLVA_MAIN)), TRUE);
  SetWindowText(WINDOW_TITLE);
  m_settings.ReadFonts();
  // The fonts must exist before SetDrawFonts hands them to the list below and to the tree in
  // CreateTree.
  CreateFonts();
  CKRVHelpDialog::OnInitDialog();
  m_list.SubclassList(IDC_NOLVA_ELEMENT_LIST, this);
  m_list.SetDrawFonts(m_drawFonts);
  SetDlgItemText(IDC_NOLVA_CAPTION, ToWideString(m_caption).c_str());
  // Only the value 1 keeps the removal command in the menu.
  if (ReadIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_ENABLE_REMOVAL) != 1)
    if (CMenu* menu = GetMenu()) menu->RemoveMenu(ID_NOLVA_REMOVE_ITEMS, MF_BYCOMMAND);
  NolvaDbConfigPtr config;
  // Hiding linked elements is greyed where the configuration watches them. Without a readable
  // configuration the menu item keeps its state.
  if (m_session.Engine().Cache().GetConfig(m_session.Database(), config) == NOERROR && config)
    if (CMenu* menu = GetMenu())
      menu->EnableMenuItem(ID_NOLVA_HIDE_LINKED, MF_BYCOMMAND | (config->WatchesLinked() ? MF_GRAYED : MF_ENABLED));
  RestoreWindowPlacement(m_hWnd, NOLVA_SETTINGS_SECTION, 0, 0);
  ModifyStyle(WS_MINIMIZEBOX, 0);
  CreateTree();
  CKRVString widths;
  const bool haveWidths = ReadIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_COLUMN_WIDTHS, &widths);
  m_list.CreateColumns(haveWidths ? &widths : nullptr);
  ApplySettings();
  ShowStartElement();
  // Size messages that arrived during opening found this false and moved nothing. From here they
  // lay out the controls, and OnDestroy saves the settings.
  m_laidOut = true;
  // A user without saved widths sees the columns as wide as what they show.
  LayOut();
  // FALSE tells the dialog manager not to set the focus itself.
  return FALSE;
}

void CNOLVANMainDialog::CreateTree() {
  CRect rect;
  // The tree takes the list's place. The rectangle comes in screen coordinates, while a child
  // window is created in its parent's client coordinates.
  m_list.GetWindowRect(&rect);
  ScreenToClient(&rect);
  m_tree.CreateTree(rect, this, IDC_NOLVA_ELEMENT_TREE);
  m_tree.ModifyStyleEx(0, TREE_EXTENDED_STYLES);
  // Hidden until ShowStartElement knows which of the two views is wanted.
  m_tree.ShowWindow(SW_HIDE);
  // The session gets both views before ApplySettings refreshes; OnDestroy takes them away again.
  m_session.AttachViews(&m_list, &m_tree);
  m_tree.SetDrawFonts(m_drawFonts);
}

// The saved settings beyond the fonts, in the order they were written; a refresh and a
// sort end it.
void CNOLVANMainDialog::ApplySettings() {
  m_settings.ReadFlags();
  m_list.EnableToolTips(m_settings.toolTips);
  m_tree.EnableToolTips(m_settings.toolTips);
  CheckMenu(ID_NOLVA_TOOLTIPS, m_settings.toolTips);
  CKRVString text;
  if (ReadIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_COLUMN_ORDER, &text)) {
    std::vector<int> order = NumberList(text);
    if (!order.empty()) m_list.SetColumnOrderArray(static_cast<int>(order.size()), order.data());
  }
  if (ReadIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_HIDDEN_COLUMNS, &text)) {
    // The loop runs over a copy because RemoveHidden changes the header's own list. Emptying it
    // first makes the saved list replace the hidden columns instead of adding to them.
    for (int column : std::vector<int>(m_list.Header().HiddenColumns())) m_list.Header().RemoveHidden(column);
    // Saved numbers outside the known columns are ignored.
    for (int column : NumberList(text))
      if (column >= 0 && column < ELEMENT_COLUMN_COUNT) m_list.HideColumn(column);
  }
  // A column's menu item is checked while the column is shown, the reverse of the hidden flag.
  for (int column = 0; column < ELEMENT_COLUMN_COUNT; ++column)
    CheckMenu(NOLVA_COLUMN_COMMANDS[column], !m_list.Header().IsHidden(column));
  CheckMenu(ID_NOLVA_HIDE_LINKED, m_settings.hideLinked);
  Refresh();
  CheckMenu(ID_NOLVA_IGNORE_CASE, m_settings.ignoreCase);
  // The flags must be set before the sort below, which compares texts by them.
  SetElementSortFlags(m_settings.ignoreCase, m_settings.ignoreAccents);
  m_list.SortByColumn(m_list.SortColumn());
}

void CNOLVANMainDialog::ShowStartElement() {
  const NOTEID start = m_session.NoteToSelect();
  if (m_session.IsTreeView()) {
    m_tree.ShowWindow(SW_SHOW);
    m_list.ShowWindow(SW_HIDE);
    CheckMenu(ID_NOLVA_CATEGORIZED_VIEW, true);
    // A start id of 0 ends the search before the first node, leaving nothing checked.
    for (HTREEITEM item = m_tree.Root(); item && start; item = m_tree.NextInPreOrder(item)) {
      const ElementRow* row = m_tree.RowOf(item);
      // Nodes without an element row are passed over.
      if (!row || row->noteId != start) continue;
      std::vector<HTREEITEM> ancestors;
      // Each parent goes to the front, so the outermost comes first: for an element under B,
      // itself under A, A is expanded and then B.
      for (HTREEITEM parent = m_tree.GetParentItem(item); parent; parent = m_tree.GetParentItem(parent))
        ancestors.insert(ancestors.begin(), parent);
      for (HTREEITEM parent : ancestors) m_tree.Expand(parent, TVE_EXPAND);
      m_tree.SetCheck(item, TRUE);
      m_tree.EnsureVisible(item);
      break;
    }
    return;
  }
  m_list.ShowWindow(SW_SHOW);
  for (int index = 0; index < m_list.GetItemCount() && start; ++index) {
    if (m_list.RowAt(index)->noteId != start) continue;
    // The list selects the start element, where the tree sets its check box.
    m_list.SetItemState(index, LVIS_SELECTED, LVIS_SELECTED);
    m_list.EnsureVisible(index, FALSE);
    break;
  }
}

// ---- Layout ----

void CNOLVANMainDialog::LayOut() {
  // The first sizes arrive before the controls exist, and the last ones while the window is
  // closing.
  if (!m_laidOut || !GetDlgItem(IDC_NOLVA_DATABASE_FRAME)) return;
  CRect client;
  GetClientRect(&client);
  const int w = client.Width(), h = client.Height();
  // Equal margins on both sides: in a client 600 wide the frame starts at 10 and is 580 wide, the
  // caption starts at 20 and is 560 wide.
  GetDlgItem(IDC_NOLVA_DATABASE_FRAME)->MoveWindow(MARGIN, FRAME_TOP, w - 2 * MARGIN, FRAME_HEIGHT);
  GetDlgItem(IDC_NOLVA_CAPTION)->MoveWindow(CAPTION_LEFT, CAPTION_TOP, w - 2 * CAPTION_LEFT, CAPTION_HEIGHT);
  if (m_tree.GetSafeHwnd()) m_tree.MoveWindow(MARGIN, VIEWS_TOP, w - 2 * MARGIN, h - TREE_BOTTOM_MARGIN);
  m_list.MoveWindow(MARGIN, VIEWS_TOP, w - 2 * MARGIN, h - LIST_BOTTOM_MARGIN);
  if (m_list.FitsColumnsToTexts()) m_list.FitShownColumns();
}

void CNOLVANMainDialog::OnSize(UINT type, int width, int height) {
  CKRVHelpDialog::OnSize(type, width, height);
  LayOut();
}

void CNOLVANMainDialog::OnGetMinMaxInfo(MINMAXINFO* info) { info->ptMinTrackSize = POINT{MIN_WIDTH, MIN_HEIGHT}; }

void CNOLVANMainDialog::OnSysCommand(UINT id, LPARAM lParam) {
  CKRVHelpDialog::OnSysCommand(id, lParam);
  // Windows keeps the low four bits of the id for itself, so they are masked off: 0xF032 becomes
  // 0xF030 and matches. The repaint comes after the base class has carried out the command.
  if ((id & 0xFFF0) >= SC_MAXIMIZE_FIRST && (id & 0xFFF0) <= SC_MAXIMIZE_LAST) Invalidate();
}

// ---- Closing ----

void CNOLVANMainDialog::OnDestroy() {
  // Settings are saved only when opening was completed. The flag drops first, so no layout runs
  // while the columns are being changed.
  if (m_laidOut) {
    m_laidOut = false;
    SaveSettings();
  }
  // The session outlives the window and must not keep pointers to its views.
  m_session.AttachViews(nullptr, nullptr);
  CKRVHelpDialog::OnDestroy();
}

void CNOLVANMainDialog::SaveSettings() {
  std::vector<int> widths;
  // Widths are read before the loop below sets hidden columns to 0, so those zeros do not reach
  // the saved widths.
  for (int column = 0; column < ELEMENT_COLUMN_COUNT; ++column) widths.push_back(m_list.GetColumnWidth(column));
  WriteSetting(NOLVA_KEY_COLUMN_WIDTHS, JoinNumbers(widths));
  WINDOWPLACEMENT placement{};
  // Windows requires the length to be filled in before the call.
  placement.length = sizeof placement;
  if (GetWindowPlacement(&placement)) SaveWindowPlacement(placement, NOLVA_SETTINGS_SECTION);
  std::vector<int> order(ELEMENT_COLUMN_COUNT);
  if (m_list.GetColumnOrderArray(order.data(), ELEMENT_COLUMN_COUNT))
    WriteSetting(NOLVA_KEY_COLUMN_ORDER, JoinNumbers(order));
  for (int column : m_list.Header().HiddenColumns()) m_list.SetColumnWidth(column, 0);
  WriteSetting(NOLVA_KEY_HIDDEN_COLUMNS, JoinNumbers(m_list.Header().HiddenColumns()));
  m_settings.Write();
}

// ---- The product's work ----

KRVSTATUS RunNolvaMainWindow(const char* path, NOTEID noteId, ProductResult*) {
  // The window lives inside the session's callback, so it is gone before the session ends.
  return RunSourceControlSession(path, noteId, [](SourceControlSession& session) -> INT_PTR {
    CNOLVANMainDialog window(session);
    return window.DoModal();
  });
}

// The design-selection page: its tree, its layout and its tab label.
#include "design/dialogs/CDesignTreeDlgEx.h"

#include "afxdd.h"
#include "core/messages/MessageText.h"

namespace {

// The tab labels by how many notes are ticked.
constexpr KRVSTATUS MSG_DESIGN_NOTES_ALL = 68429;   // "Design Notes (All)"
constexpr KRVSTATUS MSG_DESIGN_NOTES_NONE = 68430;  // "Design Notes (None)"
constexpr KRVSTATUS MSG_DESIGN_NOTES_SOME = 68431;  // "Design Notes (%d of %d)"

// The page's layout in pixels: the tree's place and the margins around it, the Help
// button's distance from the bottom.
constexpr int TREE_LEFT = 10;
constexpr int TREE_TOP = 57;
// A page 300 wide gets a tree 280 wide, which leaves 10 free on the right as on the left. A page
// 400 high gets a tree 307 high that ends at 364, 10 above the Help button at 374.
constexpr int TREE_WIDTH_MARGIN = 20;
constexpr int TREE_HEIGHT_MARGIN = 93;
constexpr int HELP_LEFT = 10;
constexpr int HELP_BOTTOM = 26;
// Where the tree is created before the first layout.
constexpr int TREE_CREATE_LEFT = 7;
constexpr int TREE_CREATE_TOP = 20;

constexpr DWORD TREE_STYLES = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | TVS_HASBUTTONS |
                              TVS_HASLINES | TVS_CHECKBOXES;

}  // namespace

BEGIN_MESSAGE_MAP(CDesignTreeDlgEx, CKRVDialogEx)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_COMMAND(IDC_PAGE_HELP_BUTTON, &CKRVHelpDialog::OnHelp)
  ON_NOTIFY(DESIGN_TREE_NOTE_TICKED, IDC_DESIGN_TREE, &CDesignTreeDlgEx::OnTreeTicked)
END_MESSAGE_MAP()

CDesignTreeDlgEx::CDesignTreeDlgEx(CKRVNoteSet* noteSet, DesignTypeSelection* selection, CWnd* parent,
                                   const char* helpKey)
    : CKRVDialogEx(IDD_DESIGN_TREE_PAGE, parent, helpKey), m_noteSet(noteSet), m_selection(selection) {
  // Fill ticks every note, so the label starts with the "All" text and keeps it until a tick
  // notification runs UpdateLabel.
  LoadMessageString(MSG_DESIGN_NOTES_ALL, &m_tabLabel);
  // Create runs OnInitDialog before it returns, so m_noteSet must be set by then, and the tree is
  // already filled when the selection is applied below.
  Create(IDD_DESIGN_TREE_PAGE, parent);
  if (m_selection && m_tree.GetSafeHwnd()) m_tree.ApplySelection(*m_selection);
}

BOOL CDesignTreeDlgEx::CreateChild(CWnd*) { return TRUE; }

BOOL CDesignTreeDlgEx::OnInitDialog() {
  CKRVDialogEx::OnInitDialog();
  // The rectangle is empty on purpose: Layout gives the tree its real place and size right after
  // the fill.
  const RECT at = {TREE_CREATE_LEFT, TREE_CREATE_TOP, TREE_CREATE_LEFT, TREE_CREATE_TOP};
  if (m_tree.Create(TREE_STYLES, at, this, IDC_DESIGN_TREE)) m_tree.Fill(m_noteSet);
  Layout();
  return TRUE;
}

void CDesignTreeDlgEx::DoDataExchange(CDataExchange* exchange) {
  CKRVDialogEx::DoDataExchange(exchange);
  // Only saving moves data. When the page is loaded with UpdateData(FALSE), the ticks stay as they
  // are.
  if (exchange->m_bSaveAndValidate && m_selection && m_tree.GetSafeHwnd()) m_tree.ReadSelection(m_selection);
}

void CDesignTreeDlgEx::OnSize(UINT type, int cx, int cy) {
  CKRVDialogEx::OnSize(type, cx, cy);
  Layout();
}

void CDesignTreeDlgEx::Layout() {
  CWnd* label = GetDlgItem(IDC_DESIGN_TREE_LABEL);
  // WM_SIZE can arrive before the template's controls exist. A missing label means there is
  // nothing to lay out yet.
  if (!label) return;
  CRect window;
  // This rectangle is in screen coordinates, but only its width and height are used, so it needs
  // no conversion.
  GetWindowRect(&window);
  const int width = window.Width();
  const int height = window.Height();
  if (m_tree.GetSafeHwnd())
    m_tree.SetWindowPos(nullptr, TREE_LEFT, TREE_TOP, width - TREE_WIDTH_MARGIN, height - TREE_HEIGHT_MARGIN,
                        SWP_NOZORDER);
  CRect labelRect;
  label->GetWindowRect(&labelRect);
  label->SetWindowPos(nullptr, 0, 0, width - TREE_WIDTH_MARGIN, labelRect.Height(), SWP_NOZORDER | SWP_NOMOVE);
  if (CWnd* help = GetDlgItem(IDC_PAGE_HELP_BUTTON))
    help->SetWindowPos(nullptr, HELP_LEFT, height - HELP_BOTTOM, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

void CDesignTreeDlgEx::OnDestroy() {
  // WM_DESTROY reaches the page before its child windows are destroyed, so the ticks can still be
  // read here. The selection must therefore outlive the page's window.
  if (m_selection && m_tree.GetSafeHwnd()) m_tree.ReadSelection(m_selection);
  CKRVDialogEx::OnDestroy();
}

void CDesignTreeDlgEx::OnTreeTicked(NMHDR*, LRESULT* result) {
  *result = 0;
  UpdateLabel();
}

void CDesignTreeDlgEx::UpdateLabel() {
  const int ticked = m_tree.GetTickedCount();
  const int notes = m_tree.GetNoteCount();
  // With five notes, 5 ticked gives "All", 3 gives "3 of 5" and 0 gives "None". An empty tree has
  // 0 of 0 ticked and so counts as "All", because this test comes first.
  if (ticked == notes)
    LoadMessageString(MSG_DESIGN_NOTES_ALL, &m_tabLabel);
  else if (ticked > 0)
    FormatMessageString(MSG_DESIGN_NOTES_SOME, &m_tabLabel, ticked, notes);
  else
    LoadMessageString(MSG_DESIGN_NOTES_NONE, &m_tabLabel);
  // The callback is null until a host sets it. The text is kept in m_tabLabel meanwhile, where the
  // host finds it when it inserts the tab.
  if (m_labelChanged) m_labelChanged(this);
}

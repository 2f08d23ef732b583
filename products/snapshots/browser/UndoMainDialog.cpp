/*
 * Hosts the snapshot tree in a resizable window and arranges the controls around it. Data exchange
 * attaches the members to their controls, after which OnInitDialog can load the pictures, fill the
 * tree and lay everything out. The rollback and compare buttons only send the tree a message; the
 * tree does the work on its marked snapshots. The window's placement is restored at the start and
 * saved on destruction under the same section.
 */
#include "browser/UndoMainDialog.h"

#include <string>

#include "browser/TolmekDialogIds.h"
#include "browser/TolmekMessageIds.h"
#include "common/SnapshotSettings.h"
#include "core/about/KRVNDialogsAbout.h"
#include "core/controls/DialogUtilities.h"
#include "core/messages/MessageText.h"
#include "core/opendb/DataExchange.h"

namespace {

constexpr char HELP_TOPIC_VIEWING[] = "tolmek/viewing";
constexpr char16_t WINDOW_TITLE[] = u"Korvane Tolmek";

// Layout in pixels: the margin, the caption line's height and the buttons' row.
constexpr int MARGIN = 10;
constexpr int CAPTION_HEIGHT = 22;
constexpr int BUTTON_ROW_TOP = 42;
constexpr int TREE_TOP_GAP = 52;
// The 52 above the tree, a margin below it and a margin under the bottom buttons: 52 + 10 + 10.
constexpr int TREE_HEIGHT_LESS = 72;

// Layout takes only widths and heights from this, so the buttons keep their size and just move.
CRect ControlRect(CWnd* parent, UINT id) {
  CRect rect;
  if (CWnd* control = parent->GetDlgItem(id)) {
    control->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
  }
  return rect;
}

void Place(CWnd* parent, UINT id, int left, int top, int width, int height) {
  if (CWnd* control = parent->GetDlgItem(id)) control->MoveWindow(left, top, width, height);
}

}  // namespace

BEGIN_MESSAGE_MAP(CUndoMainDialog, CKRVHelpDialog)
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_BN_CLICKED(IDC_TOLMEK_ROLLBACK, &CUndoMainDialog::OnRollback)
  ON_BN_CLICKED(IDC_TOLMEK_COMPARE, &CUndoMainDialog::OnCompare)
  ON_BN_CLICKED(IDC_TOLMEK_HELP, &CUndoMainDialog::OnHelp)
  ON_BN_CLICKED(IDC_TOLMEK_ABOUT, &CUndoMainDialog::OnAbout)
END_MESSAGE_MAP()

CUndoMainDialog::CUndoMainDialog(const char* path, CWnd* parent)
    : CKRVHelpDialog(IDD_TOLMEK_MAIN, parent, HELP_TOPIC_VIEWING), m_path(path) {
  FormatMessageString(MSG_TOLMEK_CURRENT_DATABASE, &m_caption, path);
}

void CUndoMainDialog::DoDataExchange(CDataExchange* dx) {
  CKRVHelpDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_TOLMEK_TREE, m_tree);
  DDX_Control(dx, IDC_TOLMEK_COMPARE, m_compare);
  DDX_Control(dx, IDC_TOLMEK_ROLLBACK, m_rollback);
  DDXTextString(dx, IDC_TOLMEK_CAPTION, &m_caption);
}

BOOL CUndoMainDialog::OnInitDialog() {
  // Data exchange runs in here and gives m_tree its window, which the tree calls below need.
  CKRVHelpDialog::OnInitDialog();
  SetWindowText(WINDOW_TITLE);
  SetIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_TOLMEK)), TRUE);
  RestoreWindowPlacement(m_hWnd, TOLMEK_SECTION, 0, 0);
  // Must precede the filling, whose items are inserted with pictures from these lists.
  m_tree.LoadPictures();
  m_tree.Fill(m_path, true);
  // Called directly, since restoring the placement need not change the size and so may send no
  // size message.
  Layout();
  return TRUE;
}

void CUndoMainDialog::Layout() {
  // Size messages can arrive during creation, before the tree is attached.
  if (!m_tree.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  const CRect close = ControlRect(this, IDCANCEL), rollback = ControlRect(this, IDC_TOLMEK_ROLLBACK);
  const CRect compare = ControlRect(this, IDC_TOLMEK_COMPARE), help = ControlRect(this, IDC_TOLMEK_HELP);
  const CRect about = ControlRect(this, IDC_TOLMEK_ABOUT);
  const int h = close.Height(), width = client.Width(), height = client.Height();
  const int buttonsTop = height - h - MARGIN;
  Place(this, IDC_TOLMEK_CAPTION, MARGIN, MARGIN, width - 2 * MARGIN, CAPTION_HEIGHT);
  Place(this, IDC_TOLMEK_ROLLBACK, MARGIN, BUTTON_ROW_TOP, rollback.Width(), rollback.Height());
  Place(this, IDC_TOLMEK_COMPARE, MARGIN + rollback.Width() + MARGIN, BUTTON_ROW_TOP, compare.Width(), compare.Height());
  // With a client height of 400 and buttons 23 high, the tree runs from 75 for 282 pixels to 357,
  // a margin above the bottom buttons at 367.
  Place(this, IDC_TOLMEK_TREE, MARGIN, TREE_TOP_GAP + h, width - 2 * MARGIN, height - 2 * h - TREE_HEIGHT_LESS);
  Place(this, IDCANCEL, width - MARGIN - close.Width(), buttonsTop, close.Width(), h);
  Place(this, IDC_TOLMEK_HELP, MARGIN, buttonsTop, help.Width(), help.Height());
  Place(this, IDC_TOLMEK_ABOUT, MARGIN + help.Width() + MARGIN, buttonsTop, about.Width(), about.Height());
}

void CUndoMainDialog::OnSize(UINT type, int cx, int cy) {
  CKRVHelpDialog::OnSize(type, cx, cy);
  Layout();
}

void CUndoMainDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
  info->ptMinTrackSize.x = TOLMEK_MIN_WIDTH;
  info->ptMinTrackSize.y = TOLMEK_MIN_HEIGHT;
}

void CUndoMainDialog::OnDestroy() {
  WINDOWPLACEMENT placement{};
  // GetWindowPlacement requires the length to be set beforehand.
  placement.length = sizeof placement;
  if (GetWindowPlacement(&placement)) SaveWindowPlacement(placement, TOLMEK_SECTION);
  CKRVHelpDialog::OnDestroy();
}

// SendMessage returns only when the tree has finished the rollback, boxes included.
void CUndoMainDialog::OnRollback() { m_tree.SendMessage(WM_TOLMEK_ROLLBACK); }

void CUndoMainDialog::OnCompare() { m_tree.SendMessage(WM_TOLMEK_COMPARE); }

void CUndoMainDialog::OnAbout() { ShowAboutBox(this); }

// The help viewer: the document laid out again at every size, scrolled to where its text
// begins.
#include "compare/maindialog/DIFFNHelpDialog.h"

#include "compare/maindialog/DialogPlacement.h"
#include "compare/maindialog/MainDialogIds.h"
#include "render/editors/Editor.h"
#include "render/objects/RenderObjectSupport.h"

namespace {
// The help document is laid out this much narrower than the window (pixels), and its
// default width read at this resolution.
constexpr int HELP_LAYOUT_MARGIN = 24;
constexpr int HELP_DPI = 96;
}  // namespace

CDIFFNHelpDialog::CDIFFNHelpDialog(CKRVEditor* editor, CWnd* parent) : CDialog(IDD_DIFF_PREVIEW, parent), m_view(editor) {}

BEGIN_MESSAGE_MAP(CDIFFNHelpDialog, CDialog)
  ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CDIFFNHelpDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_DIFF_TEXT_COMPARE)), TRUE);
  for (UINT unused : {UINT{IDC_DIFF_EXPAND_TABBED}, UINT{IDC_DIFF_LEFT_SESSION}, UINT{IDC_DIFF_RIGHT_SESSION}})
    GetDlgItem(static_cast<int>(unused))->ShowWindow(SW_HIDE);
  if (!m_view.CreateIn(this, IDC_DIFF_LEFT_PREVIEW)) {
    EndDialog(IDABORT);
    return TRUE;
  }
  SizeToScreenShare(*this);
  CRect client;
  GetClientRect(&client);
  OnSize(SIZE_RESTORED, client.Width(), client.Height());
  return TRUE;
}

void CDIFFNHelpDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  CWnd* close = GetDlgItem(IDOK);
  if (!close || !m_view.GetSafeHwnd()) return;
  if (m_firstLayout) {
    CRect rect;
    close->GetWindowRect(&rect);
    m_closeWidth = rect.Width();
    m_closeHeight = rect.Height();
    m_firstLayout = false;
  }
  close->MoveWindow(cx - m_closeWidth - 1, cy - m_closeHeight - 1, m_closeWidth, m_closeHeight);
  m_view.LayoutEditor(cx - HELP_LAYOUT_MARGIN, 0);
  m_view.MoveWindow(1, 1, cx - 2, cy - m_closeHeight - 5);
  int defaultWidth = 0;
  if (CKRVEditor* editor = m_view.GetEditor()) editor->GetDefaultWidth(&defaultWidth);
  m_view.ScrollToPosition(CPoint(TwipsToPixels(defaultWidth, HELP_DPI), 0));
}

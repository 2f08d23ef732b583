// The preview dialog: start-up, the expand check box and the layout.
#include "compare/maindialog/DIFFNPreviewDialog.h"

#include <iterator>

#include "compare/maindialog/DialogPlacement.h"
#include "compare/maindialog/MainDialogIds.h"
#include "compare/options/CompareOptions.h"
#include "core/about/DesignSystemInfo.h"
#include "core/opendb/DataExchange.h"

namespace {

// Gives 0 when the version cannot be found out, which counts as older than any release and so
// leaves the expand check box disabled.
uint16_t KnownPlatformMajor() {
  PlatformVersionRecord version{};
  return CDesignSystemInfo::Get().GetPlatformVersion(&version) ? version.major : 0;
}

CKRVString Prefixed(const CKRVString& caption) {
  CKRVString text(" ");
  text.Append(caption);
  return text;
}

}  // namespace

CDIFFNPreviewDialog::CDIFFNPreviewDialog(CKRVEditor* leftEditor, CKRVEditor* rightEditor, const CKRVString& leftCaption,
                                         const CKRVString& rightCaption, CWnd* parent)
    : CDialog(IDD_DIFF_PREVIEW, parent),
      m_platformMajor(KnownPlatformMajor()),
      m_leftView(leftEditor),
      m_rightView(rightEditor),
      m_leftCaption(Prefixed(leftCaption)),
      m_rightCaption(Prefixed(rightCaption)) {}

BEGIN_MESSAGE_MAP(CDIFFNPreviewDialog, CDialog)
  ON_WM_SIZE()
  ON_BN_CLICKED(IDC_DIFF_EXPAND_TABBED, &CDIFFNPreviewDialog::OnExpandTabbedTables)
END_MESSAGE_MAP()

CPreview* CDIFFNPreviewDialog::TwinOf(const CWnd* view) {
  // Views are told apart by address. Any other window, null included, gives null, so callers have
  // to test the result.
  if (view == &m_leftView) return &m_rightView;
  if (view == &m_rightView) return &m_leftView;
  return nullptr;
}

void CDIFFNPreviewDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDXTextString(dx, IDC_DIFF_LEFT_SESSION, &m_leftCaption);
  DDXTextString(dx, IDC_DIFF_RIGHT_SESSION, &m_rightCaption);
}

BOOL CDIFFNPreviewDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_DIFF_TEXT_COMPARE)), TRUE);
  // Both views must exist before the size changes and the editors are laid out. If the left one
  // fails, the right one is not created.
  if (!m_leftView.CreateIn(this, IDC_DIFF_LEFT_PREVIEW) || !m_rightView.CreateIn(this, IDC_DIFF_RIGHT_PREVIEW)) {
    EndDialog(IDABORT);
    return TRUE;
  }
  SizeToScreenShare(*this);
  // Every preview opens with tabbed tables folded, as the check box shows.
  GetCompareOptions().m_previewFlags &= ~PREVIEW_EXPAND_TABBED_TABLES;
  // The expand choice is not an argument of the layout but a flag in the shared options, so the
  // flag is cleared before this call.
  LayoutEditors();
  GetDlgItem(IDC_DIFF_EXPAND_TABBED)->EnableWindow(m_platformMajor >= EXPAND_TABBED_TABLES_RELEASE);
  return TRUE;
}

void CDIFFNPreviewDialog::LayoutEditors() {
  CRect client;
  GetClientRect(&client);
  // Both editors get the full client width although each view has about half of it, so a document
  // can be wider than its view.
  m_rightView.LayoutEditor(client.Width(), PREVIEW_LAYOUT_FLAGS);
  m_leftView.LayoutEditor(client.Width(), PREVIEW_LAYOUT_FLAGS);
}

void CDIFFNPreviewDialog::OnExpandTabbedTables() {
  uint32_t& flags = GetCompareOptions().m_previewFlags;
  const bool expand = IsDlgButtonChecked(IDC_DIFF_EXPAND_TABBED) == BST_CHECKED;
  // Only the one bit changes, and it has to change before the editors are laid out again, or they
  // would keep the previous state of the tables.
  flags = expand ? flags | PREVIEW_EXPAND_TABBED_TABLES : flags & ~PREVIEW_EXPAND_TABBED_TABLES;
  LayoutEditors();
  // The new layout concerns the contents of the child views, so they are included in the redraw
  // and their old background is erased.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CDIFFNPreviewDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  Layout(cx, cy);
}

// The check box and Close at the bottom, the captions on top and the views between them.
// The editors keep the width of their last layout.
void CDIFFNPreviewDialog::Layout(int cx, int cy) {
  CWnd* expand = GetDlgItem(IDC_DIFF_EXPAND_TABBED);
  // A size message that comes before the controls exist is ignored.
  if (!expand) return;
  if (m_firstLayout) {
    CRect rect;
    GetDlgItem(IDOK)->GetWindowRect(&rect);
    m_closeWidth = rect.Width();
    m_closeHeight = rect.Height();
    GetDlgItem(IDC_DIFF_LEFT_SESSION)->GetWindowRect(&rect);
    m_captionHeight = rect.Height();
    m_firstLayout = false;
  }
  // Unlike the other sizes, the check box is measured each time. It is moved but put back at its
  // own size, so the result stays the same.
  CRect expandRect;
  expand->GetWindowRect(&expandRect);
  const int ch = m_captionHeight;
  const int w = (cx - 4) / 2;
  // With cy = 400, a button height of 23 and ch = 14, the views are 356 high from 17 to 373, three
  // pixels above the button at 376.
  const int viewHeight = cy - m_closeHeight - ch - 7;
  struct Place {
    UINT id;
    int x, y, width, height;
  };
  const Place places[] = {
      {IDC_DIFF_EXPAND_TABBED, 5, cy - 24, expandRect.Width(), expandRect.Height()},
      {IDOK, cx - m_closeWidth - 1, cy - m_closeHeight - 1, m_closeWidth, m_closeHeight},
      {IDC_DIFF_LEFT_PREVIEW, 1, ch + 3, w, viewHeight},
      {IDC_DIFF_RIGHT_PREVIEW, w + 3, ch + 3, w, viewHeight},
      {IDC_DIFF_LEFT_SESSION, 1, 2, w, ch},
      {IDC_DIFF_RIGHT_SESSION, w + 3, 2, w, ch},
  };
  HDWP batch = BeginDeferWindowPos(static_cast<int>(std::size(places)));
  for (const Place& place : places) {
    if (CWnd* control = GetDlgItem(static_cast<int>(place.id)))
      batch = DeferWindowPos(batch, control->GetSafeHwnd(), nullptr, place.x, place.y, place.width, place.height,
                             SWP_NOZORDER | SWP_NOACTIVATE);
  }
  EndDeferWindowPos(batch);
}

/*
 * Drives a list of log entries whose rows carry log note ids as item data. A derived dialog fills
 * the rows and calls SetUp, LayOut and FitColumns; the handlers here then serve resizing, copying,
 * double clicks and OK. Both the double click and OK start from the focused row and read its note
 * id back from the item data.
 */
#include "nolva/dialogs/NOLVALogListDialog.h"

#include "afxdd.h"
#include "core/string/WideText.h"
#include "engine/dialogs/ListColumnFit.h"
#include "engine/dialogs/NolvaEngineDialogIds.h"
#include "engine/operations/OperationSupport.h"

namespace {

// The pictures of the entry kinds: 14 pixels wide, the mask colour showing through.
constexpr int IMAGE_WIDTH = 14;
constexpr COLORREF IMAGE_MASK = RGB(0, 204, 0);
// The part of the list's width the columns sized to their texts may take.
constexpr int FITTED_SHARE_NUMERATOR = 2;
constexpr int FITTED_SHARE_DENOMINATOR = 3;

}  // namespace

BEGIN_MESSAGE_MAP(CNOLVALogListDialog, CDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_MESSAGE(WM_NOLVA_END_EMPTY_LIST, &CNOLVALogListDialog::OnEndEmptyList)
  ON_NOTIFY(NM_DBLCLK, IDC_NOLVA_LIST, &CNOLVALogListDialog::OnDoubleClick)
  ON_NOTIFY(LVN_KEYDOWN, IDC_NOLVA_LIST, &CNOLVALogListDialog::OnKeyDown)
END_MESSAGE_MAP()

CNOLVALogListDialog::CNOLVALogListDialog(UINT templateId, const LogDbContext& log, const CKRVString& caption,
                                         UINT captionId, InfoColumns info, CWnd* parent)
    : CDialog(templateId, parent),
      m_log(log),
      m_caption(caption),
      m_layout(captionId, IDC_NOLVA_LIST_GROUP, IDOK, IDCANCEL),
      m_captionId(captionId),
      m_info(info) {}

void CNOLVALogListDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_NOLVA_LIST, m_list);
}

void CNOLVALogListDialog::SetUp(UINT bitmapId) {
  SetDlgItemText(static_cast<int>(m_captionId), ToWideString(m_caption).c_str());
  // The image list is a member because the list control only refers to it and needs it for as long
  // as it draws rows.
  m_images.Create(bitmapId, IMAGE_WIDTH, 0, IMAGE_MASK);
  m_list.SetImageList(m_images, LVSIL_SMALL);
}

void CNOLVALogListDialog::LayOut() {
  CRect client;
  GetClientRect(&client);
  m_layout.Apply(*this, m_list, client.Width(), client.Height());
}

// The fitted columns are sized first, since the others divide what those leave. With a width of
// 300 they may take up to 200; if they end at 120 in total, two sharing columns get 90 each. An
// empty `sharing` is fine, as the division is inside the loop.
void CNOLVALogListDialog::FitColumns(int listWidth, const std::vector<int>& fitted, const std::vector<int>& sharing) {
  FitListColumns(m_list, fitted, listWidth * FITTED_SHARE_NUMERATOR / FITTED_SHARE_DENOMINATOR);
  int left = listWidth;
  for (int column : fitted) left -= m_list.GetColumnWidth(column);
  for (int column : sharing) m_list.SetColumnWidth(column, left / static_cast<int>(sharing.size()));
}

void CNOLVALogListDialog::EndEmpty(KRVSTATUS message) {
  AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_OK, message);
  PostMessage(WM_NOLVA_END_EMPTY_LIST);
}

// Calls EndDialog directly, because OnOK returns without closing when no row has the focus. The
// chosen id stays 0.
LRESULT CNOLVALogListDialog::OnEndEmptyList(WPARAM, LPARAM) {
  EndDialog(IDOK);
  return 0;
}

CKRVString CNOLVALogListDialog::Cell(int row, int column) const {
  return FromWideString(m_list.GetItemText(row, column).GetString());
}

void CNOLVALogListDialog::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  const int row = m_list.GetNextItem(-1, LVNI_FOCUSED);
  if (row < 0) return;
  ShowLogEntryInfo(this, m_log.logDatabase, static_cast<NOTEID>(m_list.GetItemData(row)), InfoElement(row),
                   Cell(row, m_info.when), Cell(row, m_info.who));
}

void CNOLVALogListDialog::OnKeyDown(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (m_keys.Copies(reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey)) CopySelectedRowsToClipboard(m_list);
}

void CNOLVALogListDialog::OnOK() {
  UpdateData(TRUE);
  const int row = m_list.GetNextItem(-1, LVNI_FOCUSED);
  // Without a focused row the dialog stays open and no entry is chosen.
  if (row < 0) return;
  m_chosen = static_cast<NOTEID>(m_list.GetItemData(row));
  EndDialog(IDOK);
}

void CNOLVALogListDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  m_layout.Apply(*this, m_list, cx, cy);
}

void CNOLVALogListDialog::OnGetMinMaxInfo(MINMAXINFO* info) { CListDialogLayout::LimitTracking(info); }

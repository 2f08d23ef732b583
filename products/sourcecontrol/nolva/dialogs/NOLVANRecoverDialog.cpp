#include "nolva/dialogs/NOLVANRecoverDialog.h"

#include "afxdd.h"
#include "core/controls/WaitCursor.h"
#include "core/hostui/Reporting.h"
#include "core/string/WideText.h"
#include "engine/dialogs/NolvaEngineDialogIds.h"
#include "engine/log/LogItems.h"
#include "engine/log/LogLookup.h"
#include "engine/operations/OperationSupport.h"
#include "engine/state/OwnerItems.h"
#include "nolva/dialogs/ElementKindImages.h"
#include "nolva/dialogs/NolvaDialogIds.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "rivov/rivov.h"

namespace {

// Columns of the list; "What" takes what the others leave of the list.
enum : int { COLUMN_ITEM = 0, COLUMN_WHEN = 1, COLUMN_WHO = 2, COLUMN_WHAT = 3 };
constexpr int ITEM_WIDTH = 100;
constexpr int WHEN_WIDTH = 75;
constexpr int WHO_WIDTH = 100;

constexpr int IMAGE_WIDTH = 14;
constexpr COLORREF IMAGE_MASK = RGB(0, 204, 0);

// The element's note class, as the entry stores it, given to the entry so that its kind
// is the element's; false when the stored class is unusable.
bool TakeElementClass(NOTEHANDLE entry) {
  double stored = 0;
  if (!ItemGetNumber(entry, LOG_ITEM_NOTE_CLASS, &stored) || stored < 0 || stored > UINT16_MAX) return false;
  const auto noteClass = static_cast<uint16_t>(stored);
  return NoteHeaderSet(entry, NOTE_FIELD_CLASS, &noteClass) == NOERROR;
}

}  // namespace

BEGIN_MESSAGE_MAP(CNOLVANRecoverDialog, CDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_MESSAGE(WM_NOLVA_END_EMPTY_LIST, &CNOLVANRecoverDialog::OnEndEmptyList)
  ON_NOTIFY(NM_DBLCLK, IDC_NOLVA_LIST, &CNOLVANRecoverDialog::OnDoubleClick)
  ON_NOTIFY(LVN_KEYDOWN, IDC_NOLVA_LIST, &CNOLVANRecoverDialog::OnKeyDown)
END_MESSAGE_MAP()

CNOLVANRecoverDialog::CNOLVANRecoverDialog(const LogDbContext& log, const CKRVString& caption, CWnd* parent)
    : CDialog(IDD_NOLVA_RECOVER, parent),
      m_log(log),
      m_caption(caption),
      m_layout(IDC_NOLVA_LIST_CAPTION, IDC_NOLVA_LIST_GROUP, IDOK, IDCANCEL) {}

void CNOLVANRecoverDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_NOLVA_LIST, m_list);
}

BOOL CNOLVANRecoverDialog::OnInitDialog() {
  CICPLWindowsWaitCursor wait;
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_NOLVA_LIST_CAPTION, ToWideString(m_caption).c_str());
  CRect client;
  m_list.GetClientRect(&client);
  AddLogListColumns(m_list, {{MSG_NOLVA_COLUMN_ITEM, ITEM_WIDTH},
                             {MSG_NOLVA_COLUMN_WHEN, WHEN_WIDTH},
                             {MSG_NOLVA_COLUMN_WHO, WHO_WIDTH},
                             {MSG_NOLVA_COLUMN_WHAT, client.Width() - ITEM_WIDTH - WHEN_WIDTH - WHO_WIDTH}});
  m_images.Create(IDB_NOLVA_RECOVER_KINDS, IMAGE_WIDTH, 0, IMAGE_MASK);
  m_list.SetImageList(m_images, LVSIL_SMALL);
  if (!Fill()) {
    AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_OK, MSG_NOLVA_NO_DELETED);
    PostMessage(WM_NOLVA_END_EMPTY_LIST);
    return TRUE;
  }
  GetClientRect(&client);
  m_layout.Apply(*this, m_list, client.Width(), client.Height());
  return TRUE;
}

bool CNOLVANRecoverDialog::Fill() {
  CINAPTableHandle ids;
  const KRVSTATUS status = CollectDeletedIds(m_log, &ids.handle);
  ids.owns = ids.handle != NULLHANDLE;
  if (status != NOERROR) ReportStatus(HUI_LEVEL_ERROR, status);
  NOTEID id = 0;
  if (ids.handle)
    for (bool more = IdTableScan(ids.handle, 1, &id); more; more = IdTableScan(ids.handle, 0, &id)) AddRow(id);
  return SortLogEntries(m_list, m_log.logDatabase);
}

void CNOLVANRecoverDialog::AddRow(NOTEID id) {
  CINAPNoteHandle entry;
  if (NoteOpenById(m_log.logDatabase, id, 0, &entry.handle) != NOERROR) return;
  entry.owns = true;
  DesignElementKind kind = DESIGN_KIND_NONE;
  if (TakeElementClass(entry.handle)) GetDesignElementKind(entry.handle, &kind);
  const std::u16string title = ToWideString(ElementTitle(entry.handle));
  const int row = m_list.InsertItem(m_list.GetItemCount(), title.c_str(), ElementKindImage(kind));
  m_list.SetItemData(row, id);
  SetCellText(m_list, row, COLUMN_WHEN, LogEntryWhen(entry.handle));
  SetCellText(m_list, row, COLUMN_WHO, LogEntryWho(entry.handle));
  SetCellText(m_list, row, COLUMN_WHAT, LogEntryWhat(entry.handle));
}

CKRVString CNOLVANRecoverDialog::Cell(int row, int column) const {
  return FromWideString(m_list.GetItemText(row, column).GetString());
}

void CNOLVANRecoverDialog::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  const int row = m_list.GetNextItem(-1, LVNI_FOCUSED);
  if (row < 0) return;
  ShowLogEntryInfo(this, m_log.logDatabase, static_cast<NOTEID>(m_list.GetItemData(row)), Cell(row, COLUMN_ITEM),
                   Cell(row, COLUMN_WHEN), Cell(row, COLUMN_WHO));
}

void CNOLVANRecoverDialog::OnKeyDown(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (m_keys.Copies(reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey)) CopySelectedRowsToClipboard(m_list);
}

LRESULT CNOLVANRecoverDialog::OnEndEmptyList(WPARAM, LPARAM) {
  EndDialog(IDOK);
  return 0;
}

void CNOLVANRecoverDialog::OnOK() {
  const int row = m_list.GetNextItem(-1, LVNI_FOCUSED);
  if (row < 0) return;
  m_chosen = static_cast<NOTEID>(m_list.GetItemData(row));
  EndDialog(IDOK);
}

void CNOLVANRecoverDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  m_layout.Apply(*this, m_list, cx, cy);
}

void CNOLVANRecoverDialog::OnGetMinMaxInfo(MINMAXINFO* info) { CListDialogLayout::LimitTracking(info); }

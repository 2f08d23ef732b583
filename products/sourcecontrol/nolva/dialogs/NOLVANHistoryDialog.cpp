/*
 * Lists the log entries of one design element and compares logged versions with the current
 * element or with each other. OnInitDialog sets up the columns and calls Fill, which collects the
 * matching note IDs and has AddRow turn each into a row before the rows are sorted. Each row
 * carries its own state: the item data holds the log note's ID, from which OpenCopy reopens the
 * entry, and the image tells UpdateButtons whether the row is a label. Ticking the labels box runs
 * Fill again on the same list.
 */
#include "nolva/dialogs/NOLVANHistoryDialog.h"

#include <cstring>
#include <strings.h>

#include "afxdd.h"
#include "compare/pairs/DIFFParentTree.h"
#include "compare/session/CompareEntryPoints.h"
#include "core/controls/WaitCursor.h"
#include "core/hostui/Reporting.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "engine/config/NOLVAConfigInfo.h"
#include "engine/dialogs/IssueListView.h"
#include "engine/dialogs/NolvaEngineDialogIds.h"
#include "engine/log/LogItems.h"
#include "engine/log/LogLookup.h"
#include "engine/log/LogRestore.h"
#include "engine/operations/OperationSupport.h"
#include "nolva/dialogs/NolvaDialogIds.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "rivov/rivov.h"

namespace {

// Columns of the list.
enum : int { COLUMN_WHEN = 0, COLUMN_WHO = 1, COLUMN_WHAT = 2, COLUMN_ISSUE = 3 };
// Widths of the first two columns; the other two share what they leave of the list.
constexpr int WHEN_WIDTH = 75;
constexpr int WHO_WIDTH = 100;

// Images of bitmap 1007 by log form; any other form (a label) shows LABEL_IMAGE.
constexpr int LABEL_IMAGE = 2;
struct FormImage {
  const char* form;
  int image;
};
constexpr FormImage FORM_IMAGES[] = {
    {"NOLVAHistory", 0},
    {"NOLVADelete", 1},
    {"NOLVAGrab", 3},
};

// Flags of the comparisons: with the current element, merging towards it only; of two
// logged versions, merging neither way.
constexpr uint32_t COMPARE_WITH_CURRENT = SESSION_FLAG_NO_MERGE_RIGHT;
constexpr uint32_t COMPARE_TWO_ENTRIES = 0xC00;

// The result is more than a picture: UpdateButtons compares a row's image with LABEL_IMAGE to
// recognise labels, so an image given to a new form also decides whether its rows can be compared
// or accepted.
int ImageOfForm(const CKRVString& form) {
  for (const FormImage& entry : FORM_IMAGES)
    if (strcasecmp(form.GetText(), entry.form) == 0) return entry.image;
  return LABEL_IMAGE;
}

CKRVString Message(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CNOLVANHistoryDialog, CNOLVALogListDialog)
  ON_BN_CLICKED(IDC_NOLVA_SHOW_LABELS, &CNOLVANHistoryDialog::OnShowLabels)
  ON_BN_CLICKED(IDC_NOLVA_VARIX, &CNOLVANHistoryDialog::OnVarix)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_NOLVA_LIST, &CNOLVANHistoryDialog::OnItemChanged)
END_MESSAGE_MAP()

CNOLVANHistoryDialog::CNOLVANHistoryDialog(NOTEHANDLE element, const LogDbContext& log, const CKRVString& caption,
                                           CWnd* parent)
    : CNOLVALogListDialog(IDD_NOLVA_HISTORY, log, caption, IDC_NOLVA_HISTORY_CAPTION, {COLUMN_WHEN, COLUMN_WHO},
                          parent),
      m_element(element) {
  m_layout.AddLowerLeft(IDC_NOLVA_VARIX, IDC_NOLVA_SHOW_LABELS);
  m_layout.SetFillColumn(COLUMN_WHAT);
}

void CNOLVANHistoryDialog::DoDataExchange(CDataExchange* dx) {
  CNOLVALogListDialog::DoDataExchange(dx);
  DDX_Check(dx, IDC_NOLVA_SHOW_LABELS, m_showLabels);
}

BOOL CNOLVANHistoryDialog::OnInitDialog() {
  CICPLWindowsWaitCursor wait;
  CNOLVALogListDialog::OnInitDialog();
  SetUp(IDB_NOLVA_HISTORY_KINDS);
  CRect client;
  m_list.GetClientRect(&client);
  // For a list 475 wide, 475 - 75 - 100 leaves 300, so What and Issue get 150 each.
  const int shared = (client.Width() - WHEN_WIDTH - WHO_WIDTH) / 2;
  AddLogListColumns(m_list, {{MSG_NOLVA_COLUMN_WHEN, WHEN_WIDTH},
                             {MSG_NOLVA_COLUMN_WHO, WHO_WIDTH},
                             {MSG_NOLVA_COLUMN_WHAT, shared},
                             {MSG_NOLVA_COLUMN_ISSUE, shared}});
  // An empty list ends the setup here, before the layout and the buttons are touched.
  if (!Fill()) {
    EndEmpty(MSG_NOLVA_NO_HISTORY);
    return TRUE;
  }
  FitColumns(client.Width(), {COLUMN_WHEN, COLUMN_WHO}, {COLUMN_WHAT, COLUMN_ISSUE});
  LayOut();
  UpdateButtons();
  return TRUE;
}

// Gives SortLogEntries' answer, on which OnInitDialog decides whether there is anything to show. A
// failed collection is reported but does not stop the fill: whatever table came back is still
// listed.
bool CNOLVANHistoryDialog::Fill() {
  CINAPTableHandle ids;
  const KRVSTATUS status = CollectHistoryIds(m_log, &ids.handle, m_element, m_showLabels != 0);
  // Ownership follows the handle and not the status, so a table returned along with an error is
  // owned too.
  ids.owns = ids.handle != NULLHANDLE;
  if (status != NOERROR) ReportStatus(HUI_LEVEL_ERROR, status);
  // Fill also runs when the labels box changes, so the earlier rows have to go first or they would
  // be listed twice.
  m_list.DeleteAllItems();
  NOTEID id = 0;
  if (ids.handle)
    for (bool more = IdTableScan(ids.handle, 1, &id); more; more = IdTableScan(ids.handle, 0, &id)) AddRow(id);
  return SortLogEntries(m_list, m_log.logDatabase);
}

// An entry that cannot be opened is skipped without a message, so the list can be shorter than the
// ID table. The note is open only while its row is built; later steps reopen it by ID.
void CNOLVANHistoryDialog::AddRow(NOTEID id) {
  CINAPNoteHandle entry;
  if (NoteOpenById(m_log.logDatabase, id, 0, &entry.handle) != NOERROR) return;
  entry.owns = true;
  CKRVString form, issues;
  ReadTextItem(entry.handle, NOLVA_ITEM_FORM, form);
  // Several issues are joined with commas into one cell, such as "12,15".
  ReadItemAsText(entry.handle, LOG_ITEM_ISSUE_LIST, issues, ',');
  const std::u16string when = ToWideString(LogEntryWhen(entry.handle));
  const int row = m_list.InsertItem(m_list.GetItemCount(), when.c_str(), ImageOfForm(form));
  // The ID stays with its row when the rows are sorted, which a row number would not.
  m_list.SetItemData(row, id);
  SetCellText(m_list, row, COLUMN_WHO, LogEntryWho(entry.handle));
  SetCellText(m_list, row, COLUMN_WHAT, LogEntryWhat(entry.handle));
  SetCellText(m_list, row, COLUMN_ISSUE, issues);
}

void CNOLVANHistoryDialog::OnShowLabels() {
  // Brings the check box into m_showLabels, which Fill reads.
  UpdateData(TRUE);
  Fill();
  // Refilling dropped the selection along with the old rows, so the buttons must be worked out
  // again.
  UpdateButtons();
}

// OK needs exactly one row and the comparison one or two, and a label among them disables both.
// Two check-ins enable only the comparison; a check-in and a label enable neither. With nothing
// selected noLabel stays true, and the count alone disables the buttons.
void CNOLVANHistoryDialog::UpdateButtons() {
  const std::vector<int> rows = SelectedRows(m_list);
  bool noLabel = true;
  for (int row : rows) noLabel = noLabel && RowImage(m_list, row) != LABEL_IMAGE;
  const size_t count = rows.size();
  GetDlgItem(IDOK)->EnableWindow(count == 1 && noLabel);
  GetDlgItem(IDC_NOLVA_VARIX)->EnableWindow((count == 1 || count == 2) && noLabel);
}

void CNOLVANHistoryDialog::OnItemChanged(NMHDR*, LRESULT* result) {
  // The list notifies for each row whose state changes, so one click can arrive here more than
  // once; the buttons are recomputed from the whole selection each time.
  UpdateButtons();
  *result = 0;
}

CKRVString CNOLVANHistoryDialog::SideCaption(int row) const {
  CKRVString caption = Cell(row, COLUMN_WHEN);
  caption.Append(CKRVString(" - "));
  caption.Append(Cell(row, COLUMN_WHAT));
  return caption;
}

// The copy is converted in the open note, and this dialog does not save it. The caller's handle
// owns the note as soon as it opens, even if the conversion then fails.
bool CNOLVANHistoryDialog::OpenCopy(int row, CINAPNoteHandle& copy) const {
  KRVSTATUS status = NoteOpenById(m_log.logDatabase, static_cast<NOTEID>(m_list.GetItemData(row)), 0, &copy.handle);
  copy.owns = status == NOERROR;
  if (status == NOERROR) status = PrepareLogCopyForRestore(copy.handle);
  if (status != NOERROR) ReportStatus(HUI_LEVEL_ERROR, status);
  return status == NOERROR;
}

// One selected row is compared with the current element, which takes the first side; two rows are
// compared with each other in the order SelectedRows gives them. Any other count does nothing. The
// opened copies belong to local handles and last until the comparison call has returned.
void CNOLVANHistoryDialog::OnVarix() {
  const std::vector<int> rows = SelectedRows(m_list);
  if (rows.size() == 1) {
    CINAPNoteHandle copy;
    if (!OpenCopy(rows[0], copy)) return;
    CompareRivovInteractive(m_element, copy.handle, COMPARE_WITH_CURRENT, Message(MSG_NOLVA_CURRENT_VERSION),
                            SideCaption(rows[0]));
  } else if (rows.size() == 2) {
    CINAPNoteHandle first, second;
    // If the first copy fails the second is not opened, and OpenCopy has already reported the
    // reason.
    if (!OpenCopy(rows[0], first) || !OpenCopy(rows[1], second)) return;
    CompareRivovInteractive(first.handle, second.handle, COMPARE_TWO_ENTRIES, SideCaption(rows[0]),
                            SideCaption(rows[1]));
  }
}

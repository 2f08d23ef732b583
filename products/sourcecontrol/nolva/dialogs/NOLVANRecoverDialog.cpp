/*
 * Lists the deletion entries of a log so that one can be picked. OnInitDialog sets up the columns
 * and calls Fill, which collects the note IDs, adds a row for each entry that opens and sorts the
 * result. The note ID is kept as the row's item data, while the title in the first column also
 * serves as the element name for the Info dialog.
 */
#include "nolva/dialogs/NOLVANRecoverDialog.h"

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

// The element's note class, as the entry stores it, given to the entry so that its kind
// is the element's; false when the stored class is unusable.
bool TakeElementClass(NOTEHANDLE entry) {
  double stored = 0;
  // The class is stored as a number item, so the range is checked before the cast: a double
  // outside 0 to 65535 has no defined conversion to 16 bits.
  if (!ItemGetNumber(entry, LOG_ITEM_NOTE_CLASS, &stored) || stored < 0 || stored > UINT16_MAX) return false;
  const auto noteClass = static_cast<uint16_t>(stored);
  // Changes the header of the open note only; the entry is not saved here.
  return NoteHeaderSet(entry, NOTE_FIELD_CLASS, &noteClass) == NOERROR;
}

}  // namespace

CNOLVANRecoverDialog::CNOLVANRecoverDialog(const LogDbContext& log, const CKRVString& caption, CWnd* parent)
    : CNOLVALogListDialog(IDD_NOLVA_RECOVER, log, caption, IDC_NOLVA_LIST_CAPTION, {COLUMN_WHEN, COLUMN_WHO}, parent) {}

BOOL CNOLVANRecoverDialog::OnInitDialog() {
  CICPLWindowsWaitCursor wait;
  CNOLVALogListDialog::OnInitDialog();
  SetUp(IDB_NOLVA_RECOVER_KINDS);
  CRect client;
  m_list.GetClientRect(&client);
  // What gets the remainder: a list 575 wide leaves 575 - 100 - 75 - 100 = 300.
  AddLogListColumns(m_list, {{MSG_NOLVA_COLUMN_ITEM, ITEM_WIDTH},
                             {MSG_NOLVA_COLUMN_WHEN, WHEN_WIDTH},
                             {MSG_NOLVA_COLUMN_WHO, WHO_WIDTH},
                             {MSG_NOLVA_COLUMN_WHAT, client.Width() - ITEM_WIDTH - WHEN_WIDTH - WHO_WIDTH}});
  if (!Fill()) {
    EndEmpty(MSG_NOLVA_NO_DELETED);
    return TRUE;
  }
  FitColumns(client.Width(), {COLUMN_ITEM, COLUMN_WHEN, COLUMN_WHO}, {COLUMN_WHAT});
  LayOut();
  return TRUE;
}

// Called once, from OnInitDialog, so it does not clear the list first; a second call would add the
// rows again. After a failed collection it still lists any table that came back.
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
  // An entry that does not open is left out without a message.
  if (NoteOpenById(m_log.logDatabase, id, 0, &entry.handle) != NOERROR) return;
  entry.owns = true;
  DesignElementKind kind = DESIGN_KIND_NONE;
  // The class has to be set before the kind is asked for, because the kind is read from the note.
  // With an unusable class the kind stays DESIGN_KIND_NONE and the row is still listed.
  if (TakeElementClass(entry.handle)) GetDesignElementKind(entry.handle, &kind);
  const std::u16string title = ToWideString(ElementTitle(entry.handle));
  const int row = m_list.InsertItem(m_list.GetItemCount(), title.c_str(), ElementKindImage(kind));
  m_list.SetItemData(row, id);
  SetCellText(m_list, row, COLUMN_WHEN, LogEntryWhen(entry.handle));
  SetCellText(m_list, row, COLUMN_WHO, LogEntryWho(entry.handle));
  SetCellText(m_list, row, COLUMN_WHAT, LogEntryWhat(entry.handle));
}

// The rows stand for different elements, so the name comes from the row and not from the dialog's
// caption.
CKRVString CNOLVANRecoverDialog::InfoElement(int row) const { return Cell(row, COLUMN_ITEM); }

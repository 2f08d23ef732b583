/*
 * Reads log documents into list rows and acts on those rows. The time, user and comment come from
 * items of the entry's note. Sorting ignores the cell text: the compare takes the note ids kept as
 * item data and reopens the notes in the log database, so rows need their ids before
 * SortLogEntries runs. Copying, in contrast, works purely from the cells shown.
 */
#include "nolva/dialogs/LogEntryList.h"

#include <string>

#include "core/handles/INAPHandle.h"
#include "core/hostui/Reporting.h"
#include "core/items/ItemText.h"
#include "core/items/SourceControlItemNames.h"
#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "engine/log/LogItems.h"
#include "nolva/dialogs/NOLVANInfoDialog.h"
#include "nolva/dialogs/TextClipboard.h"
#include "rivov/rivov.h"

namespace {

// Virtual keys of the copy: Ctrl, then C.
constexpr WORD KEY_CONTROL = 17;
constexpr WORD KEY_C = 67;
// The columns a copied row holds.
constexpr int COPIED_COLUMNS = 3;
// Room for an abbreviated user name.
constexpr uint16_t USER_NAME_BYTES = 256;

// An entry that cannot be opened gives a zeroed time, so the sort still gets a value to compare.
TIMEDATE EntryTime(DBHANDLE logDatabase, NOTEID id) {
  TIMEDATE time{};
  CINAPNoteHandle entry;
  if (NoteOpenById(logDatabase, id, OPEN_SUMMARY, &entry.handle) != NOERROR) return time;
  entry.owns = true;
  ItemGetTime(entry.handle, SOURCE_CONTROL_TIME_ITEM, &time);
  return time;
}

}  // namespace

CKRVString LogEntryWhen(NOTEHANDLE entry) {
  CKRVString text;
  ReadItemAsText(entry, SOURCE_CONTROL_TIME_ITEM, text, ' ');
  return text;
}

CKRVString LogEntryWho(NOTEHANDLE entry) {
  CKRVString user;
  ReadTextItem(entry, LOG_ITEM_USER, user);
  char abbreviated[USER_NAME_BYTES] = {};
  if (!user.IsEmpty() && NameAbbreviate(user.GetText(), abbreviated, sizeof abbreviated) == NOERROR)
    return CKRVString(abbreviated);
  return user;
}

CKRVString LogEntryWhat(NOTEHANDLE entry) {
  CKRVString comment;
  ReadTextItem(entry, LOG_ITEM_COMMENT, comment);
  return comment;
}

void AddLogListColumns(CListCtrl& list, std::initializer_list<LogListColumn> columns) {
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  int index = 0;
  for (const LogListColumn& column : columns) {
    CKRVString header;
    LoadMessageString(column.header, &header);
    list.InsertColumn(index++, ToWideString(header).c_str(), LVCFMT_LEFT, column.width);
  }
}

void SetCellText(CListCtrl& list, int row, int column, const CKRVString& text) {
  list.SetItemText(row, column, ToWideString(text).c_str());
}

int RowImage(const CListCtrl& list, int row) {
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  return list.GetItem(&item) ? item.iImage : -1;
}

int CompareLogEntriesByTime(LPARAM first, LPARAM second, LPARAM logDatabase) {
  const auto db = static_cast<DBHANDLE>(logDatabase);
  const TIMEDATE a = EntryTime(db, static_cast<NOTEID>(first));
  const TIMEDATE b = EntryTime(db, static_cast<NOTEID>(second));
  // The arguments are swapped to put later entries first: with a at 10:00 and b at 12:00 the
  // result is positive, which places a below b.
  return TimeCompare(&b, &a);
}

bool SortLogEntries(CListCtrl& list, DBHANDLE logDatabase) {
  list.SortItems(CompareLogEntriesByTime, static_cast<DWORD_PTR>(logDatabase));
  if (list.GetItemCount() == 0) return false;
  // Focus is set along with the selection because the list dialogs look up the focused row, not
  // the selected one, for OK and for a double click.
  list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  return true;
}

void CopySelectedRowsToClipboard(CListCtrl& list) {
  std::u16string text;
  // Starting at -1 lets the search include row 0; it gives -1 again after the last selected row,
  // which ends the loop.
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) {
    for (int column = 0; column < COPIED_COLUMNS; ++column) {
      if (column > 0) text += u", ";
      const CString cell = list.GetItemText(row, column);
      text += cell.GetString();
    }
    text += u"\r\n";
  }
  CopyWideTextToClipboard(list.GetSafeHwnd(), text);
}

bool CCopyKeyWatch::Copies(WORD key) {
  const bool copies = m_ctrl && key == KEY_C;
  // Updated after the test, on every key: 17 then 67 copies, while 17, 65, 67 does not because 65
  // clears the flag. The C itself clears it too, so another copy needs a new Ctrl key-down.
  m_ctrl = key == KEY_CONTROL;
  return copies;
}

void ShowLogEntryInfo(CWnd* parent, DBHANDLE logDatabase, NOTEID logNoteId, const CKRVString& element,
                      const CKRVString& date, const CKRVString& user) {
  CINAPNoteHandle entry;
  if (KRVSTATUS status = NoteOpenById(logDatabase, logNoteId, 0, &entry.handle)) {
    ReportStatus(HUI_LEVEL_ERROR, status);
    return;
  }
  entry.owns = true;
  CNOLVANInfoDialog info(entry.handle, element, date, user, parent);
  info.DoModal();
}

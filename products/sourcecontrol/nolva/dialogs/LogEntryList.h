// The log-entry lists of the History and Recover dialogs: the texts a row shows of a log
// document, the order of the rows (later entries first), the copy of the selected rows
// that Ctrl then C makes, and the Info dialog a double click opens.
#pragma once
#include <initializer_list>

#include "afxcmn.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// Posted by a list dialog that has no rows, to end it (with IDOK) once its modal loop runs.
constexpr UINT WM_NOLVA_END_EMPTY_LIST = WM_APP + 1;

// A column of a list: its header message and width in pixels.
struct LogListColumn {
  KRVSTATUS header;
  int width;
};

// What a row shows of a log document: its time as text, the user abbreviated (whole when
// that fails) and the comment.
CKRVString LogEntryWhen(NOTEHANDLE entry);
CKRVString LogEntryWho(NOTEHANDLE entry);
CKRVString LogEntryWhat(NOTEHANDLE entry);

// Full-row selection and the columns, left-aligned.
void AddLogListColumns(CListCtrl& list, std::initializer_list<LogListColumn> columns);
void SetCellText(CListCtrl& list, int row, int column, const CKRVString& text);
int RowImage(const CListCtrl& list, int row);

// The list's sort compare: item data are log note ids, the parameter the log database.
int CompareLogEntriesByTime(LPARAM first, LPARAM second, LPARAM logDatabase);
// Sorts the rows later first and selects and focuses row 0; false when there is none.
bool SortLogEntries(CListCtrl& list, DBHANDLE logDatabase);

// Columns 0, 1 and 2 of every selected row, joined by ", ", each row ended by CR LF, put on
// the clipboard as UTF-16; a failure shows "Could not copy".
void CopySelectedRowsToClipboard(CListCtrl& list);

// Ctrl then C, as list key-down notifications bring them.
class CCopyKeyWatch {
 public:
  // True when the key is C right after Ctrl; Ctrl is remembered, any other key forgets it.
  bool Copies(WORD key);

 private:
  bool m_ctrl = false;
};

// Opens the log document `logNoteId` in the Info dialog with the row's texts; an open
// failure is reported at level 3 and no dialog is shown.
void ShowLogEntryInfo(CWnd* parent, DBHANDLE logDatabase, NOTEID logNoteId, const CKRVString& element,
                      const CKRVString& date, const CKRVString& user);

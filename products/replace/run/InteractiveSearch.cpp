// The search window's loop over one database, and the entry that starts it.
#include "run/InteractiveSearch.h"

#include <memory>

#include "core/handles/INAPHandle.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "design/dialogs/CTabbedMainEx.h"
#include "design/dialogs/DesignTypeSelection.h"
#include "dialogs/DAXRNMainDialog.h"
#include "replace/DAXRNReplaceDialog.h"
#include "rivov/db.h"
#include "run/SelectedNotes.h"

namespace {

// The window's settings: its help key and the number of pages handed to it.
constexpr char kSelectingHelpKey[] = "pendax/selecting";
// Also sizes the page array in ShowSearchWindow; raising it without adding an entry there leaves a
// null page pointer.
constexpr int kPageCount = 2;

// The pages' settings; the output page keeps its caption.
void SetUpPages(CDAXRNMainDialog& page, DesignTypeSelection* selection) {
  page.m_caption = page.m_tabLabel = CKRVString("Korvane Pendax");
  page.m_icon = IDI_DAXR_REPLACE;
  // The selection travels as a plain pointer in an integer; RunInteractiveSearch keeps ownership.
  page.m_userValue = reinterpret_cast<intptr_t>(selection);
  page.m_focusControl = IDC_DAXR_FIND_TEXT;
  page.m_defaultButton = IDC_DAXR_FIND;
  CDAXRNLogDialog& output = page.OutputPage();
  output.m_tabLabel = CKRVString("Output");
  output.m_focusControl = IDC_DAXR_REPORT_ON;
  output.m_defaultButton = IDOK;
}

// One showing of the tabbed window with the two pages and its own design page.
INT_PTR ShowSearchWindow(CDAXRNMainDialog& page, CKRVNoteSet* noteSet) {
  // The frame window is new for each showing, while the pages belong to the caller and persist,
  // which lets one search follow another on the same page objects.
  CTabbedMainEx window(IDD_TABBED_MAIN);
  CKRVDialogEx* pages[kPageCount] = {&page, &page.OutputPage()};
  window.SetPages(pages, kPageCount);
  window.m_noteSet = noteSet;
  window.m_flags = TABBED_DESIGN_PAGE_HELP;
  window.m_helpKey = CKRVString(kSelectingHelpKey);
  return window.DoModal();
}

void RunSearch(SearchRun& run) {
  run.BeginRun();
  run.RunSearch();
  run.EndRun();
}

void ShowOpenFailure(KRVSTATUS status, const char* path) {
  CKRVString reason, text;
  LoadMessageString(status, &reason);
  FormatMessageString(MSG_DATABASE_OPEN_ERROR, &text, reason.GetText(), path);
  SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text.GetText()), HUI_BOX_OK);
}

}  // namespace

// The database, note set, page and selection are made once and serve every showing. Locals are
// destroyed in reverse order, so the page and the note set go before the database handle they were
// built on; keep the declarations in this order.
KRVSTATUS RunInteractiveSearch(const char* path, DHANDLE selectedIds) {
  CINAPDbHandle database;
  if (const STATUS status = DbOpenByPath(path, &database.handle)) return status;
  database.owns = true;
  std::unique_ptr<CKRVNoteSet> noteSet;
  if (const KRVSTATUS status = CKRVNoteSet::Create(database.handle, SEARCH_NOTESET_FLAGS, &noteSet)) return status;
  CDAXRNMainDialog page(database.handle, noteSet.get(), path);
  std::unique_ptr<DesignTypeSelection> selection;
  if (const KRVSTATUS status = CreateDesignTypeSelection(&selection)) return status;
  // Done before the first showing and not repeated in the loop, so the given notes are only a
  // starting choice.
  if (selectedIds) SelectNotesById(selection.get(), *noteSet, selectedIds);
  SetUpPages(page, selection.get());
  while (ShowSearchWindow(page, noteSet.get()) != IDCANCEL) RunSearch(page.Run());
  return 0;
}

// The callback is installed first because the failure box below is itself sent through the host. A
// status with the reported bit set is not shown a second time.
KRVSTATUS BeginInteractiveSearch(const char* path, DHANDLE selectedIds) {
  InstallHostUICallback(DefaultHostUICallback);
  const KRVSTATUS status = RunInteractiveSearch(path, selectedIds);
  if (status && !(status & STATUS_REPORTED_BIT)) ShowOpenFailure(status, path);
  return 0;
}

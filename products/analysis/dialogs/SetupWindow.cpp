// The start window: its pages, the source's design notes and the choices read back.
#include "dialogs/SetupWindow.h"

#include <memory>

#include "core/hostui/Reporting.h"
#include "design/notesets/NoteSet.h"
#include "dialogs/DBQORDMainDialog.h"
#include "dialogs/DBQORDRulesDialog.h"
#include "dialogs/TabbedMainEx2.h"

namespace {

// The design page's help, and the notes it lists: design notes by search and profile
// documents; damaged design notes are left out of the list (the page marks them) rather
// than keep the window from opening, since the run passes over them too.
constexpr char DESIGN_PAGE_HELP_KEY[] = "orimex/designtab";
constexpr uint16_t SETUP_NOTE_SET_FLAGS = NOTESET_BY_SEARCH | NOTESET_PROFILES | NOTESET_PASS_DAMAGED;

}  // namespace

KRVSTATUS RunSetupWindow(DBHANDLE sourceDb, const CKRVString& sourceText, AnalysisSetupChoice* choice) {
  CDBQORDMainDialog mainPage(*choice, sourceText);
  CDBQORDRulesDialog auditPage(choice);
  std::unique_ptr<CKRVNoteSet> notes;
  if (KRVSTATUS status = CKRVNoteSet::Create(sourceDb, SETUP_NOTE_SET_FLAGS, &notes)) {
    ReportStatus(HUI_LEVEL_ERROR, status);
    return status;
  }
  CTabbedMainEx2 window;
  CKRVDialogEx* pages[] = {&mainPage, &auditPage};
  window.SetPages(pages, 2);
  window.m_noteSet = notes.get();
  window.m_helpKey = CKRVString(DESIGN_PAGE_HELP_KEY);
  if (window.DoModal() != IDOK) return SETUP_WINDOW_CANCEL;
  choice->analysisServer = mainPage.m_analysisServer;
  choice->analysisPath = mainPage.m_analysisPath;
  choice->incremental = mainPage.m_incremental;
  return SETUP_WINDOW_OK;
}

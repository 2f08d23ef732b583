// The main window's commands that copy and change the databases' design: the filter,
// copy and paste, the dependency scan, the design-refresh prohibition, comparing two
// elements, synchronising, the copy-history log, and the selection commands.
#include <string>
#include <vector>

#include "compare/session/CompareEntryPoints.h"
#include "core/hostui/HostUICallback.h"
#include "core/hostui/Reporting.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "engine/copy/Clipboard.h"
#include "engine/copy/CopyElement.h"
#include "engine/dialogs/CHOLBNNewReportDlg.h"
#include "engine/dialogs/CHOLBSyncDlg.h"
#include "engine/dialogs/CVerifyCopyDlg.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/messages/HolbQuestions.h"
#include "engine/options/HolbrineOptions.h"
#include "engine/sync/DesignSync.h"
#include "holb/ASearchDialog.h"
#include "holb/CHOLBNMainDialog.h"

namespace {

// Option words of the scan: counting only, then copying (inheriting or not).
constexpr uint16_t SCAN_COUNT = COPY_REPORT | COPY_COUNT_ONLY;
constexpr uint16_t SCAN_COPY = COPY_REPORT | COPY_DEPENDENCIES;
// The interactive comparison of two elements: read-only sides, both titles shown.
constexpr uint32_t COMPARE_ELEMENTS_FLAGS = 0xC01;

// The databases of the selected nodes, each once while its nodes follow one another.
std::vector<CHOLBDatabase*> DatabasesInNodeOrder(const std::vector<ATreeNode*>& selected) {
  std::vector<CHOLBDatabase*> databases;
  for (const ATreeNode* node : selected) {
    CHOLBDatabase* database = AHolbrineTree::DataOf(node)->GetDatabase();
    // Only the database added last is compared, so nodes of A, A, B give A, B, while A, B, A would
    // give A twice. The result is right as long as the selection lists a database's nodes
    // together.
    if (databases.empty() || databases.back() != database) databases.push_back(database);
  }
  return databases;
}

}  // namespace

void CHOLBNMainDialog::OnFilter() {
  ASearchDialog dialog(m_filter, this);
  // Cancelling leaves m_filter, the log and the panes as they were. An accepted search is stored,
  // and the next time the dialog starts from it.
  if (dialog.DoModal() != IDOK) return;
  m_filter = dialog.GetSearch();
  m_info.SelectTab(HOLB_PAGE_LOG);
  ClearLog();
  m_library.RunSearch(m_filter);
}

void CHOLBNMainDialog::OnCopy() {
  // The focus decides what is copied: the Library pane copies its design selection, the log copies
  // its text. With the focus elsewhere, or on another tab of the info pane, the command does
  // nothing.
  CWnd* focus = FocusPane();
  if (focus == &m_library) {
    m_library.CopyToClipboardDatabase();
  } else if (focus == &m_info && m_info.GetCurrentTab() == HOLB_PAGE_LOG) {
    m_info.GetLog().Copy();
  }
}

void CHOLBNMainDialog::OnPaste() { PasteInto(PASTE_ASK_INHERIT); }

// Into the database of the Database pane's caret node.
KRVSTATUS CHOLBNMainDialog::PasteInto(uint32_t options) {
  CWaitCursor wait;
  CHOLBDatabase* database = nullptr;
  CKRVNoteSet* collection = nullptr;
  uint32_t itemKind = 0;
  // Without a database under the caret the paste ends before the log section begins, so the log
  // keeps its earlier content and the caller learns of it only from the returned status.
  if (!m_database.GetCaretSelection(&database, &collection, &itemKind) || !database) return MSG_ENTRY_NOT_FOUND;
  BeginLogSection(MSG_HOLB_COPYING);
  LogLine(HUI_LEVEL_INFO, database->GetTitle());
  KRVSTATUS status = NOERROR;
  // A collection that cannot be had leaves its reason in status and skips the paste, so both kinds
  // of failure reach the same check below.
  CKRVNoteSet* target = database->GetCollection(&status);
  if (target) status = Paste(*target, options, &m_history, AskClashWithDialog);
  if (status != NOERROR) {
    ReportStatus(HUI_LEVEL_ERROR, status);
    // The added bit tells callers that the message has been shown already. LogOpenFailure, for
    // one, stays silent on a status that carries it.
    return status | STATUS_REPORTED_BIT;
  }
  LogMessage(HUI_LEVEL_INFO, MSG_HOLB_DONE);
  m_database.Resync();
  return NOERROR;
}

// ---- The dependency scan ----

void CHOLBNMainDialog::OnScanDependencies() {
  if (!m_database.TestSelection(HOLB_TEST_TARGET)) {
    ShowHolbMessage(MSG_HOLB_SELECT_TARGET);
    return;
  }
  BeginLogSection(MSG_HOLB_SCANNING);
  bool stop = false;
  // Only a failed copying pass sets stop. A database whose collection cannot be had, or for which
  // the user declines the copying, does not keep the next ones from being scanned.
  for (CHOLBDatabase* database : DatabasesInNodeOrder(m_database.SelectedNodes())) {
    ScanDatabase(*database, &stop);
    if (stop) break;
  }
  LogMessage(HUI_LEVEL_INFO, MSG_HOLB_DONE);
  // Runs after an early stop too, since databases handled before the failure may already have
  // received elements.
  m_database.Resync();
}

// Counts what the database's elements miss, then copies what the libraries have when the
// user agrees. MSG_ENTRY_NOT_FOUND when some were in no library; `stop` when the copying
// failed.
KRVSTATUS CHOLBNMainDialog::ScanDatabase(CHOLBDatabase& database, bool* stop) {
  KRVSTATUS status = NOERROR;
  CKRVNoteSet* collection = database.GetCollection(&status);
  LogLine(HUI_LEVEL_INFO, CKRVString((std::string(database.GetTitle().GetText()) + ": ").c_str()));
  if (!collection) {
    ReportStatus(HUI_LEVEL_ERROR, status);
    return status;
  }
  CopyOptions options;
  RunDependencyPass(*collection, SCAN_COUNT, &options);
  // The totals are taken out before the second pass prepares the same options again; the result
  // below must describe the count, not the copying. With 7 found and 3 not found, the message gets
  // 10 missing and 7 available.
  const int found = options.copiedCount, notFound = options.notFoundCount;
  LogMessage(HUI_LEVEL_INFO, MSG_HOLB_SCAN_FOUND, notFound + found, found);
  const KRVSTATUS result = notFound > 0 ? MSG_ENTRY_NOT_FOUND : NOERROR;
  // Nothing found means nothing to copy, so the question is left out. Declining is not a failure:
  // the caller still gets the outcome of the count.
  if (found == 0 || !AskHolbYesNo(MSG_HOLB_SCAN_ASK_COPY, found)) return result;
  const uint16_t word = SCAN_COPY | (HolbrineOptions::Get().inheritOnCopy ? COPY_INHERIT : 0);
  // Elements that failed were reported one by one during the pass, and the pass still went through
  // the rest. One failure is enough to end the scan of the remaining databases.
  if (KRVSTATUS failed = RunDependencyPass(*collection, word, &options)) {
    ReportStatus(HUI_LEVEL_ERROR, failed);
    *stop = true;
    return failed;
  }
  return result;
}

// One pass over every element: the first failure, the others reported as they come.
KRVSTATUS CHOLBNMainDialog::RunDependencyPass(CKRVNoteSet& collection, uint16_t word, CopyOptions* options) {
  // The options are prepared once for the whole pass, not for each element, so that the counts add
  // up over the collection.
  PrepareCopyOptions(options, word);
  KRVSTATUS first = NOERROR;
  for (CKRVNoteSetNode& element : collection.GetEntries()) {
    const KRVSTATUS status = CopyDependencies(collection, element, nullptr, *options);
    if (status == NOERROR) continue;
    ReportStatus(HUI_LEVEL_ERROR, status);
    // Only the first failure is kept, marked as reported. If the second and fifth elements fail,
    // both are logged and the status of the second is returned.
    if (first == NOERROR) first = status | STATUS_REPORTED_BIT;
  }
  return first;
}

// ---- The design-refresh prohibition ----

void CHOLBNMainDialog::SetNoRefresh(bool prohibit, bool all) {
  m_database.ClearEntryFlags(HOLB_ENTRY_LISTED);
  // A failing element is reported and passed over, so one refusal does not hold up the others.
  auto update = [prohibit](CKRVNoteSet& collection, CKRVNoteSetNode& element) {
    if (KRVSTATUS status = collection.SetNoRefresh(&element, prohibit))
      ReportStatus(HUI_LEVEL_ERROR, status);
  };
  const std::vector<ATreeNode*> selected = m_database.SelectedNodes();
  if (!all) {
    BeginLogSection(MSG_HOLB_UPDATING_SELECTED);
    for (const ATreeNode* node : selected) {
      const AUINode* data = AHolbrineTree::DataOf(node);
      CKRVNoteSet* collection = data->GetDatabase()->GetCollection();
      if (data->IsElement() && collection && data->IsRefreshProhibited() != prohibit)
        update(*collection, *data->GetElement());
    }
    m_database.Invalidate();
    LogMessage(HUI_LEVEL_INFO, MSG_HOLB_DONE);
  } else {
    ClearLog();
    for (CHOLBDatabase* database : DatabasesInNodeOrder(selected)) {
      const char* title = database->GetTitle().GetText();
      // The question is put for each database on its own; a No skips this one and goes on to the
      // next.
      if (!AskHolbYesNo(prohibit ? MSG_HOLB_ASK_PROHIBIT_ALL : MSG_HOLB_ASK_ALLOW_ALL, title)) continue;
      LogMessage(HUI_LEVEL_INFO, MSG_HOLB_UPDATING_ALL, title);
      if (CKRVNoteSet* collection = database->GetCollection())
        for (CKRVNoteSetNode& element : collection->GetEntries())
          if (element.entry->RefreshProtected != prohibit) update(*collection, element);
      LogMessage(HUI_LEVEL_INFO, MSG_HOLB_DONE);
    }
  }
  m_database.Resync();
}

// ---- Comparing two elements ----

// The Library pane's selected elements first, then the Database pane's.
void CHOLBNMainDialog::OnCompare() {
  AUINodeCounts library, database;
  m_library.CountSelection(&library, false);
  m_database.CountSelection(&database, false);
  // The two may lie in one pane or one in each: 2 and 0, 1 and 1, or 0 and 2 go on. Other totals
  // end the command without a message.
  if (library.elements + database.elements != 2) return;
  std::vector<AUINode*> elements;
  for (AHolbrineTree* pane : {static_cast<AHolbrineTree*>(&m_library), static_cast<AHolbrineTree*>(&m_database)})
    for (const ATreeNode* node : pane->SelectedNodes())
      if (AHolbrineTree::DataOf(node)->IsElement() && elements.size() < 2)
        elements.push_back(AHolbrineTree::DataOf(node));
  // The total above comes from CountSelection, the elements from the node list. When the list
  // yields fewer than two, there is no pair to open and the log says so.
  if (elements.size() < 2) {
    LogMessage(HUI_LEVEL_INFO, MSG_HOLB_CANNOT_COMPARE);
    return;
  }
  NOTEHANDLE notes[2] = {};
  CKRVString titles[2];
  KRVSTATUS status = NOERROR;
  size_t opened = 0;
  // opened counts only the notes that did open, because the break skips the increment. If the
  // second one fails it stays 1, and the closing loop at the end closes the first element's note
  // alone.
  for (; opened < 2 && status == NOERROR; ++opened) {
    status = elements[opened]->OpenNote(&notes[opened]);
    if (status != NOERROR) break;
    GetEntryKindLabel(*elements[opened]->GetElement(), ENTRY_LABEL_FIRST_NAME, &titles[opened]);
  }
  if (status == NOERROR)
    status = CompareRivovInteractive(notes[0], notes[1], COMPARE_ELEMENTS_FLAGS, titles[0], titles[1]);
  // A failure to open and a failure to compare arrive here alike, and the notes are closed below
  // in both cases. They must stay open until the comparison returns, as it works on their handles.
  if (status != NOERROR) ReportStatus(HUI_LEVEL_WARNING, status);
  for (size_t at = 0; at < opened; ++at) elements[at]->CloseNote();
}

// ---- Synchronising, the history log ----

void CHOLBNMainDialog::OnSynchronize() {
  std::vector<CHOLBDatabase*> databases;
  m_database.CollectSelectedDatabases(&databases, false);
  if (databases.empty()) {
    ShowHolbMessage(MSG_HOLB_SELECT_TARGET);
    return;
  }
  // The dialog is told whether any chosen database inherits from a template. The log is cleared
  // only after OK, so cancelling keeps its text.
  CHOLBSyncDlg dialog(AnyInheritsFromTemplate(databases), this);
  if (dialog.DoModal() != IDOK) return;
  ClearLog();
  m_info.SelectTab(HOLB_PAGE_LOG);
  SynchronizeDesign(databases, dialog.m_choices, Libraries());
  m_database.Resync();
}

void CHOLBNMainDialog::OnSetHistoryLog() {
  CHOLBNNewReportDlg dialog(m_history.GetPath(), this);
  if (dialog.DoModal() != IDOK) return;
  m_info.SelectTab(HOLB_PAGE_LOG);
  // The same m_history is handed to Paste, so a changed log applies to later pastes as well.
  if (KRVSTATUS status = m_history.SetLog(dialog.m_networkPath)) ReportStatus(HUI_LEVEL_ERROR, status);
}

// ---- Selecting and expanding ----

void CHOLBNMainDialog::OnSelectDependencies() {
  CWaitCursor wait;
  // The Library pane is the fallback: it is used also when the focus is on the info pane or on no
  // pane.
  if (FocusPane() == &m_database)
    m_database.SelectDependencies();
  else
    m_library.SelectDependencies();
}

void CHOLBNMainDialog::OnSelectAll() {
  CWnd* focus = FocusPane();
  if (focus == &m_info)
    m_info.GetLog().SetSel(0, -1);
  else if (focus)
    static_cast<AHolbrineTree*>(focus)->Select(HOLB_SELECT_ALL);
}

void CHOLBNMainDialog::OnExpandAll(bool expand) {
  CWaitCursor wait;
  // The cast gives both branches the common base type, which the conditional needs to yield one
  // reference.
  AHolbrineTree& pane = FocusPane() == &m_database ? static_cast<AHolbrineTree&>(m_database) : m_library;
  if (expand)
    pane.ExpandAll();
  else
    pane.CollapseAll();
}

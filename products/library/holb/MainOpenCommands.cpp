// The main window's commands that open databases: a library or a database chosen by the
// user or from a recent-files list, the libraries the databases use, and the databases
// that inherit from the selected libraries' templates.
#include <cstring>
#include <map>

#include "core/hostui/HostUICallback.h"
#include "core/hostui/Reporting.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/opendb/OpenFileChooser.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"
#include "engine/copy/TemplateSearch.h"
#include "engine/dialogs/CHOLBNOpenUsedLibsDlg.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/messages/HolbQuestions.h"
#include "holb/CHOLBNMainDialog.h"
#include "rivov/rivov.h"

namespace {

// Template names in order, case and accents aside.
struct NameLess {
  // NameUsers uses this order as its key comparison, so names that compare equal share one entry
  // under the spelling inserted first, and one search serves them all.
  bool operator()(const CKRVString& a, const CKRVString& b) const {
    return CompareText(a.GetText(), static_cast<uint32_t>(a.GetLength()), b.GetText(),
                       static_cast<uint32_t>(b.GetLength()), 3) < 0;
  }
};
using NameUsers = std::map<CKRVString, std::vector<CKRVString>, NameLess>;

CKRVString MessageText(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  return text;
}

// The search root of a server chosen in the server dialog: "" for this machine's data
// directory, else the server's network root. False when that cannot be built.
bool SearchRoot(const CKRVString& server, CKRVString* root, KRVSTATUS* status) {
  *root = CKRVString();
  // The local server leaves root empty and status untouched, so the caller's status has to start
  // as NOERROR.
  if (std::strcmp(server, HOLB_LOCAL_SERVER) == 0) return true;
  char path[DB_PATH_SIZE] = {};
  *status = PathBuildNetwork(nullptr, server, "", path, sizeof path);
  if (*status != NOERROR) return false;
  root->AssignCString(path);
  return true;
}

// An open failure: 67607 with the status's text and the path, unless already reported.
void LogOpenFailure(KRVSTATUS status, const char* path) {
  if (status & STATUS_REPORTED_BIT) return;
  ReportMessage(HUI_LEVEL_ERROR, MSG_DATABASE_OPEN_ERROR, MessageText(status).GetText(), path);
}

}  // namespace

void CHOLBNMainDialog::OnOpenLibrary() {
  OpenChosenDatabase(m_library, MSG_HOLB_SELECT_LIBRARY, MSG_HOLB_LIBRARY_ALREADY_OPEN, false);
}

void CHOLBNMainDialog::OnOpenDatabase() {
  OpenChosenDatabase(m_database, MSG_HOLB_SELECT_DATABASE, MSG_HOLB_ALREADY_OPEN, true);
}

// Shared by both open commands, which differ in the pane, the two messages and whether the new
// database gets selected. Cancelling the chooser changes nothing.
void CHOLBNMainDialog::OpenChosenDatabase(AHolbrineTree& pane, KRVSTATUS title, KRVSTATUS alreadyOpen, bool select) {
  CINAPOpenFileDialog chooser;
  chooser.Title = MessageText(title);
  if (!chooser.DoModal()) return;
  CKRVString path;
  chooser.GetPath(&path);
  DBHANDLE database = NULLHANDLE;
  if (KRVSTATUS status = DbOpenByPath(path, &database)) {
    ReportStatus(HUI_LEVEL_ERROR, status);
    return;
  }
  // The handle passes to AddUnlessOpen, which closes it whether or not the pane takes the
  // database, so it must not be used or closed afterwards.
  AddUnlessOpen(pane, database, alreadyOpen, select, true);
}

bool CHOLBNMainDialog::AddUnlessOpen(AHolbrineTree& pane, DBHANDLE database, KRVSTATUS alreadyOpen, bool select,
                                     bool announce) {
  const bool open = pane.IsDatabaseOpen(database);
  if (open) {
    char path[DB_PATH_SIZE] = {};
    // The path for the message is read from the handle and therefore has to be fetched before the
    // handle is closed below.
    DbPathGet(database, path, nullptr);
    LogMessage(HUI_LEVEL_ERROR, alreadyOpen, path);
  } else {
    pane.AddDatabase(database, select, announce);
  }
  // The pane keeps a handle of its own.
  DbClose(database);
  return !open;
}

// A failing entry leaves the Database pane's list; the Library pane's list keeps it.
void CHOLBNMainDialog::OpenRecentFile(AHolbrineTree& pane, int index, bool dropFailing) {
  CRecentFileList* recent = pane.GetRecentFileList();
  // index counts from 0 and must not be negative. A number past the end, an empty slot or a pane
  // without a list ends the command silently.
  if (!recent || index >= recent->GetSize() || (*recent)[index].IsEmpty()) return;
  const CKRVString path = FromWideText((*recent)[index].GetString());
  DBHANDLE database = NULLHANDLE;
  if (KRVSTATUS status = DbOpenByPath(path, &database)) {
    LogOpenFailure(status, path.GetText());
    // The slot is removed only after the failure has been logged with its path. Later entries then
    // move up, so an index held from before no longer names the same file.
    if (dropFailing) recent->Remove(index);
    return;
  }
  // The pane's address decides the rest: the Library pane gets its own already-open message and no
  // selection, the Database pane the opposite.
  const bool library = &pane == &m_library;
  AddUnlessOpen(pane, database, library ? MSG_HOLB_LIBRARY_ALREADY_OPEN : MSG_HOLB_ALREADY_OPEN, !library, false);
}

// ---- Used libraries ----

void CHOLBNMainDialog::OnOpenUsedLibraries() {
  if (!m_database.TestSelection(HOLB_TEST_TARGET)) {
    ShowHolbMessage(MSG_HOLB_SELECT_TARGET);
    return;
  }
  CHOLBNOpenUsedLibsDlg dialog(MessageText(MSG_HOLB_OPEN_USED_LIBRARIES), this);
  if (dialog.DoModal() != IDOK) return;
  CKRVString root;
  KRVSTATUS status = NOERROR;
  if (!SearchRoot(dialog.m_server, &root, &status)) return;
  CWaitCursor wait;
  BeginLogSection(MSG_HOLB_OPENING_USED_LIBRARIES);
  LogMessage(HUI_LEVEL_INFO, MSG_HOLB_SEARCHING, dialog.m_server.GetText());

  // Gathers all the names before any search starts, each with its users. A template named by one
  // database and 12 of its elements is thus searched once, but if it is not found, 13 lines tell
  // who needs it.
  NameUsers used;
  CHOLBDatabase* database = nullptr;
  for (size_t position = 0; m_database.NextDatabase(&position, &database) == NOERROR;) {
    const CKRVString& from = database->GetInheritsFrom();
    // The database's own template is noted under the title alone; elements are noted below as
    // title/label. Names whose template is already open in the Library pane are left out of both.
    if (!from.IsEmpty() && !m_library.IsTemplateOpen(from)) used[from].push_back(database->GetTitle());
    CKRVNoteSet* collection = database->GetCollection();
    // Without a collection the elements cannot be read, but the template noted just above still
    // counts.
    if (!collection) continue;
    for (const CKRVNoteSetNode& element : collection->GetEntries()) {
      const CKRVString& name = element.entry->InheritFrom;
      if (name.IsEmpty() || m_library.IsTemplateOpen(name)) continue;
      CKRVString label;
      GetEntryKindLabel(element, ENTRY_LABEL_WITH_KIND | ENTRY_LABEL_FIRST_NAME, &label);
      char user[MESSAGE_TEXT_BUFFER];
      // Text longer than the buffer is cut off, which shortens only the name shown in the log and
      // not the template searched for.
      std::snprintf(user, sizeof user, "%s/%s", database->GetTitle().GetText(), label.GetText());
      used[name].push_back(CKRVString(user));
    }
  }
  for (const auto& [name, users] : used) {
    CKRVString path;
    // A name without a match is logged for each of its users, and the search goes on with the next
    // name.
    if (FindTemplateByName({root}, name, &path) != NOERROR) {
      for (const CKRVString& user : users)
        LogMessage(HUI_LEVEL_ERROR, MSG_HOLB_LIBRARY_NOT_FOUND, user.GetText(), name.GetText());
      continue;
    }
    m_library.OpenDatabase(path, false, false);
  }
  LogMessage(HUI_LEVEL_INFO, MSG_HOLB_DONE);
}

// ---- Inherited databases ----

void CHOLBNMainDialog::OnOpenInheritedDatabases() { OpenInheritedDatabases(false); }

void CHOLBNMainDialog::OnOpenInheritedElements() {
  // Only a No ends the command; any other answer goes on to the search by elements.
  if (AskHolbYesNoAnswer(MSG_HOLB_TAKES_A_WHILE) == HUI_RESULT_NO) return;
  OpenInheritedDatabases(true);
}

// Every database found for a template is opened, also after one that was open already.
void CHOLBNMainDialog::OpenInheritedDatabases(bool elementLevel) {
  std::vector<CKRVString> templates;
  for (const ATreeNode* node : m_library.SelectedNodes()) {
    const CKRVString& name = AHolbrineTree::DataOf(node)->GetDatabase()->GetTemplateName();
    // Libraries without a template name cannot be inherited from and are passed over. If none of
    // the selected ones has a name, the user is asked to select a template before any server is
    // chosen.
    if (!name.IsEmpty()) templates.push_back(name);
  }
  if (templates.empty()) {
    ShowHolbMessage(MSG_HOLB_SELECT_TEMPLATE);
    return;
  }
  CHOLBNOpenUsedLibsDlg dialog(MessageText(MSG_HOLB_OPEN_INHERITED), this);
  if (dialog.DoModal() != IDOK) return;
  CKRVString root;
  KRVSTATUS status = NOERROR;
  if (!SearchRoot(dialog.m_server, &root, &status)) {
    ReportStatus(HUI_LEVEL_ERROR, status);
    return;
  }
  CWaitCursor wait;
  BeginLogSection(MSG_HOLB_OPENING_INHERITED);
  LogMessage(HUI_LEVEL_INFO, MSG_HOLB_SEARCHING, dialog.m_server.GetText());
  for (const CKRVString& name : templates) {
    LogMessage(HUI_LEVEL_INFO, MSG_HOLB_OPENING_INHERITING, name.GetText());
    HolbPathList paths;
    // The two searches fill the same list: one looks for databases that inherit as a whole, the
    // other for those with inheriting elements.
    status = elementLevel ? FindElementInheritingDatabases({root}, name, &paths)
                          : FindInheritingDatabases({root}, name, &paths);
    // Not found counts as no result only while the list is empty. Other failures are reported, yet
    // the paths gathered until then are still opened below.
    if (status == MSG_ENTRY_NOT_FOUND && paths.empty())
      LogMessage(HUI_LEVEL_ERROR, MSG_HOLB_NO_INHERITING, name.GetText(), dialog.m_server.GetText());
    else if (status != NOERROR && status != MSG_ENTRY_NOT_FOUND)
      ReportStatus(HUI_LEVEL_ERROR, status);
    for (const CKRVString& path : paths) {
      DBHANDLE database = NULLHANDLE;
      if (KRVSTATUS opened = DbOpenByPath(path, &database)) {
        LogOpenFailure(opened, path.GetText());
        continue;
      }
      // Takes over the handle and closes it. A database that is already open is logged and the
      // loop goes on, as it does after a path that failed to open.
      AddUnlessOpen(m_database, database, MSG_HOLB_INHERITING_OPEN, false, false);
    }
  }
  LogMessage(HUI_LEVEL_INFO, MSG_HOLB_DONE);
}

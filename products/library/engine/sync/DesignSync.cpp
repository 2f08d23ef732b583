/*
 * Brings databases' design up to date from the templates they inherit from. SynchronizeDesign
 * settles the root path, then a single SyncRun takes the databases in turn: it gathers the
 * template names, enters those the template map lacks, syncs the elements and finally copies the
 * chosen settings. The map lives as long as the run, so a template entered for one database serves
 * the later ones. A template that cannot be entered is reported and the run goes on.
 */
#include "engine/sync/DesignSync.h"

#include <cstring>
#include <memory>

#include "core/controls/WaitCursor.h"
#include "core/hostui/Reporting.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "engine/copy/CopyOptions.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/copy/TemplateSearch.h"
#include "engine/history/HolbHistory.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/sync/SyncFromTemplate.h"
#include "engine/sync/TemplateMap.h"
#include "rivov/rivov.h"

namespace {

// Copy option words of a run: with replication formulas, or without them. Every element a
// run adds or replaces inherits from its template.
constexpr uint16_t SYNC_WITH_FORMULAS = COPY_REPORT | COPY_INHERIT;
constexpr uint16_t SYNC_WITHOUT_FORMULAS = COPY_REPORT | COPY_INHERIT | COPY_SKIP_REPLICATION;

// Compares exactly, so names that differ in case count as different templates.
bool SameName(const CKRVString& a, const CKRVString& b) { return std::strcmp(a, b) == 0; }

void AddOnce(std::vector<CKRVString>* names, const CKRVString& name) {
  for (const CKRVString& known : *names)
    if (SameName(known, name)) return;
  names->push_back(name);
}

// The templates a database takes design from: those its elements link to, then its own.
std::vector<CKRVString> TemplateNamesOf(CHOLBDatabase& database, CKRVNoteSet& collection) {
  std::vector<CKRVString> names;
  // Links to the database's own template are passed over here, so that name is added once, at the
  // end of the list.
  for (const CKRVNoteSetNode& node : collection.GetEntries())
    if (node.entry->InheritsDesign && !SameName(node.entry->InheritFrom, database.GetInheritsFrom()))
      AddOnce(&names, node.entry->InheritFrom);
  if (!database.GetInheritsFrom().IsEmpty()) AddOnce(&names, database.GetInheritsFrom());
  return names;
}

void ReportOpenFailure(KRVSTATUS status, const CKRVString& path) {
  if (status & STATUS_REPORTED_BIT) return;
  CKRVString text;
  LoadMessageString(status, &text);
  ReportMessage(HUI_LEVEL_ERROR, MSG_DATABASE_OPEN_ERROR, text.GetText(), path.GetText());
}

class SyncRun {
 public:
  SyncRun(const HolbSyncChoices& choices, const std::vector<CHOLBDatabase*>& libraries, CKRVString root)
      : m_choices(choices), m_libraries(libraries), m_root(std::move(root)),
        m_extended(HolbExtendedOptionCalls::Lookup()) {
    PrepareCopyOptions(&m_options, choices.replicationFormula ? SYNC_WITH_FORMULAS : SYNC_WITHOUT_FORMULAS,
                       libraries);
  }
  void Synchronize(CHOLBDatabase& database);

 private:
  void EnterTemplate(const CKRVString& title, const CKRVString& name);
  CHOLBDatabase* LibraryNamed(const CKRVString& name) const;

  // Held by reference: the caller's choices and library list must outlive the run.
  const HolbSyncChoices& m_choices;
  const std::vector<CHOLBDatabase*>& m_libraries;
  const CKRVString m_root;
  const HolbExtendedOptionCalls m_extended;
  CopyOptions m_options;
  CHolbTemplateMap m_templates;
};

CHOLBDatabase* SyncRun::LibraryNamed(const CKRVString& name) const {
  for (CHOLBDatabase* library : m_libraries)
    if (SameName(library->GetTemplateName(), name)) return library;
  return nullptr;
}

void SyncRun::EnterTemplate(const CKRVString& title, const CKRVString& name) {
  CKRVString path;
  if (FindTemplateByName({m_root}, name, &path) != NOERROR) {
    ReportMessage(HUI_LEVEL_ERROR, MSG_HOLB_LIBRARY_NOT_FOUND, title.GetText(), name.GetText());
    return;
  }
  KRVSTATUS status = NOERROR;
  // A library that is already open is lent to the map instead of being opened a second time. If
  // its collection fails to load, the template is given up without trying the path.
  if (CHOLBDatabase* library = LibraryNamed(name)) {
    if (CKRVNoteSet* collection = library->GetCollection(&status)) m_templates.Lend(name, collection);
    else ReportOpenFailure(status, path);
    return;
  }
  DBHANDLE handle = NULLHANDLE;
  if ((status = DbOpenByPath(path, &handle))) {
    ReportOpenFailure(status, path);
    return;
  }
  // The map takes the database over once its collection has loaded; otherwise the wrapper is
  // destroyed on return. Moving the pointer does not move the database, so the collection fetched
  // before stays valid.
  auto opened = std::make_unique<CHOLBDatabase>(handle);
  CKRVNoteSet* collection = opened->GetCollection(&status);
  if (collection)
    m_templates.Own(name, std::move(opened), collection);
  else
    ReportOpenFailure(status, path);
}

void SyncRun::Synchronize(CHOLBDatabase& database) {
  KRVSTATUS status = NOERROR;
  CKRVNoteSet* collection = database.GetCollection(&status);
  if (!collection) {
    ReportStatus(HUI_LEVEL_ERROR, status);
    return;
  }
  const std::vector<CKRVString> names = TemplateNamesOf(database, *collection);
  if (names.empty()) return;
  HostLogPrintf(HUI_LEVEL_INFO, "%s", database.GetTitle().GetText());
  // A failed template leaves no entry in the map, so a later database naming it tries again and
  // reports again.
  for (const CKRVString& name : names)
    if (!m_templates.Find(name)) EnterTemplate(database.GetTitle(), name);
  for (CKRVNoteSetNode& node : collection->GetEntries()) node.entry->SelectionBits &= ~HOLB_ENTRY_COPIED;
  // Null when the database names no template and also when its template could not be entered. Both
  // cases fall back to matching elements, and the settings copy at the end is skipped.
  CKRVNoteSet* own = database.GetInheritsFrom().IsEmpty() ? nullptr : m_templates.Find(database.GetInheritsFrom());
  if (own) {
    SyncFromTemplate(*own, *collection, database.GetInheritsFrom(), m_options, m_templates);
  } else {
    for (CKRVNoteSetNode& node : collection->GetEntries()) node.entry->SelectionBits &= ~HOLB_ENTRY_LEFT_ALONE;
    SyncMatchingElements(*collection, m_options, m_templates);
  }
  // The template collections stay in the map for the next database, so marks made during this one
  // must not carry over.
  m_templates.ClearCopiedMarks();
  if (own) CopyDatabaseSettings(own->GetDatabase(), database.GetHandle(), m_choices.settings, m_extended);
}

}  // namespace

bool AnyInheritsFromTemplate(const std::vector<CHOLBDatabase*>& databases) {
  for (const CHOLBDatabase* database : databases)
    if (!database->GetInheritsFrom().IsEmpty()) return true;
  return false;
}

KRVSTATUS SynchronizeDesign(const std::vector<CHOLBDatabase*>& databases, const HolbSyncChoices& choices,
                            const std::vector<CHOLBDatabase*>& libraries) {
  // Stays empty for the local server; for another server a path that cannot be built ends the call
  // before the start message.
  char root[DB_PATH_SIZE] = {};
  if (!SameName(choices.server, CKRVString(HOLB_LOCAL_SERVER)))
    if (KRVSTATUS status = PathBuildNetwork(nullptr, choices.server, "", root, sizeof root)) return status;
  CICPLWindowsWaitCursor waiting;
  ReportMessage(HUI_LEVEL_INFO, MSG_HOLB_SYNC_STARTING);
  {
    // The inner block ends the run, and with it the databases its map owns, before completion is
    // reported.
    SyncRun run(choices, libraries, CKRVString(root));
    for (CHOLBDatabase* database : databases) run.Synchronize(*database);
  }
  ReportMessage(HUI_LEVEL_INFO, MSG_HOLB_DONE);
  return NOERROR;
}

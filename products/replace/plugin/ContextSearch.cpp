// One run per database of the plug-in's context.
#include "plugin/ContextSearch.h"

#include <memory>
#include <vector>

#include "core/handles/INAPHandle.h"
#include "core/java/DesignerDatabase.h"
#include "core/java/JavaIdTable.h"
#include "core/java/JavaProgressBridge.h"
#include "design/dialogs/DesignTypeSelection.h"
#include "dialogs/SearchHostUICallback.h"
#include "plugin/ContextSettings.h"
#include "plugin/HitReporter.h"
#include "plugin/JavaContext.h"
#include "report/SearchReportHostUICallback.h"
#include "rivov/db.h"
#include "rivov/idtable.h"
#include "run/HostQuestion.h"
#include "run/SearchRun.h"
#include "run/SelectedNotes.h"

namespace {

// Context modes: 1 searches the design notes listed in "nids" alone.
constexpr jint kModeSelectedNotes = 1;
// The id in "nids" that stands for the database header and access-control list.
constexpr jint kHeaderNoteId = 0;

// What the context says of the databases and the run, read once.
struct ContextSearch {
  explicit ContextSearch(const CJavaContext& object) : context(object) {}
  const CJavaContext& context;
  ContextSearchSettings settings;
  jint mode = 0;
  jobjectArray servers = nullptr, files = nullptr, replicaIds = nullptr;
  jmethodID matchCallback = nullptr;
};

// Runs without the plug-in's monitor show in the progress window, as the search window's do.
class CProgressWindowScope {
 public:
  CProgressWindowScope() : m_previous(SearchWindowCallback) { SearchWindowCallback = SearchHostUICallback; }
  ~CProgressWindowScope() { SearchWindowCallback = m_previous; }
  CProgressWindowScope(const CProgressWindowScope&) = delete;
  CProgressWindowScope& operator=(const CProgressWindowScope&) = delete;

 private:
  HostUICallbackProc m_previous;
};

// What is opened for one database, closed in reverse order.
struct OpenDatabase {
  CINAPDbHandle database;
  std::unique_ptr<CKRVNoteSet> noteSet;
  std::unique_ptr<DesignTypeSelection> selection;
};

// Whether the run would take the texts; its refusal is shown once.
bool TextsAccepted(const ContextSearchSettings& settings) {
  SearchRun probe;
  const KRVSTATUS status =
      SetSearchTexts(&probe, settings.findText.GetText(), settings.replaceText.GetText(), settings.matchOptions);
  probe.Release();
  if (status) AskHost(status, HUI_BOX_OK);
  return status == 0;
}

// The database of entry `index`, its notes and the default selection; false when any step fails.
bool Open(const ContextSearch& search, jsize index, OpenDatabase* open) {
  JNIEnv* env = search.context.Env();
  CKRVString path;
  if (ResolveDesignerDatabasePath(JavaArrayText(env, search.servers, index), JavaArrayText(env, search.files, index),
                                  JavaArrayText(env, search.replicaIds, index), &path) != 0)
    return false;
  if (DbOpenByPath(path.GetText(), &open->database.handle) != NOERROR) return false;
  open->database.owns = true;
  return CKRVNoteSet::Create(open->database.handle, SEARCH_NOTESET_FLAGS, &open->noteSet) == 0 &&
         CreateDesignTypeSelection(&open->selection) == 0;
}

// Mode 1: the notes of "nids" alone; the header and access-control list only when an id
// is 0 (so not when the array is missing or empty).
void SelectContextNotes(const ContextSearch& search, OpenDatabase& open, SearchRun& run) {
  JavaIntArrayRef ids(search.context.Env(), search.context.IntArray("nids"));
  bool header = false;
  for (jsize index = 0; index < ids.Length(); ++index) header = header || ids.Elements()[index] == kHeaderNoteId;
  if (!header) run.scope |= SEARCH_SCOPE_NO_HEADER;
  const DHANDLE table = BuildIdTableFromArray(ids);
  if (!table) return;
  SelectNotesById(open.selection.get(), *open.noteSet, table);
  IdTableDestroy(table);
}

// The run record of database `index` of `count`, before its database is open.
void Prepare(const ContextSearch& search, jsize index, jsize count, bool withMonitor, HitReporterData* hits,
             SearchRun& run) {
  run.mode = SEARCH_MODE_FIND;
  run.databaseNumber = index + 1;
  run.databaseCount = count;
  run.keepCallbacks = withMonitor ? 1 : 0;
  if (search.settings.findAll) {
    run.rewriteFlags |= REWRITE_FIND_ONLY;
    *hits = HitReporterData{index, search.context.Env(), search.context.Object(), search.matchCallback};
    run.decision = ReportMatchToJava;
    run.decisionData = hits;
  }
  run.userBreakCheck = PlatformUserBreak;
  run.options = search.settings.recompile ? SEARCH_OPTION_COMPILE : 0;
  run.scope = SEARCH_SCOPE_DESIGN;
  SetSearchTexts(&run, search.settings.findText.GetText(), search.settings.replaceText.GetText(),
                 search.settings.matchOptions);
}

// Searches database `index`; whether the user asked for the next one.
bool SearchDatabase(const ContextSearch& search, jsize index, jsize count) {
  JavaProgressBridge bridge;
  BindJavaProgress(search.context.Env(), search.context.Object(), &bridge);
  if (bridge.monitor) InstallHostUICallbackWithData(JavaProgressCallback, &bridge);
  SearchRun run;
  HitReporterData hits;
  Prepare(search, index, count, bridge.monitor != nullptr, &hits, run);
  OpenDatabase open;
  if (Open(search, index, &open)) {
    if (search.mode == kModeSelectedNotes) SelectContextNotes(search, open, run);
    run.database = open.database.handle;
    run.noteSet = open.noteSet.get();
    run.designSelection = open.selection.get();
    run.BeginRun();
    run.RunSearch();
    run.EndRun();
  }
  run.Release();
  // Nothing may keep pointing at this database's bridge.
  InstallHostUICallback(DefaultHostUICallback);
  return run.nextDatabaseRequested != 0;
}

}  // namespace

KRVSTATUS SearchFromContext(JNIEnv* env, jobject object) {
  InstallHostUICallback(DefaultHostUICallback);
  const CJavaContext context(env, object);
  ContextSearch search(context);
  search.matchCallback = context.Method(MATCH_CALLBACK_METHOD, MATCH_CALLBACK_SIGNATURE);
  search.mode = context.Int("mode");
  search.servers = context.TextArray("servers");
  search.files = context.TextArray("dbNames");
  search.replicaIds = context.TextArray("replicaIDs");
  search.settings = StoreContextSettings(context);
  if (!TextsAccepted(search.settings)) return 0;
  CProgressWindowScope progressWindow;
  const jsize count = search.servers ? env->GetArrayLength(search.servers) : 0;
  for (jsize index = 0; index < count; ++index) {
    const bool nextRequested = SearchDatabase(search, index, count);
    if (!search.settings.findAll && !nextRequested) break;
  }
  return 0;
}

KRVSTATUS FillContextFromSettings(JNIEnv* env, jobject context) {
  LoadContextSettings(CJavaContext(env, context));
  return 0;
}

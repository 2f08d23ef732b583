// One call of a C export: the library's module state current, the source-control hook
// pinged (its absence tolerated silently), a source-control context of the call's own and,
// where the export shows progress, the progress callback. The callback slots are cleared
// and the context closed on every way out.
#pragma once
#include "core/entry/EntryScope.h"
#include "core/handles/INAPHandle.h"
#include "engine/state/SourceControlEngine.h"

class ExportCall {
 public:
  ExportCall();
  ~ExportCall();
  ExportCall(const ExportCall&) = delete;
  ExportCall& operator=(const ExportCall&) = delete;

  // 0 when the call may go on; otherwise the ping's failure, returned by the export.
  KRVSTATUS Ping() const;
  // Installs ProgressUICallback in the three-argument slot, the other slot cleared.
  void ShowProgress();
  // The context, opened on first use (it acts for the current platform user).
  SourceControlEngine& Engine();

 private:
  CEntryScope m_entry;
  SourceControlContext m_context;
  bool m_contextOpen = false;
};

// Opens a database by path for an export: its status, or 68038 for a directory (closed).
KRVSTATUS OpenExportDatabase(const char* path, CINAPDbHandle& db);
// Opens the report database, creating a missing one from the report template with
// `title` (68035 when that fails; `created` says whether it was made); 68038 for a directory.
KRVSTATUS OpenReportDatabase(const char* path, const char* title, CINAPDbHandle& db, bool* created);

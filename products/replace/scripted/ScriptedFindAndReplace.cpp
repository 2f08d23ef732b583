// The scripted find and replace: argument checks, flag translation and the run.
#include "scripted/ScriptedFindAndReplace.h"

#include <cstring>
#include <memory>
#include <string>

#include "core/handles/INAPHandle.h"
#include "design/dialogs/DesignTypeSelection.h"
#include "design/notesets/NoteSet.h"
#include "messages/DaxrMessageIds.h"
#include "rivov/environment.h"
#include "rivov/formula.h"
#include "run/SearchRun.h"
#include "scripted/ScriptedDatabase.h"

namespace {

// The platform's kit type of a server.
constexpr int32_t kServerKit = 2;

const char* TextOf(const char* text) { return text ? text : ""; }
bool IsEmpty(const char* text) { return !text || !*text; }

// The export's match flags and the run's options they become, in table order.
const struct {
  uint32_t flag;
  int32_t option;
} kMatchOptions[] = {
    {SCRIPTED_MATCH_WHOLE_WORD, MATCH_WHOLE_WORD},
    {SCRIPTED_MATCH_ACCENTS, MATCH_ACCENTS},
    {SCRIPTED_MATCH_CASE, MATCH_CASE},
};

// What can be refused before anything is opened.
KRVSTATUS CheckArguments(const ScriptedFindRequest& request) {
  if (!IsValidScriptedPath(request.databasePath)) return MSG_DAXR_BAD_SOURCE_DATABASE;
  if (IsEmpty(request.findText) || std::strlen(request.findText) > SCRIPTED_FIND_MAX_BYTES)
    return MSG_DAXR_FIND_TOO_LONG;
  if (std::strlen(TextOf(request.replaceText)) > SEARCH_TEXT_LIMIT) return MSG_DAXR_REPLACE_TOO_LONG;
  // A view name must fit the run's field with its NUL.
  const uint32_t byView = SCRIPTED_SEARCH_DOCUMENTS | SCRIPTED_SEARCH_BY_VIEW;
  if ((request.searchFlags & byView) == byView && std::strlen(TextOf(request.dataSelection)) >= SEARCH_VIEW_NAME_SIZE)
    return MSG_DAXR_BAD_SELECTION;
  return 0;
}

// A selection formula kept as text and compiled; a text too long for the compiler is refused.
KRVSTATUS CompileSelection(const char* text, CKRVString* kept, DHANDLE* formula) {
  const size_t length = std::strlen(text);
  if (length > UINT16_MAX) return MSG_DAXR_BAD_SELECTION;
  kept->SetCString(text);
  return FormulaCompile(text, static_cast<uint16_t>(length), nullptr, 0, formula, nullptr, nullptr, nullptr, nullptr);
}

// The documents a run searches: by a view or by a selection formula.
KRVSTATUS SelectDocuments(SearchRun& run, const ScriptedFindRequest& request) {
  if (IsEmpty(request.dataSelection)) return MSG_DAXR_BAD_SELECTION;
  if (request.searchFlags & SCRIPTED_SEARCH_BY_VIEW) {
    std::strncpy(run.viewName, request.dataSelection, sizeof run.viewName - 1);
    run.scope |= SEARCH_SCOPE_VIEW;
    return 0;
  }
  run.scope |= SEARCH_SCOPE_FORMULA;
  return CompileSelection(request.dataSelection, &run.dataSelectionText, &run.dataFormula);
}

// Mode and scope from the search flags.
KRVSTATUS ApplySearchFlags(SearchRun& run, const ScriptedFindRequest& request) {
  const uint32_t flags = request.searchFlags;
  if (flags & SCRIPTED_SEARCH_REFUSED) return MSG_DAXR_BAD_SEARCH_FLAGS;
  if (flags & SCRIPTED_SEARCH_REPLACE) {
    if (request.matchFlags & (SCRIPTED_MATCH_WILDCARD | SCRIPTED_MATCH_REGEXP)) return MSG_DAXR_NO_PATTERN_REPLACE;
    run.mode = SEARCH_MODE_REPLACE_ALL;
  } else {
    run.mode = SEARCH_MODE_FIND_ALL;
  }
  if (flags & SCRIPTED_SEARCH_DESIGN) run.scope |= SEARCH_SCOPE_DESIGN;
  if (flags & SCRIPTED_SEARCH_DOCUMENTS) {
    if (const KRVSTATUS status = SelectDocuments(run, request)) return status;
  }
  if ((flags & SCRIPTED_SEARCH_DESIGN) && !IsEmpty(request.designSelection)) {
    run.scope |= SEARCH_SCOPE_DESIGN_FORMULA;
    return CompileSelection(request.designSelection, &run.designSelectionText, &run.designFormula);
  }
  return 0;
}

// Every piece between ";" and "," joins the item filter; empty pieces fall away.
void AddItemNames(SearchRun& run, const char* names) {
  const char* piece = TextOf(names);
  while (*piece) {
    const size_t length = std::strcspn(piece, ";,");
    if (length) run.itemFilter.emplace_back(CKRVString(std::string(piece, length).c_str()));
    piece += length;
    if (*piece) ++piece;
  }
}

// The report database and its report, when a path is given.
KRVSTATUS OpenReport(SearchRun& run, const ScriptedFindRequest& request) {
  if (IsEmpty(request.reportPath)) return 0;
  CKRVString path;
  if (const KRVSTATUS status = NetworkPath(request.reportPath, &path)) return status;
  const char* title = IsEmpty(request.newReportTitle) ? SCRIPTED_REPORT_DB_TITLE : request.newReportTitle;
  const char* reportTitle = IsEmpty(request.reportTitle) ? nullptr : request.reportTitle;
  if (const KRVSTATUS status = run.report.Open(path.GetText(), run.database, title, reportTitle, !run.silent))
    return status;
  run.reportEnabled = 1;
  run.report.responsePerElement = (run.options & SEARCH_OPTION_RESPONSE_PER_ELEMENT) ? 1 : 0;
  return 0;
}

// What the run searches for and where, after the report is open.
KRVSTATUS Configure(SearchRun& run, const ScriptedFindRequest& request, std::unique_ptr<DesignTypeSelection>* types) {
  if (const KRVSTATUS status = CreateDesignTypeSelection(types)) return status;
  if (const KRVSTATUS status = ParseDesignTypeSelection(types->get(), TextOf(request.designTypes))) return status;
  run.designSelection = types->get();
  if (const KRVSTATUS status = ApplySearchFlags(run, request)) return status;
  AddItemNames(run, request.itemNames);
  return SetSearchTexts(&run, request.findText, TextOf(request.replaceText), TranslateMatchFlags(request.matchFlags));
}

// Begin, search and end; a failing search closes the report with its status first.
KRVSTATUS Run(SearchRun& run) {
  const KRVSTATUS begun = run.BeginRun();
  const KRVSTATUS status = run.location ? run.RunSearch() : begun;
  if (status && run.reportEnabled) {
    run.report.Close(status, true);
    run.reportEnabled = 0;
  }
  run.EndRun();
  return status;
}

// The run and what it holds, released on every way out.
struct ScriptedSearch {
  ~ScriptedSearch() {
    if (run.reportEnabled) run.report.Close(failure, true);
    run.designSelection = nullptr;
    run.noteSet = nullptr;
    run.Release();
  }
  KRVSTATUS Fail(KRVSTATUS status) { return failure = status; }

  SearchRun run;
  CINAPDbHandle database;
  std::unique_ptr<CKRVNoteSet> noteSet;
  std::unique_ptr<DesignTypeSelection> types;
  KRVSTATUS failure = 0;
};

void StoreTotals(const SearchRun& run, const ScriptedFindTotals& totals) {
  if (totals.notesSearched) *totals.notesSearched = run.notesSearched;
  if (totals.found) *totals.found = run.foundTotal;
  if (totals.replaced) *totals.replaced = run.replacedTotal;
}

}  // namespace

int32_t TranslateMatchFlags(uint32_t matchFlags) {
  if (matchFlags & SCRIPTED_MATCH_WILDCARD) return MATCH_WILDCARDS;
  if (matchFlags & SCRIPTED_MATCH_REGEXP) return MATCH_EXPRESSION;
  int32_t options = 0;
  for (const auto& entry : kMatchOptions)
    if (matchFlags & entry.flag) options |= entry.option;
  return options;
}

KRVSTATUS RunScriptedFindAndReplace(const ScriptedFindRequest& request, const ScriptedFindTotals& totals) {
  ScriptedSearch search;
  StoreTotals(search.run, totals);
  if (const KRVSTATUS status = CheckArguments(request)) return status;
  CKRVString path;
  if (const KRVSTATUS status = NetworkPath(request.databasePath, &path)) return status;
  search.run.userBreakCheck = nullptr;
  if (const KRVSTATUS status = OpenScriptedDatabase(path.GetText(), request.databasePath, &search.database))
    return status;
  SearchRun& run = search.run;
  run.database = search.database.handle;
  if (const KRVSTATUS status = CKRVNoteSet::Create(run.database, SEARCH_NOTESET_FLAGS, &search.noteSet)) return status;
  run.noteSet = search.noteSet.get();
  run.options = static_cast<int32_t>(request.options);
  if (EnvironmentGetInt("KitType") == kServerKit) run.options |= SEARCH_OPTION_SILENT;
  run.silent = (run.options & SEARCH_OPTION_SILENT) ? 1 : 0;
  if (const KRVSTATUS status = OpenReport(run, request)) return status;
  if (const KRVSTATUS status = Configure(run, request, &search.types)) return search.Fail(status);
  const KRVSTATUS status = Run(run);
  StoreTotals(run, totals);
  return status;
}

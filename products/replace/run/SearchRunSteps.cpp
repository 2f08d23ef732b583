// The steps of a run: begin (callbacks, location path, progress window, count, settings),
// search (design notes, header, documents, totals) and end.
#include <algorithm>
#include <cstring>

#include "compare/report/SearchReportDocument.h"
#include "core/databases/DbDisplayPath.h"
#include "core/hostui/Reporting.h"
#include "core/messages/MessageText.h"
#include "design/dialogs/DesignTypeSelection.h"
#include "design/notesets/NoteSet.h"
#include "design/walks/ViewWalk.h"
#include "messages/DaxrMessageIds.h"
#include "pass/SearchDatabaseHeader.h"
#include "pass/SearchNote.h"
#include "report/SearchReportHostUICallback.h"
#include "richtext/location/LocationPath.h"
#include "rivov/collection.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "run/HostQuestion.h"
#include "run/MatchedNotes.h"
#include "run/SaveBatch.h"
#include "run/SearchRun.h"

namespace {

// The parts of a view entry the document pass reads (note id, universal id, class, summary).
constexpr uint32_t kViewReadFlags = 15;
// The largest progress range.
constexpr int32_t kProgressMax = 65535;
constexpr char kRuleLine[] = "------------------------";

// Either form of callback counts, the plain one or the one that carries user data.
bool CallbackInstalled() { return HostUICallback || HostUICallbackWithData; }

// The note id of the view (or folder) named `name`.
KRVSTATUS FindView(const CKRVNoteSet* noteSet, const char* name, NOTEID* id) {
  if (!noteSet) return MSG_ENTRY_NOT_FOUND;
  CKRVNoteSetNode* node = nullptr;
  const KRVSTATUS status = noteSet->FindByName(name, DESIGN_KIND_VIEW_FOLDER, nullptr, &node);
  // A look-up that succeeds without yielding a node is also reported as not found. `id` is written
  // only on success, so the caller's value survives a failure.
  if (status || !node) return status ? status : MSG_ENTRY_NOT_FOUND;
  *id = node->entry->NoteId;
  return 0;
}

void InstallReportCallback(SearchRun* run) { InstallHostUICallbackWithData(SearchReportHostUICallback, &run->report); }

}  // namespace

KRVSTATUS SearchRun::BeginRun() {
  // With keepCallbacks set, whatever the caller installed stays. Otherwise an enabled report takes
  // the log even in a silent run, and a silent run without a report installs no callback.
  if (!keepCallbacks) {
    if (reportEnabled)
      InstallReportCallback(this);
    else if (!silent)
      InstallHostUICallback(SearchWindowCallback);
  }
  rewriteFlags |= SEARCH_REWRITE_FLAGS;
  // CountRivov assigns this only when the design is in scope and otherwise adds to it, so it has
  // to start from 0.
  notesSearched = 0;
  // A failure here returns before the progress window is opened or anything is counted.
  if (const KRVSTATUS status = CKRVLocationPath::Create(&location)) return status;
  location->SetIndentText("  ");
  if (!silent) progressWindow = SendHostUI(HUI_PROGRESS_OPEN, reinterpret_cast<HUIVALUE>(this), reinterpret_cast<HUIVALUE>(""));
  KRVSTATUS status = 0;
  // The status is held back until the end, so the count and the settings lines are still produced
  // when the view is missing. The status of CountRivov itself is not passed on.
  if (scope & SEARCH_SCOPE_VIEW) status = FindView(noteSet, viewName, &viewNoteId);
  CountRivov();
  LogSettings();
  return status;
}

KRVSTATUS SearchRun::CountRivov() {
  foundOnNote = replacedOnNote = foundTotal = replacedTotal = errors = 0;
  if (scope & SEARCH_SCOPE_DESIGN) {
    // The header counts as one more note: a set of 40 entries gives 41, or 40 with
    // SEARCH_SCOPE_NO_HEADER. The documents are added to this below.
    notesSearched = (noteSet ? noteSet->GetCount() : 0) + ((scope & SEARCH_SCOPE_NO_HEADER) ? 0 : 1);
  }
  KRVSTATUS status = 0;
  if (scope & SEARCH_SCOPE_VIEW) {
    uint32_t documents = 0;
    // The view is looked up here too, so the count does not lean on the caller's look-up; if it
    // fails, `documents` stays 0.
    status = FindView(noteSet, viewName, &viewNoteId);
    if (!status) {
      status = WalkViewEntries(database, viewNoteId, nullptr, NAVIGATE_NEXT, WALK_COUNT_ONLY, WALK_ALL_ENTRIES, nullptr,
                               &documents);
    }
    notesSearched += static_cast<int32_t>(documents);
  } else if (scope & SEARCH_SCOPE_FORMULA) {
    // The matches are added straight onto the design count, since CountMatchedNote increments the
    // integer it is handed.
    status = ForEachMatchedNote(database, dataFormula, NOTE_CLASS_DOCUMENT, CountMatchedNote, &notesSearched);
  }
  if (!silent && progressWindow) {
    // A run of 70000 notes gets a range of 65535; only the bar is limited, notesSearched keeps the
    // full number.
    SendHostUI(HUI_PROGRESS_RANGE, progressWindow, std::clamp(notesSearched, 0, kProgressMax));
    SendHostUI(HUI_PROGRESS_POS, progressWindow, 0);
  }
  return status;
}

namespace {

void LogRunHeader(const SearchRun& run) {
  // The rule and the blank line only set this run apart from earlier lines in a callback's log, so
  // they are left out when no callback is installed.
  if (CallbackInstalled()) {
    HostLogPrintf(HUI_LEVEL_INFO, "%s", kRuleLine);
    HostLogPrintf(HUI_LEVEL_INFO, "%s", "");
  }
  CKRVString path;
  GetDbDisplayPath(run.database, 1, &path);
  HostLogPrintf(HUI_LEVEL_INFO, "Searching %s.", path.GetText());
  HostLogPrintf(HUI_LEVEL_INFO, "Find: '%*s'", run.findLength, run.findText);
  // Find All replaces nothing, so its log names no replacement text.
  if (run.mode != SEARCH_MODE_FIND_ALL) HostLogPrintf(HUI_LEVEL_INFO, "Replace with '%*s'", run.replaceLength, run.replaceText);
  HostLogPrintf(HUI_LEVEL_INFO, "%s", "");
}

bool DesignHidden(DBHANDLE database) {
  DBREPLICAINFO info{};
  // If the replication info cannot be read, the design is treated as hidden and its notes are not
  // searched.
  return DbReplicationInfoGet(database, &info) || (info.Flags & REPLFLG_HIDDEN_DESIGN);
}

// The note set's entries the selection takes are searched; the others are counted down.
KRVSTATUS SearchNoteSet(SearchRun* run) {
  if (!run->noteSet) return 0;
  for (CKRVNoteSetNode& node : run->noteSet->GetEntries()) {
    UNID unid{};
    std::memcpy(&unid, node.entry->UniversalId, sizeof unid);
    // CountRivov counted the whole set, so each entry passed over is taken off again: 40 entries
    // and the header with 10 selected end at 41 - 30 = 11. The bar still steps, because its range
    // includes these entries. Without a selection every entry is passed over.
    if (!run->designSelection || !run->designSelection->Selects(node.entry->Kind, unid)) {
      --run->notesSearched;
      if (run->progressWindow) SendHostUI(HUI_PROGRESS_STEP, run->progressWindow, 0);
      continue;
    }
    // Set before the call because SearchNote receives the run as its user data.
    run->currentEntry = &node;
    const NOTEID id = node.entry->NoteId;
    if (const KRVSTATUS status = SearchNote(run->database, 0, &id, run)) return status;
  }
  return 0;
}

KRVSTATUS SearchDesign(SearchRun* run) {
  // A hidden design is logged but does not end the run: the header and the documents are still
  // searched.
  if (DesignHidden(run->database)) {
    ReportMessage(HUI_LEVEL_ERROR, MSG_DAXR_DESIGN_HIDDEN);
  } else if (run->scope & SEARCH_SCOPE_DESIGN_FORMULA) {
    // A non-zero result, from the search itself or from SearchNote, returns at once, so the header
    // is not reached.
    if (const KRVSTATUS status =
            ForEachMatchedNote(run->database, run->designFormula, NOTE_CLASS_ALLNONDATA, SearchNote, run))
      return status;
  } else if (const KRVSTATUS status = SearchNoteSet(run)) {
    return status;
  }
  // Cleared so that the header is not searched with the last design note still standing as the
  // current entry.
  run->currentEntry = nullptr;
  if (run->scope & SEARCH_SCOPE_NO_HEADER) return 0;
  run->currentNote = NULLHANDLE;
  return SearchDatabaseHeader(run->database, run);
}

KRVSTATUS SearchDocuments(SearchRun* run) {
  run->currentEntry = nullptr;
  // The view is tested before the formula, the same order as in CountRivov, so the documents
  // searched are the ones counted. viewNoteId must already have been found by then.
  if (run->scope & SEARCH_SCOPE_VIEW) {
    return WalkViewEntries(run->database, run->viewNoteId, nullptr, NAVIGATE_NEXT, kViewReadFlags, WALK_ALL_ENTRIES,
                           SearchNote, run);
  }
  if (run->scope & SEARCH_SCOPE_FORMULA) {
    return ForEachMatchedNote(run->database, run->dataFormula, NOTE_CLASS_DOCUMENT, SearchNote, run);
  }
  return 0;
}

void WriteReportTotals(SearchRun* run) {
  const NOTEHANDLE summary = run->report.SummaryDocument();
  if (!summary) return;
  ItemSetNumber(summary, SEARCH_ITEM_TOTAL_SEARCHED, run->notesSearched);
  ItemSetNumber(summary, SEARCH_ITEM_TOTAL_FOUND, run->foundTotal);
  ItemSetNumber(summary, SEARCH_ITEM_TOTAL_REPLACED, run->replacedTotal);
  ItemSetNumber(summary, SEARCH_ITEM_TOTAL_ERRORS, run->errors);
}

void LogTotals(SearchRun* run) {
  // The totals go into the report as items of its summary document. The lines that follow are
  // meant for the search window, so its callback stands in while they are logged and the report's
  // callback is put back afterwards.
  if (run->reportEnabled) {
    WriteReportTotals(run);
    InstallHostUICallback(SearchWindowCallback);
  }
  if (!run->silent) {
    HostLogPrintf(HUI_LEVEL_INFO, "%s", "");
    HostLogPrintf(HUI_LEVEL_INFO, "Total Notes Searched: %d", run->notesSearched);
    HostLogPrintf(HUI_LEVEL_INFO, "Grand total found: %d", run->foundTotal);
    HostLogPrintf(HUI_LEVEL_INFO, "Grand total replaced: %d", run->replacedTotal);
    if (run->errors > 0) HostLogPrintf(HUI_LEVEL_INFO, "Total Errors: %d", run->errors);
  }
  if (run->reportEnabled) InstallReportCallback(run);
  if (run->progressWindow) SendHostUI(HUI_PROGRESS_TEXT1, run->progressWindow, reinterpret_cast<HUIVALUE>(""));
  SendHostUI(HUI_STATUS_TEXT, reinterpret_cast<HUIVALUE>("Finished."), 0);
  // A run without errors ends quietly. Otherwise a silent run only reports the message, while an
  // interactive one shows it in a box with an OK button.
  if (run->errors <= 0) return;
  if (run->silent) {
    ReportMessage(HUI_LEVEL_WARNING, MSG_DAXR_RUN_HAD_ERRORS);
  } else {
    AskHost(MSG_DAXR_RUN_HAD_ERRORS, HUI_BOX_OK);
  }
}

}  // namespace

KRVSTATUS SearchRun::RunSearch() {
  LogRunHeader(*this);
  // Created before the first note is searched so that every save of the run can join a batch. Its
  // destructor calls End as well, which does nothing once the explicit End below has run.
  SaveBatch saves(this);
  KRVSTATUS status = (scope & SEARCH_SCOPE_DESIGN) ? SearchDesign(this) : 0;
  // Documents are searched only if the design step ended with 0.
  if (!status) status = SearchDocuments(this);
  saves.End();  // before the totals, which leave out what did not commit
  if (status) {
    // The status that stopped the run counts as one error itself, on top of those already counted
    // for single notes.
    ++errors;
    return status;
  }
  LogTotals(this);
  return 0;
}

void SearchRun::EndRun() {
  CKRVLocationPath::Destroy(location);
  location = nullptr;
  // Sent before the callbacks are cleared, since the close request travels through them like the
  // other progress messages.
  if (progressWindow) SendHostUI(HUI_PROGRESS_CLOSE, progressWindow, 0);
  progressWindow = 0;
  ClearHostUICallback();
  if (reportEnabled) report.Close(0, true);
  // Reset after the close above has tested it, so calling EndRun again does not close the report
  // twice.
  reportEnabled = 0;
}

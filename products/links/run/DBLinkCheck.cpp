// The link check run: counting, walking and checking notes, phase by phase, and the
// documents that close the report.
#include "run/DBLinkCheck.h"

#include <algorithm>
#include <cstring>

#include "check/FormEvaluationCheck.h"
#include "core/databases/DbPaths.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "core/settings/SuiteSettings.h"
#include "design/notesets/DIEntry.h"
#include "design/notesets/NoteSet.h"
#include "design/walks/DesignWalk.h"
#include "records/QuesselMessageIds.h"
#include "rivov/db.h"
#include "rivov/note.h"
#include "rivov/status.h"
#include "rivov/collection.h"
#include "run/AgentDataCollector.h"
#include "run/SearchMatchAdapter.h"

namespace {

// The entry parts a walk of the view hands to the checks (the note id first).
constexpr uint32_t kViewCheckFlags = 0x0F;
// Open flags of a parent document: summary only, no conversions.
constexpr uint32_t kParentOpenFlags = 9;
constexpr char kUrlTimeOutKey[] = "URLTimeOut";
constexpr char kUrlConcurrencyKey[] = "URLConcurrency";

// Also true for a length of 0.
bool IsAllZero(const uint8_t* bytes, size_t length) {
  return std::all_of(bytes, bytes + length, [](uint8_t byte) { return byte == 0; });
}

// The counting walk: the total, and with probe workers each note's URLs queued for them,
// so the network waits overlap the checks.
struct CountWalk {
  CDBLinkCheck* check;
  bool prefetch;
  uint32_t total = 0;
};

// Returns 0 whatever the prefetch met, so a note that cannot be read still counts and the walk
// goes on.
KRVSTATUS CountNoteId(NOTEID noteId, void* userData) {
  auto* walk = static_cast<CountWalk*>(userData);
  ++walk->total;
  if (walk->prefetch) walk->check->PrefetchNote(noteId);
  return 0;
}
// Entries of walks and searches: the note id is their first part.
KRVSTATUS CountEntry(DBHANDLE, uint32_t, const void* entry, void* userData) {
  NOTEID noteId = 0;
  // Copied rather than read through a cast, because the entry is untyped bytes with no promised
  // alignment.
  std::memcpy(&noteId, entry, sizeof noteId);
  return CountNoteId(noteId, userData);
}

// Ids flagged as deleted are skipped with 0. For the others CheckNote's status goes back to the
// walk, and that is nonzero only when a stop was asked for.
KRVSTATUS CheckNoteId(NOTEID noteId, void* userData) {
  if (noteId & NOTEID_DELETED_FLAG) return 0;
  return static_cast<CDBLinkCheck*>(userData)->CheckNote(noteId);
}
KRVSTATUS CheckNoteCallback(DBHANDLE, uint32_t, const void* entry, void* userData) {
  NOTEID noteId = 0;
  std::memcpy(&noteId, entry, sizeof noteId);
  return CheckNoteId(noteId, userData);
}

// The view's note id from the database's design notes.
KRVSTATUS FindView(const CKRVNoteSet* designs, const char* viewName, NOTEID* viewId) {
  CKRVNoteSetNode* node = nullptr;
  // A run by view needs both the design notes and a name; lacking either reads the same as a view
  // that is not there.
  if (!designs || !viewName) return MSG_ENTRY_NOT_FOUND;
  if (KRVSTATUS status = designs->FindByName(viewName, DESIGN_KIND_VIEW, nullptr, &node)) return status;
  *viewId = node->entry->NoteId;
  return 0;
}

// Serves two uses: CountNotes passes WALK_COUNT_ONLY with no callback and a uint32_t as
// `userData`, while WalkNotes passes a callback and the check itself.
KRVSTATUS ForEachViewEntry(DBHANDLE database, NOTEID viewId, uint32_t readFlags, DesignEntryCallback callback,
                           void* userData) {
  return WalkViewEntries(database, viewId, nullptr, NAVIGATE_NEXT, readFlags, WALK_ALL_ENTRIES, callback, userData);
}

// Missing, 0 and negative settings all give the default. A setting of 1 is kept, and it turns off
// the prefetch in CountNotes.
uint32_t UrlConcurrencySetting() {
  const int32_t workers = ReadIniInt(QUESSEL_SECTION, kUrlConcurrencyKey);
  return workers <= 0 ? URL_CONCURRENCY_DEFAULT : static_cast<uint32_t>(workers);
}

}  // namespace

// Keeps the `designs` pointer as given, so the set must outlive the check. Null is accepted, but a
// run by view then ends with MSG_ENTRY_NOT_FOUND.
CDBLinkCheck::CDBLinkCheck(DBHANDLE checked, const CKRVNoteSet* designs) : database(checked), designRivov(designs) {}

KRVSTATUS CDBLinkCheck::OpenReportDatabase(const char* reportPath, const char* reportTitle) {
  DBHANDLE report = 0;
  KRVSTATUS status = DbOpenByPath(reportPath, &report);
  // Only the code bits are compared, so other bits set in the status do not hide a missing file.
  // Any other error creates nothing and goes on to KeepReportDatabase.
  if ((status & STATUS_CODE_BITS) == STATUS_FILE_NOT_FOUND)
    status = CreateDatabaseFromTemplate(reportPath, reportTitle, LINK_REPORT_TEMPLATE, &report);
  return KeepReportDatabase(status, report);
}

// Takes over the handle: it is either closed here on an error or kept in `writer.reportDb`, which
// Finish closes.
KRVSTATUS CDBLinkCheck::KeepReportDatabase(KRVSTATUS status, DBHANDLE report) {
  if (status) {
    if (report) DbClose(report);  // made, but its template did not apply
    return status;
  }
  // A directory path can open without an error, so it has to be ruled out after the open and
  // before anything is written.
  bool isDirectory = false;
  GetDbServerAndFile(report, &isDirectory, nullptr, nullptr, nullptr);
  if (isDirectory) {
    DbClose(report);
    return MSG_QUESSEL_REPORT_IS_DIRECTORY;
  }
  // A run writes a document per result: committed some at a time, not each by itself
  // (without a batch every save is its own commit).
  m_reportBatch = DbBatchBegin(report) == NOERROR;
  writer.reportDb = report;
  return 0;
}

KRVSTATUS CDBLinkCheck::Run(const char* reportPath, const char* reportTitle, DHANDLE compiledFormula,
                            const char* viewName, uint32_t runFlags) {
  const int32_t timeout = ReadIniInt(QUESSEL_SECTION, kUrlTimeOutKey);
  urlTimeout = timeout <= 0 ? URL_TIMEOUT_DEFAULT_MS : static_cast<uint32_t>(timeout);  // missing or no file
  if (KRVSTATUS status = OpenReportDatabase(reportPath, reportTitle)) return status;
  writer.Prepare(database);
  m_urlConcurrency = UrlConcurrencySetting();
  // Must exist before CountNotes, whose prefetch builds contexts that point to this run.
  m_run = std::make_unique<LinkCheckRun>(m_urlConcurrency);
  // Loaded once here; NewContext then copies it into the context of each note.
  LoadFieldFilter(&m_run->fieldFilter);
  uint32_t total = 0;
  if (KRVSTATUS status = CountNotes(compiledFormula, viewName, runFlags, &total)) {
    DbClose(writer.reportDb);
    writer.reportDb = 0;
    return status;
  }
  // With no progress window, CheckNote sends no titles or steps and skips its first stop question,
  // but still asks after the link phase.
  if (!(runFlags & RUN_NO_PROGRESS)) OpenProgress(total);
  // Finish runs whatever the walk returned, since it writes the closing document, ends the batch
  // and closes the report.
  return Finish(WalkNotes(compiledFormula, viewName, runFlags));
}

// Makes the same choice of notes as WalkNotes, so the total fits the later steps. With 40 design
// notes and a view of 200 entries the total is 240.
KRVSTATUS CDBLinkCheck::CountNotes(DHANDLE formula, const char* viewName, uint32_t runFlags, uint32_t* total) {
  // Prefetching needs more than one worker and neither option that rules out URL checks: 4 workers
  // with CHECK_NO_URLS set queue nothing.
  CountWalk walk{this, m_urlConcurrency > 1 && !(options & (CHECK_NO_URLS | CHECK_NO_EXTERNAL))};
  KRVSTATUS status = 0;
  if (runFlags & RUN_DESIGN) status = SearchDesignRivov(database, CountEntry, &walk, 0);
  if (status == 0 && (runFlags & RUN_DOCUMENTS)) {
    if (formula) {
      status = SearchMatchingNotes(database, formula, NOTE_CLASS_DOCUMENT, CountNoteId, &walk);
    } else {
      NOTEID viewId = 0;
      uint32_t count = 0;
      status = FindView(designRivov, viewName, &viewId);
      // Only a number comes back, not note ids, so documents chosen by view are counted without
      // prefetching their URLs.
      if (status == 0) status = ForEachViewEntry(database, viewId, WALK_COUNT_ONLY, nullptr, &count);
      walk.total += count;
    }
  }
  *total = walk.total;
  return status;
}

// A failed extraction is dropped silently, because CheckNote extracts the links again and reports
// the failure then. The note is closed either way.
void CDBLinkCheck::PrefetchNote(NOTEID noteId) {
  NoteCheckContext context = NewContext(noteId);
  if (context.ExtractLinks() == 0) context.PrefetchUrlProbes();
  context.CloseNote();
}

NoteCheckContext CDBLinkCheck::NewContext(NOTEID noteId) const {
  NoteCheckContext context;
  context.options = options;
  context.database = database;
  context.designRivov = designRivov;
  context.urlTimeout = urlTimeout;
  context.noteId = noteId;
  context.run = m_run.get();
  // Without a run there is no shared filter, so it is loaded anew for each context.
  if (m_run)
    context.fieldFilter = m_run->fieldFilter;
  else
    LoadFieldFilter(&context.fieldFilter);
  return context;
}

void CDBLinkCheck::OpenProgress(uint32_t total) {
  // The answer identifies the window in the later calls; 0 stands for no window.
  progress = SendHostUI(HUI_PROGRESS_OPEN, 1, reinterpret_cast<HUIVALUE>(""));
  CKRVString file;
  GetDbServerAndFile(database, nullptr, nullptr, &file, nullptr);
  SendHostUI(HUI_PROGRESS_TEXT1, progress, reinterpret_cast<HUIVALUE>(file.GetText()));
  // Both lines start with the file name; CheckNote later replaces the second with the title of
  // each note.
  SendHostUI(HUI_PROGRESS_TEXT2, progress, reinterpret_cast<HUIVALUE>(file.GetText()));
  SendHostUI(HUI_PROGRESS_RANGE, progress, static_cast<HUIVALUE>(total));
}

KRVSTATUS CDBLinkCheck::WalkNotes(DHANDLE formula, const char* viewName, uint32_t runFlags) {
  if (runFlags & RUN_DESIGN) {
    // The design pass comes first because CheckNote fills `agentDataIds` during it.
    // CollectAgentData before its end would take data notes of agents not yet seen for orphans.
    if (KRVSTATUS status = SearchDesignRivov(database, CheckNoteCallback, this, 0)) return status;
    if (KRVSTATUS status = CollectAgentData()) return status;
  }
  if (!(runFlags & RUN_DOCUMENTS)) return 0;
  // A formula takes precedence; `viewName` matters only without one.
  if (formula) return SearchMatchingNotes(database, formula, NOTE_CLASS_DOCUMENT, CheckNoteId, this);
  NOTEID viewId = 0;
  if (KRVSTATUS status = FindView(designRivov, viewName, &viewId)) return status;
  return ForEachViewEntry(database, viewId, kViewCheckFlags, CheckNoteCallback, this);
}

KRVSTATUS CDBLinkCheck::CollectAgentData() {
  std::vector<AgentDataEntry> entries;
  if (KRVSTATUS status = CollectOrphanedAgentData(database, agentDataIds, &entries)) return status;
  if (entries.empty()) return 0;
  // A failed write does not end the run. Only the first failure is kept, and Finish returns it if
  // the walk itself succeeded.
  if (KRVSTATUS status = writer.WriteAgentData(options, entries); status && !m_writeFailure) m_writeFailure = status;
  // Counts once for the whole list, which is enough to keep Finish from writing the "no errors"
  // document.
  ++problemRivov;
  return 0;
}

KRVSTATUS CDBLinkCheck::Finish(KRVSTATUS walkStatus) {
  // The stop answer may be any nonzero value, so it is replaced by the one status STATUS_STOPPED.
  // Probes still queued are dropped, as no check will ask for them.
  if (m_stopped) {
    m_run->probes->DropQueued();
    walkStatus = STATUS_STOPPED;
  }
  // Exactly one of three cases applies: a failed or stopped walk is noted as unfinished, a full
  // walk without problems as free of errors, and a full walk with problems gets no closing
  // document.
  KRVSTATUS closing = 0;
  if (walkStatus)
    closing = writer.WriteUnfinished(options, walkStatus);
  else if (problemRivov == 0)
    closing = writer.WriteNoErrors(options);
  if (closing && !m_writeFailure) m_writeFailure = closing;
  // The batch ends after the closing document, so that document is part of it, and before DbClose,
  // while the handle is still valid.
  if (m_reportBatch)
    if (KRVSTATUS ended = DbBatchEnd(writer.reportDb); ended && !m_writeFailure) m_writeFailure = ended;
  m_reportBatch = false;
  DbClose(writer.reportDb);
  writer.reportDb = 0;
  if (progress) SendHostUI(HUI_PROGRESS_CLOSE, progress, 0);
  progress = 0;
  // The walk's status outranks a write failure, which shows only when the walk returned 0.
  return walkStatus ? walkStatus : m_writeFailure;
}

KRVSTATUS CDBLinkCheck::AskStop() {
  const KRVSTATUS answer = static_cast<KRVSTATUS>(SendHostUI(HUI_CHECK_BREAK, 0, 0));
  // Only a nonzero answer is stored, so a later 0 cannot undo a stop before Finish looks at it.
  if (answer) m_stopped = answer;
  return answer;
}

// True means there were results, even if writing them failed. The list is emptied so the next
// phase can reuse it without writing the same results twice.
bool CDBLinkCheck::WritePhase(uint32_t testName, LinkCheckResultList& results, const NoteCheckContext& context) {
  const bool wrote = !results.empty();
  for (const LinkCheckResult& result : results)
    if (KRVSTATUS status = writer.WriteResult(testName, result, context); status && !m_writeFailure)
      m_writeFailure = status;
  results.clear();
  return wrote;
}

KRVSTATUS CDBLinkCheck::CheckNote(NOTEID noteId) {
  NoteCheckContext context = NewContext(noteId);
  LinkCheckResultList results;
  // A note that cannot be read becomes a result of its own, under test name 0, and the return of 0
  // lets the walk go on to the next note.
  if (KRVSTATUS status = context.ExtractLinks()) {
    results.emplace_back(0, LINK_RESULT_NOTE_NOT_FOUND, STATUS_KIND_EVALUATION, status);
    WritePhase(0, results, context);
    context.CloseNote();
    return 0;
  }
  // Remembers which data note this agent names; CollectAgentData later leaves these ids out of the
  // orphans.
  if (context.isAgent) {
    UnidValue unid;
    std::memcpy(unid.data(), context.agentDataUnid, unid.size());
    agentDataIds.push_back(unid);
  }
  KRVSTATUS stop = 0;
  if (progress) {
    const CKRVString title = NoteDisplayTitle(context);
    SendHostUI(HUI_PROGRESS_TEXT2, progress, reinterpret_cast<HUIVALUE>(title.GetText()));
    stop = AskStop();
  }
  bool wrote = false;
  // From here each phase runs only while `stop` is 0. Results are written phase by phase, so those
  // from before a stop stay in the report.
  if (!stop) {
    context.CheckLinks(results);
    wrote |= WritePhase(MSG_QUESSEL_TEST_LINKS, results, context);
    stop = AskStop();
  }
  if (!stop && !(options & CHECK_NO_FIELDS)) stop = CheckFieldPhases(context, &wrote);
  if (!stop && !(options & CHECK_NO_CONFLICTS)) {
    context.CheckConflict(results);
    wrote |= WritePhase(MSG_QUESSEL_TEST_CONFLICTS, results, context);
  }
  // A note counts once however many phases wrote: results for links and fields together add 1, not
  // 2. A stopped note adds nothing.
  if (!stop && wrote) ++problemRivov;
  if (!stop && progress) SendHostUI(HUI_PROGRESS_STEP, progress, 0);
  // Reached with or without a stop, as no phase returns early from this method.
  context.CloseNote();
  return stop;
}

// A nonzero return means a stop was asked for, never a failed check; failures become results.
// `*wrote` is only ever switched on, so what the link phase set stays.
KRVSTATUS CDBLinkCheck::CheckFieldPhases(NoteCheckContext& context, bool* wrote) {
  LinkCheckResultList results;
  if (!(options & CHECK_NO_KEYWORD_FIELDS)) {
    context.CheckKeywordValues(results);
    *wrote |= WritePhase(MSG_QUESSEL_TEST_KEYWORDS, results, context);
  }
  context.CheckFieldConsistency(results);
  *wrote |= WritePhase(MSG_QUESSEL_TEST_FIELDS, results, context);
  if (KRVSTATUS stop = AskStop()) return stop;
  // Evaluating the form needs an open handle in `context.note`. If the note cannot be opened, that
  // is reported in place of the evaluation and the parent check still follows.
  if (KRVSTATUS status = ReopenContextNote(context))
    results.emplace_back(0, LINK_RESULT_NOTE_NOT_FOUND, STATUS_KIND_EVALUATION, status);
  else
    CheckFormEvaluation(context, results);
  *wrote |= WritePhase(MSG_QUESSEL_TEST_DEFAULTS, results, context);
  if (KRVSTATUS stop = AskStop()) return stop;
  CheckParent(context, results);
  *wrote |= WritePhase(MSG_QUESSEL_TEST_PARENT, results, context);
  return AskStop();
}

void CDBLinkCheck::CheckFormEvaluation(NoteCheckContext& context, LinkCheckResultList& results) const {
  // Other note classes, and documents that name no form, have nothing to evaluate and give no
  // result, even with CHECK_REPORT_ALL.
  if (context.noteClass != NOTE_CLASS_DOCUMENT || context.formName.IsEmpty()) return;
  FormEvaluationFailures failures;
  const STATUS status = NoteComputeWithForm(context.note, 0, FormEvaluationErrorCallback, &failures);
  // Replaces the list instead of adding to it, which loses nothing because the preceding
  // WritePhase emptied it. The overall status is added afterwards, so it follows the failures of
  // single fields.
  results = std::move(failures.results);
  if (status)
    results.emplace_back(0, LINK_RESULT_NOTE_NOT_FOUND, STATUS_KIND_EVALUATION, status);
  else if (options & CHECK_REPORT_ALL)
    results.emplace_back(1, LINK_RESULT_NO_ERROR, STATUS_KIND_LOOKUP, 0);
}

void CDBLinkCheck::CheckParent(const NoteCheckContext& context, LinkCheckResultList& results) const {
  // An all-zero parent id means the note has no parent, so there is nothing to look up.
  if (IsAllZero(context.parentUnid, sizeof context.parentUnid)) return;
  UNID parent;
  std::memcpy(&parent, context.parentUnid, sizeof parent);
  NOTEID parentId = 0;
  NOTEHANDLE opened = 0;
  const STATUS status = NoteIdByUnid(database, &parent, kParentOpenFlags, &parentId, &opened);
  // Only whether the parent can be found and opened matters, so its handle is closed at once. The
  // test is on the handle, not the status, so one returned along with an error is closed too.
  if (opened) NoteClose(opened);
  if (status)
    results.emplace_back(0, LINK_RESULT_PARENT_NOT_FOUND, STATUS_KIND_LOOKUP, status);
  else if (options & CHECK_REPORT_ALL)
    results.emplace_back(1, LINK_RESULT_NO_ERROR, STATUS_KIND_EVALUATION, 0);
}

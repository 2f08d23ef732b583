// The run as a whole: its context, the steps of Execute (earlier analysis, database
// document, access-control list, design scan, profile documents, end pass) and the audit.
#include "run/RunAnalysis.h"

#include <algorithm>

#include "audit/AuditRuns.h"
#include "core/hostui/Reporting.h"
#include "core/messages/MessageText.h"
#include "design/notesets/NoteSet.h"
#include "design/walks/DesignWalk.h"
#include "design/walks/KeptSearch.h"
#include "model/ElementFactory.h"
#include "model/QORDDatabase.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "rivov/acl.h"
#include "rivov/db.h"
#include "rivov/memory.h"
#include "rivov/status.h"

namespace {

// Access the caller needs to update an earlier analysis: a level of at least 3 (editor)
// without the flag that forbids deleting.
constexpr uint16_t kUpdateAccessLevel = 3;
// The progress bar's range is a 16-bit count.
constexpr int32_t kProgressRangeMax = 65535;
// Status bits that do not change what a status means here.
constexpr KRVSTATUS kStatusFlagBits = STATUS_IGNORED_BIT | STATUS_REPORTED_BIT;

KRVSTATUS VisitDesignNoteCallback(DBHANDLE, uint32_t flags, const void* match, void* context) {
  return static_cast<AnalysisRunContext*>(context)->VisitDesignNote(flags, match);
}

// Closes the progress window on every way out of the analysis.
class ProgressWindow {
 public:
  explicit ProgressWindow(AnalysisRunContext* context) : m_context(context) {
    context->progress = SendHostUI(HUI_PROGRESS_OPEN, 1, reinterpret_cast<HUIVALUE>(""));
  }
  ~ProgressWindow() {
    SendHostUI(HUI_PROGRESS_CLOSE, m_context->progress, 0);
    m_context->progress = 0;
  }
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

 private:
  AnalysisRunContext* m_context;
};

// The run's writes into the analysis database committed some at a time instead of each
// by itself; what the batch holds is committed on every way out, a failed commit reported.
class SaveBatch {
 public:
  explicit SaveBatch(DBHANDLE db) : m_db(DbBatchBegin(db) == NOERROR ? db : NULLHANDLE) {}
  ~SaveBatch() { End(); }
  SaveBatch(const SaveBatch&) = delete;
  SaveBatch& operator=(const SaveBatch&) = delete;

  KRVSTATUS End() {
    if (!m_db) return 0;
    const KRVSTATUS status = DbBatchEnd(m_db);
    m_db = NULLHANDLE;
    if (status == 0) return 0;
    ReportStatus(HUI_LEVEL_ERROR, status);
    return status | STATUS_REPORTED_BIT;
  }

 private:
  DBHANDLE m_db;
};

}  // namespace

KRVSTATUS WriteElementCommonProperties(CQORDObject* node, NOTEHANDLE designNote) {
  return node->WriteCommonProperties(designNote);
}

AnalysisRunContext::AnalysisRunContext() = default;
AnalysisRunContext::~AnalysisRunContext() = default;

// A damaged design note is passed over by every search of the run: the scan names it and
// the run ends incomplete instead of failing as a whole.
KRVSTATUS AnalysisRunContext::LoadSourceNotes() {
  if (KRVSTATUS status = CKRVKeptSearch::Create(sourceDb, KEPT_SEARCH_DESIGN_CLASSES, &m_designSearch,
                                                SEARCH_PASS_DAMAGED))
    return status;
  if (KRVSTATUS status = CKRVNoteSet::Create(sourceDb, NOTESET_BY_SEARCH | NOTESET_PASS_DAMAGED, &m_noteSet,
                                             m_designSearch.get()))
    return status;
  noteSet = m_noteSet.get();
  return 0;
}

void AnalysisRunContext::SetRoot(std::unique_ptr<CQORDDatabase> node) {
  m_root = std::move(node);
  root = m_root.get();
  m_groups.clear();
}

KRVSTATUS AnalysisRunContext::CreateNode(int32_t typeCode, std::unique_ptr<CQORDNode>* out) {
  return CreateElementNode(this, typeCode, out);
}

KRVSTATUS AnalysisRunContext::Execute(uint16_t runOptions) {
  options = runOptions;
  const KRVSTATUS status = (options & QORD_OPTION_NO_ANALYSIS) ? 0 : Analyze();
  // An incomplete analysis is audited all the same: what could be read is written.
  if (status && status != MSG_QORD_RUN_INCOMPLETE) return status;
  if ((options & QORD_OPTION_AUDIT_AFTERWARDS) && audit) audit(this, options);
  return status;
}

// Without a search of its own (the caller brought the note set), the run searches the source
// once for this run, for the design lists and the scan alike; when that fails, each of them
// searches and answers as it would alone.
KRVSTATUS AnalysisRunContext::Analyze() {
  if (m_designSearch) return AnalyzeSteps();
  CKRVKeptSearch::Create(sourceDb, KEPT_SEARCH_DESIGN_CLASSES, &m_designSearch, SEARCH_PASS_DAMAGED);
  const KRVSTATUS status = AnalyzeSteps();
  m_designSearch.reset();
  return status;
}

KRVSTATUS AnalysisRunContext::AnalyzeSteps() {
  ProgressWindow window(this);
  aclEntriesWanted = !(options & QORD_OPTION_NO_ACL_ENTRIES);
  breakRoutine = (options & QORD_OPTION_NO_USER_BREAK)
                     ? nullptr
                     : reinterpret_cast<BreakRoutine>(ServiceRoutineGet(SERVICE_ROUTINE_BREAK));
  SaveBatch batch(analysisDb);
  if (KRVSTATUS status = CheckEarlierAnalysis(LoadExistingAnalysis(QORD_TEMPLATE_NAME))) return status;
  const int32_t notes = noteSet ? noteSet->GetCount() + noteSet->GetProfileCount() : 0;
  SetProgressText(HUI_PROGRESS_TEXT1, MSG_QORD_COUNTING);
  SendHostUI(HUI_PROGRESS_RANGE, progress, std::min(notes, kProgressRangeMax));
  SetProgressText(HUI_PROGRESS_TEXT1, MSG_QORD_UPDATING);
  SetProgressText(HUI_PROGRESS_TEXT2, MSG_QORD_DATABASE_PROPERTIES);
  if (KRVSTATUS status = AnalyzeDatabase()) return status;
  AnalyzeAcl();
  if (KRVSTATUS status = ScanDesign()) return status;
  ScanProfileDocuments();
  SetProgressText(HUI_PROGRESS_TEXT1, MSG_QORD_DELETING_OLD);
  SendHostUI(HUI_PROGRESS_TEXT2, progress, reinterpret_cast<HUIVALUE>(""));
  root->Complete(0);
  if (KRVSTATUS status = batch.End()) return status;
  return passedOver ? MSG_QORD_RUN_INCOMPLETE : 0;
}

// The outcome of loading the earlier analysis: 0 to go on, else the run's status.
KRVSTATUS AnalysisRunContext::CheckEarlierAnalysis(KRVSTATUS loadStatus) {
  if (loadStatus == MSG_QORD_NOT_ANALYSIS_DB) return loadStatus;
  const KRVSTATUS plain = loadStatus & ~kStatusFlagBits;
  if (plain != STATUS_NOT_FOUND) {
    uint16_t level = ACCESS_NOACCESS, flags = 0;
    DbAccessGet(analysisDb, &level, &flags);
    if (level < kUpdateAccessLevel || (flags & ACCESS_FLAG_NODELETE)) {
      ReportMessage(HUI_LEVEL_ERROR, MSG_QORD_NO_DELETE_ACCESS);
      return MSG_QORD_NO_DELETE_ACCESS | STATUS_REPORTED_BIT;
    }
  }
  if (plain == 0 || plain == STATUS_NOT_FOUND) return 0;
  if (!(loadStatus & STATUS_REPORTED_BIT)) ReportStatus(HUI_LEVEL_ERROR, loadStatus);
  return loadStatus | STATUS_REPORTED_BIT;
}

KRVSTATUS AnalysisRunContext::AnalyzeDatabase() {
  if (!root) {
    std::unique_ptr<CQORDNode> node;
    CreateNode(QORD_TYPE_DATABASE, &node);
    if (!node) return MSG_OUT_OF_MEMORY;
    SetRoot(std::unique_ptr<CQORDDatabase>(static_cast<CQORDDatabase*>(node.release())));
  }
  return root->Analyze(sourceDb);
}

// The "ACL Info" document, written again over the earlier one when there is one (so the
// analysis database's views keep their entries in place); an ACL that cannot be read is
// left out silently.
void AnalysisRunContext::AnalyzeAcl() {
  DHANDLE acl = NULLHANDLE;
  if (AclRead(sourceDb, &acl) != NOERROR) return;
  CKRVString name;
  LoadMessageString(MSG_QORD_ACL_INFO, &name);
  CQORDNode* earlier = nullptr;
  auto* info = root->FindChildByName(name, &earlier) == 0 ? dynamic_cast<CQORDACLInfo*>(earlier) : nullptr;
  if (earlier && !info) earlier->PurgeSubnodes(true);
  if (!info) {
    std::unique_ptr<CQORDNode> node;
    CreateNode(QORD_TYPE_ACL_INFO, &node);
    if (node) info = static_cast<CQORDACLInfo*>(root->AddChild(std::move(node)));
  }
  if (info) info->Analyze(name, acl);
  MemFree(acl);
}

// The entries carry each note's sequence number, so an unchanged element is known without
// asking for its note.
KRVSTATUS AnalysisRunContext::ScanDesign() {
  const KRVSTATUS status =
      SearchDesignRivov(sourceDb, VisitDesignNoteCallback, this, WALK_DESIGN_WITH_SEQUENCE | WALK_DESIGN_PASS_DAMAGED,
                        m_designSearch.get());
  auditIds.InsertMany(std::move(m_scannedIds));
  m_scannedIds.clear();
  return status;
}

void AnalysisRunContext::SetProgressText(uint16_t kind, KRVSTATUS message) {
  CKRVString text;
  LoadMessageString(message, &text);
  SendHostUI(kind, progress, reinterpret_cast<HUIVALUE>(text.GetText()));
}

KRVSTATUS RunAnalysis(DBHANDLE sourceDb, DBHANDLE analysisDb, DBHANDLE rulesDb, DBHANDLE outputDb,
                      const char* filterClass, const DesignTypeSelection& selection, uint16_t options) {
  AnalysisRunContext context;
  context.sourceDb = sourceDb;
  if (KRVSTATUS status = context.LoadSourceNotes()) return status;
  context.analysisDb = analysisDb;
  context.selection = &selection;
  context.rulesDb = rulesDb;
  context.outputDb = outputDb;
  context.filterClass.AssignCString(filterClass ? filterClass : "");
  context.audit = AuditAnalysedDatabase;
  return context.Execute(options);
}

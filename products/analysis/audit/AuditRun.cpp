// The audit run: its three forms, the rules read through the rules database's view, the
// walk over the analysis database's view, and the document that says nothing was found.
#include <algorithm>
#include <cstring>
#include <vector>

#include "audit/QORDAudit.h"
#include "compare/report/AuditResultDocument.h"
#include "core/hostui/NoteErrorReports.h"
#include "core/hostui/Reporting.h"
#include "core/handles/INAPHandle.h"
#include "core/databases/DbDisplayPath.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "design/itemvalues/ItemTextList.h"
#include "design/walks/ViewWalk.h"
#include "helpers/DamagedNote.h"
#include "items/ElementTypeNames.h"
#include "model/AnalysisRunContext.h"
#include "model/QordMessageIds.h"
#include "rivov/collection.h"
#include "rivov/db.h"
#include "rivov/note.h"
#include "rivov/search.h"
#include "rivov/status.h"
#include "rivov/time.h"
#include "rivov/view.h"

namespace {

// The views a run reads: every rule of the rules database, every document of the analysis
// (sorted by the source database's replica id first).
constexpr char kRulesView[] = "filterslookup";
constexpr char kAnalysisView[] = "LoadView";

// Items of a rule document, and the form that makes a document a rule.
constexpr char kRuleFormItem[] = "Form";
constexpr char kRuleForm[] = "Filter";
constexpr char kRuleClass[] = "frlClass";
constexpr char kRuleName[] = "frlName";
constexpr char kRuleGroup[] = "ApplyToType";
constexpr char kRuleAppliesTo[] = "ApplyTo";
constexpr char kRuleSeverity[] = "frlSeverity";
constexpr char kRuleEnabled[] = "FilterEnabled";
constexpr char kRuleFormula[] = "formula";
// The one value of FilterEnabled that enables a rule (compared exactly).
constexpr char kEnabledValue[] = "Yes";

// Status bits that do not change what a status means here.
constexpr KRVSTATUS kStatusFlagBits = STATUS_IGNORED_BIT | STATUS_REPORTED_BIT;
// The progress bar's range is a 16-bit count; the run time's text buffer.
constexpr uint32_t kProgressRangeMax = 65535;
constexpr uint16_t kRunTimeTextSize = 80;

// An entry of the rules view: its note id, then its universal id.
KRVSTATUS ReadRuleEntry(DBHANDLE, uint32_t, const void* entry, void* audit) {
  NOTEID noteId = 0;
  UNID unid;
  std::memcpy(&noteId, entry, sizeof noteId);
  std::memcpy(&unid, static_cast<const uint8_t*>(entry) + sizeof noteId, sizeof unid);
  return static_cast<CQORDAudit*>(audit)->ReadRule(noteId, unid);
}

KRVSTATUS AuditViewEntry(DBHANDLE, uint32_t, const void* entry, void* audit) {
  NOTEID noteId = 0;
  std::memcpy(&noteId, entry, sizeof noteId);
  return static_cast<CQORDAudit*>(audit)->AuditDocument(noteId);
}

KRVSTATUS FindView(DBHANDLE db, const char* name, NOTEID* view) {
  if (DesignNoteFind(db, name, NOTE_CLASS_VIEW, view) == NOERROR) return 0;
  return DesignNoteFindExt(db, name, NOTE_CLASS_VIEW, view);
}

AuditRule ReadRuleDocument(NOTEHANDLE note, const UNID& unid) {
  AuditRule rule;
  ReadTextListItem(note, kRuleClass, rule.classes);
  ReadTextItem(note, kRuleName, rule.name);
  ReadTextItem(note, kRuleGroup, rule.applyToType);
  ReadTextItem(note, kRuleAppliesTo, rule.applyTo);
  ReadTextItem(note, kRuleSeverity, rule.severity);
  CKRVString enabled;
  ReadTextItem(note, kRuleEnabled, enabled);
  rule.enabled = std::strcmp(enabled.GetText(), kEnabledValue) == 0;
  ReadTextItem(note, kRuleFormula, rule.formula);
  rule.unid = unid;
  return rule;
}

}  // namespace

CQORDAudit::CQORDAudit(DBHANDLE analysisDb) : m_analysisDb(analysisDb) { InitElementTypeMessageMap(); }

CQORDAudit::CQORDAudit(DBHANDLE rulesDb, DBHANDLE analysisDb, DBHANDLE outputDb, const CKRVString& ruleClass)
    : m_analysisDb(analysisDb), m_rulesDb(rulesDb), m_outputDb(outputDb), m_ruleClass(ruleClass) {
  InitElementTypeMessageMap();
}

CQORDAudit::CQORDAudit(DBHANDLE rulesDb, DBHANDLE outputDb, const CKRVString& ruleClass,
                       const AnalysisRunContext& context)
    : m_analysisDb(context.analysisDb),
      m_rulesDb(rulesDb),
      m_outputDb(outputDb ? outputDb : rulesDb),
      m_sourceDb(context.sourceDb),
      m_ruleClass(ruleClass),
      m_restriction(&context.auditIds) {
  InitElementTypeMessageMap();
}

KRVSTATUS CQORDAudit::Run(uint32_t flags, const char* keySuffix) {
  if (!m_analysisDb || !m_rulesDb || !m_outputDb) return MSG_QORD_ANALYSIS_CORRUPT;
  if (KRVSTATUS status = ReadRules()) return status;
  TimeNow(&m_runTime);
  char text[kRunTimeTextSize] = {};
  uint16_t length = 0;
  if (TimeToText(nullptr, nullptr, &m_runTime, text, sizeof text, &length) != NOERROR) length = 0;
  m_runTimeText.Assign(text, length);

  OpenProgress(flags);
  CountAnalysisDocuments();
  SetProgressText(MSG_QORD_AUDITING);
  ReadSourceTexts();
  KRVSTATUS status = WalkAnalysis(keySuffix);
  // Only a walk that reached its end may say that everything passed.
  if (status == 0 && !m_resultSaved) status = WriteNoFindings();
  if (status == 0 && m_damagedRules) status = MSG_QORD_RUN_INCOMPLETE;
  SendHostUI(HUI_PROGRESS_CLOSE, m_progress, 0);
  m_progress = 0;
  return status;
}

KRVSTATUS CQORDAudit::ReadRules() {
  NOTEID view = 0;
  if (KRVSTATUS status = FindView(m_rulesDb, kRulesView, &view)) return status;
  const KRVSTATUS status = WalkViewEntries(m_rulesDb, view, nullptr, NAVIGATE_NEXT, ENTRY_NOTEID | ENTRY_UNID,
                                           WALK_ALL_ENTRIES, ReadRuleEntry, this);
  if ((status & ~kStatusFlagBits) != STATUS_DB_DAMAGED) return status;
  m_ruleGroups.clear();
  return ReadRulesPastDamage();
}

// A damaged note keeps the rules view from being built: the rule documents are found by a
// search that goes on past damage, each damaged note named, and read in the view's order
// (by group, then by name).
KRVSTATUS CQORDAudit::ReadRulesPastDamage() {
  struct FoundRule {
    CKRVString group, name;
    NOTEID noteId;
    UNID unid;
  };
  struct RuleSearch {
    CQORDAudit* audit;
    std::vector<FoundRule> rules;
  } search{this, {}};
  const SEARCHPROC collect = [](void* context, const SEARCH_MATCH* match, const void* summary) -> STATUS {
    auto* found = static_cast<RuleSearch*>(context);
    if (match->MatchFlags & SEARCH_MATCH_DAMAGED) {
      ReportDamagedNote(found->audit->m_rulesDb, match->ID);
      ++found->audit->m_damagedRules;
      return NOERROR;
    }
    CKRVString form;
    ReadSummaryText(summary, kRuleFormItem, form);
    if (std::strcmp(form.GetText(), kRuleForm) != 0) return NOERROR;
    FoundRule rule{{}, {}, match->ID, {}};
    ReadSummaryText(summary, kRuleGroup, rule.group);
    ReadSummaryText(summary, kRuleName, rule.name);
    std::memcpy(&rule.unid, &match->OriginatorID, sizeof rule.unid);
    found->rules.push_back(std::move(rule));
    return NOERROR;
  };
  if (STATUS status = DbSearch(m_rulesDb, NULLHANDLE, nullptr, SEARCH_SUMMARY | SEARCH_PASS_DAMAGED,
                               NOTE_CLASS_DOCUMENT, nullptr, collect, &search, nullptr))
    return status;
  const auto collated = [](const CKRVString& a, const CKRVString& b) {
    return CompareText(a.GetText(), a.GetLength(), b.GetText(), b.GetLength(), COMPARE_TEXT_NOCASE);
  };
  std::stable_sort(search.rules.begin(), search.rules.end(), [&](const FoundRule& a, const FoundRule& b) {
    const int group = collated(a.group, b.group);
    return group != 0 ? group < 0 : collated(a.name, b.name) < 0;
  });
  for (const FoundRule& rule : search.rules) ReadRule(rule.noteId, rule.unid);
  return 0;
}

KRVSTATUS CQORDAudit::ReadRule(NOTEID noteId, const UNID& unid) {
  CINAPNoteHandle note;
  if (KRVSTATUS status = NoteOpenById(m_rulesDb, noteId, 0, &note.handle)) {
    ReportNoteOpenError(status, m_rulesDb);
    return 0;
  }
  note.owns = true;
  AddRule(ReadRuleDocument(note.handle, unid));
  return 0;
}

void CQORDAudit::OpenProgress(uint32_t flags) {
  m_progress = SendHostUI(HUI_PROGRESS_OPEN, 1, reinterpret_cast<HUIVALUE>(""));
  if (!(flags & AUDIT_FLAG_NO_USER_BREAK))
    m_breakRoutine = reinterpret_cast<BreakRoutine>(ServiceRoutineGet(SERVICE_ROUTINE_BREAK));
}

void CQORDAudit::CountAnalysisDocuments() {
  SetProgressText(MSG_QORD_COUNTING);
  uint32_t count = 1;
  NOTEID view = 0;
  if (FindView(m_analysisDb, kAnalysisView, &view) == 0)
    WalkViewEntries(m_analysisDb, view, nullptr, NAVIGATE_NEXT, ENTRY_NOTEID | WALK_COUNT_ONLY, WALK_ALL_ENTRIES,
                    nullptr, &count);
  SendHostUI(HUI_PROGRESS_RANGE, m_progress, std::min(count, kProgressRangeMax));
}

void CQORDAudit::SetProgressText(KRVSTATUS message) {
  CKRVString text;
  LoadMessageString(message, &text);
  SendHostUI(HUI_PROGRESS_TEXT1, m_progress, reinterpret_cast<HUIVALUE>(text.GetText()));
}

void CQORDAudit::ReadSourceTexts() {
  if (!m_sourceDb) return;
  FormatDbId(m_sourceDb, m_sourceReplicaId);
  GetDbDisplayPath(m_sourceDb, DB_DISPLAY_NO_SERVER, &m_sourceTitle);
}

// From the source database's first document to the end of the view (documents of other
// databases are skipped one by one), or the whole view without a source database.
KRVSTATUS CQORDAudit::WalkAnalysis(const char* keySuffix) {
  NOTEID view = 0;
  if (KRVSTATUS status = FindView(m_analysisDb, kAnalysisView, &view)) return status;
  CKRVString key = CKRVString::Concat(m_sourceReplicaId, keySuffix ? keySuffix : "");
  const KRVSTATUS status =
      WalkViewEntries(m_analysisDb, view, key.IsEmpty() ? nullptr : key.GetText(), NAVIGATE_NEXT,
                      ENTRY_NOTEID | WALK_PAST_MATCHES, WALK_ALL_ENTRIES, AuditViewEntry, this);
  return (status & ~(STATUS_IGNORED_BIT | STATUS_REPORTED_BIT)) == MSG_QORD_SCAN_FINISHED ? 0 : status;
}

KRVSTATUS CQORDAudit::CheckUserBreak() {
  if (!m_breakRoutine || !m_breakRoutine()) return 0;
  ReportStatus(HUI_LEVEL_ERROR, STATUS_STOPPED);
  return STATUS_STOPPED | STATUS_REPORTED_BIT;
}

KRVSTATUS CQORDAudit::WriteNoFindings() {
  CINAPNoteHandle note;
  if (KRVSTATUS status = NoteCreate(m_outputDb, &note.handle)) return status;
  note.owns = true;
  CKRVString text;
  FormatMessageString(MSG_QORD_ALL_PASSED, &text, m_ruleClass.GetText());
  WriteTextListItem(note.handle, AUDIT_ITEM_NAME, text);
  WriteTextListItem(note.handle, AUDIT_ITEM_DESCRIPTION, BackslashJoined({m_sourceTitle, m_runTimeText}));
  WriteRunItems(note.handle);
  WriteTextListItem(note.handle, AUDIT_ITEM_DBID, m_sourceReplicaId);
  WriteTextListItem(note.handle, AUDIT_ITEM_CLASS, m_ruleClass);
  WriteTextListItem(note.handle, AUDIT_ITEM_FILTER_DB, RulesDbPath());
  WriteTextListItem(note.handle, AUDIT_ITEM_FORM, CKRVString(AUDIT_FORM_NONE));
  return NoteSave(note.handle, 0);
}

// The result document of one finding: the rule, the run, the analysed document with its
// parent and its database, links to the document and to the rule, and the evaluation's error.
#include <memory>
#include <string>

#include "audit/QORDAudit.h"
#include "compare/report/AuditResultDocument.h"
#include "core/handles/INAPHandle.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "items/AnalysisItemNames.h"
#include "items/ElementTypeNames.h"
#include "model/QordMessageIds.h"
#include "model/RootAnalysisDocument.h"
#include "render/writer/RichTextField.h"
#include "render/writer/RichTextRecords.h"
#include "richtext/records/HotspotLayout.h"
#include "rivov/item.h"
#include "rivov/note.h"

namespace {

// Items of the analysis documents a result copies.
constexpr char kParentName[] = "fobjName";
constexpr char kElementNoteId[] = "fobjNoteID";
constexpr char kElementUnid[] = "fobjUNID";
// Items of the database document at the top of a chain, in the order of the result's.
constexpr const char* kDbInfoItems[] = {"fdbpServer", "fdbpFile", "fdbpReplicaID", "fdbpTitle"};
// Longest document code read.
constexpr uint16_t kCodeBytes = 255;

CKRVString ReadText(NOTEHANDLE note, const char* item) {
  CKRVString text;
  ReadTextItem(note, item, text);
  return text;
}

CKRVString DocumentTypeName(NOTEHANDLE document) {
  char code[kCodeBytes + 1] = {};
  ItemGetText(document, QORD_ITEM_FORM, code, sizeof code);
  CKRVString name;
  LoadElementTypeName(code, &name);
  return name;
}

// The line a finding logs: the rule, and the parent and name of the document it fired on.
void LogFinding(const AuditRule& rule, const CKRVString& parent, const CKRVString& name) {
  const std::string line = std::string("RULE: ") + rule.name.GetText() + "\nELEMENT: " + parent.GetText() + "\\" +
                           name.GetText() + "\n\n";
  SendHostUI(HUI_LOG, 0, reinterpret_cast<HUIVALUE>(line.c_str()));
}

}  // namespace

CKRVString CQORDAudit::BackslashJoined(std::initializer_list<const char*> parts) {
  std::string joined;
  for (const char* part : parts) {
    joined += part;
    joined += '\\';
  }
  if (!joined.empty()) joined.pop_back();
  return CKRVString(joined.c_str());
}

CKRVString CQORDAudit::RulesDbPath() const {
  char path[DB_PATH_SIZE] = {};
  DbPathGet(m_rulesDb, path, nullptr);
  return CKRVString(path);
}

void CQORDAudit::WriteRunItems(NOTEHANDLE result) {
  WriteTextListItem(result, AUDIT_ITEM_RUN_DATE, m_runTimeText);
  ItemSetTime(result, AUDIT_ITEM_RUN_TIME, &m_runTime);
  WriteTextListItem(result, AUDIT_ITEM_DATABASE_TITLE, m_sourceTitle);
}

// Read once per database: the first finding of a database opens the top of its chain.
const AuditDbInfo& CQORDAudit::FindDbInfo(NOTEHANDLE document) {
  static const AuditDbInfo kNone;
  const std::string key = ReadText(document, QORD_ITEM_DBID).GetText();
  if (const auto found = m_dbInfo.find(key); found != m_dbInfo.end()) return found->second;
  CINAPNoteHandle root;
  if (OpenRootAnalysisDocument(m_analysisDb, document, &root.handle) != 0) return kNone;
  root.owns = true;
  ++m_dbInfoReads;
  AuditDbInfo& info = m_dbInfo[key];
  CKRVString* fields[] = {&info.server, &info.file, &info.replicaId, &info.title};
  for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = ReadText(root.handle, kDbInfoItems[i]);
  return info;
}

// A hotspot around a link to the analysed document and its name, then a link to the rule;
// a part that cannot be written is left out whole.
void CQORDAudit::WriteLinks(NOTEHANDLE result, NOTEHANDLE document, const CKRVString& name, const AuditRule& rule) {
  std::unique_ptr<CKRVRichTextField> writer;
  if (CKRVRichTextField::Create(RICH_TEXT_REPORT_SIZE, result, AUDIT_ITEM_ANALYSIS_LINK, &writer)) return;
  // A database without a default view still takes links: the lookup's status is no failure.
  LinkTarget target;
  writer->ResolveLinkTarget(m_analysisDb, &target);
  KRVSTATUS status = writer->BeginHotspot(HOTSPOT_LINK, HOTSPOT_FLAGS_PLAIN);
  if (status == 0) status = writer->AppendBegin(RECSIG_LINK);
  if (status == 0) status = writer->AppendBegin(RECSIG_LINK);
  if (status == 0) status = writer->WriteLink(target, 0, NoteUnid(document));
  if (status == 0) status = writer->AppendTextRun(name, FONT_ID_PLAIN_8, 0);
  if (status == 0) status = writer->EndHotspot();
  if (status) writer->Reset(AUDIT_ITEM_ANALYSIS_LINK);
  writer->AppendToNote(0);

  writer->Reset(AUDIT_ITEM_RULE_LINK);
  writer->ResolveLinkTarget(m_rulesDb, &target);
  status = writer->AppendBegin(RECSIG_LINK);
  if (status == 0) status = writer->WriteLink(target, 0, rule.unid);
  if (status) writer->Reset(AUDIT_ITEM_RULE_LINK);
  writer->AppendToNote(0);
  writer->AppendLinksItem();
}

// The rule, the run and the description, naming the analysed document's kind.
void CQORDAudit::WriteRuleItems(NOTEHANDLE result, NOTEHANDLE document, const AuditRule& rule) {
  const CKRVString typeName = DocumentTypeName(document);
  WriteTextListItem(result, AUDIT_ITEM_TYPE, typeName);
  WriteTextListItem(result, AUDIT_ITEM_SEVERITY, rule.severity);
  WriteTextListItem(result, AUDIT_ITEM_FORMULA, rule.formula);
  WriteTextListItem(result, AUDIT_ITEM_RULE_NAME, rule.name);
  WriteTextListItem(result, AUDIT_ITEM_CLASS, m_ruleClass);
  WriteRunItems(result);
  WriteTextListItem(result, AUDIT_ITEM_DESCRIPTION,
                    BackslashJoined({m_sourceTitle, m_runTimeText, typeName, rule.severity}));
}

// The parent's name (or "Database" in the log when it does not open), the analysed
// document's ids and its database's information.
void CQORDAudit::WriteDocumentItems(NOTEHANDLE result, NOTEHANDLE document, const AuditRule& rule,
                                    const CKRVString& name) {
  CINAPNoteHandle parent;
  CKRVString parentName;
  if (OpenParentDocument(document, &parent.handle) == 0) {
    parent.owns = true;
    parentName = ReadText(parent.handle, kParentName);
    WriteTextListItem(result, AUDIT_ITEM_PARENT_NAME, parentName);
  } else {
    LoadMessageString(MSG_QORD_DATABASE, &parentName);
  }
  LogFinding(rule, parentName, name);
  double noteId = 0;
  ItemGetNumber(document, kElementNoteId, &noteId);
  ItemSetNumber(result, AUDIT_ITEM_NOTE_ID, noteId);
  WriteTextListItem(result, AUDIT_ITEM_UNID, ReadText(document, kElementUnid));
  WriteTextListItem(result, AUDIT_ITEM_DBID, ReadText(document, QORD_ITEM_DBID));
  const AuditDbInfo& info = FindDbInfo(document);
  WriteTextListItem(result, AUDIT_ITEM_DB_SERVER, info.server);
  WriteTextListItem(result, AUDIT_ITEM_DB_FILE, info.file);
  WriteTextListItem(result, AUDIT_ITEM_DB_REPLICA_ID, info.replicaId);
  WriteTextListItem(result, AUDIT_ITEM_DB_TITLE, info.title);
  WriteTextListItem(result, AUDIT_ITEM_CATEGORY, BackslashJoined({ReadText(document, QORD_ITEM_CATEGORY), name}));
}

// The evaluation's error in place of the document's name, when it failed.
void CQORDAudit::WriteOutcomeItems(NOTEHANDLE result, const RuleOutcome& outcome, const CKRVString& name) {
  if (!outcome.status) {
    WriteTextListItem(result, AUDIT_ITEM_NAME, name);
    return;
  }
  CKRVString reason, error;
  LoadMessageString(outcome.status, &reason);
  FormatMessageString(MSG_QORD_FILTER_ERROR, &error, reason.GetText());
  WriteTextListItem(result, AUDIT_ITEM_HAD_ERROR, CKRVString("1"));
  WriteTextListItem(result, AUDIT_ITEM_ERROR, error);
  WriteTextListItem(result, AUDIT_ITEM_NAME, error);
}

void CQORDAudit::WriteResult(NOTEHANDLE document, const RuleOutcome& outcome) {
  CINAPNoteHandle result;
  if (NoteCreate(m_outputDb, &result.handle) != 0) return;
  result.owns = true;
  const CKRVString name = ReadText(document, QORD_ITEM_NAME);
  WriteRuleItems(result.handle, document, *outcome.rule);
  WriteDocumentItems(result.handle, document, *outcome.rule, name);
  WriteLinks(result.handle, document, name, *outcome.rule);
  WriteTextListItem(result.handle, AUDIT_ITEM_FILTER_DB, RulesDbPath());
  WriteOutcomeItems(result.handle, outcome, name);
  WriteTextListItem(result.handle, AUDIT_ITEM_FORM, CKRVString(AUDIT_FORM_RESULT));
  if (NoteSave(result.handle, 0) == 0) m_resultSaved = true;
}

// One analysis document of the audit's walk: the rules of its groups applied in order, each
// finding written.
#include <cstdio>
#include <string>

#include "audit/DocumentCode.h"
#include "audit/QORDAudit.h"
#include "core/handles/INAPHandle.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/string/LmbcsText.h"
#include "items/AnalysisItemNames.h"
#include "rivov/item.h"
#include "rivov/note.h"

namespace {

// The groups a document's rules come from after those of its own code: every document, then
// design elements (documents with "fobjUNID") or their parts.
constexpr char kEveryDocumentGroup[] = "SearchAll";
constexpr char kDesignsGroup[] = "AllDesigns";
constexpr char kComponentsGroup[] = "AllComponents";
constexpr char kElementUnidItem[] = "fobjUNID";

// Asks only for the status and passes null for each result, so an item with an empty value still
// counts as present.
bool HasItem(NOTEHANDLE note, const char* name) {
  return ItemInfo(note, name, static_cast<uint16_t>(std::char_traits<char>::length(name)), nullptr, nullptr, nullptr,
                  nullptr) == NOERROR;
}

bool SameTextNoCase(const CKRVString& left, const CKRVString& right) {
  return SameText(left.GetText(), static_cast<uint32_t>(left.GetLength()), right.GetText(),
                  static_cast<uint32_t>(right.GetLength()), COMPARE_TEXT_NOCASE);
}

// The level-0 line a document's audit starts with.
void LogDocument(NOTEHANDLE document, NOTEID noteId, const CKRVString& runReplicaId) {
  CKRVString database, category;
  ReadTextItem(document, QORD_ITEM_DATABASE, database);
  ReadTextItem(document, QORD_ITEM_CATEGORY, category);
  char id[16];
  // Four is the least width, padded with blanks: 0x8fa gives " 8fa". Eight digits and the NUL
  // still fit the buffer.
  std::snprintf(id, sizeof id, "%4x", static_cast<unsigned>(noteId));
  const std::string line = std::string("PATH: ") + database.GetText() + "\\" + category.GetText() + "\nDBID: " +
                           runReplicaId.GetText() + "\nNID: " + id + "\n\n";
  SendHostUI(HUI_LOG, 0, reinterpret_cast<HUIVALUE>(line.c_str()));
}

}  // namespace

// Fails only on a user break or when the document can't be opened. A document that is passed over
// returns 0, just like one that was audited.
KRVSTATUS CQORDAudit::AuditDocument(NOTEID noteId) {
  if (KRVSTATUS status = CheckUserBreak()) return status;
  SendHostUI(HUI_PROGRESS_STEP, m_progress, 0);
  CINAPNoteHandle document;
  if (KRVSTATUS status = NoteOpenById(m_analysisDb, noteId, 0, &document.handle)) return status;
  // Set only after the open succeeded, so the wrapper never owns a handle that was not opened.
  document.owns = true;
  LogDocument(document.handle, noteId, m_sourceReplicaId);
  CKRVString documentDb;
  ReadTextItem(document.handle, QORD_ITEM_DBID, documentDb);
  // With no replica ID for the run, documents of every database pass; otherwise the two IDs have
  // to match, whatever their case.
  if (!m_sourceReplicaId.IsEmpty() && !SameTextNoCase(m_sourceReplicaId, documentDb)) return 0;
  const CKRVString code = ReadDocumentCode(document.handle);
  if (code.IsEmpty() || HasItem(document.handle, QORD_ITEM_DELETED)) return 0;
  ApplyRules(document.handle, code);
  return 0;
}

// Outside the restriction: a document of an element the analysis run did not meet.
bool CQORDAudit::IsRestricted(NOTEHANDLE document) const {
  // An absent or empty restriction lets every document through.
  if (!m_restriction || m_restriction->size() == 0) return false;
  CKRVString text;
  // A document whose UNID text can't be read is not held back.
  if (ReadTextItem(document, QORD_ITEM_UNID, text) != 0) return false;
  UNID unid{};
  ParseUnidText(text.GetText(), &unid);
  return !m_restriction->Contains(unid);
}

void CQORDAudit::ApplyRules(NOTEHANDLE document, const CKRVString& code) {
  if (IsRestricted(document)) return;
  const char* scope = HasItem(document, kElementUnidItem) ? kDesignsGroup : kComponentsGroup;
  // The order of the list is the order in which findings are written. A document gets the design
  // group or the component group, never both, and a group without rules is skipped.
  for (const char* group : {code.GetText(), kEveryDocumentGroup, scope}) {
    const auto rules = m_ruleGroups.find(CKRVString(group));
    if (rules == m_ruleGroups.end()) continue;
    for (const AuditRule& rule : rules->second) ApplyRule(document, rule);
  }
}

// A rule that lists no classes belongs to no run and is therefore never applied.
bool CQORDAudit::IsRunClass(const AuditRule& rule) const {
  for (const CKRVString& ruleClass : rule.classes)
    if (SameTextNoCase(ruleClass, m_ruleClass)) return true;
  return false;
}

void CQORDAudit::ApplyRule(NOTEHANDLE document, const AuditRule& rule) {
  if (!rule.enabled || !IsRunClass(rule)) return;
  // A fresh outcome for each rule, so that nothing carries over from the rule before.
  RuleOutcome outcome;
  if (EvaluateRule(document, rule, &outcome) || outcome.fired) WriteResult(document, outcome);
}

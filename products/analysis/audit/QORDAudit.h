// CQORDAudit, the evaluating half of an audit run: the rules filed in groups by document
// code, and the evaluation of one rule's formula on one analysis document, with the
// product's own functions a formula may call and the per-run tables they keep.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "audit/AuditRule.h"
#include "audit/RulePatterns.h"
#include "audit/UnidSet.h"
#include "core/string/NoCaseLess.h"

// Includes of rules within rules (KRVIncludeParent, KRVIncludeChildren) nest at most this deep.
constexpr int RULE_INCLUDE_DEPTH_MAX = 16;

class CQORDAudit {
 public:
  explicit CQORDAudit(DBHANDLE analysisDb) : m_analysisDb(analysisDb) {}

  // Rule groups: a rule is filed under its ApplyToType (keys compared without case).
  void AddRule(const AuditRule& rule);
  // The rule of the group `code` with that universal id, or null.
  const AuditRule* FindGroupRule(const CKRVString& code, const UNID& unid) const;

  // Evaluates the rule on the document; the status is also stored in the outcome.
  KRVSTATUS EvaluateRule(NOTEHANDLE document, const AuditRule& rule, RuleOutcome* outcome);
  // One truth-valued function: `text` starts at its name; `*callLength` is the position of
  // its ")" in `text`. MSG_ENTRY_NOT_FOUND when the text names none of them.
  KRVSTATUS CallCustomFunction(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                               RuleOutcome* outcome, size_t* callLength);
  // Splices the related values into the formula, compiles and computes it on the document.
  KRVSTATUS EvaluateFormula(NOTEHANDLE document, std::string formula, uint8_t* fired);

  // Values of related documents for an argument "code::item" ("All" matches every code).
  KRVSTATUS GetParentValue(NOTEHANDLE document, std::string_view argument, std::string* value, bool* found,
                           bool raw);
  KRVSTATUS GetChildValues(NOTEHANDLE document, std::string_view argument, std::string* value, bool* found);
  // The document "fspvUNIDParent_WB" names (the caller closes it); STATUS_NOT_FOUND without one.
  KRVSTATUS OpenParentDocument(NOTEHANDLE document, NOTEHANDLE* parent) const;
  // The documents whose parent is this one, of the code when it is not empty.
  KRVSTATUS CollectChildren(NOTEHANDLE document, const std::string& code, UnidSet* children) const;

  // The truth-valued functions (arguments as CallCustomFunction's).
  KRVSTATUS RichTextContains(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                             RuleOutcome* outcome, size_t* callLength);
  KRVSTATUS SearchAll(NOTEHANDLE document, const AuditRule& rule, std::string_view text, RuleOutcome* outcome,
                      size_t* callLength);
  KRVSTATUS AliasDuplicate(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                           RuleOutcome* outcome, size_t* callLength);
  KRVSTATUS TitleDuplicate(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                           RuleOutcome* outcome, size_t* callLength);
  KRVSTATUS IncludeParent(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                          RuleOutcome* outcome, size_t* callLength);
  KRVSTATUS IncludeChildren(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                            RuleOutcome* outcome, size_t* callLength);

  // Patterns compiled so far, one per {options, text}.
  size_t GetPatternCompileCount() const { return m_patterns.GetCompileCount(); }

 private:
  // Values met so far, per ApplyTo.
  using SeenValueTable = std::map<CKRVString, std::vector<CKRVString>, CKRVStringNoCaseLess>;

  KRVSTATUS IsDuplicateValue(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                             size_t nameLength, SeenValueTable& table, RuleOutcome* outcome, size_t* callLength);
  // A rule included by another, within the nesting bound.
  KRVSTATUS EvaluateIncluded(NOTEHANDLE document, const AuditRule& rule, RuleOutcome* outcome);
  // The searched items' texts against the pattern; status 0 or the rewrite's.
  KRVSTATUS FindInRichText(NOTEHANDLE document, const std::string& item, const std::string& pattern,
                           int32_t options, bool* found);

  DBHANDLE m_analysisDb;
  std::map<CKRVString, std::vector<AuditRule>, CKRVStringNoCaseLess> m_ruleGroups;
  SeenValueTable m_aliases;
  SeenValueTable m_titles;
  RulePatternCache m_patterns;
  int m_includeDepth = 0;
};

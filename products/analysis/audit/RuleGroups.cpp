// The rule groups of an audit run, keyed by the document code or scope word rules apply to.
#include "audit/QORDAudit.h"

void CQORDAudit::AddRule(const AuditRule& rule) { m_ruleGroups[rule.applyToType].push_back(rule); }

const AuditRule* CQORDAudit::FindGroupRule(const CKRVString& code, const UNID& unid) const {
  const auto group = m_ruleGroups.find(code);
  if (group == m_ruleGroups.end()) return nullptr;
  for (const AuditRule& rule : group->second)
    if (SameUnid(rule.unid, unid)) return &rule;
  return nullptr;
}

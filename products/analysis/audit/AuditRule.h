// One audit rule as the rules database describes it, and what evaluating it on one
// analysis document gave. Rules are copied by value into the groups of the run.
#pragma once
#include <cstdint>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

struct AuditRule {
  CKRVString name;
  bool enabled = false;
  CKRVString applyTo;      // the element-type wording; keys the duplicate tables
  CKRVString applyToType;  // the group: a document code or a scope word
  CKRVString formula;
  CKRVString severity;
  std::vector<CKRVString> classes;
  UNID unid{};  // of the rule document
};

struct RuleOutcome {
  uint8_t fired = 0;
  KRVSTATUS status = 0;  // 0 or the status that ended the evaluation
  const AuditRule* rule = nullptr;
};

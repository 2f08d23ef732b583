// Evaluating a rule's formula on one analysis document: calls of the truth-valued custom
// functions become "@True" or "@False", calls of the related-value functions become text
// constants, and the platform computes what is left.
#include <algorithm>
#include <cstring>
#include <string>

#include "audit/FormulaText.h"
#include "audit/QORDAudit.h"
#include "audit/RuleCallReader.h"
#include "core/handles/INAPHandle.h"
#include "core/messages/FrameworkMessageIds.h"
#include "model/QordMessageIds.h"
#include "rivov/formula.h"
#include "rivov/memory.h"

namespace {

// The prefix every custom function's name starts with.
constexpr std::string_view kCustomPrefix = "KRV";

using CustomFunction = KRVSTATUS (CQORDAudit::*)(NOTEHANDLE, const AuditRule&, std::string_view, RuleOutcome*,
                                                 size_t*);
// The truth-valued functions, each name with its "(", in the order they are tried.
struct CustomFunctionEntry {
  std::string_view name;
  CustomFunction function;
};
constexpr CustomFunctionEntry kCustomFunctions[] = {
    {"KRVRTContains(", &CQORDAudit::RichTextContains},  {"KRVAliasDuplicate(", &CQORDAudit::AliasDuplicate},
    {"KRVTitleDuplicate(", &CQORDAudit::TitleDuplicate}, {"KRVIncludeParent(", &CQORDAudit::IncludeParent},
    {"KRVSearchAll(", &CQORDAudit::SearchAll},          {"KRVIncludeChildren(", &CQORDAudit::IncludeChildren},
};

// The related-value functions; both names are 18 bytes with their "(".
constexpr std::string_view kParentValueCall = "KRVGetParentValue(";
constexpr std::string_view kChildValuesCall = "KRVGetChildValues(";

// Result types of a computed formula that can fire, and where their number stands.
struct FiringType {
  uint16_t type;
  size_t numberOffset;  // from the start of the result, type word included
};
constexpr FiringType kFiringTypes[] = {{TYPE_NUMBER, 2}, {TYPE_NUMBER_RANGE, 6}};

// Whether a computed value is a non-zero number (or a range whose first number is).
bool Fires(const uint8_t* result, uint32_t length) {
  uint16_t type = 0;
  if (length < sizeof type) return false;
  std::memcpy(&type, result, sizeof type);
  for (const FiringType& firing : kFiringTypes) {
    double number = 0;
    if (firing.type != type || length < firing.numberOffset + sizeof number) continue;
    std::memcpy(&number, result + firing.numberOffset, sizeof number);
    return number != 0;
  }
  return false;
}

}  // namespace

KRVSTATUS CQORDAudit::EvaluateRule(NOTEHANDLE document, const AuditRule& rule, RuleOutcome* outcome) {
  KRVSTATUS status = 0;
  if (rule.formula.IsEmpty()) {
    status = MSG_QORD_FILTER_EMPTY;
  } else {
    std::string text = rule.formula.GetText();
    for (size_t at = text.find(kCustomPrefix); at != std::string::npos; at = text.find(kCustomPrefix, at + 3)) {
      size_t callLength = 0;
      const KRVSTATUS called = CallCustomFunction(document, rule, std::string_view(text).substr(at), outcome,
                                                  &callLength);
      if (called == 0 || called == MSG_FILTER_IGNORED) {
        text.replace(at, callLength + 1, outcome->fired ? "@True" : "@False");
      } else if (called != MSG_ENTRY_NOT_FOUND) {
        status = called;
        break;
      }
    }
    if (status == 0) status = EvaluateFormula(document, std::move(text), &outcome->fired);
  }
  if (status) outcome->fired = 0;
  outcome->status = status;
  outcome->rule = &rule;
  return status;
}

KRVSTATUS CQORDAudit::CallCustomFunction(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                                         RuleOutcome* outcome, size_t* callLength) {
  for (const CustomFunctionEntry& entry : kCustomFunctions)
    if (text.starts_with(entry.name)) return (this->*entry.function)(document, rule, text, outcome, callLength);
  return MSG_ENTRY_NOT_FOUND;
}

KRVSTATUS CQORDAudit::EvaluateFormula(NOTEHANDLE document, std::string formula, uint8_t* fired) {
  *fired = 0;
  // One pass over both functions, so that no inserted value is read as a call.
  for (size_t at = 0;;) {
    const size_t call = std::min(formula.find(kParentValueCall, at), formula.find(kChildValuesCall, at));
    if (call == std::string::npos) break;
    const bool parent = formula.compare(call, kParentValueCall.size(), kParentValueCall) == 0;
    const size_t open = call + kParentValueCall.size();
    const size_t close = formula.find(')', open);
    if (close == std::string::npos) return MSG_BAD_FORMULA;
    const std::string argument = TrimBlanks(std::string_view(formula).substr(open, close - open));
    std::string value;
    bool found = false;
    const KRVSTATUS status = parent ? GetParentValue(document, argument, &value, &found, false)
                                    : GetChildValues(document, argument, &value, &found);
    if (status) return status;
    if (!found || value.empty()) value = "\"\"";
    formula.replace(call, close + 1 - call, value);
    at = call + value.size();
  }

  CINAPMemoryHandle compiled;
  uint16_t compiledLength = 0;
  if (KRVSTATUS status = CompileFormulaText(formula, &compiled, &compiledLength)) return status;
  HCOMPUTE compute = 0;
  const KRVSTATUS started = ComputeStart(0, MemLock(compiled.handle), compiledLength, &compute);
  MemUnlock(compiled.handle);
  if (started) return started;
  CINAPMemoryHandle result;
  uint32_t resultLength = 0;
  // A formula that cannot be computed does not fire; that is no error.
  if (ComputeEvaluate(compute, document, &result.handle, &resultLength, nullptr) == 0 && result.handle) {
    result.owns = true;
    *fired = Fires(static_cast<const uint8_t*>(MemLock(result.handle)), resultLength) ? 1 : 0;
    MemUnlock(result.handle);
  }
  return ComputeStop(compute);
}

KRVSTATUS CQORDAudit::EvaluateIncluded(NOTEHANDLE document, const AuditRule& rule, RuleOutcome* outcome) {
  if (m_includeDepth >= RULE_INCLUDE_DEPTH_MAX) return MSG_FILTER_CIRCULAR;
  ++m_includeDepth;
  const KRVSTATUS status = EvaluateRule(document, rule, outcome);
  --m_includeDepth;
  return status;
}

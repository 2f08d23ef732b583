// KRVIncludeParent and KRVIncludeChildren: the result of another rule evaluated on the
// nearest ancestor that has it, or combined over the child documents.
#include <string>

#include "audit/AncestorWalk.h"
#include "audit/DocumentCode.h"
#include "audit/QORDAudit.h"
#include "audit/RuleCallReader.h"
#include "core/handles/INAPHandle.h"
#include "core/items/IdentifierText.h"
#include "core/messages/FrameworkMessageIds.h"
#include "rivov/note.h"
#include "rivov/status.h"

namespace {

constexpr std::string_view kIncludeParent = "KRVIncludeParent(";
constexpr std::string_view kIncludeChildren = "KRVIncludeChildren(";
// The mode under which every child must fire; under any other one child is enough.
constexpr char kEveryChildMode[] = "AND";

// A quoted argument read up to its closing quote; false when either quote is missing.
bool ReadQuotedArgument(RuleCallReader& call, std::string* argument) {
  if (!call.Take('"')) return false;
  return call.ReadUpTo('"', argument);
}

// The rule id argument as a universal id: MSG_FILTER_CIRCULAR when it names the calling rule.
KRVSTATUS ParseRuleId(const std::string& argument, const AuditRule& caller, UNID* unid) {
  *unid = UNID{};
  ParseUnidText(TrimBlanks(argument).c_str(), unid);
  return SameUnid(*unid, caller.unid) ? MSG_FILTER_CIRCULAR : 0;
}

}  // namespace

KRVSTATUS CQORDAudit::IncludeParent(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                                    RuleOutcome* outcome, size_t* callLength) {
  RuleCallReader call(text, kIncludeParent);
  std::string argument;
  if (!ReadQuotedArgument(call, &argument) || !call.Take(')') || HasArgumentStopChar(argument))
    return MSG_BAD_FORMULA;
  *callLength = call.Position() - 1;
  UNID unid;
  if (KRVSTATUS status = ParseRuleId(argument, rule, &unid)) return status;

  outcome->fired = 0;
  AncestorWalk walk(*this, document);
  while (true) {
    const KRVSTATUS up = walk.Up();
    if (up == STATUS_NOT_FOUND) return MSG_FILTER_IGNORED;
    if (up) return up;
    if (const AuditRule* included = FindGroupRule(ReadDocumentCode(walk.Current()), unid)) {
      RuleOutcome nested;
      const KRVSTATUS status = EvaluateIncluded(walk.Current(), *included, &nested);
      outcome->fired = nested.fired;
      return status;
    }
  }
}

KRVSTATUS CQORDAudit::IncludeChildren(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                                      RuleOutcome* outcome, size_t* callLength) {
  RuleCallReader call(text, kIncludeChildren);
  std::string argument, mode;
  if (!ReadQuotedArgument(call, &argument)) return MSG_BAD_FORMULA;
  call.SkipBlanks(true);
  if (!call.Take(';') || !ReadQuotedArgument(call, &mode) || !call.Take(')') || HasArgumentStopChar(argument))
    return MSG_BAD_FORMULA;
  *callLength = call.Position() - 1;
  UNID unid;
  if (KRVSTATUS status = ParseRuleId(argument, rule, &unid)) return status;
  const bool everyChild = TrimBlanks(mode) == kEveryChildMode;

  outcome->fired = 0;
  UnidSet children;
  if (KRVSTATUS status = CollectChildren(document, std::string(), &children)) return status;
  for (const UnidSet::Key& key : children) {
    const UNID childUnid = UnidOfKey(key);
    CINAPNoteHandle child;
    NOTEID id = 0;
    if (KRVSTATUS status = NoteIdByUnid(m_analysisDb, &childUnid, 0, &id, &child.handle)) return status;
    child.owns = true;
    const AuditRule* included = FindGroupRule(ReadDocumentCode(child.handle), unid);
    if (!included) continue;
    RuleOutcome nested;
    const KRVSTATUS status = EvaluateIncluded(child.handle, *included, &nested);
    // Rules that include each other past the bound end the whole evaluation.
    if (status == MSG_FILTER_CIRCULAR) return status;
    if (status) continue;
    outcome->fired = nested.fired;
    if (everyChild ? !nested.fired : nested.fired) break;
  }
  return 0;
}

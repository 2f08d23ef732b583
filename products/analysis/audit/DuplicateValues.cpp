// KRVAliasDuplicate and KRVTitleDuplicate: whether a value of the document's item was met
// before, in this run, on a document of a rule with the same ApplyTo.
#include <algorithm>
#include <string>
#include <vector>

#include "audit/QORDAudit.h"
#include "audit/RuleCallReader.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/string/LmbcsText.h"
#include "design/itemvalues/ItemTextList.h"

namespace {

// Both functions run the same check and differ only in their name and in the table they pass, so
// aliases and titles never mix. The tables are members of CQORDAudit and grow as documents are
// evaluated, so what fires depends on the order of the walk.
constexpr std::string_view kAliasDuplicate = "KRVAliasDuplicate(";
constexpr std::string_view kTitleDuplicate = "KRVTitleDuplicate(";

bool SameValue(const CKRVString& left, const CKRVString& right) {
  return SameText(left, static_cast<uint32_t>(left.GetLength()), right, static_cast<uint32_t>(right.GetLength()),
                  COMPARE_TEXT_NOCASE);
}

}  // namespace

KRVSTATUS CQORDAudit::AliasDuplicate(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                                     RuleOutcome* outcome, size_t* callLength) {
  return IsDuplicateValue(document, rule, text, kAliasDuplicate.size(), m_aliases, outcome, callLength);
}

KRVSTATUS CQORDAudit::TitleDuplicate(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                                     RuleOutcome* outcome, size_t* callLength) {
  return IsDuplicateValue(document, rule, text, kTitleDuplicate.size(), m_titles, outcome, callLength);
}

KRVSTATUS CQORDAudit::IsDuplicateValue(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                                       size_t nameLength, SeenValueTable& table, RuleOutcome* outcome,
                                       size_t* callLength) {
  RuleCallReader call(text, text.substr(0, nameLength));
  std::string item;
  if (!call.ReadUpTo(')', &item)) return MSG_BAD_FORMULA;
  item = TrimBlanks(item);
  // An argument that is blank after trimming is refused here, before the table is touched.
  if (item.empty() || HasArgumentStopChar(item)) return MSG_BAD_FORMULA;
  *callLength = call.Position() - 1;

  std::vector<CKRVString> values;
  ReadTextListItem(document, item.c_str(), values);
  // The key is ApplyTo alone, without the item name. The first use creates an empty list, and the
  // reference lets the values added below outlast this call.
  std::vector<CKRVString>& seen = table[rule.applyTo];
  outcome->fired = 0;
  for (const CKRVString& value : values) {
    // The first match ends the loop: with B seen, a document holding A, B, C records A, fires on B
    // and never records C.
    if (std::any_of(seen.begin(), seen.end(), [&](const CKRVString& met) { return SameValue(met, value); })) {
      outcome->fired = 1;
      return 0;
    }
    // Recorded at once, so a value repeated within one document, such as x and X, fires too.
    seen.push_back(value);
  }
  return 0;
}

// Rule names and the one-line form of parse trees.
#include "language/rivovscript/ParseTreeText.h"

#include <array>

#include "language/rivovscript/RivovScriptRuleIds.h"
#include "language/rivovscript/RivovScriptTokenIds.h"
#include "language/rivovscript/TokenNames.h"

namespace {

// Turns a parse tree into one line by a depth-first walk that appends to a single string: rule
// nodes print through a name table indexed by rule id, token leaves through TokenName, some with
// their source text added.
struct RuleEntry {
  int32_t id;
  const char* name;
};

constexpr RuleEntry kRules[] = {
#include "language/rivovscript/RivovScriptRuleNames.inc"
};

// Filled at compile time; ids that no entry names keep "", so RuleName never hands back a null
// pointer.
constexpr std::array<const char*, RULE_ID_LIMIT> kRuleNamesById = [] {
  std::array<const char*, RULE_ID_LIMIT> names{};
  for (const char*& name : names) name = "";
  for (const RuleEntry& entry : kRules) names[entry.id] = entry.name;
  return names;
}();

bool ShowsText(int32_t tokenId) {
  switch (tokenId) {
    case TK_ID: case TK_PROCNAME: case TK_LABELNAME: case TK_INTEGERCONST: case TK_FLOATCONST: case TK_STRCONST:
      return true;
    default:
      return false;
  }
}

void Append(std::string& out, const ParseNode* node, const char* sourceText) {
  if (node->ruleId == RULE_TOKEN) {
    out += TokenName(node->tokenId);
    // The offset counts bytes in the lexed text, so sourceText must be the very text the tree was
    // parsed from.
    if (ShowsText(node->tokenId)) (out += ':').append(sourceText + node->tokenOffset, static_cast<size_t>(node->tokenLength));
    return;
  }
  out += RuleName(node->ruleId);
  out += '(';
  for (const ParseNode* child = node->firstChild; child; child = child->nextSibling) {
    // The blank goes before each child but the first, so a childless rule prints as its name and
    // "()".
    if (child != node->firstChild) out += ' ';
    Append(out, child, sourceText);
  }
  out += ')';
}

}  // namespace

const char* RuleName(int32_t ruleId) { return ruleId > 0 && ruleId < RULE_ID_LIMIT ? kRuleNamesById[ruleId] : ""; }

std::string FormatParseTree(const ParseNode* node, const char* sourceText) {
  std::string out;
  if (node) Append(out, node, sourceText);
  return out;
}

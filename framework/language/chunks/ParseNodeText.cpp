// Texts of parse nodes: token texts, subtree texts and child access, never past a node's
// children or the script's end.
#include "language/chunks/ParseNodeText.h"

#include <string>

#include "language/rivovscript/RivovScriptRuleIds.h"
#include "language/rivovscript/RivovScriptTokenIds.h"

namespace {

// Tokens written without a blank in front of them.
constexpr int32_t kTokensWithoutBlank[] = {TK_AMP, TK_COMMA, TK_DIV,    TK_DOLLAR, TK_DOT,       TK_EG,
                                           TK_EL,  TK_EQ,    TK_EOS,    TK_GE,     TK_GT,        TK_HAT,
                                           TK_INTDIV, TK_LE, TK_LPAREN, TK_LT,     TK_MINUS,     TK_NEQ,
                                           TK_NEQ2, TK_PLUS, TK_POUND,  TK_SEMICOLON, TK_STAR};

// Takes any token id outside the table as one that needs a blank, so a new operator token has to
// be added there to be joined to the text before it.
bool TakesBlank(int32_t tokenId) {
  for (int32_t id : kTokensWithoutBlank)
    if (id == tokenId) return false;
  return true;
}

bool TokenInScript(const ParseNode* node, const ScriptText& script) {
  // The offset is checked for a negative value before the casts, and the sum is formed in size_t,
  // where two int32_t values cannot overflow. A token ending exactly at the script's end is
  // accepted.
  return node && node->tokenLength > 0 && node->tokenOffset >= 0 &&
         static_cast<size_t>(node->tokenOffset) + static_cast<size_t>(node->tokenLength) <= script.length;
}

// Appends the node's own token first and then its children from left to right. The tokens x, = and
// 1 give " x= 1": the equals sign is in the table, the other two are not.
void AppendNodeText(const ParseNode* node, const ScriptText& script, std::string& out) {
  if (TokenInScript(node, script)) {
    if (TakesBlank(node->tokenId)) out.push_back(' ');
    out.append(script.text + node->tokenOffset, static_cast<size_t>(node->tokenLength));
  }
  for (const ParseNode* child = node->firstChild; child; child = child->nextSibling)
    AppendNodeText(child, script, out);
}

}  // namespace

const ParseNode* NodeChild(const ParseNode* node, int32_t index) {
  if (!node || index < 0) return nullptr;
  const ParseNode* child = node->firstChild;
  // Walks the sibling links, so the cost grows with `index`; an index beyond the last child ends
  // at null.
  for (int32_t i = 0; child && i < index; ++i) child = child->nextSibling;
  return child;
}

// Goes down one level only, whereas LastTokenLeaf follows the last children to the bottom.
const ParseNode* LastChildOrSelf(const ParseNode* node) {
  return node && node->lastChild ? node->lastChild : node;
}

const ParseNode* LastTokenLeaf(const ParseNode* node) {
  while (node && node->lastChild) node = node->lastChild;
  return node;
}

const ParseNode* FirstTokenLeaf(const ParseNode* node) {
  while (node && node->firstChild) node = node->firstChild;
  return node;
}

bool IsRule(const ParseNode* node, int32_t ruleId) { return node && node->ruleId == ruleId; }

bool IsTokenLeaf(const ParseNode* node, int32_t tokenId) {
  return node && node->ruleId == RULE_TOKEN && node->tokenId == tokenId;
}

CKRVString NodeTokenText(const ParseNode* node, const ScriptText& script) {
  if (!TokenInScript(node, script)) return CKRVString();
  return CKRVString(script.text, static_cast<size_t>(node->tokenOffset), static_cast<size_t>(node->tokenLength));
}

CKRVString NodeText(const ParseNode* node, const ScriptText& script) {
  if (!node) return CKRVString();
  std::string text;
  AppendNodeText(node, script, text);
  return CKRVString(text.data(), text.size());
}

CKRVString StrippedNodeText(const ParseNode* node, const ScriptText& script) {
  // The character dropped is the blank NodeText puts before a first token that takes one.
  return NodeText(node, script).Mid(1, -1);
}

CKRVString ScriptSpan(const ScriptText& script, int32_t begin, int32_t end) {
  // `end` is exclusive and may equal the script's length: 3 to 7 gives 4 bytes.
  if (begin < 0 || end <= begin || static_cast<size_t>(end) > script.length) return CKRVString();
  return CKRVString(script.text, static_cast<size_t>(begin), static_cast<size_t>(end - begin));
}

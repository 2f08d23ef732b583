// Texts of parse-tree nodes as the chunk builder reads them: a node's own token text, the
// text of its whole subtree with the blanks a reader expects, and its children by position.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/string/KRVString.h"
#include "language/rivovscript/ParseNode.h"

// The script a tree was parsed from; token offsets are byte offsets into it.
struct ScriptText {
  const char* text;
  size_t length;
};

// Child `index` among the node's children, or null (also for a null node).
const ParseNode* NodeChild(const ParseNode* node, int32_t index);
// The last child, or the node itself when it has none; the last token leaf of the subtree.
const ParseNode* LastChildOrSelf(const ParseNode* node);
const ParseNode* LastTokenLeaf(const ParseNode* node);
const ParseNode* FirstTokenLeaf(const ParseNode* node);
bool IsRule(const ParseNode* node, int32_t ruleId);
bool IsTokenLeaf(const ParseNode* node, int32_t tokenId);

// The node's token text (empty for a rule node or a null node).
CKRVString NodeTokenText(const ParseNode* node, const ScriptText& script);
// The subtree's token texts, each but operators and punctuation after one blank.
CKRVString NodeText(const ParseNode* node, const ScriptText& script);
// NodeText without its first character (empty below two characters).
CKRVString StrippedNodeText(const ParseNode* node, const ScriptText& script);
// The script bytes from `begin` to `end`; empty when the span is not inside the text.
CKRVString ScriptSpan(const ScriptText& script, int32_t begin, int32_t end);

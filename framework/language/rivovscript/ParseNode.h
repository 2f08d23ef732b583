// ParseNode: one node of the RivovScript parse tree, allocated from the parser's node heap
// and living as long as the parser. Token leaves carry their token's place and id.
#pragma once
#include <cstdint>

class CKRVGrammarParser;

struct ParseNode {
  int32_t openingIndex;       // token position when the node was opened
  uint8_t foldable;           // 1 for all but the root: replaced by its only child
  CKRVGrammarParser* parser;
  ParseNode* firstChild;
  ParseNode* nextSibling;
  ParseNode* parent;
  int32_t ruleId;             // RuleId of the rule that made the node
  int32_t tokenOffset;        // token leaves: byte offset of the text in the source
  int32_t tokenLength;        // token leaves: byte length of the text
  int32_t tokenLine;          // token leaves: line of the token
  int32_t tokenId;            // token leaves: TokenId; 0 otherwise
  ParseNode* lastChild;       // end of the child list, so appending never walks it
};

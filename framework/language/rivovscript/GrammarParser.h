// CKRVGrammarParser: the RivovScript grammar parser. Recursive descent with ordered choice
// and full rollback over the lexer's tokens; one method per grammar rule, generated from
// grammar/RivovScript.grammar. The tree folds single-child nodes and dissolves groups.
// Open nodes live on a stack of frames; closing copies a node that stays into the node
// heap, and a failed node rolls the heap back to where it stood when the node opened.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "language/rivovscript/LexerToken.h"
#include "language/rivovscript/NodeHeap.h"
#include "language/rivovscript/ParseNode.h"
#include "language/rivovscript/RivovScriptRuleIds.h"
#include "language/rivovscript/RivovScriptTokenIds.h"
#include "language/rivovscript/TokenSet.h"

// How a procedure or field may be named: by ID only, by any keyword too (class members),
// or by any keyword that does not open a member (fields of classes and types).
enum class NameForm { Plain, Keyword, Member };

class CKRVGrammarParser {
 public:
  // Limits of one parse; nothing stored depends on them.
  static constexpr int32_t kMaxOpenNodes = 4000;  // nesting that still fits on a thread's stack

  // Parsing: construct with the lexer's tokens (borrowed until Parse returns) and the text
  // they were lexed from, call Parse once, read the tree under Root(), then destroy.
  CKRVGrammarParser(const LexerTokenList& tokens, const char* sourceText);
  ~CKRVGrammarParser();
  CKRVGrammarParser(const CKRVGrammarParser&) = delete;
  CKRVGrammarParser& operator=(const CKRVGrammarParser&) = delete;

  // Parses the whole token list; throws CParseException on a syntax error.
  void Parse();

  // The tree and the text its token leaves point into.
  ParseNode* Root() const { return m_root; }
  const char* SourceText() const { return m_sourceText.get(); }

 private:
  // Engine: token matches, nodes and lists.
  bool MatchToken(int32_t id);
  bool MatchAnyToken();
  bool MatchTokenSet(const TokenSet& set);
  bool MatchKeywordAsName(NameForm form);
  bool StartsWith(const TokenSet& first);
  ParseNode* OpenNode(int32_t ruleId);
  bool FinishRule(bool success, int32_t ruleId);
  bool CloseNode();
  void ReleaseNode();
  ParseNode* NewHeapNode(const ParseNode& value);
  static void AppendChildren(ParseNode* parent, ParseNode* first, ParseNode* last);
  void AddTokenLeaf();
  bool ParseSeparatedList(bool (CKRVGrammarParser::*item)(), int32_t separatorToken);
  bool ParseRuleSeparatedList(bool (CKRVGrammarParser::*item)(), bool (CKRVGrammarParser::*separator)());
  [[noreturn]] void ThrowSyntaxError();

  // A group node around a sub-expression: dissolves into its parent on success.
  template <class Body>
  bool Group(Body&& body) {
    OpenNode(RULE_GROUP);
    return FinishRule(body(), RULE_GROUP);
  }
  // A group that fails unless it took at least one token.
  template <class Body>
  bool GroupTakingTokens(Body&& body) {
    const int32_t before = m_position;
    OpenNode(RULE_GROUP);
    const bool matched = body();
    return FinishRule(matched && m_position > before, RULE_GROUP);
  }
  // Zero or more: stops at the first failure, or at a match that took no token.
  template <class Body>
  bool Repeat(Body&& body) {
    for (;;) {
      const int32_t before = m_position;
      if (!body() || m_position == before) return true;
    }
  }

  // Rules.
#include "language/rivovscript/RivovScriptRules.inc"

  CHeapImplWin32 m_nodeHeap;
  std::span<const LexerToken> m_tokens;
  std::vector<int32_t> m_tokenIds;
  int32_t m_tokenCount = 0;
  int32_t m_position = 0;
  int32_t m_furthestPosition = 0;
  std::unique_ptr<char[]> m_sourceText;
  int32_t m_sourceLength = 0;
  ParseNode* m_currentNode = nullptr;
  ParseNode* m_root = nullptr;
  // An open node and the heap's mark when it opened.
  struct OpenFrame {
    ParseNode node;
    void* heapMark;
  };
  std::vector<OpenFrame> m_open;  // reserved once: frames never move
};

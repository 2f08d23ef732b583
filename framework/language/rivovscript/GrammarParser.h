// CKRVGrammarParser: the RivovScript grammar parser. Recursive descent with ordered choice
// and full rollback over the lexer's tokens; one method per grammar rule, generated from
// grammar/RivovScript.grammar. The tree folds single-child nodes and dissolves groups.
// A rule's matches join the node above it at once: when the rule ends with one match, that
// is its folded node already; with any other number a node is made in the node heap and
// takes them over. A failed rule or group cuts its matches off again and rolls the heap back
// to where it stood when the rule or group began. A rule that always ends with one child
// (one call or token, or a choice of them) only counts towards the nesting limit. The
// engine steps every rule runs are inline, below the class.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "language/rivovscript/LexerToken.h"
#include "language/rivovscript/NodeHeap.h"
#include "language/rivovscript/ParseException.h"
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
  template <size_t N>
  bool StartsWithTokens(const TokenSet (&leads)[N]);
  bool MissCounts(int32_t position);
  void MissAt(int32_t position, int32_t expected);
  void MissAt(int32_t position, const TokenSet& expected);
  ParseNode* NewHeapNode();
  static void AppendChildren(ParseNode* parent, ParseNode* first, ParseNode* last);
  void AddTokenLeaf();
  // Lists of items with a separator between each two: a token, or a rule's match. Each list
  // is its own instance, so its calls are direct.
  template <bool (CKRVGrammarParser::*Item)()>
  bool ParseSeparatedList(int32_t separatorToken);
  template <bool (CKRVGrammarParser::*Item)(), bool (CKRVGrammarParser::*Separator)()>
  bool ParseRuleSeparatedList();
  [[noreturn]] void ThrowSyntaxError();
  [[noreturn]] void ThrowNestedTooDeeply();
  [[noreturn]] void ThrowAt(ParseErrorKind kind, const char* message);

  // Where a rule or group began: the last match then, the token position and the heap.
  struct GroupMark {
    ParseNode* lastChild;
    int32_t position;
    void* heapMark;
  };
  GroupMark OpenGroup();
  bool FinishGroup(bool success, const GroupMark& mark);
  // A rule that makes a node of its own unless it ends with exactly one match.
  GroupMark OpenNode() { return OpenGroup(); }
  bool FinishRule(bool success, const GroupMark& mark, int32_t ruleId);
  void KeepNode(const GroupMark& mark, ParseNode* first, int32_t ruleId);
  // A rule whose node would always fold: it counts towards the nesting limit only.
  void EnterFoldingRule();
  bool LeaveFoldingRule(bool success);

  // A group around a sub-expression: its matches stay with the open node on success.
  template <class Body>
  bool Group(Body&& body) {
    const GroupMark mark = OpenGroup();
    return FinishGroup(body(), mark);
  }
  // A group that fails unless it took at least one token.
  template <class Body>
  bool GroupTakingTokens(Body&& body) {
    const GroupMark mark = OpenGroup();
    const bool matched = body();
    return FinishGroup(matched && m_position > mark.position, mark);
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
  // The tokens' ids, then kNoToken: no token set holds it and no rule matches it, so a test
  // of the token at the position (never past the end) needs no bounds check.
  static constexpr int32_t kNoToken = TK_NONE;
  std::vector<int32_t> m_tokenIds;
  int32_t m_tokenCount = 0;
  int32_t m_position = 0;
  int32_t m_furthestPosition = 0;
  TokenSet m_expected;  // the tokens tried at the furthest position
  std::unique_ptr<char[]> m_sourceText;
  int32_t m_sourceLength = 0;
  ParseNode* m_root = nullptr;  // every match joins it first, and rules take theirs over
  int32_t m_openNodes = 0;  // rules and groups begun and not yet finished
};

// ---- the engine steps every rule runs -----------------------------------------------------

// A failed match at `position`: the syntax error names the furthest one, with the tokens
// tried there. A miss further on forgets what was tried before it.
inline bool CKRVGrammarParser::MissCounts(int32_t position) {
  if (position < m_furthestPosition) return false;
  if (position > m_furthestPosition) {
    m_furthestPosition = position;
    m_expected = {};
  }
  return true;
}

inline void CKRVGrammarParser::MissAt(int32_t position, int32_t expected) {
  if (MissCounts(position)) m_expected.Add(expected);
}

inline void CKRVGrammarParser::MissAt(int32_t position, const TokenSet& expected) {
  if (MissCounts(position)) m_expected.Add(expected);
}

// A rule's quick test of its first token; a miss counts like a failed token match.
inline bool CKRVGrammarParser::StartsWith(const TokenSet& first) {
  if (first.Contains(m_tokenIds[static_cast<size_t>(m_position)])) return true;
  MissAt(m_position, first);
  return false;
}

// The same test of the tokens a rule's first elements take one each; a miss counts like
// the failed match of the first token that does not fit.
template <size_t N>
inline bool CKRVGrammarParser::StartsWithTokens(const TokenSet (&leads)[N]) {
  for (size_t i = 0; i < N; ++i) {
    const int32_t at = m_position + static_cast<int32_t>(i);
    if (at >= m_tokenCount || !leads[i].Contains(m_tokenIds[static_cast<size_t>(at)])) {
      MissAt(at, leads[i]);
      return false;
    }
  }
  return true;
}

inline bool CKRVGrammarParser::MatchToken(int32_t id) {
  if (m_tokenIds[static_cast<size_t>(m_position)] != id) {
    MissAt(m_position, id);
    return false;
  }
  AddTokenLeaf();
  return true;
}

inline bool CKRVGrammarParser::MatchTokenSet(const TokenSet& set) {
  if (!set.Contains(m_tokenIds[static_cast<size_t>(m_position)])) {
    MissAt(m_position, set);
    return false;
  }
  AddTokenLeaf();
  return true;
}

// Room for a node in the heap, filled in by the caller.
inline ParseNode* CKRVGrammarParser::NewHeapNode() {
  auto* node = static_cast<ParseNode*>(m_nodeHeap.Allocate(sizeof(ParseNode)));
  if (!node) ThrowAt(ParseErrorKind::kOutOfMemory, "Out of memory");
  return node;
}

// Links first..last (siblings already) at the end of the parent's child list.
inline void CKRVGrammarParser::AppendChildren(ParseNode* parent, ParseNode* first, ParseNode* last) {
  for (ParseNode* moved = first;; moved = moved->nextSibling) {
    moved->parent = parent;
    if (moved == last) break;
  }
  last->nextSibling = nullptr;
  if (parent->lastChild) parent->lastChild->nextSibling = first;
  else parent->firstChild = first;
  parent->lastChild = last;
}

// A token leaf has no children, so it stays as itself.
inline void CKRVGrammarParser::AddTokenLeaf() {
  const LexerToken& token = m_tokens[static_cast<size_t>(m_position)];
  ParseNode* leaf = NewHeapNode();
  *leaf = ParseNode{m_position, 1, this, nullptr, nullptr, m_root, RULE_TOKEN, token.start, token.end - token.start,
                    token.line, token.id, nullptr};
  if (m_root->lastChild) m_root->lastChild->nextSibling = leaf;
  else m_root->firstChild = leaf;
  m_root->lastChild = leaf;
  ++m_position;
}

inline CKRVGrammarParser::GroupMark CKRVGrammarParser::OpenGroup() {
  if (m_openNodes >= kMaxOpenNodes) ThrowNestedTooDeeply();
  ++m_openNodes;
  return GroupMark{m_root->lastChild, m_position, m_nodeHeap.Mark()};
}

inline void CKRVGrammarParser::EnterFoldingRule() {
  if (m_openNodes >= kMaxOpenNodes) ThrowNestedTooDeeply();
  ++m_openNodes;
}

inline bool CKRVGrammarParser::LeaveFoldingRule(bool success) {
  --m_openNodes;
  return success;
}

// A failed group cuts the matches joined since it began off again.
inline bool CKRVGrammarParser::FinishGroup(bool success, const GroupMark& mark) {
  --m_openNodes;
  if (success) return true;
  m_root->lastChild = mark.lastChild;
  if (mark.lastChild) mark.lastChild->nextSibling = nullptr;
  else m_root->firstChild = nullptr;
  m_position = mark.position;
  m_nodeHeap.ReleaseTo(mark.heapMark);
  return false;
}

// A rule that matched keeps a single match as it is (its node folds) and puts any other
// number of matches under a node of its own.
inline bool CKRVGrammarParser::FinishRule(bool success, const GroupMark& mark, int32_t ruleId) {
  if (!success) return FinishGroup(false, mark);
  --m_openNodes;
  ParseNode* first = mark.lastChild ? mark.lastChild->nextSibling : m_root->firstChild;
  if (!first || first != m_root->lastChild) KeepNode(mark, first, ruleId);
  return true;
}

template <bool (CKRVGrammarParser::*Item)()>
bool CKRVGrammarParser::ParseSeparatedList(int32_t separatorToken) {
  if (!(this->*Item)()) return false;
  while (Group([&] { return MatchToken(separatorToken) && (this->*Item)(); })) {
  }
  return true;
}

template <bool (CKRVGrammarParser::*Item)(), bool (CKRVGrammarParser::*Separator)()>
bool CKRVGrammarParser::ParseRuleSeparatedList() {
  if (!(this->*Item)()) return false;
  while (Group([&] { return (this->*Separator)() && (this->*Item)(); })) {
  }
  return true;
}

// The parser engine: token matching, opening, closing (with folding) and releasing nodes,
// the separated lists and the top-level parse with its error message.
#include "language/rivovscript/GrammarParser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "language/rivovscript/ParseException.h"
#include "language/rivovscript/TokenNames.h"

namespace {

// Keywords that cannot name a field of a class or type: they open a member.
constexpr TokenSet kNotAMemberName = MakeTokenSet({TK_PUBLIC, TK_PRIVATE, TK_STATIC, TK_SUB, TK_FUNCTION,
                                                   TK_PROPERTY, TK_GET, TK_SET, TK_NEW, TK_DELETE, TK_REM});

// How many tokens around the error the message shows.
constexpr int32_t kErrorTokensBefore = 3;
constexpr int32_t kErrorTokensAfter = 8;

[[noreturn]] void Throw(const char* message) { throw CParseException(CKRVString(message)); }

}  // namespace

CKRVGrammarParser::CKRVGrammarParser(const LexerTokenList& tokens, const char* sourceText)
    : m_tokens(tokens), m_tokenCount(static_cast<int32_t>(tokens.size())) {
  m_tokenIds.reserve(tokens.size());
  for (const LexerToken& token : tokens) m_tokenIds.push_back(token.id);
  if (sourceText) {
    const size_t length = std::strlen(sourceText);
    m_sourceLength = static_cast<int32_t>(std::min<size_t>(length, INT32_MAX));
    m_sourceText.reset(new char[length + 1]);
    std::memcpy(m_sourceText.get(), sourceText, length + 1);
  }
  m_open.reserve(kMaxOpenNodes);
  m_root = static_cast<ParseNode*>(m_nodeHeap.Allocate(sizeof(ParseNode)));
  if (m_root) *m_root = ParseNode{0, 0, this, nullptr, nullptr, nullptr, RULE_ROOT, 0, 0, 0, 0, nullptr};
  m_currentNode = m_root;
}

CKRVGrammarParser::~CKRVGrammarParser() = default;

// ---- nodes ----------------------------------------------------------------------------

ParseNode* CKRVGrammarParser::OpenNode(int32_t ruleId) {
  if (m_open.size() >= static_cast<size_t>(kMaxOpenNodes)) Throw("Script nested too deeply");
  OpenFrame& frame = m_open.emplace_back();
  frame.node = ParseNode{m_position, 1, this, nullptr, nullptr, m_currentNode, ruleId, 0, 0, 0, 0, nullptr};
  frame.heapMark = m_nodeHeap.Mark();
  m_currentNode = &frame.node;
  return m_currentNode;
}

bool CKRVGrammarParser::FinishRule(bool success, int32_t ruleId) {
  if (m_open.empty() || m_currentNode->ruleId != ruleId) throw CParseException();
  if (success) return CloseNode();
  ReleaseNode();
  return false;
}

ParseNode* CKRVGrammarParser::NewHeapNode(const ParseNode& value) {
  auto* node = static_cast<ParseNode*>(m_nodeHeap.Allocate(sizeof(ParseNode)));
  if (!node) Throw("Out of memory");
  *node = value;
  return node;
}

// Links first..last (siblings already) at the end of the parent's child list.
void CKRVGrammarParser::AppendChildren(ParseNode* parent, ParseNode* first, ParseNode* last) {
  for (ParseNode* moved = first;; moved = moved->nextSibling) {
    moved->parent = parent;
    if (moved == last) break;
  }
  last->nextSibling = nullptr;
  if (parent->lastChild) parent->lastChild->nextSibling = first;
  else parent->firstChild = first;
  parent->lastChild = last;
}

// Closes the current node: a group or a single-child node hands its children to its
// parent; any other node is kept, copied into the heap, at the end of the parent's list.
bool CKRVGrammarParser::CloseNode() {
  const ParseNode& node = m_open.back().node;
  ParseNode* parent = node.parent;
  const bool dissolve = node.ruleId == RULE_GROUP || (node.foldable && node.firstChild && node.firstChild == node.lastChild);
  if (dissolve) {
    if (node.firstChild) AppendChildren(parent, node.firstChild, node.lastChild);
  } else {
    ParseNode* kept = NewHeapNode(node);
    for (ParseNode* child = kept->firstChild; child; child = child->nextSibling) child->parent = kept;
    AppendChildren(parent, kept, kept);
  }
  m_open.pop_back();
  m_currentNode = parent;
  return true;
}

// Rolls the current node back: its position, and every node allocated since it opened.
void CKRVGrammarParser::ReleaseNode() {
  const OpenFrame& frame = m_open.back();
  m_position = frame.node.openingIndex;
  m_currentNode = frame.node.parent;
  m_nodeHeap.ReleaseTo(frame.heapMark);
  m_open.pop_back();
}

// ---- tokens ---------------------------------------------------------------------------

// A token leaf has no children, so it stays as itself.
void CKRVGrammarParser::AddTokenLeaf() {
  const LexerToken& token = m_tokens[static_cast<size_t>(m_position)];
  ParseNode* leaf = NewHeapNode(ParseNode{m_position, 1, this, nullptr, nullptr, m_currentNode, RULE_TOKEN, token.start,
                                          token.end - token.start, token.line, token.id, nullptr});
  AppendChildren(m_currentNode, leaf, leaf);
  ++m_position;
}

bool CKRVGrammarParser::MatchToken(int32_t id) {
  if (m_position >= m_tokenCount || m_tokenIds[static_cast<size_t>(m_position)] != id) {
    m_furthestPosition = std::max(m_furthestPosition, m_position);
    return false;
  }
  AddTokenLeaf();
  return true;
}

bool CKRVGrammarParser::MatchAnyToken() {
  if (m_position >= m_tokenCount) return false;
  AddTokenLeaf();
  return true;
}

bool CKRVGrammarParser::MatchTokenSet(const TokenSet& set) {
  if (m_position >= m_tokenCount || !set.Contains(m_tokenIds[static_cast<size_t>(m_position)])) {
    m_furthestPosition = std::max(m_furthestPosition, m_position);
    return false;
  }
  AddTokenLeaf();
  return true;
}

// A rule's quick test of its first token; a miss counts like a failed token match.
bool CKRVGrammarParser::StartsWith(const TokenSet& first) {
  if (m_position < m_tokenCount && first.Contains(m_tokenIds[static_cast<size_t>(m_position)])) return true;
  m_furthestPosition = std::max(m_furthestPosition, m_position);
  return false;
}

bool CKRVGrammarParser::MatchKeywordAsName(NameForm form) {
  if (form == NameForm::Plain || m_position >= m_tokenCount) return false;
  const LexerToken& token = m_tokens[static_cast<size_t>(m_position)];
  if (!token.isKeyword || (form == NameForm::Member && kNotAMemberName.Contains(token.id))) return false;
  return MatchAnyToken();
}

// ---- lists ----------------------------------------------------------------------------

bool CKRVGrammarParser::ParseSeparatedList(bool (CKRVGrammarParser::*item)(), int32_t separatorToken) {
  if (!(this->*item)()) return false;
  while (Group([&] { return MatchToken(separatorToken) && (this->*item)(); })) {
  }
  return true;
}

bool CKRVGrammarParser::ParseRuleSeparatedList(bool (CKRVGrammarParser::*item)(),
                                               bool (CKRVGrammarParser::*separator)()) {
  if (!(this->*item)()) return false;
  while (Group([&] { return (this->*separator)() && (this->*item)(); })) {
  }
  return true;
}

// ---- the whole script -----------------------------------------------------------------

void CKRVGrammarParser::Parse() {
  if (!m_sourceText) Throw("Not initialized");
  if (!m_root) Throw("Out of memory");
  const ParseNode* list = OpenNode(RULE_STATEMENT_LIST);
  for (;;) {
    const int32_t before = m_position;
    if (!ParseStatement() || m_position == before) break;
  }
  if (m_currentNode != list) throw CParseException();
  CloseNode();
  if (m_position != m_tokenCount) ThrowSyntaxError();
  if (m_currentNode != m_root) Throw("Parse tree corrupt");
}

// "Parser barfed at <index>: <token name>:" and the texts of the tokens around the index.
void CKRVGrammarParser::ThrowSyntaxError() {
  const int32_t index = m_furthestPosition != 0 ? m_furthestPosition : m_position;
  m_position = index;
  char header[96];
  if (index < m_tokenCount)
    std::snprintf(header, sizeof header, "Parser barfed at %d: %s:", index,
                  TokenName(m_tokenIds[static_cast<size_t>(index)]));
  else
    std::snprintf(header, sizeof header, "Parser barfed at %d: end of input:", index);
  std::string message = header;
  const int32_t first = std::max(0, index - kErrorTokensBefore);
  const int32_t last = std::min(m_tokenCount - 1, index + kErrorTokensAfter);
  for (int32_t i = first; i <= last; ++i) {
    const LexerToken& token = m_tokens[static_cast<size_t>(i)];
    const int32_t start = std::clamp(token.start, 0, m_sourceLength);
    const int32_t end = std::clamp(token.end, start, m_sourceLength);
    message.append(m_sourceText.get() + start, static_cast<size_t>(end - start));
    message += ' ';
  }
  throw CParseException(CKRVString(message.c_str()));
}

// The parser engine: token matching, keeping the nodes of rules that do not fold, and the
// top-level parse with its error message.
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
  m_tokenIds.reserve(tokens.size() + 1);
  for (const LexerToken& token : tokens) m_tokenIds.push_back(token.id);
  m_tokenIds.push_back(kNoToken);
  if (sourceText) {
    const size_t length = std::strlen(sourceText);
    m_sourceLength = static_cast<int32_t>(std::min<size_t>(length, INT32_MAX));
    m_sourceText.reset(new char[length + 1]);
    std::memcpy(m_sourceText.get(), sourceText, length + 1);
  }
  m_root = static_cast<ParseNode*>(m_nodeHeap.Allocate(sizeof(ParseNode)));
  if (m_root) *m_root = ParseNode{0, 0, this, nullptr, nullptr, nullptr, RULE_ROOT, 0, 0, 0, 0, nullptr};
}

CKRVGrammarParser::~CKRVGrammarParser() = default;

// ---- tokens ---------------------------------------------------------------------------

bool CKRVGrammarParser::MatchAnyToken() {
  if (m_position >= m_tokenCount) return false;
  AddTokenLeaf();
  return true;
}

bool CKRVGrammarParser::MatchKeywordAsName(NameForm form) {
  if (form == NameForm::Plain || m_position >= m_tokenCount) return false;
  const LexerToken& token = m_tokens[static_cast<size_t>(m_position)];
  if (!token.isKeyword || (form == NameForm::Member && kNotAMemberName.Contains(token.id))) return false;
  return MatchAnyToken();
}

// ---- nodes ----------------------------------------------------------------------------

// Puts the matches from `first` on (none when it is null) under a new node in their place.
void CKRVGrammarParser::KeepNode(const GroupMark& mark, ParseNode* first, int32_t ruleId) {
  ParseNode* last = first ? m_root->lastChild : nullptr;
  ParseNode* kept = NewHeapNode();
  *kept = ParseNode{mark.position, 1, this, first, nullptr, m_root, ruleId, 0, 0, 0, 0, last};
  for (ParseNode* child = first; child; child = child->nextSibling) child->parent = kept;
  m_root->lastChild = mark.lastChild;
  if (mark.lastChild) mark.lastChild->nextSibling = nullptr;
  else m_root->firstChild = nullptr;
  AppendChildren(m_root, kept, kept);
}

// ---- the whole script -----------------------------------------------------------------

void CKRVGrammarParser::Parse() {
  if (!m_sourceText) Throw("Not initialized");
  if (!m_root) ThrowAt(ParseErrorKind::kOutOfMemory, "Out of memory");
  const GroupMark list = OpenNode();
  for (;;) {
    const int32_t before = m_position;
    if (!ParseStatement() || m_position == before) break;
  }
  FinishRule(true, list, RULE_STATEMENT_LIST);
  if (m_position != m_tokenCount) ThrowSyntaxError();
}

// A failure at the current position, with that token's line (the last token's at the end).
void CKRVGrammarParser::ThrowAt(ParseErrorKind kind, const char* message) {
  const int32_t at = std::min(m_position, m_tokenCount - 1);
  const int32_t line = at >= 0 ? m_tokens[static_cast<size_t>(at)].line : 0;
  throw CParseException(kind, CKRVString(message), m_position, line);
}

void CKRVGrammarParser::ThrowNestedTooDeeply() { ThrowAt(ParseErrorKind::kNestedTooDeeply, "Script nested too deeply"); }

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
  const int32_t at = std::min(index, m_tokenCount - 1);
  const int32_t line = at >= 0 ? m_tokens[static_cast<size_t>(at)].line : 0;
  throw CParseException(ParseErrorKind::kSyntax, CKRVString(message.c_str()), index, line,
                        index == m_furthestPosition ? m_expected : TokenSet{});
}

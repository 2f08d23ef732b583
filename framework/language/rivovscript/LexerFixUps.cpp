// The fix-up passes of CLexer over the finished token list: they settle what the flat
// grammar cannot (bare End, labels, keywords used as names, calls without Call, and Next
// with two loop variables).
#include <vector>

#include "language/rivovscript/Lexer.h"
#include "language/rivovscript/ParseException.h"
#include "language/rivovscript/TokenNames.h"
#include "language/rivovscript/TokenSet.h"

namespace {

bool IsOneOf(int32_t id, std::initializer_list<int32_t> ids) {
  for (int32_t candidate : ids)
    if (id == candidate) return true;
  return false;
}

// Tokens after which a statement starts, and the names a call statement starts with.
constexpr TokenSet kBeforeStatement = MakeTokenSet({TK_EOL, TK_EOS, TK_THEN, TK_ELSE});
constexpr TokenSet kCallName = MakeTokenSet({TK_ID, TK_ME});

// For each LPAREN, the index of its RPAREN (nesting counted), or SIZE_MAX when unclosed.
std::vector<size_t> MatchParentheses(const LexerTokenList& tokens) {
  std::vector<size_t> match(tokens.size(), SIZE_MAX);
  std::vector<size_t> open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].id == TK_LPAREN) {
      open.push_back(i);
    } else if (tokens[i].id == TK_RPAREN && !open.empty()) {
      match[open.back()] = i;
      open.pop_back();
    }
  }
  return match;
}

}  // namespace

void CLexer::FixUpTokens() {
  if (m_tokens.back().id != TK_EOL) Append(TK_EOL, 0, 0, 0, m_line);
  MarkEndStatements();
  MarkLabels();
  ReclassifyKeywords();
  MarkCallStatements();
  SplitNextVariables();
}

// End not followed by the word of a block it closes is the End statement.
void CLexer::MarkEndStatements() {
  for (size_t i = 0; i + 1 < m_tokens.size(); ++i) {
    if (m_tokens[i].id != TK_END) continue;
    if (!IsOneOf(IdAt(i + 1), {TK_CLASS, TK_FORALL, TK_FUNCTION, TK_IF, TK_PROPERTY, TK_SELECT, TK_SUB,
                               TK_TYPE, TK_WITH}))
      m_tokens[i].id = TK_ENDSTMT;
  }
}

// A name that opens a line and is followed by ":" is a label.
void CLexer::MarkLabels() {
  for (size_t i = 0; i + 1 < m_tokens.size(); ++i) {
    if (m_tokens[i].id == TK_ID && (i == 0 || IdAt(i - 1) == TK_EOL) && IdAt(i + 1) == TK_EOS)
      m_tokens[i].id = TK_LABELNAME;
  }
}

// Keywords used as names become ID. The final EOL is never renamed, so the list keeps it.
void CLexer::ReclassifyKeywords() {
  const size_t last = m_tokens.size() - 1;
  auto rename = [&](size_t index) {
    if (index < last) m_tokens[index].id = TK_ID;
  };
  for (size_t i = 0; i < m_tokens.size(); ++i) {
    LexerToken& token = m_tokens[i];
    if (!token.isKeyword) continue;
    if (i > 0 && IdAt(i - 1) == TK_DOT) {
      token.id = TK_ID;
    } else if (token.id == TK_TEXT) {
      if (i > 0 && IdAt(i - 1) != TK_COMPARE) token.id = TK_ID;
    } else if (token.id == TK_DECLARE) {
      if (IsOneOf(IdAt(i + 1), {TK_SUB, TK_FUNCTION})) rename(i + 2);
      else if (IdAt(i + 1) == TK_PROPERTY) rename(i + 3);
    } else if (token.id == TK_COMPARE) {
      if (i > 0 && IdAt(i - 1) != TK_OPTION) token.id = TK_ID;
    }
  }
}

// A statement that starts with a designator and is no assignment or declaration is a call:
// its last name becomes PROCNAME.
void CLexer::MarkCallStatements() {
  const std::vector<size_t> closing = MatchParentheses(m_tokens);
  for (m_scanIndex = 0; m_scanIndex < m_tokens.size(); ++m_scanIndex) {
    if (m_scanIndex > 0 && !kBeforeStatement.Contains(IdAt(m_scanIndex - 1))) continue;
    size_t k = m_scanIndex;
    LexerToken* name = nullptr;
    for (;;) {
      while (IdAt(k) == TK_DOT) ++k;
      if (!kCallName.Contains(IdAt(k))) {
        name = nullptr;
        break;
      }
      name = &m_tokens[k++];
      while (IdAt(k) == TK_LPAREN && closing[k] != SIZE_MAX) k = closing[k] + 1;
      if (IdAt(k) != TK_DOT) break;
      ++k;
    }
    if (!name || IsOneOf(IdAt(k), {TK_EQ, TK_AS, TK_LIST})) continue;
    if (name->id == TK_ME)
      throw CParseException(ParseErrorKind::kMeCalled, CKRVString(), static_cast<int32_t>(name - m_tokens.data()),
                            name->line);
    name->id = TK_PROCNAME;
  }
}

// Next i, k reads as Next i : Next (the copy points at the first Next's text).
void CLexer::SplitNextVariables() {
  for (size_t j = 2; j + 2 < m_tokens.size(); ++j) {  // the final EOL stays
    if (IdAt(j - 2) == TK_NEXT && IdAt(j - 1) == TK_ID && IdAt(j) == TK_COMMA) {
      m_tokens[j].id = TK_EOS;
      m_tokens[j + 1] = m_tokens[j - 2];
    }
  }
}

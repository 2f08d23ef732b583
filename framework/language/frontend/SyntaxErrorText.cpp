// Sentences for the front end's errors, one per kind of parse failure.
#include "language/frontend/SyntaxErrorText.h"

#include <vector>

#include "language/rivovscript/TokenNames.h"

namespace {

// The longest part of a statement an error quotes; a longer one keeps its end.
constexpr size_t kQuoteLength = 40;
// How many tokens an expected list names before it says nothing instead.
constexpr size_t kMostNamed = 3;

// Tokens that may follow any complete operand: tried at every position after one, they say
// nothing of what the statement lacks.
constexpr TokenSet kContinuations = MakeTokenSet({TK_IMP, TK_EQV, TK_XOR, TK_OR, TK_AND, TK_EQ, TK_LT, TK_GT, TK_LE,
                                                  TK_GE, TK_EL, TK_EG, TK_NEQ, TK_NEQ2, TK_LIKE, TK_IS, TK_ISA,
                                                  TK_AMP, TK_PLUS, TK_MINUS, TK_MOD, TK_INTDIV, TK_STAR, TK_DIV,
                                                  TK_HAT, TK_DOT, TK_LPAREN});
// A token only a statement begins with: a list holding it reads as "a statement".
constexpr int32_t kStatementStart = TK_DIM;
constexpr int32_t kStatementEnds[] = {TK_EOL, TK_EOS};

// Tokens written as symbols, and keywords whose words are not the name's capitalised form.
struct Spelling {
  int32_t id;
  const char* text;
};
constexpr Spelling kSpellings[] = {
    {TK_LPAREN, "("},    {TK_RPAREN, ")"},     {TK_COMMA, ","},      {TK_EQ, "="},        {TK_DOT, "."},
    {TK_SEMICOLON, ";"}, {TK_POUND, "#"},      {TK_EOS, ":"},
    {TK_ELSEIF, "ElseIf"}, {TK_GOTO, "GoTo"}, {TK_FORALL, "ForAll"}, {TK_ENDSTMT, "End"}, {TK_BYVAL, "ByVal"},
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool IsStatementEnd(int32_t id) { return id == kStatementEnds[0] || id == kStatementEnds[1]; }

// A token id as the author writes it: its symbol quoted, else its word capitalised ("Then").
std::string Spelled(int32_t id) {
  for (const Spelling& spelling : kSpellings)
    if (spelling.id == id) return spelling.text[0] >= 'A' && spelling.text[0] <= 'Z' ? spelling.text : Quoted(spelling.text);
  std::string word = TokenName(id);
  for (size_t i = 1; i < word.size(); ++i)
    if (word[i] >= 'A' && word[i] <= 'Z') word[i] = static_cast<char>(word[i] - 'A' + 'a');
  return word;
}

// The source text of tokens first..last on one line: line ends and tabs as blanks, and
// only the end of what is longer than a quote.
std::string SourceOf(const LexerTokenList& tokens, size_t first, size_t last, std::string_view script) {
  const size_t start = static_cast<size_t>(tokens[first].start), end = static_cast<size_t>(tokens[last].end);
  if (start >= end || end > script.size()) return {};
  std::string text;
  for (char c : script.substr(start, end - start)) {
    const char blank = c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
    if (blank != ' ' || (!text.empty() && text.back() != ' ')) text += blank;
  }
  if (text.size() <= kQuoteLength) return text;
  const size_t blank = text.find(' ', text.size() - kQuoteLength);
  return "..." + text.substr(blank == std::string::npos ? text.size() - kQuoteLength : blank);
}

// What was found at the error: a token's own text quoted, or the end of the line or of
// the script (`*end` set, for the article the sentence puts before it).
std::string Found(const LexerTokenList& tokens, size_t index, std::string_view script, bool* end) {
  *end = index >= tokens.size() || tokens[index].id == TK_EOL;
  if (index >= tokens.size()) return "end of the script";
  if (tokens[index].id == TK_EOL) return "end of the line";
  return Quoted(SourceOf(tokens, index, index, script));
}

// What the grammar tried where it stopped, as words: "an expression", "a name", up to three
// tokens ("Then or GoTo"), or "" when nothing short says it.
std::string ExpectedWords(TokenSet expected) {
  for (size_t i = 0; i < sizeof expected.bits / sizeof expected.bits[0]; ++i) expected.bits[i] &= ~kContinuations.bits[i];
  if (expected.Contains(TK_INTEGERCONST) || expected.Contains(TK_STRCONST)) return "an expression";
  if (expected.Contains(kStatementStart)) return "a statement";
  if (expected.Contains(TK_ID)) return "a name";
  std::vector<int32_t> ids;
  for (int32_t id = 1; id < TK_END_OF_LIST && ids.size() <= kMostNamed; ++id)
    if (expected.Contains(id) && (!IsStatementEnd(id) || ids.empty() || !IsStatementEnd(ids.back()))) ids.push_back(id);
  if (ids.empty() || ids.size() > kMostNamed) return {};
  std::string words;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i) words += i + 1 == ids.size() ? " or " : ", ";
    words += IsStatementEnd(ids[i]) ? "the end of the statement" : Spelled(ids[i]);
  }
  return words;
}

// "Expected Then after "If x > 2", found the end of the line": the statement read so far
// is the part of it up to the error.
std::string SyntaxText(const CParseException& error, const LexerTokenList& tokens, std::string_view script) {
  const int32_t at = error.TokenIndex();
  if (at < 0 || static_cast<size_t>(at) > tokens.size()) return "Syntax error";
  const size_t index = static_cast<size_t>(at);
  size_t start = index;
  while (start > 0 && !IsStatementEnd(tokens[start - 1].id)) --start;
  bool end = false;
  const std::string found = Found(tokens, index, script, &end);
  const std::string expected = ExpectedWords(error.Expected());
  const std::string after = start < index ? " after " + Quoted(SourceOf(tokens, start, index - 1, script)) : "";
  if (expected.empty()) return "Unexpected " + found + after;
  return "Expected " + expected + after + ", found " + (end ? "the " : "") + found;
}

}  // namespace

std::string SyntaxErrorText(const CParseException& error, const LexerTokenList& tokens, std::string_view script) {
  switch (error.Kind()) {
    case ParseErrorKind::kSyntax: return SyntaxText(error, tokens, script);
    case ParseErrorKind::kNestedTooDeeply:
      return "Nested too deeply: the expressions or blocks here nest deeper than the parser takes";
    case ParseErrorKind::kMeCalled: return "Me is called as a procedure; it names the current object";
    case ParseErrorKind::kOutOfMemory: return "Out of memory while parsing the module";
    case ParseErrorKind::kInternal: break;
  }
  const CKRVString& message = error.GetMessage();
  if (!message.GetText() || !message.GetLength()) return "The module could not be parsed";
  return "The module could not be parsed: " + std::string(message.GetText(), message.GetLength());
}

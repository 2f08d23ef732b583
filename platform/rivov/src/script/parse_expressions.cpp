// Expressions by precedence climbing: binary operators from a table of precedences
// (higher binds tighter), Not between the logical and the comparison operators,
// negation above multiplication and below exponentiation.
#include <optional>

#include "script/parser_state.h"

namespace rivov::script {
namespace {

// Builds expression trees from tokens and supplies the cursor helpers that the rest of the parser
// uses. Expression enters Binary, which reads operands through Unary, Postfix and Primary;
// parentheses and argument lists lead back to Expression. Peek looks ahead without moving at_,
// Next moves it, the Accept methods move it only on a match, and the Expect methods fail without
// one. Fail throws, so nothing after it runs. Nesting bounds the recursion across expressions and
// blocks together.
struct BinaryOperator {
  const char* text;  // a symbol, or a keyword in upper case
  // Chooses the comparison: a keyword is matched against the upper-case form of a word token, a
  // symbol against the text of a symbol token.
  bool keyword;
  int precedence;
};
constexpr BinaryOperator kBinaryOperators[] = {
    {"IMP", true, 2},  {"EQV", true, 3},  {"XOR", true, 4}, {"OR", true, 5},    {"AND", true, 6},
    {"=", false, 9},   {"<>", false, 9},  {"<", false, 9},  {"<=", false, 9},   {">", false, 9},
    {">=", false, 9},  {"LIKE", true, 9}, {"IS", true, 9},  {"&", false, 10},   {"+", false, 11},
    {"-", false, 11},  {"MOD", true, 12}, {"\\", false, 13}, {"*", false, 14},  {"/", false, 14},
    {"^", false, 16},
};
// The operand of Not is read with minimum 7, so `Not a = b And c` is (Not (a = b)) And c. That of
// a minus is read with 15, so -a ^ b is -(a ^ b) but -a * b is (-a) * b.
constexpr int kNotPrecedence = 7, kNegationPrecedence = 15;

}  // namespace

// Looking past the end gives the last token again, so lookahead needs no check by the caller. The
// token list must not be empty.
const Token& Parser::Peek(size_t ahead) const {
  const size_t at = at_ + ahead;
  return at < tokens_.size() ? tokens_[at] : tokens_.back();
}

// The cursor stays on the last token once it gets there, so further calls return that token again.
const Token& Parser::Next() {
  const Token& token = Peek();
  if (at_ + 1 < tokens_.size()) ++at_;
  return token;
}

// Compares the upper-case form, so the script may use either case but the argument must be in
// upper case.
bool Parser::IsWord(const char* upper, size_t ahead) const {
  const Token& token = Peek(ahead);
  return token.kind == TokenKind::kWord && token.upper == upper;
}

bool Parser::IsSymbol(const char* text, size_t ahead) const {
  const Token& token = Peek(ahead);
  return token.kind == TokenKind::kSymbol && token.text == text;
}

bool Parser::AcceptWord(const char* upper) {
  if (!IsWord(upper)) return false;
  Next();
  return true;
}

bool Parser::AcceptSymbol(const char* text) {
  if (!IsSymbol(text)) return false;
  Next();
  return true;
}

void Parser::ExpectWord(const char* upper) {
  if (!AcceptWord(upper)) Fail(std::string("Expected: ") + upper);
}

void Parser::ExpectSymbol(const char* text) {
  if (!AcceptSymbol(text)) Fail(std::string("Expected: ") + text);
}

// Accepts any word, keywords included. Callers read the name's suffix or upper-case form from
// tokens_[at_ - 1] right after the call.
std::string Parser::ExpectName() {
  if (Peek().kind != TokenKind::kWord) Fail("Expected a name");
  return Next().text;
}

// Reports the token at the cursor, as in "Expected: THEN, found end of statement". The overload
// with a line is for errors that belong to an earlier place.
void Parser::Fail(const std::string& text) const {
  const Token& token = Peek();
  std::string found;
  switch (token.kind) {
    case TokenKind::kEndOfStatement: found = "end of statement"; break;
    case TokenKind::kEnd: found = "end of script"; break;
    case TokenKind::kString: found = "\"" + token.text + "\""; break;
    default: found = token.text; break;
  }
  Fail(token.line, text + ", found " + found);
}

void Parser::Fail(uint16_t line, const std::string& text) const { throw ParseFailure{{line, text}}; }

// The limit is tested before either counter changes, so a throw leaves them matching. levels_
// holds how many levels of nesting_ this object has added.
void Parser::Nesting::Deeper(uint16_t line) {
  if (parser_->nesting_ >= kMaxNesting)
    parser_->Fail(line, "Nested too deeply: more than " + std::to_string(kMaxNesting) + " levels of expressions or blocks");
  ++parser_->nesting_;
  ++levels_;
}

// The lowest precedence in the table is 2, so a minimum of 0 admits every operator.
ExprPtr Parser::Expression() { return Binary(0); }

// Operators of one precedence group from the left in a loop, so a long chain (a & b & c
// ...) nests no deeper than one operator; an operand of a higher precedence, a negation
// and a parenthesis nest one level each.
ExprPtr Parser::Binary(int minimum) {
  const Nesting nesting(this);
  ExprPtr left = Unary();
  for (;;) {
    const Token& token = Peek();
    const BinaryOperator* found = nullptr;
    for (const BinaryOperator& op : kBinaryOperators) {
      const bool matches = op.keyword ? token.kind == TokenKind::kWord && token.upper == op.text
                                      : token.kind == TokenKind::kSymbol && token.text == op.text;
      if (matches) found = &op;
    }
    // An operator below the minimum is left for the caller. In a - b * c the right side of - is
    // read with minimum 12 and takes * (14). In a - b - c that inner call returns at the second -
    // (11), and the loop here builds (a - b) - c.
    if (!found || found->precedence < minimum) return left;
    const uint16_t line = Next().line;
    // Every operator, exponentiation too, groups from the left.
    ExprPtr right = Binary(found->precedence + 1);
    auto binary = std::make_unique<Expr>();
    binary->kind = ExprKind::kBinary;
    binary->line = line;
    binary->name = found->text;
    binary->operands.push_back(std::move(left));
    binary->operands.push_back(std::move(right));
    left = std::move(binary);
  }
}

ExprPtr Parser::Unary() {
  const Token& token = Peek();
  const bool isNot = token.kind == TokenKind::kWord && token.upper == "NOT";
  const bool isMinus = token.kind == TokenKind::kSymbol && (token.text == "-" || token.text == "+");
  if (!isNot && !isMinus) return Postfix();
  const uint16_t line = token.line;
  const std::string op = isNot ? "NOT" : token.text;
  Next();
  // Going through Binary also counts a nesting level, so a long run of signs or Nots meets the
  // limit too.
  ExprPtr operand = Binary(isNot ? kNotPrecedence : kNegationPrecedence);
  // A plus sign leaves no node behind.
  if (op == "+") return operand;
  auto unary = std::make_unique<Expr>();
  unary->kind = ExprKind::kUnary;
  unary->line = line;
  unary->name = op;
  unary->operands.push_back(std::move(operand));
  return unary;
}

// The caller has taken the opening parenthesis; the closing one is taken here. An empty list is
// fine, but a left-out argument, as in (a, ), fails in Primary.
std::vector<ExprPtr> Parser::ArgumentList() {
  std::vector<ExprPtr> arguments;
  if (AcceptSymbol(")")) return arguments;
  do arguments.push_back(Expression());
  while (AcceptSymbol(","));
  ExpectSymbol(")");
  return arguments;
}

// A member of a member is one level deeper: the code generator recurses along the chain.
ExprPtr Parser::Postfix() {
  ExprPtr expr = Primary();
  // Empty until the first member, so a plain name costs no level. All the levels are given back
  // together when the function returns.
  std::optional<Nesting> members;
  while (IsSymbol(".")) {
    if (members) members->Deeper();
    else members.emplace(this);
    const uint16_t line = Next().line;
    auto member = std::make_unique<Expr>();
    member->kind = ExprKind::kMember;
    member->line = line;
    member->name = ExpectName();
    member->upper = tokens_[at_ - 1].upper;
    // What has been read so far becomes the operand, so a.b.c is member c over member b over the
    // name a.
    member->operands.push_back(std::move(expr));
    if (AcceptSymbol("(")) {
      member->hasArguments = true;
      member->arguments = ArgumentList();
    }
    expr = std::move(member);
  }
  return expr;
}

// A word can still be True, Me or New, so the result need not be a name or a member; AssignOrCall
// checks the kind before it makes a call.
ExprPtr Parser::Reference() {
  if (Peek().kind != TokenKind::kWord) Fail("Expected a name");
  return Postfix();
}

ExprPtr Parser::Primary() {
  const Token& token = Peek();
  auto expr = std::make_unique<Expr>();
  expr->line = token.line;
  switch (token.kind) {
    case TokenKind::kInteger:
      expr->kind = ExprKind::kInteger;
      expr->value = token.integer;
      expr->suffix = token.suffix;
      Next();
      return expr;
    case TokenKind::kFloat:
      expr->kind = ExprKind::kFloat;
      expr->real = token.real;
      expr->suffix = token.suffix;
      Next();
      return expr;
    case TokenKind::kString:
      expr->kind = ExprKind::kString;
      expr->text = token.text;
      Next();
      return expr;
    case TokenKind::kSymbol:
      if (token.text != "(") Fail("Expected an expression");
      Next();
      // Parentheses keep a node of their own instead of vanishing, since an argument in
      // parentheses is passed by value.
      expr->kind = ExprKind::kParenthesised;
      expr->operands.push_back(Expression());
      ExpectSymbol(")");
      return expr;
    case TokenKind::kWord: break;
    default: Fail("Expected an expression");
  }
  if (token.upper == "TRUE" || token.upper == "FALSE") {
    expr->kind = ExprKind::kBoolean;
    // True is -1, which has all bits set.
    expr->value = token.upper == "TRUE" ? -1 : 0;
    Next();
    return expr;
  }
  if (token.upper == "NOTHING" || token.upper == "ME") {
    expr->kind = token.upper == "ME" ? ExprKind::kMe : ExprKind::kNothing;
    Next();
    return expr;
  }
  if (token.upper == "NEW") {
    Next();
    expr->kind = ExprKind::kNew;
    expr->name = ExpectName();
    expr->upper = tokens_[at_ - 1].upper;
    if (AcceptSymbol("(")) expr->arguments = ArgumentList();
    return expr;
  }
  expr->kind = ExprKind::kName;
  expr->name = token.text;
  expr->upper = token.upper;
  expr->suffix = token.suffix;
  Next();
  if (AcceptSymbol("(")) {
    // Tells `f()` with an empty list from a plain `f`. Calls and array elements look the same at
    // this point.
    expr->hasArguments = true;
    expr->arguments = ArgumentList();
  }
  return expr;
}

}  // namespace rivov::script

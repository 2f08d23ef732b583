// Recursive-descent compiler: each statement's expression is emitted as code in postfix
// order while it is parsed; conditionals become branch, jump and join items.
#include "formula/formula_compiler.h"

#include <optional>
#include <string>

#include "formula/formula_layout.h"
#include "formula/formula_lexer.h"
#include "formula/formula_names.h"
#include "rivov/formula.h"

namespace rivov::formula {

namespace {

// Parentheses add recursion but no nesting level: this bounds the recursion. A printed
// level holds at most one pair around an operand and a few around left operands of
// falling precedence, so the decompiler's texts stay well inside it.
constexpr int kMaxRecursion = 10 * kMaxNesting;

// One source statement on its way to becoming one record. Statements are collected first and
// written out at the end, because the one that gives the formula's value, and so gets another
// record type, is known only when all have been read.
struct Statement {
  uint16_t type = FORMULA_RECORD_EXPRESSION;
  std::string name;
  std::vector<uint8_t> code;
  bool selects = false;
  bool gives_value = true;  // a DEFAULT never becomes the formula's value
};

// Compiles one source text. `token_` is the token under inspection, and a Parse method leaves it
// on the first token after the part it has read. Code is appended to the vector passed in,
// operands before their operation. A false result means that Fail has filled `error_`; callers
// return it at once, so half-written code is dropped and never becomes a record.
class Compiler {
 public:
  explicit Compiler(std::string_view source) : lexer_(source) {}

  STATUS Run(std::string_view column, std::vector<uint8_t>* formula, CompileError* error);

 private:
  bool Advance();
  bool Fail(STATUS detail, const Token& at);
  bool Expect(TokenKind kind);
  bool ParseStatement(std::vector<Statement>* statements);
  bool ParseAssignment(Statement* statement);
  bool ParseDefault(Statement* statement);
  bool ParseExpression(std::vector<uint8_t>* code, int min_precedence, bool nests = true);
  bool ParseValue(std::vector<uint8_t>* code, int min_precedence);
  bool ParseInlineAssignment(std::vector<uint8_t>* code);
  bool ParseInlineField(std::vector<uint8_t>* code);
  int AssignFollows();
  bool ParseUnary(std::vector<uint8_t>* code);
  bool ParsePrimary(std::vector<uint8_t>* code);
  bool ParseSubscript(std::vector<uint8_t>* code);
  bool ParseCall(std::vector<uint8_t>* code);
  bool ParseConditional(std::vector<uint8_t>* code, const Token& at);
  bool ParseArguments(std::vector<std::vector<uint8_t>>* arguments, bool command);
  bool ParseCommandName(std::vector<uint8_t>* code);
  bool Enter(bool nests);
  void Leave(bool nests);
  const OperatorName* BinaryOperatorHere() const;

  FormulaLexer lexer_;
  Token token_;
  // The token read ahead in the search for ":="; it counts only while `have_next_` is true.
  Token next_;
  bool have_next_ = false;
  int nesting_ = 0;
  int recursion_ = 0;
  std::optional<CompileError> error_;
};

// One level deeper (`nests`) or only one more recursion (parentheses).
bool Compiler::Enter(bool nests) {
  ++recursion_;
  if (nests) ++nesting_;
  // Exactly kMaxNesting levels are allowed. On failure the counting is undone here, so a caller
  // must call Leave only after Enter returned true.
  if (nesting_ > kMaxNesting || recursion_ > kMaxRecursion) {
    Leave(nests);
    return Fail(STATUS_FORMULA_DEPTH, token_);
  }
  return true;
}

void Compiler::Leave(bool nests) {
  --recursion_;
  if (nests) --nesting_;
}

bool Compiler::Fail(STATUS detail, const Token& at) {
  // The first error is kept, so a later Fail cannot move the reported place away from the original
  // cause. The result is false so that callers can return the call itself.
  if (!error_) error_ = CompileError{detail, at.offset, at.length};
  return false;
}

bool Compiler::Advance() {
  // A token read ahead must be used up before the lexer is asked again, or the tokens would arrive
  // out of order.
  if (have_next_) {
    token_ = next_;
    have_next_ = false;
    return true;
  }
  const STATUS status = lexer_.Next(&token_);
  return status == NOERROR || Fail(status, token_);
}

bool Compiler::Expect(TokenKind kind) {
  if (token_.kind != kind) return Fail(STATUS_FORMULA_UNEXPECTED_TOKEN, token_);
  return Advance();
}

STATUS Compiler::Run(std::string_view column, std::vector<uint8_t>* formula,
                     CompileError* error) {
  std::vector<Statement> statements;
  bool ok = Advance();
  // Empty statements are allowed, so leading or doubled semicolons are skipped. After a statement
  // only a semicolon or the end may follow: "a b" fails at b.
  while (ok && token_.kind != TokenKind::kEnd) {
    if (token_.kind == TokenKind::kSemicolon) {
      ok = Advance();
      continue;
    }
    ok = ParseStatement(&statements);
    if (ok && token_.kind != TokenKind::kEnd && token_.kind != TokenKind::kSemicolon)
      ok = Fail(STATUS_FORMULA_UNEXPECTED_TOKEN, token_);
  }
  // Relies on `error_` being set, which holds because false results come through Fail. A new parse
  // path must not return false without calling it.
  if (!ok) {
    *error = *error_;
    return STATUS_FORMULA_SYNTAX;
  }
  // The value statement: the SELECT, else the last expression statement.
  Statement* value = nullptr;
  // In "a; b" the later b replaces a. In "a; SELECT b; c" the selecting b replaces a, and c can
  // then no longer replace b. Assignments and DEFAULT are passed over, so a formula made only of
  // these has no value statement and the pointer stays null.
  for (auto& statement : statements) {
    if (statement.type != FORMULA_RECORD_EXPRESSION || !statement.gives_value) continue;
    if (value == nullptr || !value->selects) value = &statement;
  }
  if (value != nullptr) {
    value->type = column.empty() ? FORMULA_RECORD_MAIN : FORMULA_RECORD_COLUMN;
    if (!column.empty()) value->name = column;
  }
  std::vector<uint8_t> records;
  for (const auto& statement : statements)
    AppendRecord(&records, statement.type, statement.name, statement.code);
  auto finished = FinishFormula(records);
  if (!finished) return STATUS_FORMULA_TOO_LONG;
  *formula = std::move(*finished);
  return NOERROR;
}

bool Compiler::ParseStatement(std::vector<Statement>* statements) {
  Statement statement;
  // A copy, because Advance overwrites `token_` while the keyword is still needed for the tests
  // and for the error position.
  const Token start = token_;
  if (start.kind == TokenKind::kStatement && start.text == "REM") {
    if (!Advance()) return false;
    if (token_.kind != TokenKind::kText) return Fail(STATUS_FORMULA_UNEXPECTED_TOKEN, token_);
    statement.type = FORMULA_RECORD_COMMENT;
    // The remark's text travels as the record's name; its code stays empty.
    statement.name = token_.text;
    statements->push_back(std::move(statement));
    return Advance();
  }
  if (start.kind == TokenKind::kStatement && start.text == "SELECT") {
    // Tested before the second expression is parsed, so the error points at the second SELECT
    // itself.
    for (const auto& earlier : *statements)
      if (earlier.selects) return Fail(STATUS_FORMULA_TWO_SELECTS, start);
    statement.selects = true;
    if (!Advance()) return false;
  } else if (start.kind == TokenKind::kStatement && start.text == "DEFAULT") {
    if (!ParseDefault(&statement)) return false;
    statements->push_back(std::move(statement));
    return true;
  } else if (start.kind == TokenKind::kStatement) {
    // REM, SELECT and DEFAULT were dealt with above, and whatever is not FIELD becomes an
    // environment record. A new statement keyword therefore needs its own branch before this one.
    statement.type = start.text == "FIELD" ? FORMULA_RECORD_FIELD : FORMULA_RECORD_ENVIRONMENT;
    if (!Advance()) return false;
    if (token_.kind != TokenKind::kName) return Fail(STATUS_FORMULA_NOT_A_NAME, token_);
    if (!ParseAssignment(&statement)) return false;
    statements->push_back(std::move(statement));
    return true;
  } else if (start.kind == TokenKind::kName) {
    // "name :=" needs one token of look-ahead.
    const STATUS status = lexer_.Next(&next_);
    if (status != NOERROR) return Fail(status, next_);
    // Marks the token as held, so that Advance and AssignFollows pick it up instead of reading
    // past it when this turns out to be a plain expression.
    have_next_ = true;
    if (next_.kind == TokenKind::kAssign) {
      statement.type = FORMULA_RECORD_TEMPORARY;
      if (!ParseAssignment(&statement)) return false;
      statements->push_back(std::move(statement));
      return true;
    }
  }
  if (!ParseExpression(&statement.code, 0)) return false;
  // An assignment sign after a complete expression means that the left side was no plain name, as
  // in "a + b := 3".
  if (token_.kind == TokenKind::kAssign) return Fail(STATUS_FORMULA_NOT_A_NAME, token_);
  // The end item takes the statement's one value off the stack; FindCallArguments pops a start
  // there and rejects code that has none.
  AppendU16(&statement.code, FORMULA_ITEM_STATEMENT_END);
  statements->push_back(std::move(statement));
  return true;
}

// At the name of "name := expression".
bool Compiler::ParseAssignment(Statement* statement) {
  // The target goes only into the record's name, and the code holds just the value. Assignments
  // inside an expression have no record of their own and must put the name into the code.
  statement->name = token_.text;
  if (!Advance()) return false;
  if (!Expect(TokenKind::kAssign)) return false;
  if (!ParseExpression(&statement->code, 0)) return false;
  AppendU16(&statement->code, FORMULA_ITEM_STATEMENT_END);
  return true;
}

// At DEFAULT of "DEFAULT name := expression": an expression statement applying the
// default operation to the name and the value.
bool Compiler::ParseDefault(Statement* statement) {
  statement->gives_value = false;
  if (!Advance()) return false;
  if (token_.kind != TokenKind::kName) return Fail(STATUS_FORMULA_NOT_A_NAME, token_);
  EmitText(&statement->code, FORMULA_ITEM_NAME, token_.text);
  if (!Advance() || !Expect(TokenKind::kAssign)) return false;
  if (!ParseExpression(&statement->code, 0)) return false;
  // "DEFAULT a := 5" becomes the name a, the number 5, this operation with two operands, then the
  // statement end.
  EmitOperation(&statement->code, FORMULA_OP_DEFAULT, 2);
  AppendU16(&statement->code, FORMULA_ITEM_STATEMENT_END);
  return true;
}

const OperatorName* Compiler::BinaryOperatorHere() const {
  return token_.kind == TokenKind::kOperator ? FindBinaryOperator(token_.text) : nullptr;
}

bool Compiler::ParseExpression(std::vector<uint8_t>* code, int min_precedence, bool nests) {
  // Recursion among the Parse methods passes through here, so this one pair of Enter and Leave
  // bounds it. Leave also runs when ParseValue fails, which keeps the counters balanced.
  if (!Enter(nests)) return false;
  const bool ok = ParseValue(code, min_precedence);
  Leave(nests);
  return ok;
}

// A whole expression may be an assignment: "name := value" or "FIELD name := value".
bool Compiler::ParseValue(std::vector<uint8_t>* code, int min_precedence) {
  if (min_precedence == 0 && token_.kind == TokenKind::kStatement && token_.text == "FIELD")
    return ParseInlineField(code);
  // Assignments are looked for only at precedence 0, where a whole expression begins. The right
  // operand of an operator is parsed at a higher level, so a name there is read as a plain
  // operand.
  if (min_precedence == 0 && token_.kind == TokenKind::kName) {
    const int assign = AssignFollows();
    if (assign < 0) return false;
    if (assign > 0) return ParseInlineAssignment(code);
  }
  bool ok = ParseUnary(code);
  while (ok) {
    const OperatorName* op = BinaryOperatorHere();
    if (op == nullptr || op->precedence < min_precedence) break;
    // Asking for one level more on the right makes operators of equal precedence group to the
    // left. In "a + b + c" the inner call stops at the second plus, the first addition is emitted,
    // and the loop goes on: a, b, add, c, add.
    ok = Advance() && ParseExpression(code, op->precedence + 1);
    if (ok) EmitOperation(code, op->code, 2);
  }
  return ok;
}

// Looks one token ahead: 1 when ":=" follows the current token, 0 when not, -1 on an error.
int Compiler::AssignFollows() {
  // ParseStatement may already have read ahead from the same name; reading again would lose that
  // token.
  if (!have_next_) {
    const STATUS status = lexer_.Next(&next_);
    // Fail returns false, so the result here is -1.
    if (status != NOERROR) return Fail(status, next_) ? 0 : -1;
    have_next_ = true;
  }
  return next_.kind == TokenKind::kAssign ? 1 : 0;
}

// At the name of "name := value" inside an expression: the name, the value, operation 9.
bool Compiler::ParseInlineAssignment(std::vector<uint8_t>* code) {
  EmitText(code, FORMULA_ITEM_NAME, token_.text);
  // The value is a whole expression and may itself be an assignment. In "a := b := 1" the inner
  // one leaves its value for the outer one.
  if (!Advance() || !Expect(TokenKind::kAssign) || !ParseExpression(code, 0)) return false;
  EmitOperation(code, FORMULA_OP_ASSIGN_TEMPORARY, 2);
  return true;
}

// At FIELD of "FIELD name := value" inside an expression: @SetField with the name as text.
bool Compiler::ParseInlineField(std::vector<uint8_t>* code) {
  if (!Advance()) return false;
  if (token_.kind != TokenKind::kName) return Fail(STATUS_FORMULA_NOT_A_NAME, token_);
  EmitText(code, FORMULA_ITEM_TEXT, token_.text);
  if (!Advance() || !Expect(TokenKind::kAssign) || !ParseExpression(code, 0)) return false;
  EmitOperation(code, FORMULA_OP_SET_FIELD, 2);
  return true;
}

bool Compiler::ParseUnary(std::vector<uint8_t>* code) {
  if (token_.kind != TokenKind::kOperator) return ParsePrimary(code);
  const Token op = token_;
  if (op.text == "!") {
    // The operand takes in only operators that bind tighter than "!". A weaker one ends it and is
    // left to the loop in the calling ParseValue.
    if (!Advance() || !ParseExpression(code, kPrecedenceNot + 1)) return false;
    EmitOperation(code, FORMULA_OP_NOT, 1);
    return true;
  }
  if (op.text != "-" && op.text != "+") return Fail(STATUS_FORMULA_UNEXPECTED_TOKEN, op);
  if (!Advance()) return false;
  // "-" written right against a number is a negative constant.
  if (op.text == "-" && token_.kind == TokenKind::kNumber && token_.offset == op.offset + 1) {
    // "-5" becomes a single constant, while "- 5" fails the offset test and becomes the constant 5
    // followed by a negate operation.
    EmitNumber(code, -token_.number);
    return Advance();
  }
  if (!ParseExpression(code, kPrecedenceUnary)) return false;
  // A leading "+" has its operand parsed and adds no code.
  if (op.text == "-") EmitOperation(code, FORMULA_OP_NEGATE, 1);
  return true;
}

bool Compiler::ParsePrimary(std::vector<uint8_t>* code) {
  const Token at = token_;
  switch (at.kind) {
    case TokenKind::kNumber: EmitNumber(code, at.number); return Advance();
    case TokenKind::kText: EmitText(code, FORMULA_ITEM_TEXT, at.text); return Advance();
    case TokenKind::kName:
      EmitText(code, FORMULA_ITEM_NAME, at.text);
      if (!Advance()) return false;
      // Only a name can take a subscript. After "(a)" a bracket stays unread and is reported as
      // unexpected text.
      return token_.kind == TokenKind::kSubscriptOpen ? ParseSubscript(code) : true;
    case TokenKind::kTime:  // one time, or the two of a range
      EmitBytes(code, at.text.size() == sizeof(TIMEDATE) ? FORMULA_ITEM_TIME : FORMULA_ITEM_TIME_RANGE,
                std::span(reinterpret_cast<const uint8_t*>(at.text.data()), at.text.size()));
      return Advance();
    case TokenKind::kKeyword: {
      // A keyword with text has no code to emit. It is accepted only as the first argument of a
      // command call, where ParseArguments handles it before this point is reached.
      if (!at.text.empty()) return Fail(STATUS_FORMULA_UNKNOWN_KEYWORD, at);
      uint8_t bytes[8] = {};
      // The code goes into the first four bytes, low byte first, and the other four stay zero:
      // 0x01020304 gives 04 03 02 01 00 00 00 00.
      for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(at.code >> (8 * i));
      EmitBytes(code, FORMULA_ITEM_TIME, bytes);
      return Advance();
    }
    case TokenKind::kFunction: return ParseCall(code);
    case TokenKind::kOpen:
      // No code is added for the parentheses, because postfix order already carries the grouping.
      return Advance() && ParseExpression(code, 0, false) && Expect(TokenKind::kClose);
    default: return Fail(STATUS_FORMULA_UNEXPECTED_TOKEN, at);
  }
}

// At the "[" of "name[index]" (the name is emitted).
bool Compiler::ParseSubscript(std::vector<uint8_t>* code) {
  if (!Advance() || !ParseExpression(code, 0)) return false;
  EmitOperation(code, FORMULA_OP_SUBSCRIPT, 2);
  return Expect(TokenKind::kSubscriptClose);
}

// `command`: the first argument may be a command keyword the table lacks, on its own.
bool Compiler::ParseArguments(std::vector<std::vector<uint8_t>>* arguments, bool command) {
  // A function may stand without parentheses. The list then stays empty, as it does for "()", and
  // the caller judges whether that count is allowed.
  if (token_.kind != TokenKind::kOpen) return true;
  if (!Advance()) return false;
  if (token_.kind == TokenKind::kClose) return Advance();
  while (true) {
    // Each argument gets a buffer of its own, so the caller knows the count before joining them,
    // and ParseConditional can place branches and jumps between them.
    arguments->emplace_back();
    const bool named_command = command && arguments->size() == 1 &&
                               token_.kind == TokenKind::kKeyword && !token_.text.empty();
    if (!(named_command ? ParseCommandName(&arguments->back())
                        : ParseExpression(&arguments->back(), 0)))
      return false;
    if (token_.kind == TokenKind::kClose) return Advance();
    // An argument must follow each semicolon, so "(a;)" fails at the closing parenthesis.
    if (!Expect(TokenKind::kSemicolon)) return false;
  }
}

// A command keyword held by its text: the text, then the command-name operation. It
// stands where an argument expression would, one level deeper.
bool Compiler::ParseCommandName(std::vector<uint8_t>* code) {
  if (!Enter(true)) return false;
  EmitText(code, FORMULA_ITEM_TEXT, token_.text);
  EmitOperation(code, FORMULA_OP_COMMAND_NAME, 1);
  Leave(true);
  return Advance();
}

bool Compiler::ParseCall(std::vector<uint8_t>* code) {
  const Token at = token_;
  if (!Advance()) return false;
  if (at.text == "@If") return ParseConditional(code, at);
  const bool command = at.code == FORMULA_FN_COMMAND || at.code == FORMULA_FN_POSTEDCOMMAND;
  std::vector<std::vector<uint8_t>> arguments;
  if (!ParseArguments(&arguments, command)) return false;
  // Without a table entry there are no limits for the particular function. The cap of 255 still
  // applies, since the operand count is emitted as a single byte.
  const FunctionName* function = FindFunction(static_cast<uint16_t>(at.code));
  const size_t count = arguments.size();
  // Below 32 an operation without operands would be a constant's or an invalid item.
  if (count > 255 || (at.code < 32 && count == 0) || (function != nullptr &&
                      (count < function->min_args ||
                       (function->max_args != kAnyCount && count > function->max_args))))
    return Fail(STATUS_FORMULA_ARGUMENT_COUNT, at);
  // Arguments in source order, directly followed by their operation, is the layout from which
  // FindCallArguments recovers where each one starts.
  for (const auto& argument : arguments) code->insert(code->end(), argument.begin(), argument.end());
  EmitOperation(code, static_cast<uint16_t>(at.code), static_cast<uint8_t>(count));
  return true;
}

// @If(c1; a1; c2; a2; ...; else): each condition branches to the next part when false,
// each value jumps to the join, whose operand count is the number of parts.
bool Compiler::ParseConditional(std::vector<uint8_t>* code, const Token& at) {
  std::vector<std::vector<uint8_t>> parts;
  if (!ParseArguments(&parts, false)) return false;
  // Pairs of condition and value plus one else part give an odd count of at least 3. The upper
  // limit keeps the count within the join's one-byte operand field.
  if (parts.size() < 3 || parts.size() % 2 == 0 || parts.size() > 255)
    return Fail(STATUS_FORMULA_ARGUMENT_COUNT, at);
  std::vector<size_t> branches, jumps;
  auto emit_jump = [&] {
    // The place is noted and the distance left at 0, because the join's offset is unknown until
    // all parts have been laid out.
    jumps.push_back(code->size());
    AppendU16(code, FORMULA_OP_JUMP);
    AppendU16(code, 0);
  };
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    code->insert(code->end(), parts[i].begin(), parts[i].end());
    branches.push_back(code->size());
    // A branch takes six bytes: the operation, the distance to the join and the distance to the
    // next part. Both distances are filled in below.
    AppendU16(code, FORMULA_OP_BRANCH);
    AppendU16(code, 0);
    AppendU16(code, 0);
    code->insert(code->end(), parts[i + 1].begin(), parts[i + 1].end());
    emit_jump();
  }
  code->insert(code->end(), parts.back().begin(), parts.back().end());
  // The else value gets a jump too, although the join comes right after it, so that each value
  // reaches the join in the same way. Its distance is 4, the size of the jump itself.
  emit_jump();
  const size_t join = code->size();
  // Must come before the casts below: no distance exceeds `join`, so once it fits 16 bits they all
  // do.
  if (join > 0xFFFF) return Fail(STATUS_FORMULA_TOO_LONG, at);
  EmitOperation(code, FORMULA_OP_JOIN, static_cast<uint8_t>(parts.size()));
  // Distances are relative, so this code can later be inserted into an outer call or conditional
  // without being patched again.
  for (size_t i = 0; i < branches.size(); ++i) {
    const size_t branch = branches[i];
    const size_t else_part = jumps[i] + 4;
    PutU16(code, branch + 2, static_cast<uint16_t>(join - branch));
    // Measured from this field, not from the start of the branch. If the condition, value and else
    // part take 6 bytes each from offset 0, the branch is at 6, the jumps at 18 and 28, the else
    // part at 22 and the join at 32. The branch then holds 26 and 12, and the jumps hold 14 and 4.
    PutU16(code, branch + 4, static_cast<uint16_t>(else_part - (branch + 4)));
  }
  for (size_t jump : jumps) PutU16(code, jump + 2, static_cast<uint16_t>(join - jump));
  return true;
}

}  // namespace

STATUS CompileFormula(std::string_view source, std::string_view column,
                      std::vector<uint8_t>* formula, CompileError* error) {
  *error = CompileError{};
  // Run does not reset the tokens, counters or error, so each call needs a fresh Compiler.
  // `formula` is assigned only on success and keeps its old content after an error.
  return Compiler(source).Run(column, formula, error);
}

}  // namespace rivov::formula

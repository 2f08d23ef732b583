// Statements inside procedures, dispatched on their first word; blocks end at their
// closing words, and a closing word that belongs to no open block is an error.
#include "script/parser_state.h"

namespace rivov::script {
namespace {

// Closing words and the error each gives where no block of its kind is open.
struct Closer {
  // Upper case, one or two words with a single space between them, which is where AtCloser splits.
  const char* words;
  // Body recognises the end of a procedure or class by how this text begins, so the wording of the
  // last four entries must agree with its list.
  const char* stray;
};
constexpr Closer kClosers[] = {
    {"NEXT", "Next without For"},
    {"LOOP", "Loop without Do"},
    {"WEND", "Wend without While"},
    {"END IF", "End If without If"},
    {"ELSE", "Else without If"},
    {"ELSEIF", "ElseIf without If"},
    {"CASE", "Case without Select Case"},
    {"END SELECT", "End Select without Select Case"},
    {"END FORALL", "End ForAll without ForAll"},
    {"END SUB", "End Sub without Sub"},
    {"END FUNCTION", "End Function without Function"},
    {"END PROPERTY", "End Property without Property"},
    {"END CLASS", "End Class without Class"},
};

// Matches whole words: "End Sub" fits "End Sub without Sub", but would not fit a text where a
// letter follows directly.
bool StartsWith(const std::string& words, const char* first) {
  const std::string head(first);
  return words.compare(0, head.size(), head) == 0 && (words.size() == head.size() || words[head.size()] == ' ');
}

}  // namespace

// The closing words at the cursor: "END IF" for End If, "NEXT" for Next.
bool Parser::AtCloser(const std::vector<std::string>& closers) const {
  // Nothing is taken here. The caller moves past the closing words, often after noting their line.
  for (const std::string& closer : closers) {
    const size_t space = closer.find(' ');
    if (space == std::string::npos ? IsWord(closer.c_str())
                                   : IsWord(closer.substr(0, space).c_str()) && IsWord(closer.substr(space + 1).c_str(), 1))
      return true;
  }
  return false;
}

// Returns null when the cursor is on no closing word.
const char* Parser::StrayCloser() const {
  for (const Closer& closer : kClosers)
    if (AtCloser({closer.words})) return closer.stray;
  return nullptr;
}

// Returns with the cursor on the closing words, so a caller with several closers can see which one
// it met. openLine is the line reported when the block is never closed.
Block Parser::Body(const std::vector<std::string>& closers, uint16_t openLine, const std::string& unclosed) {
  const Nesting nesting(this, openLine);
  Block block;
  for (;;) {
    while (Peek().kind == TokenKind::kEndOfStatement) Next();
    // The block's own closers come first, because the same words stand in kClosers and would
    // otherwise count as stray.
    if (AtCloser(closers)) return block;
    if (Peek().kind == TokenKind::kEnd) Fail(openLine, unclosed);
    // If For is still open when End Sub comes up, the error is "For without Next" at the line of
    // the For. A Loop in the same place gives "Loop without Do" at its own line.
    if (const char* stray = StrayCloser()) {
      // The end of a procedure or class closes what is open inside it: the innermost
      // open block is what lacks its end.
      for (const char* end : {"End Sub", "End Function", "End Property", "End Class"})
        if (StartsWith(stray, end)) Fail(openLine, unclosed);
      Fail(Peek().line, stray);
    }
    block.push_back(Statement());
  }
}

// Takes the line from the cursor, so it must be called before the statement's first word is taken.
StmtPtr Parser::MakeStatement(StmtKind kind) {
  auto statement = std::make_unique<Stmt>();
  statement->kind = kind;
  statement->line = Peek().line;
  return statement;
}

// The order of the tests matters: labels first, then the statements that are parsed, then the
// refused words, and what remains is an assignment or a call.
StmtPtr Parser::Statement() {
  struct Keyword {
    const char* word;
    StmtPtr (Parser::*parse)();
  };
  static constexpr Keyword kKeywords[] = {
      {"IF", &Parser::IfStatement},       {"SELECT", &Parser::SelectStatement}, {"FOR", &Parser::ForStatement},
      {"FORALL", &Parser::ForAllStatement}, {"DO", &Parser::DoStatement},     {"WHILE", &Parser::WhileStatement},
      {"EXIT", &Parser::ExitStatement},   {"ON", &Parser::OnErrorStatement},  {"RESUME", &Parser::ResumeStatement},
      {"PRINT", &Parser::PrintStatement},
  };
  const Token& token = Peek();
  if (token.kind != TokenKind::kWord) Fail("Expected a statement");
  // A label: a name alone before ":" at the start of its line.
  const Token& after = Peek(1);
  // In `a = 1 : Refresh : b = 2` the separator before Refresh does not end a line, so Refresh is a
  // call and no label. Inside a single-line If no labels are recognised.
  if (after.kind == TokenKind::kEndOfStatement && after.colon && !singleLine_ &&
      (at_ == 0 || tokens_[at_ - 1].kind != TokenKind::kEndOfStatement || tokens_[at_ - 1].lineEnd) &&
      !token.suffix) {
    StmtPtr label = MakeStatement(StmtKind::kLabel);
    // Stored in upper case, as GoTo, On Error and Resume store their targets, so the names agree
    // whatever case the script uses.
    label->name = Next().upper;
    // Only the colon is taken; a statement after it on the same line is parsed by the next call.
    Next();
    return label;
  }
  for (const Keyword& keyword : kKeywords)
    if (token.upper == keyword.word) return (this->*keyword.parse)();
  if (token.upper == "DIM") return DimStatement(false);
  if (token.upper == "STATIC") Fail(token.line, "Not supported: Static variables");
  if (token.upper == "REDIM") return DimStatement(true);
  if (token.upper == "CONST") {
    StmtPtr statement = MakeStatement(StmtKind::kConst);
    Next();
    std::vector<ConstDecl> constants;
    // Constant has already taken the end of the statement.
    Constant(&constants);
    // Each name and its value get the same index in variables and exprs.
    for (ConstDecl& constant : constants) {
      VariableDecl name;
      name.name = constant.name;
      name.line = constant.line;
      statement->variables.push_back(std::move(name));
      statement->exprs.push_back(std::move(constant.value));
    }
    return statement;
  }
  if (token.upper == "GOTO") {
    StmtPtr statement = MakeStatement(StmtKind::kGoTo);
    Next();
    statement->name = Next().upper;
    EndStatement();
    return statement;
  }
  if (token.upper == "ERROR") {
    StmtPtr statement = MakeStatement(StmtKind::kError);
    Next();
    statement->exprs.push_back(Expression());
    // The second expression is optional, so the size of exprs tells the two forms apart.
    if (AcceptSymbol(",")) statement->exprs.push_back(Expression());
    EndStatement();
    return statement;
  }
  if (token.upper == "ERASE") {
    StmtPtr statement = MakeStatement(StmtKind::kErase);
    Next();
    do statement->exprs.push_back(Reference());
    while (AcceptSymbol(","));
    EndStatement();
    return statement;
  }
  // End followed by another word goes on to the refused words. The closing words of a block do not
  // get here from Body, which tests for them first.
  if (token.upper == "END" && (Peek(1).kind == TokenKind::kEndOfStatement || Peek(1).kind == TokenKind::kEnd)) {
    StmtPtr statement = MakeStatement(StmtKind::kEnd);
    Next();
    EndStatement();
    return statement;
  }
  // Statements of the language this compiler does not translate; other unknown words
  // fail as calls of what is not a procedure.
  static constexpr const char* kRefused[] = {"GOSUB", "RETURN", "WITH", "STOP", "OPEN", "CLOSE", "INPUT",
                                             "LINE", "WRITE", "GET", "PUT", "SEEK", "EXECUTE", "DELETE",
                                             "LSET", "RSET", "MID", "MIDB", "TYPE", "END", "YIELD"};
  // A refused word before "=" is taken as a variable, so `Line = 3` is an assignment.
  for (const char* refused : kRefused)
    if (token.upper == refused && !(Peek(1).kind == TokenKind::kSymbol && Peek(1).text == "="))
      Fail(token.line, "Not supported: the " + token.text + " statement");
  return AssignOrCall();
}

// Starts out as an assignment and becomes a call if no "=" follows the target. Set and Call rule
// out the other form.
StmtPtr Parser::AssignOrCall() {
  StmtKind kind = StmtKind::kAssign;
  if (AcceptWord("SET")) kind = StmtKind::kSet;
  else AcceptWord("LET");
  const bool call = kind == StmtKind::kAssign && AcceptWord("CALL");
  StmtPtr statement = MakeStatement(kind);
  ExprPtr target = Reference();
  // Reference reads no binary operators, so the first "=" is the assignment. In `a = b = c` the
  // second belongs to the expression, and a receives the result of comparing b with c.
  if (!call && AcceptSymbol("=")) {
    statement->exprs.push_back(std::move(target));
    statement->exprs.push_back(Expression());
    EndStatement();
    return statement;
  }
  if (kind == StmtKind::kSet) Fail("Expected: =");
  statement->kind = StmtKind::kCall;
  // Arguments without parentheses: `Name a, b`.
  if (!AtStatementEnd()) {
    // After Call the arguments need parentheses, and Reference has already read those.
    if (call) Fail("Expected end of statement");
    if (target->hasArguments) {
      // `Name (a), b`: the parenthesised first argument and the rest.
      if (target->arguments.size() != 1 || !AcceptSymbol(",")) Fail("Expected end of statement");
      // For `Name (a), b` Reference has read (a) as the whole argument list. The single argument
      // is wrapped as a parenthesised expression and put back as the first, and the loop below
      // adds b.
      auto first = std::make_unique<Expr>();
      first->kind = ExprKind::kParenthesised;
      first->line = target->line;
      first->operands.push_back(std::move(target->arguments[0]));
      // The moved-from pointer is null and must go before the wrapped argument is added.
      target->arguments.clear();
      target->arguments.push_back(std::move(first));
    } else {
      target->hasArguments = true;
    }
    do target->arguments.push_back(Expression());
    while (AcceptSymbol(","));
  } else if (!call && target->hasArguments && target->arguments.size() == 1) {
    // `Name (a)` passes a by value, as the parentheses make it an expression.
    auto value = std::make_unique<Expr>();
    // With Call the parentheses only enclose the list, so `Call Name(a)` leaves its argument
    // unwrapped.
    value->kind = ExprKind::kParenthesised;
    value->line = target->line;
    value->operands.push_back(std::move(target->arguments[0]));
    target->arguments[0] = std::move(value);
  }
  // Refuses targets such as Me or True, which Reference lets through because they are words.
  if (target->kind != ExprKind::kName && target->kind != ExprKind::kMember) Fail(statement->line, "Expected a call");
  statement->exprs.push_back(std::move(target));
  EndStatement();
  return statement;
}

// exprs[i] is the condition of blocks[i], and an Else block comes last without one. lines holds
// the line of each ElseIf, then of Else, then of End If. An If with one ElseIf and an Else thus
// has two expressions, three blocks and three lines.
StmtPtr Parser::IfStatement() {
  StmtPtr statement = MakeStatement(StmtKind::kIf);
  Next();
  statement->exprs.push_back(Expression());
  ExpectWord("THEN");
  // Only a line end after Then opens a block. Anything else there, a colon included, makes it a
  // single-line If.
  if (Peek().kind != TokenKind::kEndOfStatement || !Peek().lineEnd) return SingleLineIf(std::move(statement));
  Next();
  static const std::vector<std::string> kIfClosers = {"ELSEIF", "ELSE", "END IF"};
  statement->blocks.push_back(Body(kIfClosers, statement->line, "If without End If"));
  while (IsWord("ELSEIF")) {
    statement->lines.push_back(Next().line);
    statement->exprs.push_back(Expression());
    ExpectWord("THEN");
    EndStatement();
    statement->blocks.push_back(Body(kIfClosers, statement->line, "If without End If"));
  }
  if (IsWord("ELSE")) {
    statement->lines.push_back(Next().line);
    statement->hasElse = true;
    EndStatement();
    // End If is the sole closer here, so a second Else or an ElseIf is reported as stray.
    statement->blocks.push_back(Body({"END IF"}, statement->line, "If without End If"));
  }
  // Body has stopped on End If, the only closer left by now; the two calls of Next take its words.
  statement->lines.push_back(Next().line);
  Next();
  EndStatement();
  return statement;
}

// If c Then statements [Else statements], all on one line.
StmtPtr Parser::SingleLineIf(StmtPtr statement) {
  const Nesting nesting(this, statement->line);
  statement->singleLine = true;
  // Kept for single-line Ifs inside one another: the inner one must leave the flag set for the
  // outer.
  const bool outer = singleLine_;
  singleLine_ = true;
  // Reads statements until Else or the end of the line. In `If a Then b : c Else d` the statement
  // b takes the colon and the loop goes on, c stops before Else, and d ends the second part.
  auto part = [&]() {
    Block block;
    for (;;) {
      block.push_back(Statement());
      if (IsWord("ELSE") || Peek().kind == TokenKind::kEnd) return block;
      if (Peek().kind == TokenKind::kEndOfStatement && Peek().lineEnd) return block;
      // The statement usually takes the line end itself through EndStatement, so the token before
      // the cursor has to be looked at too. Without this test the next line would be read into the
      // If.
      if (tokens_[at_ - 1].kind == TokenKind::kEndOfStatement && tokens_[at_ - 1].lineEnd) return block;
    }
  };
  statement->blocks.push_back(part());
  // In `If a Then If b Then c Else d` the inner If gets here first and takes the Else.
  if (AcceptWord("ELSE")) {
    statement->hasElse = true;
    statement->blocks.push_back(part());
  }
  singleLine_ = outer;
  // Takes a line end that is still waiting, as after a trailing colon.
  if (Peek().kind == TokenKind::kEndOfStatement) Next();
  return statement;
}

// Reads one of three forms: `Is > 5`, a single value, or `1 To 5`. For a single value kind keeps
// its initial setting and just low is filled.
CaseTest Parser::CaseItem() {
  CaseTest test;
  if (AcceptWord("IS")) {
    test.kind = CaseTest::Kind::kIs;
    const Token& op = Next();
    if (op.kind != TokenKind::kSymbol || std::string("= <> < <= > >=").find(op.text) == std::string::npos)
      Fail(op.line, "Expected a comparison after Is");
    test.op = op.text;
    test.low = Expression();
    return test;
  }
  // To is no operator, so the expression ends before it.
  test.low = Expression();
  if (AcceptWord("TO")) {
    test.kind = CaseTest::Kind::kRange;
    test.high = Expression();
  }
  return test;
}

StmtPtr Parser::SelectStatement() {
  StmtPtr statement = MakeStatement(StmtKind::kSelect);
  Next();
  ExpectWord("CASE");
  statement->exprs.push_back(Expression());
  EndStatement();
  while (Peek().kind == TokenKind::kEndOfStatement) Next();
  while (IsWord("CASE")) {
    CaseClause clause;
    clause.line = Next().line;
    if (AcceptWord("ELSE")) {
      clause.isElse = true;
    } else {
      do clause.tests.push_back(CaseItem());
      while (AcceptSymbol(","));
    }
    EndStatement();
    // The next Case closes the body as well as End Select. A Select inside it takes its own Cases
    // and never shows them to this call.
    clause.body = Body({"CASE", "END SELECT"}, statement->line, "Select Case without End Select");
    // Looks at the clause stored before this one. The test runs after the new body is read, so an
    // error inside that body is reported first.
    const bool afterElse = !statement->cases.empty() && statement->cases.back().isElse;
    if (afterElse) Fail(clause.line, "Case after Case Else");
    statement->cases.push_back(std::move(clause));
  }
  // After any clause the cursor can only be on End Select, so this is reached when no Case was
  // found. A Select with no cases at all is accepted.
  if (!AtCloser({"END SELECT"})) {
    if (Peek().kind != TokenKind::kEnd && !StrayCloser()) Fail("Expected Case");
    Fail(statement->line, "Select Case without End Select");
  }
  statement->lines.push_back(Next().line);
  Next();
  EndStatement();
  return statement;
}

// exprs holds the counter, the start and the limit, plus the step if one is given; with no Step
// there are three entries.
StmtPtr Parser::ForStatement() {
  StmtPtr statement = MakeStatement(StmtKind::kFor);
  Next();
  statement->name = ExpectName();
  statement->exprs.push_back(nullptr);  // the counter, as a name
  auto counter = std::make_unique<Expr>();
  counter->kind = ExprKind::kName;
  counter->line = statement->line;
  counter->name = statement->name;
  // The name is still the token before the cursor, so this must come before ExpectSymbol moves on.
  counter->upper = tokens_[at_ - 1].upper;
  counter->suffix = tokens_[at_ - 1].suffix;
  statement->exprs[0] = std::move(counter);
  ExpectSymbol("=");
  statement->exprs.push_back(Expression());
  ExpectWord("TO");
  statement->exprs.push_back(Expression());
  if (AcceptWord("STEP")) statement->exprs.push_back(Expression());
  EndStatement();
  statement->blocks.push_back(Body({"NEXT"}, statement->line, "For without Next"));
  statement->lines.push_back(Next().line);
  // The counter after Next is optional. It is compared in upper case, so `For i` may close with
  // `Next I`.
  if (Peek().kind == TokenKind::kWord) {
    const Token& name = Next();
    if (name.upper != statement->exprs[0]->upper) Fail(name.line, "Next names another counter: " + name.text);
    // "Next j, i" closes two loops; not supported.
    if (IsSymbol(",")) Fail(name.line, "Not supported: Next closing several loops");
  }
  EndStatement();
  return statement;
}

StmtPtr Parser::ForAllStatement() {
  StmtPtr statement = MakeStatement(StmtKind::kForAll);
  Next();
  statement->name = ExpectName();
  ExpectWord("IN");
  statement->exprs.push_back(Expression());
  EndStatement();
  statement->blocks.push_back(Body({"END FORALL"}, statement->line, "ForAll without End ForAll"));
  // Takes End and keeps its line; the call after it takes ForAll.
  statement->lines.push_back(Next().line);
  Next();
  EndStatement();
  return statement;
}

// The condition may stand at either end or be missing. With neither While nor Until, loopTest
// stays kNone and exprs stays empty.
StmtPtr Parser::DoStatement() {
  StmtPtr statement = MakeStatement(StmtKind::kDo);
  Next();
  if (AcceptWord("WHILE")) statement->loopTest = LoopTest::kWhileBefore;
  else if (AcceptWord("UNTIL")) statement->loopTest = LoopTest::kUntilBefore;
  if (statement->loopTest != LoopTest::kNone) statement->exprs.push_back(Expression());
  EndStatement();
  statement->blocks.push_back(Body({"LOOP"}, statement->line, "Do without Loop"));
  statement->lines.push_back(Next().line);
  // Noted before AcceptWord takes the word, since the condition after it is read only later.
  const bool after = IsWord("WHILE") || IsWord("UNTIL");
  if (after && statement->loopTest != LoopTest::kNone) Fail("A Do loop tests its condition once");
  if (AcceptWord("WHILE")) statement->loopTest = LoopTest::kWhileAfter;
  else if (AcceptWord("UNTIL")) statement->loopTest = LoopTest::kUntilAfter;
  if (after) statement->exprs.push_back(Expression());
  EndStatement();
  return statement;
}

// Stored as a Do loop with its test in front, so While needs no statement kind of its own.
StmtPtr Parser::WhileStatement() {
  StmtPtr statement = MakeStatement(StmtKind::kDo);
  Next();
  statement->loopTest = LoopTest::kWhileBefore;
  statement->exprs.push_back(Expression());
  EndStatement();
  statement->blocks.push_back(Body({"WEND"}, statement->line, "While without Wend"));
  statement->lines.push_back(Next().line);
  EndStatement();
  return statement;
}

StmtPtr Parser::ExitStatement() {
  StmtPtr statement = MakeStatement(StmtKind::kExit);
  Next();
  const Token& what = Next();
  static constexpr const char* kExits[] = {"FOR", "DO", "FORALL", "SUB", "FUNCTION", "PROPERTY"};
  for (const char* exit : kExits)
    if (what.upper == exit) statement->name = exit;
  if (statement->name.empty()) Fail(what.line, "Expected For, Do, ForAll, Sub, Function or Property after Exit");
  EndStatement();
  return statement;
}

// The kind starts as the GoTo form and changes when Resume Next follows.
StmtPtr Parser::OnErrorStatement() {
  StmtPtr statement = MakeStatement(StmtKind::kOnErrorGoTo);
  const uint16_t line = Next().line;
  if (!AcceptWord("ERROR")) Fail(line, "Not supported: the On statement other than On Error");
  if (IsWord("RESUME")) {
    Next();
    ExpectWord("NEXT");
    statement->kind = StmtKind::kOnErrorResumeNext;
  } else {
    // On Error n GoTo: the handler of one error number; not supported.
    if (!IsWord("GOTO")) Fail(line, "Not supported: On Error for one error number");
    Next();
    const Token& target = Next();
    // A label is a word token, so the name "0" cannot be mistaken for one.
    if (target.kind == TokenKind::kInteger && target.integer == 0) statement->name = "0";
    else if (target.kind == TokenKind::kWord) statement->name = target.upper;
    else Fail(target.line, "Expected a label or 0");
  }
  EndStatement();
  return statement;
}

// A bare Resume and `Resume 0` both leave the name empty. Next is tested before other words, so it
// is never read as a label.
StmtPtr Parser::ResumeStatement() {
  StmtPtr statement = MakeStatement(StmtKind::kResume);
  Next();
  if (AcceptWord("NEXT")) statement->name = "NEXT";
  else if (Peek().kind == TokenKind::kInteger && Peek().integer == 0) Next();
  else if (Peek().kind == TokenKind::kWord) statement->name = Next().upper;
  EndStatement();
  return statement;
}

StmtPtr Parser::PrintStatement() {
  StmtPtr statement = MakeStatement(StmtKind::kPrint);
  Next();
  if (IsSymbol("#")) Fail("Not supported: Print to a file");
  // separators[i] is what follows exprs[i], or 0 for nothing. `Print a; b` gives ';' and 0, while
  // `Print a;` gives only ';' and ends at this test. A bare Print has neither.
  while (!AtStatementEnd()) {
    statement->exprs.push_back(Expression());
    char separator = 0;
    if (AcceptSymbol(";")) separator = ';';
    else if (AcceptSymbol(",")) separator = ',';
    statement->separators.push_back(separator);
    if (!separator) break;
  }
  EndStatement();
  return statement;
}

StmtPtr Parser::DimStatement(bool redim) {
  StmtPtr statement = MakeStatement(redim ? StmtKind::kReDim : StmtKind::kDim);
  Next();
  if (redim) statement->preserve = AcceptWord("PRESERVE");
  do {
    VariableDecl variable = Variable(false);
    // An empty pair of parentheses, allowed in Dim, leaves no bounds and is refused here.
    if (redim && variable.bounds.empty()) Fail(variable.line, "ReDim needs the bounds of " + variable.name);
    statement->variables.push_back(std::move(variable));
  } while (AcceptSymbol(","));
  EndStatement();
  return statement;
}

}  // namespace rivov::script

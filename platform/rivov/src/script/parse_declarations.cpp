// The module level: options, Use, Declare, constants, variables, classes and procedures.
#include "script/parser.h"

#include "script/parser_state.h"

namespace rivov::script {
namespace {

// Parses the module level of a script into a ModuleDecl. ParseModule tokenizes the source and runs
// a Parser over the tokens; Declarations then loops over the module, choosing a method by the word
// at the cursor, and is entered again by ClassBlock for the inside of a class. Procedure reads a
// header here and leaves the statements to Body. The methods share the cursor at_, and a failure
// leaves them as a thrown ParseFailure, which ParseModule turns into its CompileError.
struct TypeName {
  const char* upper;
  DataType type;
};
// A word after As that is missing from this table is taken by TypeClause as the name of a class.
constexpr TypeName kTypeNames[] = {
    {"INTEGER", DataType::kInteger}, {"LONG", DataType::kLong},       {"SINGLE", DataType::kSingle},
    {"DOUBLE", DataType::kDouble},   {"CURRENCY", DataType::kCurrency}, {"STRING", DataType::kString},
    {"VARIANT", DataType::kVariant}, {"BOOLEAN", DataType::kBoolean}, {"BYTE", DataType::kByte},
};

struct SuffixName {
  char suffix;
  DataType type;
};
constexpr SuffixName kSuffixes[] = {{'%', DataType::kInteger}, {'&', DataType::kLong},     {'!', DataType::kSingle},
                                    {'#', DataType::kDouble},  {'@', DataType::kCurrency}, {'$', DataType::kString}};

bool IsModifier(const Token& token) {
  return token.kind == TokenKind::kWord &&
         (token.upper == "PUBLIC" || token.upper == "PRIVATE" || token.upper == "STATIC" || token.upper == "FRIEND");
}

}  // namespace

// A name without a suffix carries 0, which matches no entry and so gives Variant.
DataType SuffixType(char suffix) {
  for (const SuffixName& entry : kSuffixes)
    if (entry.suffix == suffix) return entry.type;
  return DataType::kVariant;
}

// Inside a single-line If an Else ends the statement before it, although no separator stands
// between them.
bool Parser::AtStatementEnd() const {
  const TokenKind kind = Peek().kind;
  return kind == TokenKind::kEndOfStatement || kind == TokenKind::kEnd || (singleLine_ && IsWord("ELSE"));
}

// Takes one separator. Else in a single-line If stays at the cursor for SingleLineIf to find, and
// the end of the script stays for the loops that test for it.
void Parser::EndStatement() {
  if (singleLine_ && IsWord("ELSE")) return;
  if (Peek().kind == TokenKind::kEndOfStatement) {
    Next();
    return;
  }
  if (Peek().kind != TokenKind::kEnd) Fail("Expected end of statement");
}

void Parser::Module(ModuleDecl* module) { Declarations(module, ""); }

// Declarations of the module, or of a class when `className` is set, up to End Class.
void Parser::Declarations(ModuleDecl* module, const std::string& className) {
  for (;;) {
    while (Peek().kind == TokenKind::kEndOfStatement) Next();
    const Token& token = Peek();
    if (token.kind == TokenKind::kEnd) {
      if (!className.empty()) Fail("Class without End Class");
      return;
    }
    // Tested before the declarations, as End would otherwise be reported as an illegal statement.
    // An empty className means the module level, where this test is skipped.
    if (!className.empty() && IsWord("END") && IsWord("CLASS", 1)) {
      Next();
      Next();
      EndStatement();
      return;
    }
    // Modifiers are counted, not taken, so that each branch can test the word after them first.
    // Option and Use are tested at the cursor itself and so accept no modifier.
    size_t modifiers = 0;
    while (IsModifier(Peek(modifiers))) ++modifiers;
    const Token& head = Peek(modifiers);
    if (head.kind == TokenKind::kWord &&
        (head.upper == "SUB" || head.upper == "FUNCTION" || head.upper == "PROPERTY")) {
      at_ += modifiers;
      Procedure(module, className);
    } else if (IsWord("OPTION") && className.empty()) {
      Next();
      const std::string option = Next().upper;
      // Public and Private are accepted and change nothing. Base and Compare take a value, and
      // just 0 and Binary pass, so they have no effect either.
      if (option == "DECLARE" || option == "EXPLICIT") module->optionDeclare = true;
      else if (option != "PUBLIC" && option != "PRIVATE" && option != "COMPARE" && option != "BASE")
        Fail(token.line, "Unknown option: " + tokens_[at_ - 1].text);
      else if (option == "COMPARE" || option == "BASE") {
        // Once the value is taken, the option's own word is two tokens behind the cursor, hence
        // at_ - 2 in the message below and at_ - 1 in the one above.
        const Token& value = Next();
        if ((option == "BASE" && value.integer != 0) || (option == "COMPARE" && value.upper != "BINARY"))
          Fail(token.line, "Not supported: Option " + tokens_[at_ - 2].text + " " + value.text);
      }
      EndStatement();
    } else if (IsWord("USE") && className.empty()) {
      Next();
      if (Peek().kind != TokenKind::kString) Fail("Expected the name of a script library");
      module->uses.push_back(Next().text);
      EndStatement();
    } else if (IsWord("DECLARE", modifiers) && className.empty()) {
      at_ += modifiers;
      Declare(module);
    } else if (IsWord("CONST", modifiers) && className.empty()) {
      at_ += modifiers;
      // Constant starts at the first name, so the word Const is taken here.
      Next();
      Constant(&module->constants);
    } else if (IsWord("CLASS", modifiers) && className.empty()) {
      at_ += modifiers;
      ClassBlock(module);
    } else if (IsWord("TYPE", modifiers) && className.empty()) {
      at_ += modifiers;
      TypeBlock(module);
    } else if (IsWord("DIM", modifiers) || modifiers > 0 || (!className.empty() && head.kind == TokenKind::kWord &&
                                                              Peek(1).kind == TokenKind::kWord && Peek(1).upper == "AS")) {
      // Dim may be left out after a modifier, as in `Public x`, and in a class also before a name
      // followed by As, as in `count As Long`.
      at_ += modifiers;
      AcceptWord("DIM");
      // classes.back() is the class being read: ClassBlock adds it before its body, and no class
      // is accepted inside another.
      std::vector<VariableDecl>& into = className.empty() ? module->globals : module->classes.back().members;
      do into.push_back(Variable(false));
      while (AcceptSymbol(","));
      EndStatement();
    } else {
      Fail(token.line, "Illegal executable statement outside a procedure: " + token.text);
    }
  }
}

void Parser::ClassBlock(ModuleDecl* module) {
  const uint16_t line = Next().line;
  ClassDecl decl;
  decl.name = ExpectName();
  decl.line = line;
  if (IsWord("AS")) Fail(line, "Not supported: a class derived from another class");
  EndStatement();
  // Added before the body is read, because Declarations puts the members into classes.back().
  module->classes.push_back(std::move(decl));
  // The name is passed by reference into module->classes. It stays valid because nothing adds to
  // that vector until End Class.
  Declarations(module, module->classes.back().name);
}

// Type name ... End Type: its members are declared and never used, as variables of a
// Type are refused where they are declared.
void Parser::TypeBlock(ModuleDecl* module) {
  const uint16_t line = Next().line;
  module->types.push_back(ExpectName());
  EndStatement();
  for (;;) {
    while (Peek().kind == TokenKind::kEndOfStatement) Next();
    if (Peek().kind == TokenKind::kEnd) Fail(line, "Type without End Type");
    if (IsWord("END") && IsWord("TYPE", 1)) break;
    // Called for its syntax checks, with the result dropped. A statement holds one member, so a
    // comma after it fails in EndStatement.
    Variable(false);
    EndStatement();
  }
  Next();
  Next();
  EndStatement();
}

void Parser::Declare(ModuleDecl* module) {
  Next();
  DeclareDecl decl;
  if (AcceptWord("FUNCTION")) decl.isFunction = true;
  else ExpectWord("SUB");
  decl.name = ExpectName();
  ExpectWord("LIB");
  if (Peek().kind != TokenKind::kString) Fail("Expected the name of a library");
  decl.library = Next().text;
  if (AcceptWord("ALIAS")) {
    if (Peek().kind != TokenKind::kString) Fail("Expected the exported name");
    decl.name = Next().text;
  }
  // The list may be left out altogether, which counts as no parameters. Just the number is kept;
  // names, types and ByVal are parsed and dropped.
  std::vector<VariableDecl> parameters = IsSymbol("(") ? Parameters() : std::vector<VariableDecl>{};
  decl.parameterCount = static_cast<uint16_t>(parameters.size());
  // A function's answer comes back as a Long, whatever type it declares.
  if (decl.isFunction && AcceptWord("AS")) Next();
  EndStatement();
  module->declares.push_back(std::move(decl));
}

// Expects the cursor on the first name and takes everything through the end of the statement, so
// callers must not call EndStatement again. `Const A = 1, B = 2` adds two entries.
void Parser::Constant(std::vector<ConstDecl>* constants) {
  do {
    ConstDecl decl;
    decl.line = Peek().line;
    decl.name = ExpectName();
    // The declared type is skipped without being checked or stored.
    if (AcceptWord("AS")) Next();
    ExpectSymbol("=");
    decl.value = Expression();
    constants->push_back(std::move(decl));
  } while (AcceptSymbol(","));
  EndStatement();
}

// Without As the variable keeps the type its suffix gave it. Name and suffix must be set before
// the call, as the checks here use them.
void Parser::TypeClause(VariableDecl* variable, bool allowNew) {
  if (!AcceptWord("AS")) return;
  if (AcceptWord("NEW")) {
    if (!allowNew) Fail("New is not allowed here");
    variable->isNew = true;
  }
  const Token& type = Next();
  if (type.kind != TokenKind::kWord) Fail(type.line, "Expected a data type");
  // `x% As Integer` is refused because both the suffix and the clause give a type. With New the
  // clause names a class, and this check is passed over.
  if (variable->suffix && !variable->isNew) Fail(type.line, "Duplicate type: " + variable->name);
  // After New the word is not looked up here, so it is always read as a class name.
  for (const TypeName& entry : kTypeNames)
    if (type.upper == entry.upper && !variable->isNew) {
      variable->type = entry.type;
      if (variable->type == DataType::kString && IsSymbol("*")) Fail(type.line, "Not supported: fixed-length String");
      return;
    }
  variable->type = DataType::kObject;
  variable->className = type.text;
  // Parentheses belong to the clause only after New, as in `As New Thing(1)`. Otherwise they stay
  // at the cursor, where the caller fails on them.
  if (variable->isNew && AcceptSymbol("(")) {
    variable->newWithArguments = true;
    variable->newArguments = ArgumentList();
  }
}

VariableDecl Parser::Variable(bool parameter) {
  VariableDecl variable;
  variable.line = Peek().line;
  if (parameter) {
    if (AcceptWord("OPTIONAL")) Fail(variable.line, "Not supported: Optional parameters");
    variable.byVal = AcceptWord("BYVAL");
    // ByRef is the default, so it is taken and leaves no mark.
    AcceptWord("BYREF");
  }
  variable.name = ExpectName();
  // The name is the token just taken. Its suffix must be read before the cursor moves on.
  variable.suffix = tokens_[at_ - 1].suffix;
  variable.type = SuffixType(variable.suffix);
  if (AcceptSymbol("(")) {
    variable.isArray = true;
    // For `x()` outside a parameter list the condition itself takes the closing parenthesis,
    // neither branch runs, and bounds stays empty. A parameter may have only the empty pair.
    if (!parameter && !AcceptSymbol(")")) {
      do {
        ExprPtr first = Expression();
        // A bound without To has a null lower bound: `a(1 To 5, 9)` gives the pairs {1, 5} and
        // {null, 9}.
        if (AcceptWord("TO")) variable.bounds.emplace_back(std::move(first), Expression());
        else variable.bounds.emplace_back(nullptr, std::move(first));
      } while (AcceptSymbol(","));
      ExpectSymbol(")");
    } else if (parameter) {
      ExpectSymbol(")");
    }
  }
  TypeClause(&variable, !parameter);
  return variable;
}

std::vector<VariableDecl> Parser::Parameters() {
  std::vector<VariableDecl> parameters;
  ExpectSymbol("(");
  if (AcceptSymbol(")")) return parameters;
  do parameters.push_back(Variable(true));
  while (AcceptSymbol(","));
  ExpectSymbol(")");
  return parameters;
}

void Parser::Procedure(ModuleDecl* module, const std::string& className) {
  ProcedureDecl decl;
  decl.line = Peek().line;
  decl.className = className;
  const std::string word = Next().upper;
  // Property Get, Set and Let all close with End Property, so the closer comes from the first word
  // and not from the kind.
  std::string closer = word;
  if (word == "FUNCTION") decl.kind = ProcedureKind::kFunction;
  if (word == "PROPERTY") {
    if (AcceptWord("GET")) decl.kind = ProcedureKind::kPropertyGet;
    else if (AcceptWord("SET") || AcceptWord("LET")) decl.kind = ProcedureKind::kPropertySet;
    else Fail("Expected Get or Set");
  }
  decl.name = ExpectName();
  const char suffix = tokens_[at_ - 1].suffix;
  decl.resultType = SuffixType(suffix);
  if (IsSymbol("(")) decl.parameters = Parameters();
  if (decl.kind == ProcedureKind::kFunction || decl.kind == ProcedureKind::kPropertyGet ||
      decl.kind == ProcedureKind::kPropertySet) {
    // A temporary variable lets TypeClause read the result type under the same rules as a
    // declaration. New is not allowed in it.
    VariableDecl result;
    result.name = decl.name;
    result.suffix = suffix;
    TypeClause(&result, false);
    // With a suffix, TypeClause has already refused any As, so the type from the suffix stands.
    if (!suffix) decl.resultType = result.type;
    decl.resultClass = result.className;
  }
  if (decl.kind == ProcedureKind::kSub && IsWord("AS")) Fail("A Sub has no result type");
  EndStatement();
  // Body stops on the closing words without taking them. That gives endLine its line, and the two
  // calls of Next then take End and the word after it.
  decl.body = Body({"END " + closer}, decl.line, word + " without END " + closer);
  decl.endLine = Peek().line;
  Next();
  Next();
  EndStatement();
  module->procedures.push_back(std::move(decl));
}

// On failure *module may hold the declarations parsed before the error. Only ParseFailure is
// caught; other exceptions pass through.
bool ParseModule(std::string_view source, uint16_t firstLine, ModuleDecl* module, CompileError* error) {
  std::vector<Token> tokens;
  LexError lexError;
  if (!Tokenize(source, firstLine, &tokens, &lexError)) {
    *error = {lexError.line, lexError.text};
    return false;
  }
  try {
    Parser(std::move(tokens)).Module(module);
  } catch (const ParseFailure& failure) {
    *error = failure.error;
    return false;
  }
  return true;
}

}  // namespace rivov::script

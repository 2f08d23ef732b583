// The parser's cursor over the tokens and its helpers, shared by the statement and the
// expression parsers. A parse error is thrown as ParseFailure and caught by ParseModule.
#pragma once
#include <string>
#include <vector>

#include "script/lexer.h"
#include "script/syntax_tree.h"

namespace rivov::script {

struct ParseFailure {
  CompileError error;
};

class Parser {
 public:
  // Expressions and blocks nest at most this deep. The parser, the code generator and the
  // syntax tree's destruction go one call deeper per level, so a source nested without
  // end must be refused before it exhausts the stack of the thread that compiles it.
  static constexpr int kMaxNesting = 256;

  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  void Module(ModuleDecl* module);

  // Expressions (parse_expressions.cpp).
  ExprPtr Expression();
  // A name or member chain with its arguments: the target of an assignment or a call.
  ExprPtr Reference();
  std::vector<ExprPtr> ArgumentList();  // after "(": arguments up to ")"

 private:
  // Cursor.
  const Token& Peek(size_t ahead = 0) const;
  const Token& Next();
  bool IsWord(const char* upper, size_t ahead = 0) const;
  bool IsSymbol(const char* text, size_t ahead = 0) const;
  bool AcceptWord(const char* upper);
  bool AcceptSymbol(const char* text);
  void ExpectWord(const char* upper);
  void ExpectSymbol(const char* text);
  std::string ExpectName();
  bool AtStatementEnd() const;
  void EndStatement();
  [[noreturn]] void Fail(const std::string& text) const;
  [[noreturn]] void Fail(uint16_t line, const std::string& text) const;

  // Levels of nesting deeper while it lives: one for an expression inside another (past
  // the bound, an error on the line of the token where it was passed) or for a block (on
  // the line of the statement that opens it), and one more for each Deeper.
  class Nesting {
   public:
    explicit Nesting(Parser* parser) : Nesting(parser, parser->Peek().line) {}
    Nesting(Parser* parser, uint16_t line) : parser_(parser) { Deeper(line); }
    ~Nesting() { parser_->nesting_ -= levels_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    void Deeper() { Deeper(parser_->Peek().line); }

   private:
    void Deeper(uint16_t line);

    Parser* parser_;
    int levels_ = 0;
  };

  // Expressions.
  ExprPtr Binary(int minimum);
  ExprPtr Unary();
  ExprPtr Postfix();
  ExprPtr Primary();

  // Declarations (parse_declarations.cpp).
  void Declarations(ModuleDecl* module, const std::string& className);
  void ClassBlock(ModuleDecl* module);
  void TypeBlock(ModuleDecl* module);
  void Procedure(ModuleDecl* module, const std::string& className);
  void Declare(ModuleDecl* module);
  VariableDecl Variable(bool parameter);
  void TypeClause(VariableDecl* variable, bool allowNew);
  std::vector<VariableDecl> Parameters();
  void Constant(std::vector<ConstDecl>* constants);

  // Statements (parse_statements.cpp).
  // Statements up to one of `closers` (left unread); a block left open reports `unclosed`
  // at `openLine`.
  Block Body(const std::vector<std::string>& closers, uint16_t openLine, const std::string& unclosed);
  bool AtCloser(const std::vector<std::string>& closers) const;
  const char* StrayCloser() const;
  StmtPtr Statement();
  StmtPtr MakeStatement(StmtKind kind);
  StmtPtr IfStatement();
  StmtPtr SingleLineIf(StmtPtr statement);
  StmtPtr SelectStatement();
  StmtPtr ForStatement();
  StmtPtr ForAllStatement();
  StmtPtr DoStatement();
  StmtPtr WhileStatement();
  StmtPtr ExitStatement();
  StmtPtr OnErrorStatement();
  StmtPtr ResumeStatement();
  StmtPtr PrintStatement();
  StmtPtr DimStatement(bool redim);
  StmtPtr AssignOrCall();
  CaseTest CaseItem();

  std::vector<Token> tokens_;
  size_t at_ = 0;
  int nesting_ = 0;
  bool singleLine_ = false;  // inside a one-line If: statements end at the line's end or Else
};

}  // namespace rivov::script

// Generates one procedure's byte code from its syntax tree, statement by statement
// (statement_codegen.cpp) and expression by expression (expression_codegen.cpp).
//
// Layout the object-code reader's control-structure pass recognises:
//  - every statement opens with its line marker (the first statement of a line) and ends
//    with a separator; a statement whose code would begin with a branch gets a separator
//    first, so that its marker can be timed;
//  - If: the condition, a jump-if-zero to the next clause, each clause's block closed by a
//    jump to past the End If marker; the End If line keeps a marker and a separator;
//  - loops: a separator heads the loop and the backward jump returns to it; exits jump to
//    the separator after the loop's closing instruction;
//  - Select Case: the selector stays on the stack while the Case lines duplicate it for
//    their tests; the chosen block pops it first (so jumps out of a block leave nothing
//    behind), and the End Select marker is where the blocks jump.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "script/code_emitter.h"
#include "script/compile_context.h"

namespace rivov::script {

class ProcedureCompiler {
 public:
  ProcedureCompiler(ModuleContext* module, const ProcedureDecl& procedure, uint16_t procedureId,
                    const ClassInfo* owner);

  // Appends the procedure's code to the module's byte code; false with `*error`.
  bool Compile(CompileError* error);

 private:
  enum class Scope : uint8_t { kLocal, kParameter, kMember, kModule };
  struct Variable {
    VariableInfo info;
    Scope scope = Scope::kLocal;
  };
  struct LabelInfo {
    CodeEmitter::Label label = 0;
    bool defined = false;
    uint16_t usedAt = 0;
  };
  struct Loop {
    std::string kind;  // FOR, DO, FORALL
    CodeEmitter::Label exit;
  };

  // Statements.
  void Block(const rivov::script::Block& block);
  void Statement(const Stmt& statement);
  void EndStatement();
  void Assign(const Stmt& statement, uint8_t op);
  void CallStatement(const Stmt& statement);
  void Dim(const Stmt& statement);
  void MakeDeclared(const Variable& variable, const VariableDecl& decl);
  void ReDim(const Stmt& statement);
  void Erase(const Stmt& statement);
  void If(const Stmt& statement);
  void SingleLineIf(const Stmt& statement);
  void Select(const Stmt& statement);
  void CaseTests(const CaseClause& clause, CodeEmitter::Label body, CodeEmitter::Label next);
  void For(const Stmt& statement);
  void ForAll(const Stmt& statement);
  void Do(const Stmt& statement);
  void Exit(const Stmt& statement);
  void GoTo(const Stmt& statement);
  void DefineLabel(const Stmt& statement);
  void OnError(const Stmt& statement);
  void Resume(const Stmt& statement);
  void Error(const Stmt& statement);
  void Print(const Stmt& statement);
  void Const(const Stmt& statement);
  void EndRun(const Stmt& statement);
  void Marker(uint16_t line);
  LabelInfo& LabelNamed(const std::string& upper, uint16_t line);
  void CollectLabels(const rivov::script::Block& block);

  // Expressions.
  void Value(const Expr& expr);
  void OperatorChain(const Expr& expr);
  void Reference(const Expr& expr);
  bool IsReferenceable(const Expr& expr);
  void Literal(const ConstantValue& value);
  void Name(const Expr& expr);
  void Member(const Expr& expr);
  void MemberReference(const Expr& expr);
  void New(const std::string& className, const std::vector<ExprPtr>& arguments, uint16_t line);
  // Emits a call of `expr` (a name or member with its arguments); `wantResult` says
  // whether the caller uses its result. Answers whether a result is left on the stack.
  bool Call(const Expr& expr, bool wantResult);
  bool CallBuiltin(const Expr& expr, bool wantResult);
  void Arguments(const std::vector<ExprPtr>& arguments, const CallableInfo* callee);
  void LoadVariable(const Variable& variable, bool reference);
  void Element(const Variable& variable, const Expr& expr, bool reference);

  // Names.
  bool FindVariable(const std::string& upper, Variable* variable) const;
  const CallableInfo* FindCallable(const std::string& upper, bool* method) const;
  const CallableInfo* UnreadLibraryProcedure(const std::string& upper, bool wantResult);
  Variable DeclareLocal(const VariableDecl& decl);
  Variable ImplicitLocal(const Expr& expr);
  uint16_t MemberId(const std::string& upper, const Expr& object);
  const ClassInfo* StaticClass(const Expr& object);
  uint16_t ClassId(const std::string& name, uint16_t line);
  std::vector<std::pair<int16_t, int16_t>> FixedBounds(const VariableDecl& decl);

  [[noreturn]] void Fail(uint16_t line, const std::string& text) const;

  ModuleContext* module_;
  const ProcedureDecl& procedure_;
  uint16_t procedureId_;
  const ClassInfo* owner_;
  CodeEmitter emit_;
  uint16_t line_ = 0;    // of the statement being compiled
  uint16_t marked_ = 0;  // the line of the last line marker
  std::map<std::string, Variable> parameters_, locals_;
  std::map<std::string, ConstantValue> constants_;
  std::map<std::string, LabelInfo> labels_;
  std::vector<Loop> loops_;
};

// A compile failure inside ProcedureCompiler, caught by Compile.
struct CodegenFailure {
  CompileError error;
};

}  // namespace rivov::script

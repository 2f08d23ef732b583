// Code of statements; the layouts are described in procedure_compiler.h.
#include "script/procedure_compiler.h"

#include "script/object_code.h"

namespace rivov::script {

// Turns one procedure's tree into byte code appended to the module's. Compile gathers the labels
// of the whole body, then Statement sends each statement to its generator, and at the end the
// branches are patched and the labels filed in the module. The generators share the line of the
// last marker, the label table and the stack of open loops. Fail throws from whatever depth an
// error is found at, and Compile turns that into its false result. The constructor ties the names
// of parameters and result to symbol entries that must already exist.
ProcedureCompiler::ProcedureCompiler(ModuleContext* module, const ProcedureDecl& procedure, uint16_t procedureId,
                                     const ClassInfo* owner)
    : module_(module),
      procedure_(procedure),
      procedureId_(procedureId),
      owner_(owner),
      emit_(&module->builder->module().byteCode.data) {
  // Parameters in order on the procedure's variable chain; a function's result is a local.
  ModuleBuilder& builder = *module_->builder;
  // Each parameter takes the next id on the chain, so the chain must list them in declaration
  // order, with a Property Set's value after them. On a chain 5, 6 the first parameter gets 5 and
  // the second 6.
  uint16_t id = builder.Get(procedureId, kFieldFirstVariable);
  auto parameter = [&](const std::string& name, DataType type, const std::string& className, bool isArray) {
    Variable variable;
    variable.scope = Scope::kParameter;
    variable.info = {id, type, 0, isArray, false};
    auto found = module_->classes.find(UpperName(className));
    if (type == DataType::kObject && found != module_->classes.end()) variable.info.classId = found->second.id;
    parameters_[UpperName(name)] = variable;
    id = builder.Get(id, kFieldNext);
  };
  for (const VariableDecl& decl : procedure.parameters) parameter(decl.name, decl.type, decl.className, decl.isArray);
  // A Property Set receives the assigned value under the property's name.
  if (procedure.kind == ProcedureKind::kPropertySet)
    parameter(procedure.name, procedure.resultType, procedure.resultClass, false);
  // A zero id means the procedure has no result. Otherwise the result goes under the procedure's
  // own name, so assigning to that name sets it.
  if (const uint16_t result = builder.Get(procedureId, kFieldResult)) {
    Variable variable;
    variable.info = {result, procedure.resultType, 0, false, false};
    locals_[UpperName(procedure.name)] = variable;
  }
}

void ProcedureCompiler::Fail(uint16_t line, const std::string& text) const { throw CodegenFailure{{line, text}}; }

bool ProcedureCompiler::Compile(CompileError* error) {
  try {
    // Goes first because a GoTo may jump forward, and GoTo, OnError and Resume refuse a label not
    // yet marked as defined.
    CollectLabels(procedure_.body);
    Block(procedure_.body);
    for (auto& [name, label] : labels_)
      if (!label.defined) Fail(label.usedAt, "Label not defined: " + name);
    // A label at the very end needs an instruction to stand on.
    for (auto& [name, label] : labels_)
      if (emit_.OffsetOf(label.label) == emit_.Here()) {
        EndStatement();
        // One separator is enough for all labels at the end, since they share the same offset.
        break;
      }
    emit_.Op(kOpEndSub);
    std::string text;
    if (!emit_.Patch(&text)) Fail(procedure_.line, text + " in " + procedure_.name);
    ModuleBuilder& builder = *module_->builder;
    for (auto& [name, label] : labels_) {
      const uint16_t entry = builder.Entry(kKindLabel, kVariableEntrySize, kFieldName, name);
      // The entry stores an index into the module-wide offset list, not the offset: when the list
      // holds three offsets, this label gets index 3.
      builder.Put(entry, kFieldLabelIndex, static_cast<uint16_t>(module_->labelOffsets.size()));
      module_->labelOffsets.push_back(emit_.OffsetOf(label.label));
      builder.LinkInEntry(procedureId_, kFieldLocals, entry);
    }
  } catch (const CodegenFailure& failure) {
    *error = failure.error;
    return false;
  }
  return true;
}

// Labels are known before the code that jumps to them.
void ProcedureCompiler::CollectLabels(const rivov::script::Block& block) {
  // Nested blocks and Case bodies are searched too, so a label name must be unique in the whole
  // procedure, not only in its block.
  for (const StmtPtr& statement : block) {
    if (statement->kind == StmtKind::kLabel) {
      LabelInfo& label = LabelNamed(statement->name, statement->line);
      if (label.defined) Fail(statement->line, "Duplicate label: " + statement->name);
      label.defined = true;
    }
    for (const rivov::script::Block& inner : statement->blocks) CollectLabels(inner);
    for (const CaseClause& clause : statement->cases) CollectLabels(clause.body);
  }
}

ProcedureCompiler::LabelInfo& ProcedureCompiler::LabelNamed(const std::string& upper, uint16_t line) {
  auto found = labels_.find(upper);
  if (found == labels_.end()) {
    found = labels_.emplace(upper, LabelInfo{}).first;
    found->second.label = emit_.NewLabel();
    found->second.usedAt = line;
  }
  return found->second;
}

void ProcedureCompiler::Block(const rivov::script::Block& block) {
  for (const StmtPtr& statement : block) Statement(*statement);
}

// Writes a marker even if the line already has one; callers that start an ordinary statement
// compare with `marked_` first, so two statements on one line share a marker.
void ProcedureCompiler::Marker(uint16_t line) {
  emit_.OpWord(kOpLine, line);
  marked_ = line;
}

void ProcedureCompiler::EndStatement() { emit_.Op(kOpStmtSep); }

void ProcedureCompiler::Statement(const Stmt& statement) {
  struct Generator {
    StmtKind kind;
    void (ProcedureCompiler::*generate)(const Stmt&);
    bool hasCode;  // declarations and labels have no marker of their own
  };
  static constexpr Generator kGenerators[] = {
      {StmtKind::kCall, &ProcedureCompiler::CallStatement, true},
      {StmtKind::kDim, &ProcedureCompiler::Dim, false},
      {StmtKind::kConst, &ProcedureCompiler::Const, false},
      {StmtKind::kLabel, &ProcedureCompiler::DefineLabel, false},
      {StmtKind::kReDim, &ProcedureCompiler::ReDim, true},
      {StmtKind::kErase, &ProcedureCompiler::Erase, true},
      {StmtKind::kIf, &ProcedureCompiler::If, true},
      {StmtKind::kSelect, &ProcedureCompiler::Select, true},
      {StmtKind::kFor, &ProcedureCompiler::For, true},
      {StmtKind::kForAll, &ProcedureCompiler::ForAll, true},
      {StmtKind::kDo, &ProcedureCompiler::Do, true},
      {StmtKind::kExit, &ProcedureCompiler::Exit, true},
      {StmtKind::kGoTo, &ProcedureCompiler::GoTo, true},
      {StmtKind::kOnErrorGoTo, &ProcedureCompiler::OnError, true},
      {StmtKind::kOnErrorResumeNext, &ProcedureCompiler::OnError, true},
      {StmtKind::kResume, &ProcedureCompiler::Resume, true},
      {StmtKind::kError, &ProcedureCompiler::Error, true},
      {StmtKind::kPrint, &ProcedureCompiler::Print, true},
      {StmtKind::kEnd, &ProcedureCompiler::EndRun, true},
  };
  line_ = statement.line;
  // These two need the opcode as an extra argument, which the table's signature has no room for.
  if (statement.kind == StmtKind::kAssign || statement.kind == StmtKind::kSet) {
    if (statement.line != marked_) Marker(statement.line);
    Assign(statement, statement.kind == StmtKind::kSet ? kOpSet : kOpAssign);
    return;
  }
  for (const Generator& generator : kGenerators) {
    if (generator.kind != statement.kind) continue;
    if (generator.hasCode && statement.line != marked_) Marker(statement.line);
    (this->*generator.generate)(statement);
    return;
  }
  Fail(statement.line, "A statement the compiler cannot translate");
}

void ProcedureCompiler::Assign(const Stmt& statement, uint8_t op) {
  const Expr& target = *statement.exprs[0];
  Variable variable;
  // A variable named Err takes precedence, and Err with arguments or after Set is handled as an
  // ordinary target.
  if (op == kOpAssign && target.kind == ExprKind::kName && target.upper == "ERR" && !target.hasArguments &&
      !FindVariable(target.upper, &variable)) {
    // Err = n sets the number of the current error (Err = 0 clears it).
    Value(*statement.exprs[1]);
    emit_.Op(kOpErrStmt);
    EndStatement();
    return;
  }
  Reference(target);
  Value(*statement.exprs[1]);
  emit_.Op(op);
  EndStatement();
}

void ProcedureCompiler::CallStatement(const Stmt& statement) {
  // Even an unwanted result can be left on the stack; without the pop it would stay there after
  // the statement.
  if (Call(*statement.exprs[0], false)) emit_.Op(kOpPop);
  EndStatement();
}

void ProcedureCompiler::Dim(const Stmt& statement) {
  for (const VariableDecl& decl : statement.variables) {
    const Variable variable = DeclareLocal(decl);
    if (decl.newWithArguments) MakeDeclared(variable, decl);
  }
}

// Dim x As New Class(arguments): the object is made where the statement runs, as
// Set x = New Class(arguments) would make it.
void ProcedureCompiler::MakeDeclared(const Variable& variable, const VariableDecl& decl) {
  if (decl.isArray) Fail(decl.line, "Not supported: an array declared As New with arguments: " + decl.name);
  // Statement gives Dim no marker, so the first variable with an object to make writes it; later
  // ones on the same line find it in `marked_`.
  if (decl.line != marked_) Marker(decl.line);
  LoadVariable(variable, true);
  New(decl.className, decl.newArguments, decl.line);
  emit_.Op(kOpSet);
  EndStatement();
}

void ProcedureCompiler::Const(const Stmt& statement) {
  // Names and expressions are parallel lists. Each value is stored before the next is evaluated,
  // so in Const A = 2, B = A * 3 the table passed for B already holds A.
  for (size_t i = 0; i < statement.variables.size(); ++i) {
    ConstantValue value;
    std::string error;
    if (!EvaluateConstant(*statement.exprs[i], module_->constants, &constants_, &value, &error))
      Fail(statement.line, error);
    constants_[UpperName(statement.variables[i].name)] = value;
  }
}

void ProcedureCompiler::DefineLabel(const Stmt& statement) { emit_.Bind(labels_.at(statement.name).label); }

void ProcedureCompiler::ReDim(const Stmt& statement) {
  for (const VariableDecl& decl : statement.variables) {
    Variable variable;
    // An unknown name is declared here as a dynamic array. Its bounds are left out of the
    // declaration because the code below works them out at run time.
    if (!FindVariable(UpperName(decl.name), &variable)) {
      VariableDecl dynamic;
      dynamic.name = decl.name;
      dynamic.line = decl.line;
      dynamic.type = decl.type;
      dynamic.className = decl.className;
      dynamic.isArray = true;
      variable = DeclareLocal(dynamic);
    }
    if (variable.info.fixedArray) Fail(statement.line, "Array is fixed: " + decl.name);
    if (!variable.info.isArray && variable.info.type != DataType::kVariant)
      Fail(statement.line, "Not an array: " + decl.name);
    if (decl.bounds.size() > 8) Fail(statement.line, "Too many dimensions: " + decl.name);
    LoadVariable(variable, true);
    // Each dimension gives two values, with zero for a missing lower bound: ReDim a(5, 1 To 3)
    // pushes 0, 5, 1, 3 and the opcode gets the count 2.
    for (const auto& [low, high] : decl.bounds) {
      if (low) Value(*low);
      else emit_.Op(kOpIntZero);
      Value(*high);
    }
    // A declared array keeps its own element type; the type in the ReDim counts only for a
    // Variant.
    const DataType type = variable.info.isArray ? variable.info.type : decl.type;
    emit_.OpByteWord(statement.preserve ? kOpRedimPreserve : kOpRedim, static_cast<uint8_t>(decl.bounds.size()),
                     static_cast<uint16_t>(type));
  }
  EndStatement();
}

void ProcedureCompiler::Erase(const Stmt& statement) {
  for (const ExprPtr& target : statement.exprs) {
    Reference(*target);
    emit_.Op(kOpErase);
  }
  EndStatement();
}

void ProcedureCompiler::If(const Stmt& statement) {
  if (statement.singleLine) return SingleLineIf(statement);
  const size_t conditions = statement.exprs.size();
  const CodeEmitter::Label pastEnd = emit_.NewLabel();
  for (size_t i = 0; i < conditions; ++i) {
    // The label for a failed test was bound just before, so the jump from the clause above lands
    // on this marker.
    if (i > 0) Marker(statement.lines[i - 1]);
    line_ = i > 0 ? statement.lines[i - 1] : statement.line;
    Value(*statement.exprs[i]);
    const CodeEmitter::Label next = emit_.NewLabel();
    emit_.Branch(kOpJZ, next);
    Block(statement.blocks[i]);
    // The last block needs no jump without an Else, as it runs straight on to End If. With two
    // conditions and an Else, both condition blocks jump and the Else block falls through.
    if (i + 1 < conditions || statement.hasElse) emit_.Branch(kOpJmp, pastEnd);
    emit_.Bind(next);
  }
  if (statement.hasElse) Block(statement.blocks.back());
  // A last condition that fails without an Else lands on this marker, while blocks that end in a
  // jump go past it to the separator.
  Marker(statement.lines.back());
  emit_.Bind(pastEnd);
  EndStatement();
}

void ProcedureCompiler::SingleLineIf(const Stmt& statement) {
  Value(*statement.exprs[0]);
  const CodeEmitter::Label otherwise = emit_.NewLabel(), end = emit_.NewLabel();
  emit_.Branch(kOpJZ, statement.hasElse ? otherwise : end);
  EndStatement();
  Block(statement.blocks[0]);
  if (statement.hasElse) {
    emit_.Branch(kOpJmp, end);
    emit_.Bind(otherwise);
    Block(statement.blocks[1]);
  }
  emit_.Bind(end);
  EndStatement();
}

void ProcedureCompiler::CaseTests(const CaseClause& clause, CodeEmitter::Label body, CodeEmitter::Label next) {
  struct Comparison {
    const char* op;
    uint8_t opcode;
  };
  static constexpr Comparison kComparisons[] = {{"=", kOpEqual},  {"<>", kOpNotEqual}, {"<", kOpLess},
                                                {"<=", kOpLessEqual}, {">", kOpGreater}, {">=", kOpGreaterEqual}};
  // Case 1 To 5, 9 gives: below 1 jumps to the second test, at most 5 jumps to the block; then
  // equal to 9 falls into the block and anything else jumps to the next clause. Each comparison
  // works on its own copy of the selector, so the selector itself is still there for the next
  // clause.
  for (size_t i = 0; i < clause.tests.size(); ++i) {
    const CaseTest& test = clause.tests[i];
    const bool last = i + 1 == clause.tests.size();
    // A test that holds goes to the block (the last one falls through to it); the last
    // one that fails goes to the next clause.
    auto decide = [&] { last ? emit_.Branch(kOpJZ, next) : emit_.Branch(kOpJNZ, body); };
    emit_.Op(kOpDup);
    Value(*test.low);
    if (test.kind == CaseTest::Kind::kRange) {
      const CodeEmitter::Label failed = last ? next : emit_.NewLabel();
      emit_.Op(kOpLess);
      emit_.Branch(kOpJNZ, failed);
      emit_.Op(kOpDup);
      Value(*test.high);
      emit_.Op(kOpLessEqual);
      decide();
      if (!last) emit_.Bind(failed);
      continue;
    }
    uint8_t opcode = kOpEqual;
    for (const Comparison& comparison : kComparisons)
      if (test.kind == CaseTest::Kind::kIs && test.op == comparison.op) opcode = comparison.opcode;
    emit_.Op(opcode);
    decide();
  }
}

void ProcedureCompiler::Select(const Stmt& statement) {
  Value(*statement.exprs[0]);
  EndStatement();
  const CodeEmitter::Label end = emit_.NewLabel();
  bool hasElse = false;
  for (const CaseClause& clause : statement.cases) {
    line_ = clause.line;
    // Case Else makes no test and writes no marker, and its block runs on without a jump to the
    // end.
    if (clause.isElse) {
      hasElse = true;
      emit_.Op(kOpPop);
      Block(clause.body);
      continue;
    }
    Marker(clause.line);
    const CodeEmitter::Label body = emit_.NewLabel(), next = emit_.NewLabel();
    CaseTests(clause, body, next);
    emit_.Bind(body);
    emit_.Op(kOpPop);
    Block(clause.body);
    emit_.Branch(kOpJmp, end);
    emit_.Bind(next);
  }
  // With no Else and no match the selector is still on the stack and is removed here. A chosen
  // block jumps past this pop, having already removed it.
  if (!hasElse) emit_.Op(kOpPop);
  emit_.Bind(end);
  Marker(statement.lines.back());
  EndStatement();
}

void ProcedureCompiler::For(const Stmt& statement) {
  Variable counter;
  if (!FindVariable(statement.exprs[0]->upper, &counter)) counter = ImplicitLocal(*statement.exprs[0]);
  if (counter.info.isArray || counter.info.type == DataType::kObject || counter.info.type == DataType::kString)
    Fail(statement.line, "Not a numeric variable: " + statement.name);
  // For i = 1 To 10 puts a reference to i, 1, 10 and the default step 1 on the stack, in this
  // order.
  LoadVariable(counter, true);
  Value(*statement.exprs[1]);
  Value(*statement.exprs[2]);
  if (statement.exprs.size() > 3) Value(*statement.exprs[3]);
  else emit_.Op(kOpIntOne);
  const CodeEmitter::Label body = emit_.NewLabel(), exit = emit_.NewLabel();
  emit_.Branch(kOpFor, exit);
  // Bound after kOpFor, so each Next returns to the block and not to the set-up of the loop.
  emit_.Bind(body);
  loops_.push_back({"FOR", exit});
  Block(statement.blocks[0]);
  loops_.pop_back();
  Marker(statement.lines[0]);
  emit_.Branch(kOpNext, body);
  emit_.Bind(exit);
  EndStatement();
}

void ProcedureCompiler::ForAll(const Stmt& statement) {
  const std::string upper = UpperName(statement.name);
  Variable alias;
  if (FindVariable(upper, &alias)) Fail(statement.line, "ForAll alias already declared: " + statement.name);
  // The container is compiled before the alias is declared, so its expression cannot refer to the
  // alias.
  Value(*statement.exprs[0]);
  VariableDecl decl;
  decl.name = statement.name;
  decl.line = statement.line;
  alias = DeclareLocal(decl);
  const CodeEmitter::Label body = emit_.NewLabel(), exit = emit_.NewLabel();
  emit_.BranchWithWord(kOpForAll, alias.info.id, exit);
  emit_.Bind(body);
  loops_.push_back({"FORALL", exit});
  Block(statement.blocks[0]);
  loops_.pop_back();
  Marker(statement.lines[0]);
  emit_.BranchWithWord(kOpNextForAll, alias.info.id, body);
  emit_.Bind(exit);
  EndStatement();
  locals_.erase(upper);  // the alias names elements inside the loop only
}

void ProcedureCompiler::Do(const Stmt& statement) {
  const CodeEmitter::Label head = emit_.NewLabel(), exit = emit_.NewLabel();
  emit_.Bind(head);
  EndStatement();
  if (statement.loopTest == LoopTest::kWhileBefore || statement.loopTest == LoopTest::kUntilBefore) {
    Value(*statement.exprs[0]);
    // Before the block, While leaves on zero and Until on non-zero; after it the opcodes swap,
    // because there the jump means another round.
    emit_.Branch(statement.loopTest == LoopTest::kWhileBefore ? kOpJZ : kOpJNZ, exit);
  }
  loops_.push_back({"DO", exit});
  Block(statement.blocks[0]);
  loops_.pop_back();
  Marker(statement.lines[0]);
  line_ = statement.lines[0];
  if (statement.loopTest == LoopTest::kWhileAfter || statement.loopTest == LoopTest::kUntilAfter) {
    Value(*statement.exprs[0]);
    emit_.Branch(statement.loopTest == LoopTest::kWhileAfter ? kOpJNZ : kOpJZ, head);
  } else {
    emit_.Branch(kOpJmp, head);
  }
  emit_.Bind(exit);
  EndStatement();
}

void ProcedureCompiler::Exit(const Stmt& statement) {
  // Indexed by ProcedureKind, so the words must follow that enum's order; both property kinds
  // answer to PROPERTY.
  static constexpr const char* kProcedureWords[] = {"SUB", "FUNCTION", "PROPERTY", "PROPERTY"};
  const std::string& what = statement.name;
  const bool procedureExit = what == "SUB" || what == "FUNCTION" || what == "PROPERTY";
  if (procedureExit) {
    if (what != kProcedureWords[static_cast<int>(procedure_.kind)])
      Fail(statement.line, "Exit " + what + " outside a " + what);
    emit_.Op(kOpExitSub);
    EndStatement();
    return;
  }
  // Searched from the innermost loop outwards, skipping other kinds: Exit For in a Do inside a For
  // leaves both loops.
  for (auto loop = loops_.rbegin(); loop != loops_.rend(); ++loop) {
    if (loop->kind != what) continue;
    EndStatement();
    emit_.Branch(kOpJmp, loop->exit);
    return;
  }
  Fail(statement.line, "Exit " + what + " outside a " + what);
}

void ProcedureCompiler::GoTo(const Stmt& statement) {
  // LabelNamed adds an unknown name to the table, which is why `defined` decides here and not the
  // lookup.
  LabelInfo& label = LabelNamed(statement.name, statement.line);
  if (!label.defined) Fail(statement.line, "Label not defined: " + statement.name);
  EndStatement();
  emit_.Branch(kOpJmp, label.label);
}

void ProcedureCompiler::OnError(const Stmt& statement) {
  if (statement.kind == StmtKind::kOnErrorResumeNext) {
    emit_.OpWordByteByte(kOpOnErrorResume, 0, 0, 0);
  } else if (statement.name == "0") {
    emit_.OpWord(kOpOnErrorGoto0, 0);
  } else {
    LabelInfo& label = LabelNamed(statement.name, statement.line);
    if (!label.defined) Fail(statement.line, "Label not defined: " + statement.name);
    // This form starts with a branch and so gets a separator before it as well as the common one
    // after it.
    EndStatement();
    emit_.OnErrorBranch(kOpOnErrorGoto, label.label);
  }
  EndStatement();
}

void ProcedureCompiler::Resume(const Stmt& statement) {
  if (statement.name.empty()) {
    emit_.Op(kOpResume0);
  } else if (statement.name == "NEXT") {
    emit_.Op(kOpResumeNext);
  } else {
    LabelInfo& label = LabelNamed(statement.name, statement.line);
    if (!label.defined) Fail(statement.line, "Label not defined: " + statement.name);
    EndStatement();
    emit_.Branch(kOpResumeLabel, label.label);
  }
  EndStatement();
}

void ProcedureCompiler::Error(const Stmt& statement) {
  for (const ExprPtr& expr : statement.exprs) Value(*expr);
  emit_.Op(statement.exprs.size() > 1 ? kOpErrorStmtWithArg : kOpErrorStmt);
  EndStatement();
}

void ProcedureCompiler::Print(const Stmt& statement) {
  size_t count = 0;
  for (size_t i = 0; i < statement.exprs.size(); ++i) {
    Value(*statement.exprs[i]);
    ++count;
    // A comma between two values becomes a tab that counts as a printed value, so Print a, b
    // prints three. One after the last value adds no tab.
    if (statement.separators[i] == ',' && i + 1 < statement.exprs.size()) {
      emit_.OpWord(kOpStringLiteral, module_->builder->String("\t"));
      ++count;
    }
  }
  // The count is stored in one byte. With commas throughout, 128 values make 255 and still fit,
  // while 129 make 257.
  if (count > 255) Fail(statement.line, "Too many values to print");
  // A zero separator after the last value means that nothing follows it, which ends the line; a
  // Print without values does so too.
  const bool newLine = statement.separators.empty() || !statement.separators.back();
  emit_.OpByte(newLine ? kOpPrint : kOpPrintNoCR, static_cast<uint8_t>(count));
  EndStatement();
}

void ProcedureCompiler::EndRun(const Stmt&) {
  emit_.Op(kOpEnd);
  EndStatement();
}

}  // namespace rivov::script

// The syntax tree of a RivovScript module: expressions, statements with their nested
// blocks, procedures, classes and the module's declarations, as the parser builds them
// and the code generator walks them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rivov::script {

// Data types of variables, parameters and results (also the type byte of variable loads).
enum class DataType : uint8_t {
  kVariant = 0,
  kInteger = 1,
  kLong = 2,
  kSingle = 3,
  kDouble = 4,
  kCurrency = 5,
  kString = 6,
  kBoolean = 7,
  kByte = 8,
  kObject = 9,  // an instance of a class, or Nothing
};

// The data type a name's suffix gives: % Integer, & Long, ! Single, # Double,
// @ Currency, $ String; kVariant without one.
DataType SuffixType(char suffix);

enum class ExprKind : uint8_t {
  kInteger,   // integer literal (value)
  kFloat,     // floating literal (real)
  kString,    // string literal (text)
  kBoolean,   // True or False (value -1 or 0)
  kNothing,
  kMe,
  kName,      // name, with arguments when `hasArguments`
  kMember,    // operands[0].name, with arguments when `hasArguments`
  kNew,       // New name(arguments)
  kUnary,     // op operands[0]: "-", "NOT"
  kBinary,    // operands[0] op operands[1]
  kParenthesised,  // (operands[0]): a value, never a reference
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr {
  Expr() = default;
  Expr(const Expr&) = delete;
  Expr& operator=(const Expr&) = delete;
  // Takes the subtree apart in a loop: a chain of operators is as deep as it is long.
  ~Expr();

  ExprKind kind = ExprKind::kInteger;
  uint16_t line = 0;
  std::string name;  // a name as written, or the operator ("+", "AND", ...)
  std::string upper;
  char suffix = 0;
  int64_t value = 0;
  double real = 0;
  std::string text;
  std::vector<ExprPtr> operands;   // of members, operators and parentheses
  std::vector<ExprPtr> arguments;  // of calls, element accesses and New
  bool hasArguments = false;
};

enum class StmtKind : uint8_t {
  kAssign,      // target = value (exprs[0], exprs[1])
  kSet,         // Set target = value
  kCall,        // a call: exprs[0] (a name or member, with its arguments)
  kDim,         // declarations: `variables`
  kConst,       // Const name = value: handled at compile time
  kReDim,       // ReDim [Preserve] `variables` (bounds as expressions)
  kErase,       // Erase exprs...
  kIf,          // exprs = conditions; blocks = their bodies, then Else's when `hasElse`
  kSelect,      // Select Case exprs[0]; `cases`
  kFor,         // For name = exprs[0] To exprs[1] [Step exprs[2]]; blocks[0]
  kForAll,      // ForAll name In exprs[0]; blocks[0]
  kDo,          // Do [While|Until exprs[0]] ... Loop [While|Until exprs[0]]; blocks[0]
  kExit,        // Exit `name` (FOR, DO, FORALL, SUB, FUNCTION, PROPERTY)
  kGoTo,        // GoTo name
  kLabel,       // name:
  kOnErrorGoTo,     // On Error GoTo name ("0" turns handling off)
  kOnErrorResumeNext,
  kResume,      // Resume [Next | 0 | name]: name "", "NEXT" or a label
  kError,       // Error exprs[0] [, exprs[1]]
  kPrint,       // Print exprs with `separators`
  kEnd,         // End: the run stops
};

// How a Do loop tests its condition.
enum class LoopTest : uint8_t { kNone, kWhileBefore, kUntilBefore, kWhileAfter, kUntilAfter };

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

// A test of one Case clause: a value, a range (a To b) or a comparison (Is op a).
struct CaseTest {
  enum class Kind : uint8_t { kValue, kRange, kIs } kind = Kind::kValue;
  std::string op;  // of Is
  ExprPtr low, high;
};

struct CaseClause {
  uint16_t line = 0;
  bool isElse = false;
  std::vector<CaseTest> tests;
  Block body;
};

// One declared variable, parameter or member.
struct VariableDecl {
  std::string name;
  uint16_t line = 0;
  char suffix = 0;
  DataType type = DataType::kVariant;
  std::string className;  // of an object variable
  bool isNew = false;     // As New Class
  bool newWithArguments = false;      // As New Class(arguments): made where it is declared
  std::vector<ExprPtr> newArguments;
  bool byVal = false;     // a ByVal parameter
  bool optional = false;
  bool isArray = false;   // name() or name(bounds)
  std::vector<std::pair<ExprPtr, ExprPtr>> bounds;  // lower (or null), upper; empty for a dynamic array
};

struct Stmt {
  StmtKind kind = StmtKind::kCall;
  uint16_t line = 0;
  std::string name;
  std::vector<ExprPtr> exprs;
  std::vector<Block> blocks;
  std::vector<uint16_t> lines;  // lines of the clauses after the first, and of the closing line
  std::vector<CaseClause> cases;
  std::vector<VariableDecl> variables;
  std::vector<char> separators;  // of Print: ';' or ',' after each item (0 for none)
  LoopTest loopTest = LoopTest::kNone;
  bool hasElse = false;
  bool preserve = false;
  bool singleLine = false;  // a one-line If
};

enum class ProcedureKind : uint8_t { kSub, kFunction, kPropertyGet, kPropertySet };

struct ProcedureDecl {
  std::string name;
  std::string className;  // empty at module level
  ProcedureKind kind = ProcedureKind::kSub;
  uint16_t line = 0;      // of its Sub, Function or Property line
  uint16_t endLine = 0;
  DataType resultType = DataType::kVariant;
  std::string resultClass;
  std::vector<VariableDecl> parameters;
  Block body;
};

struct ClassDecl {
  std::string name;
  uint16_t line = 0;
  std::vector<VariableDecl> members;
};

struct DeclareDecl {
  std::string name;  // the name the library exports
  std::string library;
  bool isFunction = false;
  uint16_t parameterCount = 0;
};

struct ConstDecl {
  std::string name;
  uint16_t line = 0;
  ExprPtr value;
};

struct ModuleDecl {
  bool optionDeclare = false;
  std::vector<std::string> uses;
  std::vector<DeclareDecl> declares;
  std::vector<ConstDecl> constants;
  std::vector<VariableDecl> globals;
  std::vector<ClassDecl> classes;
  std::vector<std::string> types;         // user-defined Types: declared, their variables refused
  std::vector<ProcedureDecl> procedures;  // classes' procedures among them
};

// A compile error: the line, and what the compiler found there.
struct CompileError {
  uint16_t line = 0;
  std::string text;
};

}  // namespace rivov::script

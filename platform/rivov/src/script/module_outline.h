// What the compiler needs of one script module: its procedures with their statement
// lines and the names each statement calls, its classes, Use and Declare statements.
// A front end answers it; without one it is taken from the procedure and class headers.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rivov::script {

enum class ProcedureKind { kSub, kFunction, kPropertyGet, kPropertySet };

struct StatementOutline {
  uint16_t line = 0;
  std::vector<std::string> calls;
};

struct ProcedureOutline {
  std::string name;
  std::string className;  // empty for a module-level procedure
  ProcedureKind kind = ProcedureKind::kSub;
  uint16_t headerLine = 0;
  std::vector<StatementOutline> statements;
};

struct DeclareOutline {
  std::string name;
  std::string library;
  uint16_t parameterCount = 0;
};

struct ModuleOutline {
  std::vector<std::string> classes;
  std::vector<std::string> uses;
  std::vector<DeclareOutline> declares;
  std::vector<ProcedureOutline> procedures;
};

// Used module name -> the procedures it offers, for resolving calls into used libraries.
using UsedProcedures = std::map<std::string, std::vector<std::string>>;

// A name in upper case (ASCII letters), as object code stores and compares names.
std::string UpperName(std::string text);

// The outline from headers alone: `Sub`, `Function`, `Property Get|Set` (with Public,
// Private or Static before them) and their `End`, `Class`/`End Class`, `Use "name"`, and
// `Declare Sub|Function name Lib "library" (parameters)`. Statement lines are the other
// non-blank, non-comment lines of a procedure; they call nothing. `firstLine` numbers
// the first line of `source`.
ModuleOutline OutlineFromHeaders(std::string_view source, uint16_t firstLine);

}  // namespace rivov::script

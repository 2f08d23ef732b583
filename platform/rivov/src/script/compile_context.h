// What the code generator knows of the module while it compiles a procedure: module
// variables, constants, classes with their members and procedures, and everything a
// call can name (procedures, declared externals, procedures of used libraries).
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "script/module_builder.h"
#include "script/name_units.h"
#include "script/object_code.h"
#include "script/syntax_tree.h"

namespace rivov::script {

struct VariableInfo {
  uint16_t id = 0;
  DataType type = DataType::kVariant;
  uint16_t classId = 0;      // of an object variable of a class of this module
  bool isArray = false;
  bool fixedArray = false;
};

struct CallableInfo {
  uint16_t id = 0;
  ProcedureKind kind = ProcedureKind::kSub;
  bool isFunction = false;   // leaves a result
  bool parametersKnown = false;
  std::vector<bool> byVal;   // per parameter, when known
  bool external = false;     // a declared external: arguments go by value
};

struct ClassInfo {
  uint16_t id = 0;
  std::string name;
  std::map<std::string, VariableInfo> members;
  std::map<std::string, CallableInfo> procedures;  // methods and property procedures by upper name
};

// A constant's value, computed when it is declared.
struct ConstantValue {
  enum class Kind : uint8_t { kInteger, kFloat, kString } kind = Kind::kInteger;
  int64_t integer = 0;
  double real = 0;
  std::string text;
};

// A procedure a used library offers.
struct UsedProcedure {
  std::string name;
  bool isFunction = false;
};
// Used library name -> its module-level procedures.
using UsedProcedures = std::map<std::string, std::vector<UsedProcedure>>;

struct ModuleContext {
  ModuleBuilder* builder = nullptr;
  bool optionDeclare = false;
  std::map<std::string, VariableInfo> globals;
  std::map<std::string, CallableInfo> callables;
  std::map<std::string, ClassInfo> classes;
  std::map<std::string, ConstantValue> constants;
  std::set<std::string> types;  // user-defined Types, by upper name
  // The used module whose library could not be read when this module compiled: calls of
  // names the module does not define go to it, resolved when they run.
  uint16_t unreadLibrary = 0;
  // Names of members that no class of the module has, for late-bound access.
  std::map<std::string, uint16_t> lateNames;
  // The label offsets section: entry 0 is never an offset.
  std::vector<uint32_t> labelOffsets{kNoLabelOffset};
};

// The value of a constant expression (literals, other constants, operators); false with
// the reason when it is not constant.
bool EvaluateConstant(const Expr& expr, const std::map<std::string, ConstantValue>& constants,
                      const std::map<std::string, ConstantValue>* locals, ConstantValue* value, std::string* error);

}  // namespace rivov::script

// Compiles a module outline into minimal object code: the tables naming its procedures,
// classes, used modules and declared externals, and per procedure its line markers, the
// calls each statement makes, statement separators and the end of the procedure.
#pragma once
#include <memory>

#include "script/module_outline.h"
#include "script/script_module.h"

namespace rivov::script {

// Opcodes the compiler writes; their values are those stored in object code.
enum Opcode : uint8_t {
  kOpLine = 26,
  kOpStmtSep = 27,
  kOpEndSub = 29,
  kOpCallProc = 35,
  kOpLoadProc = 41,
};

// Symbol-table layout the compiler writes: entry kinds, sizes and the header words
// holding chain heads and module facts, as stored modules and their readers expect.
enum SymbolKind : uint16_t {
  kKindFunction = 7,
  kKindSub = 8,
  kKindProperty = 9,
  kKindClass = 11,
  kKindDeclare = 15,
  kKindUsedModule = 24,
  kKindLibraryReference = 26,
};
inline constexpr size_t kProcedureEntrySize = 152, kClassEntrySize = 92, kDeclareEntrySize = 40,
                        kUsedModuleEntrySize = 88, kLibraryReferenceSize = 12;
inline constexpr size_t kHeadUsedModules = 30, kHeadLibraries = 32, kHeadProcedures = 64, kHeadClasses = 184,
                        kHeaderInitialize = 26, kHeaderTerminate = 28, kHeaderFirstProcedure = 66,
                        kHeaderSymbolLength = 22, kHeaderClassCount = 180, kHeaderVersion = 4;
inline constexpr uint16_t kFlagForeign = 0x40, kFlagPropertySet = 0x200, kFlagProperty = 0x400;

// Builds the module; STATUS_ARGUMENT_INVALID when its tables outgrow 16-bit identifiers.
STATUS CompileModule(const ModuleOutline& outline, const UsedProcedures& used,
                     std::unique_ptr<ScriptModule>* module);

}  // namespace rivov::script

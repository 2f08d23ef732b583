// The vocabulary of compiled modules shared by the compiler, the editor and the runner:
// opcodes with their operand layouts, symbol-entry kinds and sizes, and the header words
// and entry fields they use. Every value here is stored in object code.
#pragma once
#include <cstddef>
#include <cstdint>

namespace rivov::script {

// Opcodes (one byte, then the operands named beside them).
enum Opcode : uint8_t {
  kOpLine = 26,          // word source line
  kOpStmtSep = 27,
  kOpEndSub = 29,
  kOpCallProc = 35,
  kOpLoadProc = 41,      // word procedure id
  kOpLoadCtor = 42,      // word class id
  kOpJZ = 56,            // signed word displacement from the next instruction
  kOpTLoadObj = 72,      // word member id (the values of the current object)
  kOpPLoadObj = 73,      // word parameter id
  kOpLLoadObj = 74,      // word local id
  kOpPLoad = 87,         // byte type, word parameter id
  kOpLLoad = 88,         // byte type, word local id
  kOpTLoad = 89,         // byte type, word member id
  kOpTLoadObjPtr = 92,   // word member id (a reference)
  kOpPLoadObjPtr = 93,   // word parameter id (a reference)
  kOpLLoadObjPtr = 94,   // word local id (a reference)
  kOpPLoadPtr = 97,      // byte type, word parameter id (a reference)
  kOpLLoadPtr = 98,      // byte type, word local id (a reference)
  kOpTLoadPtr = 99,      // byte type, word member id (a reference)
  kOpIntMinusOne = 132,
  kOpIntZero = 133,
  kOpIntOne = 134,
  kOpSByte = 142,        // signed byte value
  kOpInteger = 144,      // signed word value
  kOpAssign = 165,
  kOpSet = 166,
  kOpEqual = 178,        // the equality operator (184 is its other form)
  kOpEqualOther = 184,
};

// Symbol-entry kinds and the sizes of the entries this system writes.
enum SymbolKind : uint16_t {
  kKindVariable = 3,
  kKindFunction = 7,
  kKindSub = 8,
  kKindProperty = 9,
  kKindClass = 11,
  kKindDeclare = 15,
  kKindUsedModule = 24,
  kKindLibraryReference = 26,
};
inline constexpr size_t kProcedureEntrySize = 152, kClassEntrySize = 92, kDeclareEntrySize = 40,
                        kUsedModuleEntrySize = 88, kLibraryReferenceSize = 12, kVariableEntrySize = 16;

// Header words by byte offset: chain heads and module facts.
inline constexpr size_t kHeadUsedModules = 30, kHeadLibraries = 32, kHeadProcedures = 64, kHeadClasses = 184,
                        kHeaderInitialize = 26, kHeaderTerminate = 28, kHeaderFirstProcedure = 66,
                        kHeaderSymbolLength = 22, kHeaderClassCount = 180, kHeaderVersion = 4;

// Entry fields by byte offset from the entry (all kinds but 24 and 26 keep flags at 2,
// their next link at 4 and their name at 8; used modules name at 6, library references
// link at 2 and name at 4).
inline constexpr size_t kFieldFlags = 2, kFieldNext = 4, kFieldName = 8, kFieldUsedModuleName = 6,
                        kFieldLibraryNext = 2, kFieldLibraryName = 4;
// Procedures and classes: variable count, first and last variable (parameters or members),
// the class of a class procedure, the extension mark, code offset (32 bits), frame size
// and the local chain. A class keeps its instance size and its "NEW" procedure.
inline constexpr size_t kFieldContainer = 12, kFieldVariableCount = 16, kFieldFirstVariable = 20,
                        kFieldLastVariable = 22, kFieldExtended = 80, kFieldCodeOffset = 84, kFieldFrameSize = 88,
                        kFieldLocals = 96, kFieldInstanceSize = 76, kFieldConstructor = 84;
// Variables keep the class of an object variable in their type word.
inline constexpr size_t kFieldVariableClass = 10;
// Declarations: their parameter count and their library reference.
inline constexpr size_t kFieldParameterCount = 10, kFieldLibrary = 24;
// A used library's procedure keeps its owner (the used-module entry) in the word this
// many bytes before the entry.
inline constexpr size_t kOwnerBefore = 6;

// Procedure flags and the mark of a "NEW" or "DELETE" whose code was extended.
inline constexpr uint16_t kFlagForeign = 0x40, kFlagPropertySet = 0x200, kFlagProperty = 0x400;
inline constexpr uint16_t kExtendedMark = 11;

}  // namespace rivov::script

#include <vector>

namespace rivov::script {

// Appends an instruction: its opcode, then a word operand when it has one.
inline void AppendOp(std::vector<uint8_t>* code, uint8_t op) { code->push_back(op); }
inline void AppendOp(std::vector<uint8_t>* code, uint8_t op, uint16_t operand) {
  code->push_back(op);
  code->push_back(static_cast<uint8_t>(operand));
  code->push_back(static_cast<uint8_t>(operand >> 8));
}

}  // namespace rivov::script

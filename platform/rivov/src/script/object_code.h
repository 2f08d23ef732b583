// The vocabulary of compiled modules shared by the compiler, the editor and the runner:
// opcodes with their operand layouts, symbol-entry kinds and sizes, and the header words
// and entry fields they use. Every value here is stored in object code.
#pragma once
#include <cstddef>
#include <cstdint>

namespace rivov::script {

// Opcodes (one byte, then the operands named beside them). Jumps and loop instructions
// keep a signed word displacement from the end of the instruction in their last two bytes.
enum Opcode : uint8_t {
  kOpEnd = 0,                // End: the run stops
  kOpBuiltin = 6,            // byte builtin code (see builtins.h)
  kOpOnErrorGoto0 = 10,      // word 0: error handling off
  kOpOnErrorGoto = 11,       // word 0, 4 bytes 0, signed word displacement to the handler
  kOpOnErrorResume = 12,     // word 0, 2 bytes 0: On Error Resume Next
  kOpResumeNext = 13,
  kOpResume0 = 14,
  kOpResumeLabel = 15,       // signed word displacement
  kOpErrorStmtWithArg = 17,  // Error number, text
  kOpErrorStmt = 18,         // Error number
  kOpErrStmt = 19,           // Err = number: the current error's number set
  kOpErr = 20,               // the current error number
  kOpErl = 21,               // the line of the current error
  kOpError = 22,             // the current error's text
  kOpErrorWithArg = 23,      // the text of an error number
  kOpLine = 26,              // word source line
  kOpStmtSep = 27,
  kOpExitSub = 28,
  kOpEndSub = 29,
  kOpCallProc = 35,
  kOpLoadProc = 41,          // word procedure id
  kOpLoadCtor = 42,          // word class id
  kOpLoadMethod = 44,        // word member id: a method of the object below, its result kept
  kOpLoadProp = 45,          // word member id: a member's value or a property's result
  kOpLoadPropPtr = 46,       // word member id: a member or property to assign
  kOpLoadMeProc = 47,        // word procedure id of the current object's class
  kOpPop = 49,
  kOpDup = 50,
  kOpFor = 52,               // signed word displacement past the loop
  kOpForAll = 53,            // word alias variable id, signed word displacement past the loop
  kOpNext = 54,              // signed word displacement back to the body
  kOpNextForAll = 55,        // word alias variable id, signed word displacement back to the body
  kOpJZ = 56,                // signed word displacement
  kOpJNZ = 57,               // signed word displacement
  kOpJmp = 58,               // signed word displacement
  kOpPrint = 63,             // byte count of values
  kOpPrintNoCR = 64,         // byte count of values
  kOpLoadMe = 69,
  kOpGLoadObj = 71,          // word module variable id
  kOpTLoadObj = 72,          // word member id (the values of the current object)
  kOpPLoadObj = 73,          // word parameter id
  kOpLLoadObj = 74,          // word local id
  kOpLoadMethodFn = 83,      // word member id: a method called for its result
  kOpLoadMethodSub = 84,     // word member id: a method called for its effect
  kOpGLoad = 86,             // byte type, word module variable id
  kOpPLoad = 87,             // byte type, word parameter id
  kOpLLoad = 88,             // byte type, word local id
  kOpTLoad = 89,             // byte type, word member id
  kOpGLoadObjPtr = 91,       // word module variable id (a reference)
  kOpTLoadObjPtr = 92,       // word member id (a reference)
  kOpPLoadObjPtr = 93,       // word parameter id (a reference)
  kOpLLoadObjPtr = 94,       // word local id (a reference)
  kOpGLoadPtr = 96,          // byte type, word module variable id (a reference)
  kOpPLoadPtr = 97,          // byte type, word parameter id (a reference)
  kOpLLoadPtr = 98,          // byte type, word local id (a reference)
  kOpTLoadPtr = 99,          // byte type, word member id (a reference)
  kOpLoadElemFromExpr = 100,     // byte dimension count: array below its indices -> element
  kOpLoadElemPtrFromObj = 102,   // word variable id, byte dimension count, byte scope -> element reference
  kOpRedim = 116,            // byte dimension count, word 0: reference below its bounds
  kOpRedimPreserve = 118,    // as kOpRedim, keeping the elements
  kOpErase = 119,            // a reference to an array
  kOpStringLiteral = 125,    // word string id
  kOpNumericLiteral = 126,   // word string id of the number's text
  kOpNothing = 129,
  kOpTrue = 130,
  kOpFalse = 131,
  kOpIntMinusOne = 132,
  kOpIntZero = 133,
  kOpIntOne = 134,
  kOpSByte = 142,            // signed byte value
  kOpInteger = 144,          // signed word value
  kOpCVar = 147,
  kOpCByte = 148,
  kOpCInt = 149,
  kOpCLng = 150,
  kOpCSng = 151,
  kOpCDbl = 152,
  kOpCCur = 153,
  kOpCStr = 155,
  kOpUMinus = 159,
  kOpNot = 160,
  kOpAbs = 161,
  kOpInt = 162,
  kOpFix = 163,
  kOpAssign = 165,
  kOpSet = 166,
  kOpAdd = 168,
  kOpSubtract = 169,
  kOpMultiply = 170,
  kOpDivide = 171,
  kOpLess = 176,
  kOpLessEqual = 177,
  kOpEqual = 178,            // the equality operator (184 is its other form)
  kOpGreaterEqual = 179,
  kOpGreater = 180,
  kOpNotEqual = 181,
  kOpEqualOther = 184,
  kOpIntDivide = 188,
  kOpMod = 189,
  kOpPower = 190,
  kOpConcat = 191,
  kOpImp = 192,
  kOpEqv = 193,
  kOpXor = 194,
  kOpOr = 195,
  kOpAnd = 196,
  kOpIs = 197,
  kOpLike = 198,
  kOpCBool = 219,
};

// Where the scope byte of kOpLoadElemPtrFromObj says the array variable lives.
enum ElementScope : uint8_t { kScopeLocal = 0, kScopeParameter = 1, kScopeModule = 2, kScopeMember = 3, kScopeObject = 4 };

// Symbol-entry kinds and the sizes of the entries this system writes.
enum SymbolKind : uint16_t {
  kKindVariable = 3,
  kKindLabel = 5,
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
inline constexpr size_t kHeadUsedModules = 30, kHeadLibraries = 32, kHeadGlobals = 36, kHeadProcedures = 64, kHeadClasses = 184,
                        kHeaderInitialize = 26, kHeaderTerminate = 28, kHeaderFirstProcedure = 66,
                        kHeaderSymbolLength = 22, kHeaderClassCount = 180, kHeaderVersion = 4;

// Entry fields by byte offset from the entry (all kinds but 24 and 26 keep flags at 2,
// their next link at 4 and their name at 8; used modules name at 6, library references
// link at 2 and name at 4).
inline constexpr size_t kFieldFlags = 2, kFieldNext = 4, kFieldName = 8, kFieldUsedModuleName = 6,
                        kFieldLibraryNext = 2, kFieldLibraryName = 4;
// Procedures and classes: variable count, first and last variable (parameters or members),
// the class of a class procedure, the extension mark, code offset (32 bits), frame size,
// the local chain and the local that holds a function's result. A class keeps its
// instance size and its "NEW" procedure.
inline constexpr size_t kFieldContainer = 12, kFieldVariableCount = 16, kFieldFirstVariable = 20,
                        kFieldLastVariable = 22, kFieldExtended = 80, kFieldCodeOffset = 84, kFieldFrameSize = 88,
                        kFieldLocals = 96, kFieldResult = 100, kFieldInstanceSize = 76, kFieldConstructor = 84;
// Variables keep the class of an object variable in their type word, their data type
// in the low byte of the word at 14 and the dimension count of a fixed array in its high
// byte; a fixed array's bounds follow the entry, a signed word lower and upper per
// dimension. A label keeps its index into the label offsets at 12 (0 for a variable:
// entry 0 of the label offsets is never an offset).
inline constexpr size_t kFieldVariableClass = 10, kFieldLabelIndex = 12, kFieldVariableType = 14, kFieldBounds = 16;
inline constexpr uint32_t kNoLabelOffset = 0xFFFFFFFF;
// Declarations: their parameter count, whether they answer a value (a Long; 1 for a
// Function) and their library reference.
inline constexpr size_t kFieldParameterCount = 10, kFieldDeclaredFunction = 16, kFieldLibrary = 24;
// A used library's procedure keeps its owner (the used-module entry) in the word this
// many bytes before the entry.
inline constexpr size_t kOwnerBefore = 6;

// Procedure flags and the mark of a "NEW" or "DELETE" whose code was extended.
inline constexpr uint16_t kFlagForeign = 0x40, kFlagPropertySet = 0x200, kFlagProperty = 0x400;
// Variable flags: a parameter passed by value, a fixed and a dynamic array, an object
// variable declared As New (made on its first use).
inline constexpr uint16_t kVariableByVal = 0x0001, kVariableFixedArray = 0x0002, kVariableDynamicArray = 0x0004,
                          kVariableNew = 0x0008;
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

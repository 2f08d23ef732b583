// The language's built-in functions as the compiler finds them by name and argument
// count: most run as kOpBuiltin with a code of their own per argument count, a few have
// an instruction of their own. The runner implements each code (script_run/builtin_calls).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rivov::script {

// Builtin codes of kOpBuiltin; stored in object code.
enum BuiltinCode : uint8_t {
  kBuiltinLen = 0, kBuiltinLeft = 1, kBuiltinRight = 2, kBuiltinMid2 = 3, kBuiltinMid3 = 4, kBuiltinUCase = 5,
  kBuiltinLCase = 6, kBuiltinInStr2 = 7, kBuiltinInStr3 = 8, kBuiltinTrim = 9, kBuiltinLTrim = 10, kBuiltinRTrim = 11,
  kBuiltinChr = 12, kBuiltinAsc = 13, kBuiltinVal = 14, kBuiltinStr = 15, kBuiltinSpace = 16, kBuiltinString = 17,
  kBuiltinLBound1 = 18, kBuiltinLBound2 = 19, kBuiltinUBound1 = 20, kBuiltinUBound2 = 21, kBuiltinSqr = 22,
  kBuiltinSgn = 23, kBuiltinRound1 = 24, kBuiltinRound2 = 25, kBuiltinIsNumeric = 26, kBuiltinIsArray = 27,
  kBuiltinIsEmpty = 28, kBuiltinIsObject = 29, kBuiltinStrComp2 = 30, kBuiltinStrComp3 = 31, kBuiltinHex = 32,
  kBuiltinReplace = 33, kBuiltinTypeName = 34, kBuiltinExp = 35, kBuiltinLog = 36, kBuiltinSin = 37, kBuiltinCos = 38,
  kBuiltinIsNull = 39, kBuiltinStrReverse = 40,
  kBuiltinCount = 41,
};

// A built-in the compiler knows: with `opcode` kOpBuiltin it runs as builtin `code`.
struct Builtin {
  const char* name;  // upper case, without a type suffix
  uint8_t arguments;
  uint8_t opcode;
  uint8_t code;
};

// The built-in of that name taking that many arguments; null when there is none.
const Builtin* FindBuiltin(std::string_view upperName, size_t arguments);
// True when some built-in has that name (with any argument count).
bool IsBuiltinName(std::string_view upperName);

}  // namespace rivov::script

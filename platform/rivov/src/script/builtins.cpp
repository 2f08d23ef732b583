// The table of built-in functions.
#include "script/builtins.h"

#include "script/object_code.h"

namespace rivov::script {
namespace {

// Matches a call's upper-case name and argument count against a fixed table that tells the
// compiler which instruction to emit. A name that accepts different argument counts has one row
// per count, so MID with 2 arguments and MID with 3 lead to different codes. The compiler asks
// IsBuiltinName first, to learn whether a name is a built-in at all, and then FindBuiltin for the
// row. Both scan from the top and compare exactly, so a name not yet in upper case finds nothing.
constexpr Builtin kBuiltins[] = {
    {"LEN", 1, kOpBuiltin, kBuiltinLen},         {"LEFT", 2, kOpBuiltin, kBuiltinLeft},
    {"RIGHT", 2, kOpBuiltin, kBuiltinRight},     {"MID", 2, kOpBuiltin, kBuiltinMid2},
    {"MID", 3, kOpBuiltin, kBuiltinMid3},        {"UCASE", 1, kOpBuiltin, kBuiltinUCase},
    {"LCASE", 1, kOpBuiltin, kBuiltinLCase},     {"INSTR", 2, kOpBuiltin, kBuiltinInStr2},
    {"INSTR", 3, kOpBuiltin, kBuiltinInStr3},    {"TRIM", 1, kOpBuiltin, kBuiltinTrim},
    {"LTRIM", 1, kOpBuiltin, kBuiltinLTrim},     {"RTRIM", 1, kOpBuiltin, kBuiltinRTrim},
    {"CHR", 1, kOpBuiltin, kBuiltinChr},         {"ASC", 1, kOpBuiltin, kBuiltinAsc},
    {"VAL", 1, kOpBuiltin, kBuiltinVal},         {"STR", 1, kOpBuiltin, kBuiltinStr},
    {"SPACE", 1, kOpBuiltin, kBuiltinSpace},     {"STRING", 2, kOpBuiltin, kBuiltinString},
    {"LBOUND", 1, kOpBuiltin, kBuiltinLBound1},  {"LBOUND", 2, kOpBuiltin, kBuiltinLBound2},
    {"UBOUND", 1, kOpBuiltin, kBuiltinUBound1},  {"UBOUND", 2, kOpBuiltin, kBuiltinUBound2},
    {"SQR", 1, kOpBuiltin, kBuiltinSqr},         {"SGN", 1, kOpBuiltin, kBuiltinSgn},
    {"ROUND", 1, kOpBuiltin, kBuiltinRound1},    {"ROUND", 2, kOpBuiltin, kBuiltinRound2},
    {"ISNUMERIC", 1, kOpBuiltin, kBuiltinIsNumeric}, {"ISARRAY", 1, kOpBuiltin, kBuiltinIsArray},
    {"ISEMPTY", 1, kOpBuiltin, kBuiltinIsEmpty}, {"ISOBJECT", 1, kOpBuiltin, kBuiltinIsObject},
    {"STRCOMP", 2, kOpBuiltin, kBuiltinStrComp2}, {"STRCOMP", 3, kOpBuiltin, kBuiltinStrComp3},
    {"HEX", 1, kOpBuiltin, kBuiltinHex},         {"REPLACE", 3, kOpBuiltin, kBuiltinReplace},
    {"TYPENAME", 1, kOpBuiltin, kBuiltinTypeName}, {"EXP", 1, kOpBuiltin, kBuiltinExp},
    {"LOG", 1, kOpBuiltin, kBuiltinLog},         {"SIN", 1, kOpBuiltin, kBuiltinSin},
    {"COS", 1, kOpBuiltin, kBuiltinCos},         {"ISNULL", 1, kOpBuiltin, kBuiltinIsNull},
    {"STRREVERSE", 1, kOpBuiltin, kBuiltinStrReverse},
    // Built-ins with an instruction of their own.
    {"ABS", 1, kOpAbs, 0},   {"INT", 1, kOpInt, 0},   {"FIX", 1, kOpFix, 0},   {"CSTR", 1, kOpCStr, 0},
    {"CINT", 1, kOpCInt, 0}, {"CLNG", 1, kOpCLng, 0}, {"CDBL", 1, kOpCDbl, 0}, {"CSNG", 1, kOpCSng, 0},
    {"CCUR", 1, kOpCCur, 0}, {"CBYTE", 1, kOpCByte, 0}, {"CBOOL", 1, kOpCBool, 0}, {"CVAR", 1, kOpCVar, 0},
    {"ERR", 0, kOpErr, 0},   {"ERL", 0, kOpErl, 0},   {"ERROR", 0, kOpError, 0}, {"ERROR", 1, kOpErrorWithArg, 0},
};

}  // namespace

// Name and count must both match: LEFT with 2 arguments finds its row, LEFT with 1 gives null. The
// result points into the static table, so callers may keep it and must not free it.
const Builtin* FindBuiltin(std::string_view upperName, size_t arguments) {
  for (const Builtin& builtin : kBuiltins)
    if (upperName == builtin.name && arguments == builtin.arguments) return &builtin;
  return nullptr;
}

// Can be true where FindBuiltin gives null. CallBuiltin relies on that difference to report a
// wrong number of arguments instead of an unknown name.
bool IsBuiltinName(std::string_view upperName) {
  for (const Builtin& builtin : kBuiltins)
    if (upperName == builtin.name) return true;
  return false;
}

}  // namespace rivov::script

// Instruction names by opcode, as disassemblies show them.
#include "script_run/instruction_names.h"

#include <algorithm>
#include <iterator>

namespace rivov::script {
namespace {

// Turns an opcode into the text a message shows: its name with the number in brackets. The names
// come from a constant table read by binary search, so a new entry must go in at its place in
// opcode order, or lookups can miss it and others. The binary operators are mostly not listed but
// recognised by range, and they share one name. What is left over is shown by number alone, so
// every byte value gets a text.
struct Named {
  uint8_t opcode;
  // Not unique: opcodes 103 to 112 all read OpElem, and only the number added to the text tells
  // them apart.
  const char* name;
};

// Sorted by opcode; opcodes without an instruction are absent.
constexpr Named kNames[] = {
    {0, "OpEnd"}, {4, "OpEndWithArg"}, {5, "OpBuiltinFileDisp"}, {6, "OpBuiltinDisp"}, {10, "OpOnErrorGoto0"},
    {11, "OpOnErrorGoto"}, {12, "OpOnErrorResume"}, {13, "OpResumeNext"}, {14, "OpResume0"},
    {15, "OpResumeLabel"}, {17, "OpErrorStmtWithArg"}, {18, "OpErrorStmt"}, {19, "OpErrStmt"}, {20, "OpErr"},
    {21, "OpErl"}, {22, "OpError"}, {23, "OpErrorWithArg"}, {24, "OpStop"}, {26, "OpLine"}, {27, "OpStmtSep"},
    {28, "OpExitSub"}, {29, "OpEndSub"}, {33, "OpAssignProp"}, {34, "OpAssignProp"}, {35, "OpCallProc"},
    {36, "OpCallCtor"}, {37, "OpCallMethodFn"}, {38, "OpCallMethod26"}, {39, "OpCallMethodSub"},
    {40, "OpCallMethodProp"}, {41, "OpLoadProc"}, {42, "OpLoadCtor"}, {43, "OpLoadType"}, {44, "OpLoadMethod"},
    {45, "OpLoadProp"}, {46, "OpLoadPropPtr"}, {47, "OpLoadMeProc"}, {48, "OpLoadBaseProc"}, {49, "OpPop"},
    {50, "OpDup"}, {51, "OpDup2"}, {52, "OpFor"}, {53, "OpForAll"}, {54, "OpNext"}, {55, "OpNextForAll"},
    {56, "OpJZ"}, {57, "OpJNZ"}, {58, "OpJmp"}, {59, "OpOnGoto"}, {60, "OpGosub"}, {61, "OpOnGosub"},
    {62, "OpReturn"}, {63, "OpPrint"}, {64, "OpPrintNoCR"}, {65, "OpPrintTabFn"}, {66, "OpPrintSpc"},
    {67, "OpPrintTab"}, {69, "OpLoadMe"}, {70, "OpForAllLoad"}, {71, "OpGLoadObj"}, {72, "OpTLoadObj"},
    {73, "OpPLoadObj"}, {74, "OpLLoadObj"}, {75, "OpLLoadProdObjForCall"}, {76, "OpMLoadObj"},
    {77, "OpMLoadObj"}, {78, "OpLLoadObjForCall"}, {79, "OpLoadExtProp"}, {80, "OpCallMethodFnNoArg"},
    {81, "OpLoadExtProp"}, {83, "OpLoadMethodFn"}, {84, "OpLoadMethodSub"}, {85, "OpLoadExtProp55"},
    {86, "OpGLoad"}, {87, "OpPLoad"}, {88, "OpLLoad"}, {89, "OpTLoad"}, {90, "OpForAllLoadPtr"},
    {91, "OpGLoadObjPtr"}, {92, "OpTLoadObjPtr"}, {93, "OpPLoadObjPtr"}, {94, "OpLLoadObjPtr"},
    {95, "OpMLoadObjPtr"}, {96, "OpGLoadPtr"}, {97, "OpPLoadPtr"}, {98, "OpLLoadPtr"}, {99, "OpTLoadPtr"},
    {100, "OpLoadElemFromExpr"}, {101, "OpLoadElemFromObj"}, {102, "OpLoadElemPtrFromObj"}, {103, "OpElem"},
    {104, "OpElem"}, {105, "OpElem"}, {106, "OpElem"}, {107, "OpElem"}, {108, "OpElem"}, {109, "OpElem"},
    {110, "OpElem"}, {111, "OpElem"}, {112, "OpElem"}, {113, "OpRedim"}, {114, "OpRedim"}, {115, "OpRedimObj"},
    {116, "OpRedimObj"}, {117, "OpRedimObj"}, {118, "OpRedimObj"}, {119, "OpErase"}, {120, "OpIsElement"},
    {121, "OpListTag"}, {125, "OpStringLiteral"}, {126, "OpNumericLiteral"}, {128, "OpDefaultArg"},
    {129, "OpNothing"}, {130, "OpTrue"}, {131, "OpFalse"}, {132, "OpIntMinusOne"}, {133, "OpIntZero"},
    {134, "OpIntOne"}, {135, "OpLongMinusOne"}, {136, "OpLongZero"}, {137, "OpLongOne"}, {139, "OpTypedFalse"},
    {140, "OpDbArchiveNow"}, {141, "OpTypedOne"}, {142, "OpSByte"}, {143, "OpSByteAs"}, {144, "OpInteger"},
    {145, "OpIntegerAs"}, {146, "OpCVar"}, {147, "OpCVar"}, {148, "OpCByte"}, {149, "OpCInt"}, {150, "OpCLng"},
    {151, "OpCSng"}, {152, "OpCDbl"}, {153, "OpCCur"}, {154, "OpCDat"}, {155, "OpCStr"}, {156, "OpInternalCast"},
    {157, "OpInternalCast"}, {158, "OpInternalCast"}, {159, "OpUMinus"}, {160, "OpNot"}, {161, "OpAbs"},
    {162, "OpInt"}, {163, "OpFix"}, {164, "OpFraction"}, {165, "OpAssign"}, {166, "OpSet"},
    {167, "OpAssignLocal"}, {190, "OpExp"}, {200, "OpCurrentObject"}, {202, "OpBind"}, {203, "OpOnProdEventCall"},
    {204, "OpOnEventCall"}, {205, "OpOnProdEventRemove"}, {206, "OpOnEventRemove"}, {209, "OpDelete"},
    {210, "OpUse"}, {211, "OpUseLSX"}, {212, "OpEvaluate"}, {213, "OpExecute"}, {214, "OpLSI_Info"},
    {216, "OpBinaryOperator"}, {217, "OpLoadUserMethod"}, {219, "OpCBool"}, {220, "OpLongJmp"},
};

}  // namespace

std::string InstructionName(uint8_t opcode) {
  // Gives the first entry whose opcode is not below the one sought, which need not be a match: 7
  // lands on the entry for 10, and 221 lands on the end of the table.
  const auto found = std::lower_bound(std::begin(kNames), std::end(kNames), opcode,
                                      [](const Named& named, uint8_t value) { return named.opcode < value; });
  // The gap at 190 is OpExp, which has its own entry. 216 also reads OpBinaryOperator, but gets it
  // from the table.
  const bool binary = (opcode >= 168 && opcode <= 189) || (opcode >= 191 && opcode <= 198);
  // The end test has to come first, since the end iterator must not be dereferenced.
  if (found != std::end(kNames) && found->opcode == opcode)
    return std::string(found->name) + " (" + std::to_string(opcode) + ")";
  if (binary) return "OpBinaryOperator (" + std::to_string(opcode) + ")";
  // Reached by values in neither the table nor the ranges, such as 199, which gives "opcode 199".
  return "opcode " + std::to_string(opcode);
}

}  // namespace rivov::script

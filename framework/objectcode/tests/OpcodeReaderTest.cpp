// The instruction factory over hand-made byte strings: classes, operands, lengths and
// branch lengths per row, the failures with their messages, and writing back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "objectcode/code/IllegalArgumentException.h"
#include "objectcode/code/OpcodeReader.h"
#include "objectcode/sections/PlainSections.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The bytes are placed straight into the code section, so the reader can be tested without loading
// a module.
CByteCode CodeOf(const Bytes& bytes) {
  CByteCode code;
  code.GetData() = bytes;
  return code;
}

// Reads until an instruction is refused or the bytes run out, and answers an empty text if all of
// them decode. Reading from the start matters, because the reader takes the line number in its
// messages from the OpLine instructions it has passed.
std::string FailureOf(const Bytes& bytes) {
  const CByteCode code = CodeOf(bytes);
  OpcodeReader reader(code, 0);
  try {
    while (reader.GetPosition() < bytes.size()) reader.ReadNext();
  } catch (const CIllegalArgumentException& failure) {
    return failure.GetMessage().GetText();
  }
  return "";
}

TEST(OpcodeReaderTest, InstructionsDecodeToTheirClassOperandsAndLength) {
  // Some rows depend on more than the opcode. 146 is reported as 147. 212 and 213 take a following
  // 49 into their own length, so {212, 7, 0, 49} is 4 bytes long, but with 50 after it the length
  // is 3. The length of 59 and 61 follows from the count byte: three targets give 2 + 3 * 2 = 8.
  const struct {
    Bytes bytes;
    const char* name;
    int opcode;
    uint32_t length;
    // This is -1 for instructions that do not branch. For the branching ones in the table it
    // equals the length, because displacements count from the end of the instruction.
    int branchLength;
    // Operands are compared as unsigned, so a signed one is written as a cast: the word 0xFFFE of
    // OpInteger is sign-extended to -2. Bytes that an instruction takes up without offering them
    // as operands do not appear, such as the final 9 of opcode 102.
    std::vector<uint32_t> operands;
    // Stays 0 where the jump distance is kept in another form: 52 and 220 give theirs as an
    // operand, and 59 and 61 keep a list of targets.
    int32_t displacement;
  } kCases[] = {
      {{86, 3, 0x34, 0x12}, "OpGLoad", 86, 4, -1, {3, 0x1234}, 0},
      {{0}, "OpEnd", 0, 1, -1, {}, 0},
      {{146}, "OpCVar", 147, 1, -1, {}, 0},
      {{147}, "OpCVar", 147, 1, -1, {}, 0},
      {{33}, "OpAssignProp", 33, 1, -1, {}, 0},
      {{41, 0x10, 0x00}, "OpLoadProc", 41, 3, -1, {0x10}, 0},
      {{144, 0xFE, 0xFF}, "OpInteger", 144, 3, -1, {static_cast<uint32_t>(-2)}, 0},
      {{58, 0xF6, 0xFF}, "OpJmp", 58, 3, 3, {}, -10},
      {{56, 4, 0}, "OpJZ", 56, 3, 3, {}, 4},
      {{52, 4, 0}, "OpFor", 52, 3, 3, {4}, 0},
      {{54, 0xF0, 0xFF}, "OpNext", 54, 3, 3, {}, -16},
      {{53, 1, 0, 2, 0}, "OpForAll", 53, 5, 5, {1, 2}, 0},
      {{55, 9, 9, 0xF0, 0xFF}, "OpNextForAll", 55, 5, 5, {}, -16},
      {{11, 7, 0, 1, 2, 3, 4, 6, 0}, "OpOnErrorGoto", 11, 9, 9, {7}, 6},
      {{12, 7, 0, 1, 2}, "OpOnErrorResume", 12, 5, -1, {7}, 0},
      {{59, 3, 1, 0, 2, 0, 3, 0}, "OpOnGoto", 59, 8, 8, {3}, 0},
      {{61, 1, 5, 0}, "OpOnGosub", 61, 4, 4, {1}, 0},
      {{26, 12, 0}, "OpLine", 26, 3, -1, {12}, 0},
      {{38, 1, 2, 3, 4}, "OpCallMethod26", 38, 5, -1, {}, 0},
      {{64, 2}, "OpPrintNoCR", 64, 2, -1, {2}, 0},
      {{85, 5, 0, 1, 2, 3, 4}, "OpLoadExtProp55", 85, 7, -1, {5}, 0},
      {{102, 5, 0, 2, 9}, "OpLoadElemPtrFromObj", 102, 5, -1, {5, 2}, 0},
      {{117, 1, 2}, "OpRedimObj", 117, 3, -1, {1, 2}, 0},
      {{118, 1, 2, 0}, "OpRedimObj", 118, 4, -1, {1, 2}, 0},
      {{139, 5}, "OpTypedFalse", 139, 2, -1, {}, 0},
      {{143, 0xFF, 5}, "OpSByteAs", 143, 3, -1, {static_cast<uint32_t>(-1), 5}, 0},
      {{145, 0xFF, 0xFF, 5}, "OpIntegerAs", 145, 4, -1, {static_cast<uint32_t>(-1), 5}, 0},
      {{158, 1, 2, 3, 4}, "OpInternalCast", 158, 5, -1, {}, 0},
      {{203, 1, 0, 9, 9, 2, 0}, "OpOnProdEventCall", 203, 7, -1, {1, 2}, 0},
      {{206, 1, 0, 2, 0}, "OpOnEventRemove", 206, 5, -1, {1, 2}, 0},
      {{212, 7, 0, 49}, "OpEvaluate", 212, 4, -1, {7}, 0},
      {{212, 7, 0, 50}, "OpEvaluate", 212, 3, -1, {7}, 0},
      {{213, 49}, "OpExecute", 213, 2, -1, {}, 0},
      {{213}, "OpExecute", 213, 1, -1, {}, 0},
      {{220, 2, 0}, "OpLongJmp", 220, 3, 3, {2}, 0},
      {{5, 3, 1}, "OpBuiltinFileDisp", 5, 3, -1, {3, 1}, 0},
      {{5, 37}, "OpBuiltinFileDisp", 5, 2, -1, {37}, 0},
      {{6, 163}, "OpBuiltinDisp", 6, 2, -1, {163}, 0},
      {{6, 95}, "OpBuiltinDisp", 6, 2, -1, {95}, 0},
      {{188}, "OpBinaryOperator", 188, 1, -1, {}, 0},
  };
  for (const auto& c : kCases) {
    // The opcode is added to the trace because one class can serve several rows, as OpCVar does
    // for 146 and 147.
    SCOPED_TRACE(c.name + std::string(" ") + std::to_string(c.bytes[0]));
    const CByteCode code = CodeOf(c.bytes);
    OpcodeReader reader(code, 0);
    const auto op = reader.ReadNext();
    EXPECT_STREQ(op->GetClassName(), c.name);
    EXPECT_EQ(op->GetOpcode(), c.opcode);
    EXPECT_EQ(op->GetLength(), c.length);
    // Reading began at 0, so the new position must equal the length. If the two differed, the next
    // instruction would be decoded from the wrong byte.
    EXPECT_EQ(reader.GetPosition(), c.length);
    EXPECT_EQ(op->GetBranchLength(), c.branchLength);
    EXPECT_EQ(op->GetDisplacement(), c.displacement);
    std::vector<uint32_t> operands;
    for (uint32_t i = 0; i < op->GetOperandCount(); ++i) operands.push_back(op->GetOperand(i));
    EXPECT_EQ(operands, c.operands);
  }
}

// Every row, checked against the layouts listed by length: each opcode followed by zero
// bytes (count 0, builtin code 0, no pop) decodes to its class with this length.
TEST(OpcodeReaderTest, EveryRowHasItsClassAndLength) {
  // With zeros after the opcode, the variable ones show their shortest form: 59 and 61 are 2 bytes
  // with no targets, and 213 is 1 because the byte after it is not 49.
  const struct {
    uint32_t length;
    std::vector<std::pair<int, const char*>> rows;
  } kGroups[] = {
      {1, {{0, "OpEnd"}, {4, "OpEndWithArg"}, {13, "OpResumeNext"}, {14, "OpResume0"}, {17, "OpErrorStmtWithArg"},
           {18, "OpErrorStmt"}, {19, "OpErrStmt"}, {20, "OpErr"}, {21, "OpErl"}, {22, "OpError"},
           {23, "OpErrorWithArg"}, {24, "OpStop"}, {27, "OpStmtSep"}, {28, "OpExitSub"}, {29, "OpEndSub"},
           {33, "OpAssignProp"}, {34, "OpAssignProp"}, {35, "OpCallProc"}, {36, "OpCallCtor"},
           {37, "OpCallMethodFn"}, {39, "OpCallMethodSub"}, {40, "OpCallMethodProp"}, {49, "OpPop"}, {50, "OpDup"},
           {51, "OpDup2"}, {62, "OpReturn"}, {65, "OpPrintTabFn"}, {66, "OpPrintSpc"}, {67, "OpPrintTab"},
           {69, "OpLoadMe"}, {119, "OpErase"}, {120, "OpIsElement"}, {128, "OpDefaultArg"}, {129, "OpNothing"},
           {130, "OpTrue"}, {131, "OpFalse"}, {132, "OpIntMinusOne"}, {133, "OpIntZero"}, {134, "OpIntOne"},
           {135, "OpLongMinusOne"}, {136, "OpLongZero"}, {137, "OpLongOne"}, {146, "OpCVar"}, {147, "OpCVar"},
           {148, "OpCByte"}, {149, "OpCInt"}, {150, "OpCLng"}, {151, "OpCSng"}, {152, "OpCDbl"}, {153, "OpCCur"},
           {154, "OpCDat"}, {155, "OpCStr"}, {156, "OpInternalCast"}, {159, "OpUMinus"}, {160, "OpNot"},
           {161, "OpAbs"}, {162, "OpInt"}, {163, "OpFix"}, {164, "OpFraction"}, {165, "OpAssign"}, {166, "OpSet"},
           {190, "OpExp"}, {209, "OpDelete"}, {213, "OpExecute"}, {214, "OpLSI_Info"}, {219, "OpCBool"}}},
      {2, {{5, "OpBuiltinFileDisp"}, {6, "OpBuiltinDisp"}, {59, "OpOnGoto"}, {61, "OpOnGosub"}, {63, "OpPrint"},
           {64, "OpPrintNoCR"}, {100, "OpLoadElemFromExpr"}, {139, "OpTypedFalse"}, {141, "OpTypedOne"},
           {142, "OpSByte"}, {167, "OpAssignLocal"}}},
      {3, {{10, "OpOnErrorGoto0"}, {15, "OpResumeLabel"}, {26, "OpLine"}, {41, "OpLoadProc"}, {42, "OpLoadCtor"},
           {43, "OpLoadType"}, {44, "OpLoadMethod"}, {45, "OpLoadProp"}, {46, "OpLoadPropPtr"},
           {47, "OpLoadMeProc"}, {48, "OpLoadBaseProc"}, {52, "OpFor"}, {54, "OpNext"}, {56, "OpJZ"},
           {57, "OpJNZ"}, {58, "OpJmp"}, {60, "OpGosub"}, {70, "OpForAllLoad"}, {71, "OpGLoadObj"},
           {72, "OpTLoadObj"}, {73, "OpPLoadObj"}, {74, "OpLLoadObj"}, {75, "OpLLoadProdObjForCall"},
           {76, "OpMLoadObj"}, {77, "OpMLoadObj"}, {78, "OpLLoadObjForCall"}, {79, "OpLoadExtProp"},
           {80, "OpCallMethodFnNoArg"}, {81, "OpLoadExtProp"}, {83, "OpLoadMethodFn"}, {84, "OpLoadMethodSub"},
           {90, "OpForAllLoadPtr"}, {91, "OpGLoadObjPtr"}, {92, "OpTLoadObjPtr"}, {93, "OpPLoadObjPtr"},
           {94, "OpLLoadObjPtr"}, {95, "OpMLoadObjPtr"}, {103, "OpElem"}, {104, "OpElem"}, {105, "OpElem"},
           {106, "OpElem"}, {107, "OpElem"}, {108, "OpElem"}, {109, "OpElem"}, {110, "OpElem"}, {111, "OpElem"},
           {112, "OpElem"}, {113, "OpRedim"}, {114, "OpRedim"}, {115, "OpRedimObj"}, {117, "OpRedimObj"},
           {121, "OpListTag"}, {125, "OpStringLiteral"}, {126, "OpNumericLiteral"}, {140, "OpDbArchiveNow"},
           {143, "OpSByteAs"}, {144, "OpInteger"}, {157, "OpInternalCast"}, {200, "OpCurrentObject"},
           {202, "OpBind"}, {210, "OpUse"}, {211, "OpUseLSX"}, {212, "OpEvaluate"}, {217, "OpLoadUserMethod"},
           {220, "OpLongJmp"}}},
      {4, {{86, "OpGLoad"}, {87, "OpPLoad"}, {88, "OpLLoad"}, {89, "OpTLoad"}, {96, "OpGLoadPtr"},
           {97, "OpPLoadPtr"}, {98, "OpLLoadPtr"}, {99, "OpTLoadPtr"}, {101, "OpLoadElemFromObj"},
           {116, "OpRedimObj"}, {118, "OpRedimObj"}, {145, "OpIntegerAs"}}},
      {5, {{12, "OpOnErrorResume"}, {38, "OpCallMethod26"}, {53, "OpForAll"}, {55, "OpNextForAll"},
           {102, "OpLoadElemPtrFromObj"}, {158, "OpInternalCast"}, {204, "OpOnEventCall"},
           {206, "OpOnEventRemove"}}},
      {7, {{85, "OpLoadExtProp55"}, {203, "OpOnProdEventCall"},
           {205, "OpOnProdEventRemove"}}},
      {9, {{11, "OpOnErrorGoto"}}},
  };
  // Counts the opcodes checked in both tables. The total is compared with the size of the opcode
  // table, so a new row there fails the test until it is listed here; list each opcode once, or
  // the count no longer proves completeness.
  size_t rows = 0;
  for (const auto& group : kGroups)
    for (const auto& [opcode, name] : group.rows) {
      // Twelve bytes are enough for the longest row, the 9 bytes of opcode 11, so none of the rows
      // runs past the end.
      Bytes bytes(12, 0);
      bytes[0] = static_cast<uint8_t>(opcode);
      const CByteCode code = CodeOf(bytes);
      OpcodeReader reader(code, 0);
      const auto op = reader.ReadNext();
      EXPECT_STREQ(op->GetClassName(), name) << opcode;
      EXPECT_EQ(op->GetLength(), group.length) << opcode;
      ++rows;
    }
  // A larger number binds tighter, so "*" at 14 goes before "+" at 11. Arithmetic and comparison
  // operators have two opcodes each with the same text and precedence, while the others have one.
  const struct {
    std::vector<int> opcodes;
    const char* text;
    int precedence;
  } kOperators[] = {
      {{168, 172}, "+", 11}, {{169, 173}, "-", 11}, {{170, 174}, "*", 14}, {{171, 175}, "/", 14},
      {{176, 182}, "<", 9},  {{177, 183}, "<=", 9}, {{178, 184}, "=", 9},  {{179, 185}, ">=", 9},
      {{180, 186}, ">", 9},  {{181, 187}, "<>", 9}, {{188}, "\\", 13},   {{189}, "Mod", 12},
      {{191}, "&", 10},      {{192}, "Imp", 2},     {{193}, "Eqv", 3},     {{194}, "Xor", 4},
      {{195}, "Or", 5},      {{196}, "And", 6},     {{197}, "Is", 9},      {{198}, "Like", 9},
      {{216}, "IsA", 9},
  };
  for (const auto& op : kOperators)
    for (int opcode : op.opcodes) {
      const CByteCode code = CodeOf({static_cast<uint8_t>(opcode)});
      OpcodeReader reader(code, 0);
      const auto read = reader.ReadNext();
      // Text and precedence are read through OpBinaryOperator, so the instruction has to be cast
      // first; the ASSERT stops the test before a null pointer is used.
      const auto* binary = dynamic_cast<const OpBinaryOperator*>(read.get());
      ASSERT_NE(binary, nullptr) << opcode;
      EXPECT_EQ(binary->GetOpcode(), opcode);
      EXPECT_STREQ(binary->GetText(), op.text) << opcode;
      EXPECT_EQ(binary->GetPrecedence(), op.precedence) << opcode;
      ++rows;
    }
  // Nothing in the table is left unchecked.
  EXPECT_EQ(rows, OpcodeRows().size());
}

TEST(OpcodeReaderTest, FamiliesCarryTheirOwnFields) {
  // One reader runs through all the instructions, so the order of the checks below has to follow
  // the order of the bytes: 59 at 0, 212 at 8, 117 at 12 and 196 at 15.
  const CByteCode code = CodeOf({59, 3, 1, 0, 2, 0, 3, 0, 212, 1, 0, 49, 117, 1, 2, 196, 58, 0xF6, 0xFF});
  OpcodeReader reader(code, 0);
  EXPECT_EQ(reader.ReadNext()->GetTargets(), (std::vector<uint16_t>{1, 2, 3}));
  const auto evaluate = reader.ReadNext();
  // Set because the 49 after the operand was taken into the instruction.
  EXPECT_TRUE(evaluate->GetFirstFlag());
  const auto redim = reader.ReadNext();
  // Both flags of opcode 117 come from its two operand bytes, here 1 and 2.
  EXPECT_TRUE(redim->GetFirstFlag());
  EXPECT_TRUE(redim->GetSecondFlag());
  EXPECT_STREQ(reader.ReadNext()->GetClassName(), "OpBinaryOperator");
  // A jump at 100 back by 10 targets 93.
  CByteCode far;
  // The hundred filler bytes are not decoded, since the reader starts at 100. The jump ends at
  // 103, and 103 - 10 = 93.
  far.GetData().assign(100, 0);
  far.GetData().insert(far.GetData().end(), {58, 0xF6, 0xFF});
  OpcodeReader jump(far, 100);
  EXPECT_EQ(jump.ReadNext()->GetTarget(), 93);
}

TEST(OpcodeReaderTest, UnknownOpcodesAndRefusedBuiltinsThrowTheirMessages) {
  const struct {
    Bytes bytes;
    const char* message;
  } kCases[] = {
      {[] {
         Bytes bytes{26, 12, 0};
         bytes.resize(0x3A, 27);
         bytes.push_back(7);
         return bytes;
       }(),
       "Unknown opcode: 0x0007 on line 12 (offset: 3A)"},
      {{255}, "Unknown opcode: 0x00FF on line 0 (offset: 0)"},
      {{6, 100}, "Unrecognized builtin 0x0064 on line 0\n"},
      {{26, 3, 0, 6, 91}, "Unrecognized builtin 0x005B on line 3\n"},
      {{5, 38}, "Unrecognized File builtin 0x0026 on line 0"},
      {{41, 1}, "Instruction past the end of the byte code on line 0 (offset: 2)"},
      {{59, 3, 1, 0}, "Instruction past the end of the byte code on line 0 (offset: 4)"},
      {{5, 19}, "Instruction past the end of the byte code on line 0 (offset: 2)"},
  };
  // Messages are compared in full, so the newline that ends some of them and not others is part of
  // what is fixed here.
  for (const auto& c : kCases) EXPECT_EQ(FailureOf(c.bytes), c.message);

  // Every opcode the table has no row for is refused.
  const std::vector<int> kUnknown = {1, 2, 3, 7, 8, 9, 16, 25, 30, 31, 32, 68, 82, 122, 123, 124, 127, 138, 199, 201,
                                     207, 208, 215, 218};
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int opcode = 0; opcode < 256; ++opcode) {
    const bool unknown = opcode >= 221 || std::find(kUnknown.begin(), kUnknown.end(), opcode) != kUnknown.end();
    EXPECT_EQ(FindOpcodeRow(static_cast<uint8_t>(opcode)) == nullptr, unknown) << opcode;
  }
}

TEST(OpcodeReaderTest, EncodableInstructionsWriteBackTheirBytes) {
  // The samples include negative operands, 0xFFFE for 144 and 0x80 for 142, so writing back has to
  // reproduce the original bytes after sign extension.
  const Bytes kEncodable[] = {{29}, {27}, {35}, {134}, {165}, {166}, {168}, {216}, {26, 12, 0}, {41, 1, 2},
                              {42, 1, 2}, {74, 1, 2}, {94, 1, 2}, {125, 1, 2}, {144, 0xFE, 0xFF}, {56, 0xF6, 0xFF},
                              {72, 1, 2}, {73, 1, 2}, {92, 1, 2}, {89, 3, 1, 2}, {87, 3, 1, 2}, {99, 3, 1, 2},
                              {167, 4}, {142, 0x80}, {63, 1}, {64, 2}};
  for (const Bytes& bytes : kEncodable) {
    const CByteCode code = CodeOf(bytes);
    OpcodeReader reader(code, 0);
    // One byte stands in the buffer already and encoding starts at 1. This checks that the given
    // position is used, that the buffer grows to fit, and that the answer is the number of bytes
    // written and not the end position.
    Bytes out{0xAA};
    EXPECT_EQ(reader.ReadNext()->Encode(out, 1), bytes.size()) << int(bytes[0]);
    EXPECT_EQ(Bytes(out.begin() + 1, out.end()), bytes) << int(bytes[0]);
  }
  // An instruction without an encoding answers 0 and leaves the buffer empty, so a caller can tell
  // the two cases apart by the result. Near relatives can differ: 56 can be written back but 57
  // and 58 cannot, and 87 can but 86 cannot.
  const Bytes kNotEncodable[] = {{57, 1, 0}, {58, 1, 0}, {86, 3, 1, 2}, {0}, {49}, {146}};
  for (const Bytes& bytes : kNotEncodable) {
    const CByteCode code = CodeOf(bytes);
    OpcodeReader reader(code, 0);
    Bytes out;
    EXPECT_EQ(reader.ReadNext()->Encode(out, 0), 0u) << int(bytes[0]);
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace

// Compiled formula layout: item decoding, code checks, the record walk, validation of
// compiled and damaged formulas, the date-operation scan and the named-record operations.
#include <gtest/gtest.h>

#include "FormulaTestSupport.h"
#include "design/formula/FormulaLayout.h"
#include "language/formularefs/FormulaRecords.h"

namespace {

// A formula of the given records, each {type, body}.
Bytes FormulaOf(const std::vector<std::pair<uint16_t, Bytes>>& records) {
  // The first word is the length of the whole formula; its place is kept free until the records
  // are in.
  Bytes formula(2);
  for (const auto& [type, body] : records) {
    const size_t at = formula.size();
    formula.resize(at + 4);
    PutWordAt(formula, at, type);
    // A record's length includes its own head of two words, so a body of 12 bytes is written as
    // 16.
    PutWordAt(formula, at + 2, static_cast<uint16_t>(4 + body.size()));
    formula.insert(formula.end(), body.begin(), body.end());
  }
  // The total counts the length word itself: one record with a 12-byte body gives 2 + 4 + 12 = 18.
  PutWordAt(formula, 0, static_cast<uint16_t>(formula.size()));
  return formula;
}

// A zero item word, then the eight bytes of an IEEE double with the low byte first: ten bytes in
// all.
const Bytes kNumberItem = {0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};  // 1.0
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Narrows the status to 16 bits, so the results compare directly with plain numbers such as 0 and
// 1292.
uint16_t Validate(const Bytes& formula) { return static_cast<uint16_t>(ValidateCompiledFormula(formula.data(), static_cast<uint16_t>(formula.size()))); }

}  // namespace

TEST(FormulaLayout, DecodesItemSizesAndStackEffects) {
  // For operations, the second byte of the item is the operand count, and the effect is one pushed
  // result less the operands taken: "+" with two gives -1, the extended item with three gives -2.
  // A text's size is its four-byte head plus its characters, 4 + 3 = 7 for "abc"; the pad byte is
  // not part of it.
  const struct {
    Bytes item;
    KRVSTATUS status;
    uint16_t size;
    int effect;
  } cases[] = {
      {{0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 10, 1},       // number
      {{0x01, 0x00, 0x03, 0x00, 'a', 'b', 'c', 0}, 0, 7, 1},  // odd text: the pad follows
      {{0x05, 0x00, 0x01, 0x00, 'x', 0}, 0, 5, 1},            // name
      {{0x03, 0x00}, 0, 2, 0},                                // statement end
      {{0x06, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 18, 1},
      {{0x14, 0x00}, MSG_BAD_FORMULA_EXPRESSION_RECORD, 2, 0},  // operation 20 without operands
      {{0xAE, 0x00, 0x04, 0x00}, 0, 4, 0},                    // jump
      {{0xAF, 0x00, 0x06, 0x00, 0x00, 0x00}, 0, 6, 0},        // branch
      {{0xFB, 0x00, 0x33, 0x01}, 0, 4, 1},                    // extended without operands
      {{0xFB, 0x03, 0x33, 0x01}, 0, 4, -2},                   // extended with three operands
      {{0x22, 0x02}, 0, 2, -1},                               // "+" with two operands
      {{0x20, 0x00}, 0, 2, 1},                                // @True
      {{0x01, 0x00, 0x09, 0x00, 'a'}, MSG_BAD_FORMULA_EXPRESSION, 13, 1},  // text past the code
  };
  for (const auto& c : cases) {
    uint16_t size = 0;
    int effect = 0;
    EXPECT_EQ(DecodeFormulaItem(c.item.data(), static_cast<uint32_t>(c.item.size()), &size, &effect), c.status);
    // An item that runs past its code has no usable size or effect, so neither is compared. The
    // status for a bad operation still comes with both.
    if (c.status != MSG_BAD_FORMULA_EXPRESSION) {
      EXPECT_EQ(size, c.size);
      EXPECT_EQ(effect, c.effect);
    }
  }
}

TEST(FormulaLayout, ChecksTheStackDepthOfCode) {
  const Bytes plus = {0x22, 0x02};
  // Code has to leave exactly one value. Two numbers and "+" go through depths 1, 2 and 1; two
  // numbers alone end at 2, an overflow, and empty code or a bare statement end stays at 0, an
  // underflow. An odd text must be followed by its pad byte inside the code, even though the
  // decoded size leaves it out.
  const struct {
    Bytes code;
    KRVSTATUS status;
  } cases[] = {
      {Concat({kNumberItem, kNumberItem, plus}), 0},
      {Concat({kNumberItem, kNumberItem}), MSG_FORMULA_STACK_OVERFLOW},
      {{}, MSG_FORMULA_STACK_UNDERFLOW},
      {{0x03, 0x00}, MSG_FORMULA_STACK_UNDERFLOW},
      {Concat({kNumberItem, {0x14, 0x00}}), MSG_BAD_FORMULA_EXPRESSION_RECORD},
      {{0x01, 0x00, 0x03, 0x00, 'a', 'b', 'c'}, MSG_BAD_FORMULA_EXPRESSION},  // pad byte missing
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckFormulaCode(c.code.data(), static_cast<uint16_t>(c.code.size())), c.status);
}

TEST(FormulaLayout, AcceptsCompiledFormulas) {
  for (const char* text :
       {"\"abc\"", "x := 1; FIELD y := x + 2; y", "@If(a = \"b\"; \"c\"; @If(d; \"e\"; \"f\"))", "REM \"note\"; 1",
        "@Command([ViewChange]; \"All\"); @Command([FormOpen]; \"Memo\")", "@GetField(\"x\") : @Subset(z; -1)",
        "ENVIRONMENT e := \"v\"; @Left(\"abc\"; 2)"}) {
    const Bytes formula = CompileFormula(text);
    EXPECT_EQ(Validate(formula), 0) << text;
  }
}

TEST(FormulaLayout, RejectsEveryKindOfDamageWith1292) {
  // The layout the offsets below rely on: length word at 0, record type at 2, record length at 4,
  // code from 6. This formula is 18 bytes long and its record 16.
  const Bytes good = FormulaOf({{FORMULA_RECORD_MAIN, Concat({kNumberItem, {0x03, 0x00}})}});
  ASSERT_EQ(Validate(good), 0);

  Bytes shortAvailable = good;
  // The header says 18 bytes but 17 are offered, so the formula is refused although its contents
  // are sound.
  EXPECT_EQ(ValidateCompiledFormula(shortAvailable.data(), static_cast<uint16_t>(good.size() - 1)), 1292u);

  Bytes zeroHeader = good, oneHeader = good;
  PutWordAt(zeroHeader, 0, 0);
  PutWordAt(oneHeader, 0, 1);
  Bytes zeroRecordLength = good, recordPastEnd = good, badItem = good;
  PutWordAt(zeroRecordLength, 4, 0);
  // A length of 18 for a record that starts at 2 puts its end at 20, two bytes past the formula.
  PutWordAt(recordPastEnd, 4, static_cast<uint16_t>(good.size()));
  // Turns the number item at the start of the code into operation 20 without operands.
  badItem[6] = 0x14;
  const Bytes headerCut = Concat({good, {7, 0}});
  Bytes headerCutFixed = headerCut;
  // With the header raised to 20 the two extra bytes count as formula, and the walk finds half a
  // record head at 18.
  PutWordAt(headerCutFixed, 0, static_cast<uint16_t>(headerCut.size()));

  const Bytes damaged[] = {
      zeroHeader,
      oneHeader,
      zeroRecordLength,  // a record that cannot advance ends the walk
      recordPastEnd,
      badItem,
      headerCutFixed,  // a second record whose head does not fit
      FormulaOf({{FORMULA_RECORD_EXPRESSION, {}}}),  // empty code underflows
      FormulaOf({{FORMULA_RECORD_MAIN, Concat({kNumberItem, kNumberItem})}}),
      FormulaOf({{FORMULA_RECORD_FIELD, {0x09, 0x00, 'a'}}}),  // name past its record
      FormulaOf({{FORMULA_RECORD_COMMENT, {0x09, 0x00, 'a', 'b'}}}),
  };
  for (const Bytes& formula : damaged)
    EXPECT_EQ(Validate(formula), STATUS_FORMULA_INVALID) << ::testing::PrintToString(formula);
}

TEST(FormulaLayout, WalksFromTheBodyStart) {
  const Bytes empty = {2, 0};
  const uint8_t* record = nullptr;
  EXPECT_EQ(FindFirstFormulaRecord(empty.data(), &record), MSG_FORMULA_RECORD_NOT_FOUND);
  // A formula that consists of its length word has no record to find, yet it is valid.
  EXPECT_EQ(Validate(empty), 0);

  // Records before the type-4 record are not checked, only walked.
  const Bytes withBodyStart = FormulaOf({{FORMULA_RECORD_MAIN, {0x14, 0x00}},
                                         {FORMULA_RECORD_BODY_START, {}},
                                         {FORMULA_RECORD_MAIN, Concat({kNumberItem, {0x03, 0x00}})}});
  ASSERT_EQ(FindFirstFormulaRecord(withBodyStart.data(), &record), 0u);
  // The length word takes 2 bytes and the first record 4 + 2, so the body start lies at 8. That
  // first record holds an operation without operands and would fail validation if its code were
  // checked.
  EXPECT_EQ(record - withBodyStart.data(), 8);
  EXPECT_EQ(Validate(withBodyStart), 0);
}

TEST(FormulaLayout, ScanCodeFlagsDateOperations) {
  const struct {
    const char* text;
    uint8_t flag;
  } cases[] = {{"@Today", 1}, {"@Year(d) + 1", 1}, {"@Modified", 1}, {"@TimeMerge(a; b)", 1},
               {"\"abc\" + @UpperCase(x)", 0}, {"@Created", 1}, {"@Left(\"a\"; 1)", 0}};
  for (const auto& c : cases) {
    const Bytes formula = CompileFormula(c.text);
    // Neither 0 nor 1, so a scan that leaves the flag unwritten fails the comparison.
    uint8_t flag = 0xEE;
    // Records begin behind the formula's length word, hence the offset of 2.
    EXPECT_EQ(CreateFMMRecord(formula.data() + 2)->ScanCode(&flag), 0u);
    EXPECT_EQ(flag, c.flag) << c.text;
  }
  // The scan stops at the first date operation, before a later invalid item.
  const Bytes code = {75, 0, 0x14, 0};
  uint8_t flag = 0;
  EXPECT_EQ(ScanFormulaCode(&flag, code.data(), static_cast<uint16_t>(code.size())), 0u);
  EXPECT_EQ(flag, 1);
  const Bytes invalidFirst = {0x14, 0, 75, 0};
  EXPECT_EQ(ScanFormulaCode(&flag, invalidFirst.data(), 4), MSG_BAD_FORMULA_EXPRESSION_RECORD);
  // The flag was 1 from the scan before, so this shows that a scan ending in an error has cleared
  // it.
  EXPECT_EQ(flag, 0);
  // Records without code clear the flag.
  const Bytes comment = CompileFormula("REM \"@Today\"");
  flag = 1;
  EXPECT_EQ(CreateFMMRecord(comment.data() + 2)->ScanCode(&flag), 0u);
  EXPECT_EQ(flag, 0);
}

TEST(FormulaLayout, NamedRecordsKnowTheirNameAndSelfReferences) {
  // A self reference is a value that consists of the record's own name and nothing else. "x + 1"
  // is more than the name, and "ABC" differs from "abc" in case, so both count as real
  // assignments.
  const struct {
    const char* text;
    const char* name;
    bool self;
  } cases[] = {{"x := x", "x", true}, {"FIELD Subject := Subject", "Subject", true},
               {"abc := ABC", "abc", false}, {"x := x + 1", "x", false}, {"ENVIRONMENT e := 1", "e", false}};
  for (const auto& c : cases) {
    const Bytes formula = CompileFormula(c.text);
    auto record = CreateFMMRecord(formula.data() + 2);
    // Assignments, FIELD and ENVIRONMENT records must all come out of the factory as named
    // records. The pointer refers into the object that record owns and is valid as long as that
    // lives.
    auto* named = dynamic_cast<CFMMNamedExpressionRecord*>(record.get());
    ASSERT_NE(named, nullptr) << c.text;
    CKRVString name;
    EXPECT_EQ(named->GetName(&name), 0u);
    EXPECT_STREQ(name.GetText(), c.name);
    EXPECT_EQ(named->IsSelfReference(), c.self) << c.text;
  }
}

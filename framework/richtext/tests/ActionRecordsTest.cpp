// Action formula, RivovScript action and paragraph hide-formula records: how their part is
// offered, lengths after replacements, and find-only output.
#include <gtest/gtest.h>

#include <string>

#include "RecordRewriteSupport.h"
#include "richtext/records/RecordClasses.h"
#include "richtext/rewrite/LanguageServices.h"

namespace {

// The formula length stands at offset 4 here and at 8 in the record, after the four header bytes.
// The tail is counted in the record's length but not in the formula's, so a rewrite has to carry
// it over separately.
std::string FormulaAction(const std::string& formula, const std::string& tail = "") {
  std::string fixed(6, '\0');
  PutWord(fixed, 4, static_cast<uint16_t>(formula.size()));
  return WordRecord(0xFF84, fixed + formula + tail);
}

std::string ScriptAction(const std::string& script) {
  std::string fixed(8, '\0');
  PutWord(fixed, 4, static_cast<uint16_t>(script.size()));
  return WordRecord(0xFF85, fixed + script);
}

// There is no length field for this formula; it runs from offset 14 to the record's end, so only
// the record's own length changes with it.
std::string HideFormula(uint16_t styleId, const std::string& formula) {
  std::string fixed(10, '\0');
  PutWord(fixed, 0, styleId);
  return WordRecord(0xFFBB, fixed + formula);
}

// One record with the part it should offer. Offsets and fixedLength count from the record's start,
// header included, and offeredFlags can differ from flags because script kinds add the
// trailing-NUL bit.
struct Case {
  const char* name;
  uint16_t family;
  std::string record;
  size_t fixedLength;
  std::string tail;
  uint32_t flags;
  int32_t kind;
  uint32_t offeredFlags;
  std::string offered;
  size_t partLengthAt;  // 0: the part runs to the record's end
  const char* place;
  bool padsToEven = false;  // the offered part ended in NUL
};

std::vector<Case> Cases() {
  return {
      {"formula action", 16, FormulaAction("@Command"), 10, "", 0x0001, 1, 0x0001, "@Command", 8, "Formula"},
      {"formula action with tail", 16, FormulaAction("@Command", "zz"), 10, "zz", 0x0001, 1, 0x0001, "@Command", 8,
       "Formula"},
      {"script action", 16, ScriptAction(std::string("Sub Click\0\0", 11) + std::string(1, '\0')), 12, "", 0x0020, 4,
       0x0220, std::string("Sub Click\0\0", 11), 8, "Script", true},
      {"hide formula", 1, HideFormula(3, "@True"), 14, "", 0x0001, 1, 0x0001, "@True", 0, "Hide Formula"},
  };
}

class ActionRecords : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(out_.InitFixed(), 0u); }
  void TearDown() override { InstallLanguageServices({}); }
  CKRVGrowBuffer out_;
};

// The expected record is built from the input's fixed part, the replacement and the tail, then its
// length words are set. A rewrite that dropped the tail or left an old length would differ.
TEST_F(ActionRecords, PartIsOfferedAndLengthsFollow) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    auto record = MakeRecord(c.family, c.record);
    for (const std::string replacement : {"S", "a longer replacement"}) {
      out_.SetUsed(0);
      CKRVLocationPath path;
      path.Push(7, "Run");
      PartRecorder recorder{replacement, {}};
      ASSERT_EQ(record->Rewrite(c.flags, &out_, &path, PartRecorder::Callback, &recorder), 0u);
      ASSERT_EQ(recorder.parts.size(), 1u);
      EXPECT_EQ(recorder.parts[0].kind, c.kind);
      EXPECT_EQ(recorder.parts[0].flags, c.offeredFlags);
      EXPECT_EQ(recorder.parts[0].text, c.offered);
      EXPECT_EQ(recorder.parts[0].place, std::string("Run\\") + c.place);
      std::string part = replacement;
      // The pad rule looks at the offered text, which ended in NUL, not at the replacement: S
      // becomes two bytes and the stored length is 2, while the 20-byte replacement needs no
      // padding.
      if (c.padsToEven && part.size() % 2) part += '\0';
      std::string expected = c.record.substr(0, c.fixedLength) + part + c.tail;
      PutWord(expected, 2, static_cast<uint16_t>(expected.size()));
      if (c.partLengthAt) PutWord(expected, c.partLengthAt, static_cast<uint16_t>(part.size()));
      EXPECT_EQ(Bytes(out_), expected);
    }
  }
}

// The script case is the telling one: 11 bytes are put back and then padded, which gives the 12
// stored bytes again.
TEST_F(ActionRecords, FindOnlyGivesTheInput) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    auto record = MakeRecord(c.family, c.record);
    PartRecorder recorder{"changed", {}};
    out_.SetUsed(0);
    ASSERT_EQ(record->Rewrite(c.flags | REWRITE_FIND_ONLY, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
    EXPECT_EQ(Bytes(out_), c.record);
    EXPECT_EQ(recorder.parts.size(), 1u);
  }
}

// Flag 0x0002 offers plain text, whereas a script is kind 4 and needs 0x0020. The nine letters are
// an odd length without a NUL, so nothing is trimmed or padded on the way.
TEST_F(ActionRecords, ScriptNeedsItsOwnFlag) {
  const std::string input = ScriptAction("Sub Click");
  auto record = MakeRecord(16, input);
  PartRecorder recorder{"changed", {}};
  ASSERT_EQ(record->Rewrite(0x0002, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
  EXPECT_EQ(Bytes(out_), input);
  EXPECT_TRUE(recorder.parts.empty());
}

// Without 0x01 a formula goes to the installed formula rewriter; one that fails validation
// is copied unchanged.
KRVSTATUS g_answer = 0;
KRVSTATUS Walker(const void*, uint16_t, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath*, TextRewriteCallback, void*) {
  if (g_answer) return g_answer;
  return out->AppendBytes("walked", 6);
}

TEST_F(ActionRecords, FormulasWithoutTheOfferAreWalked) {
  LanguageServices services;
  services.rewriteFormula = Walker;
  InstallLanguageServices(services);
  for (const Case& c : Cases()) {
    // The case with a tail is left out because the comparison below takes everything after the
    // fixed part as the formula.
    if (c.kind != TEXT_PART_FORMULA || !c.tail.empty()) continue;
    SCOPED_TRACE(c.name);
    auto record = MakeRecord(c.family, c.record);
    // The second answer has to be a status that counts as a failed validation, since another
    // nonzero status would end the rewrite and come back from Rewrite.
    for (KRVSTATUS answer : {0u, 1292u}) {
      g_answer = answer;
      out_.SetUsed(0);
      PartRecorder recorder;
      ASSERT_EQ(record->Rewrite(0x0002, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
      EXPECT_TRUE(recorder.parts.empty());
      const std::string output = Bytes(out_);
      EXPECT_EQ(output.substr(c.fixedLength), answer ? c.offered : "walked");
      // With the walked text the formula action has 10 + 6 = 16 bytes and the hide formula record
      // 14 + 6 = 20.
      EXPECT_EQ(GetWord(output, 2), output.size());
    }
  }
}

TEST_F(ActionRecords, FormulaPastTheRecordIsCopiedUnchanged) {
  std::string input = FormulaAction("@Command");
  // The record has 18 bytes, 8 of them formula, so a length of 100 runs past its end. The wrong
  // length is kept in the output, and one line is logged.
  PutWord(input, 8, 100);
  LogCapture log;
  auto record = MakeRecord(16, input);
  PartRecorder recorder{"X", {}};
  ASSERT_EQ(record->Rewrite(0x0001, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
  EXPECT_EQ(Bytes(out_), input);
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace

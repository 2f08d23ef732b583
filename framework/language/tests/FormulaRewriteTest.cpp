// Compiled-formula rewriting: texts and names through the callback with every length and
// jump offset rebuilt, find-only mode, the offer flags, comments, damaged formulas and
// jumps whose targets are not items.
#include <gtest/gtest.h>

#include <map>

#include "FormulaTestSupport.h"
#include "design/formula/FormulaLayout.h"
#include "language/formularefs/FormulaRecords.h"
#include "language/formularefs/FormulaRewrite.h"
#include "language/services/LanguageToolServices.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/rewrite/LanguageServices.h"

namespace {

// What the callback saw and the texts it replaces.
struct Replacer {
  // One record per callback invocation, in the order the rewriter made them. The tests below read
  // kind 2 as a text, 3 as a name and 4 as a text offered under the script flags.
  struct Call {
    int32_t kind;
    std::string text;
    uint32_t flags;
  };
  // Keyed by the exact bytes offered. A text with no entry is handed back unchanged, so a test
  // lists just the ones it wants to differ.
  std::map<std::string, std::string> replacements;
  std::vector<Call> calls;
};

// The callback handed to the rewriter. It logs the offer, then appends the replacement to the
// output buffer; userData must point to a Replacer, because the cast is unchecked.
KRVSTATUS Replace(int32_t kind, const void* text, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                  CKRVLocationPath*, void* userData) {
  auto* replacer = static_cast<Replacer*>(userData);
  // The text comes with a length and is not taken to end in a zero, so exactly that many bytes are
  // copied.
  const std::string seen(static_cast<const char*>(text), length);
  replacer->calls.push_back({kind, seen, flags});
  const auto found = replacer->replacements.find(seen);
  // Both branches are existing strings, so this binds to one of them without a copy, and either
  // one lives until the append below has finished.
  const std::string& bytes = found == replacer->replacements.end() ? seen : found->second;
  // Unlisted texts have to be appended too, since the rewritten formula receives what is written
  // here. The append status goes back to the rewriter, which is how a full buffer can end the
  // rewrite.
  return out->AppendBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

class FormulaRewrite : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test works on a buffer that was
  // not set up.
  void SetUp() override { ASSERT_EQ(out_.InitFixed(), 0u); }

  // Runs one rewrite into the shared buffer, checks its status and returns the bytes this call
  // appended, not whatever the buffer held before.
  Bytes Rewrite(const Bytes& formula, uint32_t flags, KRVSTATUS expected = 0) {
    const uint16_t before = out_.GetUsed();
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns Bytes.
    EXPECT_EQ(RewriteCompiledFormula(formula.data(), static_cast<uint16_t>(formula.size()), flags, &out_, nullptr,
                                     Replace, &replacer_),
              expected);
    return Bytes(out_.GetData() + before, out_.GetData() + out_.GetUsed());
  }
  // Filters the log by kind and keeps the call order and repeats: a name used twice in a formula
  // appears twice.
  std::vector<std::string> Offered(int32_t kind) const {
    std::vector<std::string> texts;
    for (const auto& call : replacer_.calls)
      if (call.kind == kind) texts.push_back(call.text);
    return texts;
  }

  // Keeps growing over several Rewrite calls within one test; tests that loop set the used size
  // back to 0 between rounds.
  CKRVGrowBuffer out_;
  Replacer replacer_;
};

}  // namespace

// Texts that grow and shrink inside conditionals: the rewritten formula is exactly what
// the platform compiles from the replaced source, so every length and jump is right.
TEST_F(FormulaRewrite, RebuildsLengthsAndJumpsAroundChangedTexts) {
  const struct {
    const char* source;
    std::map<std::string, std::string> replacements;
    // 0x02 has texts offered and 0x04 names. In the third case the string "a" therefore stays
    // while the variable x becomes longer at each of its uses.
    uint32_t flags;
    const char* expected;
  } cases[] = {
      {"@If(a = \"abc\"; \"then\"; \"e\")", {{"abc", "abcdef"}, {"then", "th"}, {"e", "else-part"}}, 0x02,
       "@If(a = \"abcdef\"; \"th\"; \"else-part\")"},
      {"@If(a; \"t1\"; @If(b; \"t2\"; \"e2\")) + \"x\"", {{"t1", "t"}, {"t2", "two!"}, {"e2", ""}}, 0x02,
       "@If(a; \"t\"; @If(b; \"two!\"; \"\")) + \"x\""},
      {"x := \"a\"; @If(x = \"a\"; x; y)", {{"x", "longer"}, {"y", "z"}}, 0x04,
       "longer := \"a\"; @If(longer = \"a\"; longer; z)"},
      {"REM \"comment\"; FIELD f := @If(g; \"abc\"; \"d\")", {{"comment", "c"}, {"abc", "abcde"}}, 0x02,
       "REM \"c\"; FIELD f := @If(g; \"abcde\"; \"d\")"},
  };
  for (const auto& c : cases) {
    // A fresh Replacer also drops the calls logged for the previous case.
    replacer_ = Replacer{c.replacements, {}};
    out_.SetUsed(0);
    const Bytes rewritten = Rewrite(CompileFormula(c.source), c.flags);
    // Compares whole byte sequences, so a single wrong length word, pad byte or jump offset fails
    // the case.
    EXPECT_EQ(rewritten, CompileFormula(c.expected)) << c.source;
    EXPECT_EQ(ValidateCompiledFormula(rewritten.data(), static_cast<uint16_t>(rewritten.size())), 0u);
    EXPECT_EQ(DecompileFormula(rewritten), DecompileFormula(CompileFormula(c.expected)));
  }
}

// The growth is two bytes rather than three because texts are padded to an even size: "abc" takes
// 4 bytes and "abcdef" takes 6.
TEST_F(FormulaRewrite, AThreeByteTextGrowingToSixMovesSpanningJumpsByTwo) {
  const Bytes input = CompileFormula("@If(c; \"abc\"; \"d\")");
  replacer_.replacements = {{"abc", "abcdef"}};
  const Bytes output = Rewrite(input, 0x02);
  // Fatal on purpose: the checks below index into the output at fixed offsets.
  ASSERT_EQ(output.size(), input.size() + 2);
  EXPECT_EQ(WordAt(output, 0), WordAt(input, 0) + 2);
  EXPECT_EQ(WordAt(output, 4), WordAt(input, 4) + 2);  // record length
  // Code: name c (6), branch (6), text (8 -> 10), jump, text "d", jump, join.
  const size_t branch = 6 + 6;
  // Code starts at byte 6, after the total length word and the 4-byte record header. The branch is
  // therefore at 12, with its two offset words at 14 and 16.
  EXPECT_EQ(WordAt(output, branch + 2), WordAt(input, branch + 2) + 2);  // to the join: spans the text
  EXPECT_EQ(WordAt(output, branch + 4), WordAt(input, branch + 4) + 2);  // to the else part: spans it too
  // The same jump sits at 12 + 6 + 8 = 26 in the input and at 28 in the output, because the text
  // item before it grew from 8 to 10 bytes.
  const size_t jumpIn = branch + 6 + 8, jumpOut = branch + 6 + 10;
  EXPECT_EQ(WordAt(output, jumpOut + 2), WordAt(input, jumpIn + 2));     // after the text: unchanged
  EXPECT_EQ(WordAt(output, branch + 6 + 2), 6);                          // the new length word
}

TEST_F(FormulaRewrite, AnOddReplacementGetsAZeroPadByte) {
  replacer_.replacements = {{"ab", "xyz"}};
  const Bytes output = Rewrite(CompileFormula("\"ab\""), 0x02);
  // The total word (2), the record header (4), the text's type and length words (4), "xyz" with
  // its pad byte (4) and two closing bytes make 16.
  ASSERT_EQ(output.size(), 2 + 4 + 4 + 4 + 2);
  // The length word at 2 + 4 + 2 = 8 holds the unpadded length 3, so the pad byte at 10 + 3 = 13
  // is not part of the text.
  EXPECT_EQ(WordAt(output, 8), 3);
  EXPECT_EQ(output[13], 0);
}

TEST_F(FormulaRewrite, AFormulaWithoutRecordsComesOutAsItsHeader) {
  // The leading word counts itself, so a formula of nothing but its header has the value 2.
  EXPECT_EQ(Rewrite({2, 0}, 0x02), (Bytes{2, 0}));
  EXPECT_TRUE(replacer_.calls.empty());
}

TEST_F(FormulaRewrite, RecordsBeforeTheBodyStartAreCopiedAndNeverOffered) {
  Bytes formula = {0, 0};
  // A record of 10 bytes by its own length word: 4 for the header and 6 for a text item holding
  // "hi". The marker after it has length 4, a header with no content.
  const Bytes before = {FORMULA_RECORD_MAIN, 0, 10, 0, 1, 0, 2, 0, 'h', 'i'};
  const Bytes marker = {FORMULA_RECORD_BODY_START, 0, 4, 0};
  const Bytes body = CompileFormula("\"yo\"");
  formula.insert(formula.end(), before.begin(), before.end());
  formula.insert(formula.end(), marker.begin(), marker.end());
  // The compiled body brings its own total length word; its first two bytes are skipped because
  // this formula already has one at the front.
  formula.insert(formula.end(), body.begin() + 2, body.end());
  // The total can be written only after all the parts are joined, as it covers the whole formula.
  PutWordAt(formula, 0, static_cast<uint16_t>(formula.size()));
  // "hi" is given a replacement as well, so the copied record would visibly change if it were
  // offered.
  replacer_.replacements = {{"yo", "you"}, {"hi", "hello"}};
  const Bytes output = Rewrite(formula, 0x02);
  EXPECT_EQ(Offered(2), (std::vector<std::string>{"yo"}));
  EXPECT_TRUE(std::equal(before.begin(), before.end(), output.begin() + 2));
  EXPECT_EQ(WordAt(output, 0), output.size());
}

TEST_F(FormulaRewrite, FindOnlyModeGivesTheInputBackAndStillOffersEveryText) {
  const Bytes input = CompileFormula("REM \"r\"; x := \"odd\"; @If(x = \"even\"; @Left(\"abc\"; 1); \"z\")");
  replacer_.replacements = {{"odd", "changed"}, {"even", "e"}};
  // 0x8000 selects find-only mode. The replacements differ in length from the originals, so
  // equality with the input shows that what the callback wrote did not reach the result.
  EXPECT_EQ(Rewrite(input, 0x8000 | 0x04 | 0x02), input);
  EXPECT_EQ(Offered(2), (std::vector<std::string>{"r", "odd", "even", "abc", "z"}));
  // One entry for the assignment and one for the use in the condition; the function @Left is not
  // offered as a name.
  EXPECT_EQ(Offered(3), (std::vector<std::string>{"x", "x"}));
}

TEST_F(FormulaRewrite, OffersTextsAndNamesByTheCallersFlags) {
  const struct {
    uint32_t flags;
    // Rows must list texts and scripts in descending order, since the checks read them backwards
    // to compare with a sorted log. Names may be in any order because they are sorted first.
    std::vector<std::string> texts, names, scripts;
  } cases[] = {
      {0x02, {"t", "c"}, {}, {}},
      {0x04, {}, {"n"}, {}},
      {0x04 | 0x10, {}, {"t", "c", "n"}, {}},
      {0x02 | 0x20 | 0x80, {}, {}, {"t", "c"}},
      {0x00, {}, {}, {}},
  };
  // Holds one comment, one name and one string, so each row shows which of the three a flag
  // combination offers. With 0x04 and 0x10 the texts arrive as names; with 0x20 and 0x80 added to
  // 0x02 they arrive as kind 4.
  const Bytes input = CompileFormula("REM \"c\"; n := \"t\"");
  for (const auto& c : cases) {
    replacer_ = Replacer{};
    out_.SetUsed(0);
    EXPECT_EQ(Rewrite(input, c.flags), input);
    std::vector<std::string> texts = Offered(2), names = Offered(3), scripts = Offered(4);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>(c.texts.rbegin(), c.texts.rend()))) << c.flags;
    std::sort(names.begin(), names.end());
    auto expectedNames = c.names;
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(names, expectedNames) << c.flags;
    std::sort(scripts.begin(), scripts.end());
    EXPECT_EQ(scripts, (std::vector<std::string>(c.scripts.rbegin(), c.scripts.rend()))) << c.flags;
  }
}

TEST_F(FormulaRewrite, ACommentBeginningWithATabIsNotOffered) {
  // The first comment starts with a real tab character and is passed over. The second starts with
  // a space, which does not hold it back and stays in the text the callback sees.
  Rewrite(CompileFormula("REM \"\tkept\"; REM \" offered\""), 0x02);
  EXPECT_EQ(Offered(2), (std::vector<std::string>{" offered"}));
}

TEST_F(FormulaRewrite, AFailingValidationAppendsNothing) {
  Bytes damaged = CompileFormula("\"abc\"");
  // Byte 6 is the first byte of the code, after the total word and the record header, so this
  // overwrites the start of the first item.
  damaged[6] = 0x14;
  // Gives the buffer earlier content, so the check below proves that a refused formula leaves it
  // at exactly these two bytes.
  out_.AppendBytes("xy", 2);
  Rewrite(damaged, 0x02, STATUS_FORMULA_INVALID);
  EXPECT_EQ(out_.GetUsed(), 2);
}

TEST_F(FormulaRewrite, AJumpToTheCodesEndFollowsItAndAJumpIntoAnItemKeepsTheFormula) {
  // Code: text "ab", a jump, text "cd", "+" with two operands.
  auto formulaWithJump = [](uint16_t offset) {
    // Items start at 0 ("ab"), 6 (the jump), 10 ("cd") and 16 ("+"), 18 bytes in all. The jump's
    // offset word is at 8 and counts from the start of the jump.
    Bytes code = {1, 0, 2, 0, 'a', 'b', 0xAE, 0, 0, 0, 1, 0, 2, 0, 'c', 'd', 0x22, 0x02};
    PutWordAt(code, 8, offset);
    Bytes formula(6 + code.size(), 0);
    std::copy(code.begin(), code.end(), formula.begin() + 6);
    PutWordAt(formula, 0, static_cast<uint16_t>(formula.size()));
    // The record length covers the record header and the code, but not the leading total word.
    PutWordAt(formula, 4, static_cast<uint16_t>(formula.size() - 2));
    return formula;
  };
  replacer_.replacements = {{"cd", "cdef"}};
  const Bytes toEnd = Rewrite(formulaWithJump(12), 0x02);
  ASSERT_EQ(toEnd.size(), formulaWithJump(12).size() + 2);
  // Offset 12 from the jump at 6 reaches 18, the end of the code. "cdef" makes the code 20 bytes
  // long, so the offset has to become 14.
  EXPECT_EQ(WordAt(toEnd, 6 + 8), 14);

  out_.SetUsed(0);
  // As a signed word this is -3, and 6 - 3 = 3 lies inside the item at 0 to 5. There is no item
  // start to follow, so the whole formula is kept, "cd" included.
  const Bytes intoItem = formulaWithJump(0xFFFD);  // back into the text "ab"
  EXPECT_EQ(Rewrite(intoItem, 0x02), intoItem);
}

TEST(LanguageToolServices, RewriteTextPartRewritesFormulasRecordByRecordOnceInstalled) {
  InstallLanguageToolServices();
  CKRVGrowBuffer out;
  ASSERT_EQ(out.InitFixed(), 0u);
  const Bytes input = CompileFormula("@If(a; \"x\"; \"y\")");
  Replacer replacer;
  replacer.replacements = {{"x", "xxx"}};
  uint16_t length = static_cast<uint16_t>(input.size());
  // The length goes in as the input size and comes back as the size of the rewritten part, which
  // is why the next check uses it to cut the output.
  ASSERT_EQ(RewriteTextPart(TEXT_PART_FORMULA, input.data(), &length, 0x02, &out, nullptr, Replace, &replacer), 0u);
  EXPECT_EQ(Bytes(out.GetData(), out.GetData() + length), CompileFormula("@If(a; \"xxx\"; \"y\")"));
  EXPECT_NE(GetLanguageServices().collectFormulaReferences, nullptr);
  // The installed services are shared by the whole process, so an empty set is put back for the
  // tests that run afterwards.
  InstallLanguageServices({});
}

TEST_F(FormulaRewrite, AFullBufferEndsTheRewriteWithOutOfMemory) {
  CKRVGrowBuffer small;
  // The text alone has 18 characters, more than the 12 asked for here, so the rewrite cannot
  // finish.
  ASSERT_EQ(small.InitFixed(12), 0u);
  const Bytes input = CompileFormula("\"a long enough text\"");
  EXPECT_EQ(RewriteCompiledFormula(input.data(), static_cast<uint16_t>(input.size()), 0x02, &small, nullptr, Replace,
                                   &replacer_),
            MSG_OUT_OF_MEMORY);
}

TEST_F(FormulaRewrite, ACallbackFailureEndsTheRewrite) {
  const Bytes input = CompileFormula("\"abc\"");
  // Without captures the lambda converts to the plain function pointer the rewriter takes. It
  // never touches userData, so null can be passed, and its status must come back unchanged.
  auto failing = [](int32_t, const void*, uint16_t, uint32_t, CKRVGrowBuffer*, CKRVLocationPath*, void*) -> KRVSTATUS {
    return 4711;
  };
  EXPECT_EQ(RewriteCompiledFormula(input.data(), static_cast<uint16_t>(input.size()), 0x02, &out_, nullptr, failing,
                                   nullptr),
            4711u);
}

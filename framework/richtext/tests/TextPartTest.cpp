// RewriteTextPart: which kind a part is offered as, under which flags, the pad-byte rule,
// find-only mode, compiled formulas and callback failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/messages/FrameworkMessageIds.h"
#include "richtext/rewrite/LanguageServices.h"
#include "richtext/rewrite/TextRewrite.h"
#include "rivov/status.h"

namespace {

// What the callback saw, and what it appends in return.
struct Recorder {
  struct Call {
    int32_t kind;
    std::string text;
    uint32_t flags;
  };
  std::vector<Call> calls;
  // Used only when `replace` is set, which lets an empty replacement differ from none.
  std::string replacement;
  bool replace = false;
  // Any nonzero status is returned before a byte is appended.
  KRVSTATUS answer = 0;
};

KRVSTATUS Record(int32_t kind, const void* text, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                 CKRVLocationPath*, void* userData) {
  auto* recorder = static_cast<Recorder*>(userData);
  // Noted before the answer is looked at, so failing calls are counted too. The text is copied by
  // length, since parts may contain NULs.
  recorder->calls.push_back({kind, std::string(static_cast<const char*>(text), length), flags});
  if (recorder->answer) return recorder->answer;
  const std::string& bytes = recorder->replace ? recorder->replacement : recorder->calls.back().text;
  return out->AppendBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

class TextPart : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(out_.InitFixed(), 0u); }
  void TearDown() override { InstallLanguageServices({}); }

  // The length goes in as the part's size and comes back as the size of what was written. It is
  // handed to the test even after a failure, so a test can see that it was left alone.
  KRVSTATUS Rewrite(int32_t kind, const std::string& part, uint32_t flags, uint16_t* length = nullptr) {
    uint16_t stored = static_cast<uint16_t>(part.size());
    KRVSTATUS status = RewriteTextPart(kind, part.data(), &stored, flags, &out_, nullptr, Record, &recorder_);
    if (length) *length = stored;
    return status;
  }

  CKRVGrowBuffer out_;
  Recorder recorder_;
};

// Flags can turn a text part (kind 2) into another kind, and the resulting kind then needs its own
// offer flag. With 0x0094, 0x10 makes it kind 3 and 0x04 offers it; with 0x0090 the same part is
// only copied. Script text gets 0x0200 added, so 0x00A0 arrives as 0x02A0; kinds 8 and 9 get
// 0x8000 added, so 0x4000 arrives as 0xC000.
TEST_F(TextPart, OffersEachKindUnderItsFlags) {
  const struct {
    int32_t kind;
    uint32_t flags;
    int32_t offeredAs;  // 0: copied
    uint32_t offeredFlags;
  } cases[] = {
      {2, 0x0002, 2, 0x0002},
      {2, 0x0000, 0, 0},
      {2, 0x0094, 3, 0x0094},  // 0x10 wins over 0x80
      {2, 0x0090, 0, 0},       // kind 3 needs 0x04
      {2, 0x00A0, 4, 0x02A0},  // script text takes the pad-byte rule
      {2, 0x0140, 5, 0x0140},  // object code does not
      {2, 0x01C0, 0, 0},       // 0x80 wins over 0x100: kind 4, not offered under 0x40
      {3, 0x0002, 0, 0},
      {4, 0x0120, 4, 0x0320},
      {5, 0x0040, 5, 0x0040},
      {6, 0x0800, 6, 0x0800},
      {7, 0x0020, 7, 0x0220},
      {8, 0x4000, 8, 0xC000},  // always find only
      {9, 0x4000, 9, 0xC000},
      {9, 0x0000, 0, 0},
  };
  for (const auto& c : cases) {
    recorder_ = {};
    out_.SetUsed(0);
    uint16_t length = 0;
    EXPECT_EQ(Rewrite(c.kind, "abc", c.flags, &length), 0u);
    // Holds for offered and copied parts alike, because Record gives the text back unless
    // `replace` is set.
    EXPECT_EQ(Bytes(out_), "abc");
    EXPECT_EQ(length, 3);
    if (c.offeredAs == 0) {
      EXPECT_TRUE(recorder_.calls.empty()) << c.kind << " " << c.flags;
      continue;
    }
    ASSERT_EQ(recorder_.calls.size(), 1u) << c.kind << " " << c.flags;
    EXPECT_EQ(recorder_.calls[0].kind, c.offeredAs) << c.kind << " " << c.flags;
    EXPECT_EQ(recorder_.calls[0].flags, c.offeredFlags) << c.kind << " " << c.flags;
  }
}

TEST_F(TextPart, ReplacementSetsTheNewLength) {
  recorder_.replace = true;
  recorder_.replacement = "longer text";
  uint16_t length = 0;
  EXPECT_EQ(Rewrite(2, "short", 0x0002, &length), 0u);
  EXPECT_EQ(Bytes(out_), "longer text");
  EXPECT_EQ(length, 11);
}

// Unlike a formula, a text of length zero reaches the callback, which can therefore fill it: the
// length goes from 0 to 3.
TEST_F(TextPart, EmptyTextIsStillOffered) {
  recorder_.replace = true;
  recorder_.replacement = "new";
  uint16_t length = 0;
  EXPECT_EQ(Rewrite(2, "", 0x0002, &length), 0u);
  EXPECT_EQ(recorder_.calls.size(), 1u);
  EXPECT_EQ(length, 3);
}

// An even-length part with a NUL before its last byte is offered without that last byte, and an
// odd-length replacement is then padded. "xyz" with its NUL is 4 bytes and stays so; "xy" with its
// NUL is 3 and gets a zero byte, not the old 0xEE.
TEST_F(TextPart, PadByteRuleOfScriptText) {
  // The explicit length keeps the bytes from the NUL onward, which a plain literal would lose.
  const std::string part("ab\0\xEE", 4);
  const struct {
    std::string part;
    std::string replacement;
    std::string offered;
    std::string out;
  } cases[] = {
      {part, std::string("xyz\0", 4), std::string("ab\0", 3), std::string("xyz\0", 4)},
      {part, std::string("xy\0", 3), std::string("ab\0", 3), std::string("xy\0\0", 4)},
      {"abc", "abc", "abc", "abc"},     // odd: kept whole
      {"abcd", "abcd", "abcd", "abcd"},  // no NUL before the last byte
  };
  for (const auto& c : cases) {
    recorder_ = {};
    recorder_.replace = true;
    recorder_.replacement = c.replacement;
    out_.SetUsed(0);
    uint16_t length = 0;
    EXPECT_EQ(Rewrite(4, c.part, 0x0020, &length), 0u);
    ASSERT_EQ(recorder_.calls.size(), 1u);
    EXPECT_EQ(recorder_.calls[0].text, c.offered);
    EXPECT_EQ(Bytes(out_), c.out);
    // "abc" stays at 3 bytes: a part that was offered whole gets no padding afterwards.
    EXPECT_EQ(length, c.out.size());
  }
}

TEST_F(TextPart, FindOnlyPutsThePartBack) {
  recorder_.replace = true;
  recorder_.replacement = "REPLACED";
  uint16_t length = 0;
  // 0x8000 is find-only and 0x0002 offers the text. The callback still appends "REPLACED", but
  // those bytes must give way to the original.
  EXPECT_EQ(Rewrite(2, "Submit", 0x8002, &length), 0u);
  ASSERT_EQ(recorder_.calls.size(), 1u);
  EXPECT_EQ(recorder_.calls[0].text, "Submit");
  EXPECT_EQ(Bytes(out_), "Submit");
  EXPECT_EQ(length, 6);
}

TEST_F(TextPart, CallbackFailureEndsThePart) {
  recorder_.answer = 4711;
  uint16_t length = 0;
  EXPECT_EQ(Rewrite(2, "abc", 0x0002, &length), 4711u);
  EXPECT_EQ(length, 3);  // not written back
}

// Formulas of 0 and 1 bytes are copied even under the flag that offers formulas; the 7-byte one
// shows that the flag itself works.
TEST_F(TextPart, ShortFormulasAreNeverOffered) {
  // Starts at a value no part here has, so the 0 below proves that it was written.
  uint16_t length = 9;
  EXPECT_EQ(Rewrite(1, "", 0x0001, &length), 0u);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(Rewrite(1, "F", 0x0001, &length), 0u);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(Bytes(out_), "F");
  EXPECT_TRUE(recorder_.calls.empty());
  EXPECT_EQ(Rewrite(1, "FORMULA", 0x0001, &length), 0u);
  EXPECT_EQ(recorder_.calls.size(), 1u);
}

// A formula rewriter standing in for the language tools: answers what the test says after
// appending a marker.
KRVSTATUS g_rewriterAnswer = 0;
KRVSTATUS FakeRewriter(const void*, uint16_t, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath*, TextRewriteCallback,
                       void*) {
  // Appends before answering, so a test can tell whether output from a failed rewrite was taken
  // back.
  out->AppendBytes("R", 1);
  return g_rewriterAnswer;
}

// An invalid formula is not an error: the marker is removed, the original is copied and the status
// is 0, also when 0x8000 or 0x4000 is set in the answer. Another failure is passed on, and its "R"
// stays in the buffer. No row has 0x0001, which would offer the formula whole instead.
TEST_F(TextPart, InvalidFormulaIsCopiedUnchanged) {
  const struct {
    bool installed;
    KRVSTATUS answer;
    uint32_t flags;
    KRVSTATUS status;
    std::string out;
  } cases[] = {
      {false, 0, 0x0000, 0, "FORMULA"},  // no formula rewriter in the module
      {true, STATUS_FORMULA_INVALID, 0x0000, 0, "FORMULA"},
      {true, STATUS_FORMULA_INVALID | 0x8000, 0x8000, 0, "FORMULA"},
      {true, STATUS_FORMULA_INVALID | 0x4000, 0x0000, 0, "FORMULA"},
      {true, 0, 0x0000, 0, "R"},
      {true, MSG_BAD_FORMULA, 0x0000, MSG_BAD_FORMULA, "R"},
  };
  for (const auto& c : cases) {
    LanguageServices services;
    // Without this the services keep their default, which stands for a module with no formula
    // rewriter.
    if (c.installed) services.rewriteFormula = FakeRewriter;
    InstallLanguageServices(services);
    g_rewriterAnswer = c.answer;
    out_.SetUsed(0);
    EXPECT_EQ(Rewrite(1, "FORMULA", c.flags), c.status);
    EXPECT_EQ(Bytes(out_), c.out);
  }
}

TEST_F(TextPart, FullBufferReportsOutOfMemory) {
  CKRVGrowBuffer small;
  // Room for 4 bytes, while "Submit" needs 6. With flags of 0 the part is not offered, so it is
  // the plain copy that fails, and the length stays 6.
  ASSERT_EQ(small.InitFixed(4), 0u);
  uint16_t length = 6;
  EXPECT_EQ(RewriteTextPart(2, "Submit", &length, 0, &small, nullptr, Record, &recorder_), MSG_OUT_OF_MEMORY);
  EXPECT_EQ(length, 6);
}

}  // namespace

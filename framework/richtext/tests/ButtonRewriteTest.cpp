// The button record's rewrite: lengths follow the callback, find-only returns the input, the
// path shows where the caption stands, and a damaged record goes through unchanged.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestSupport.h"
#include "core/messages/FrameworkMessageIds.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/RecordClasses.h"
#include "richtext/records/RecordFactory.h"
#include "rivov/status.h"

namespace {

// A button record: header, flags, width, height, lines, font id, then the caption.
std::string ButtonRecord(const std::string& caption) {
  // The fixed part has 16 bytes and no field for the caption's length; the caption is whatever the
  // record's length leaves, 6 of 22 bytes for Submit.
  std::string bytes(16, '\0');
  PutWord(bytes, 0, 0xFFAB);
  PutWord(bytes, 2, static_cast<uint16_t>(16 + caption.size()));
  PutWord(bytes, 4, 0x0001);
  PutWord(bytes, 6, 1440);
  PutWord(bytes, 8, 300);
  PutWord(bytes, 10, 1);
  PutWord(bytes, 12, 0x0001);
  PutWord(bytes, 14, 0x0A00);
  return bytes + caption;
}

// The size passed on is that of the bytes, not the length word inside them, which lets a test
// build a record whose two lengths disagree. A failed creation is reported here but still returns,
// then with whatever the pointer holds.
std::unique_ptr<CKRVCDRecord> Make(const std::string& bytes) {
  std::unique_ptr<CKRVCDRecord> record;
  EXPECT_EQ(CreateCDRecord(1, 0xFFAB, bytes.data(), static_cast<uint16_t>(bytes.size()), &record), 0u);
  return record;
}

// Replaces the caption Submit by Send or a longer text, noting where it stood.
struct Replacer {
  std::string replacement;
  // Written only when the callback gets a path; otherwise it keeps the value the test gave it.
  std::string place;
};

// Ignores the kind, the flags and the old text, so in find-only mode it breaks the callback's rule
// on purpose and the restore has work to do.
KRVSTATUS Replace(int32_t kind, const void* text, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                  CKRVLocationPath* path, void* userData) {
  auto* replacer = static_cast<Replacer*>(userData);
  if (path) {
    char place[LOCATION_TEXT_BUFFER];
    path->Format(place);
    replacer->place = place;
  }
  return out->AppendBytes(replacer->replacement.data(), static_cast<uint32_t>(replacer->replacement.size()));
}

class ButtonRewrite : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(out_.InitFixed(), 0u);
    path_.Push(7, "Main");
    // The pin keeps this entry when the path is unwound, so a depth of 1 after a rewrite means
    // that just the button's own entry was removed.
    path_.SetTopPinned(true);
  }
  CKRVGrowBuffer out_;
  CKRVLocationPath path_;
};

// Submit has 6 letters, so Send gives 22 + 4 - 6 = 20 bytes and the longer caption 32. Bytes 4 to
// 15 hold the flags, sizes and font and must not change.
TEST_F(ButtonRewrite, LengthFollowsTheCaption) {
  const std::string input = ButtonRecord("Submit");
  auto button = Make(input);
  ASSERT_NE(dynamic_cast<CKRVCDButton*>(button.get()), nullptr);
  for (const std::string& caption : {std::string("Send"), std::string("Submit the order")}) {
    out_.SetUsed(0);
    Replacer replacer{caption, ""};
    ASSERT_EQ(button->Rewrite(0x0002, &out_, &path_, Replace, &replacer), 0u);
    const std::string output = Bytes(out_);
    EXPECT_EQ(output.size(), input.size() + caption.size() - 6);
    EXPECT_EQ(GetWord(output, 2), output.size());
    EXPECT_EQ(output.substr(4, 12), input.substr(4, 12));
    EXPECT_EQ(output.substr(16), caption);
    EXPECT_EQ(replacer.place, "Main\\Button\\Title");
    EXPECT_EQ(path_.GetDepth(), 1u);  // the transient entry is gone again
  }
}

// 0x8002 is find-only with the text offer. The place is still noted, which shows that the callback
// ran and that its Send was taken back.
TEST_F(ButtonRewrite, FindOnlyGivesTheInput) {
  const std::string input = ButtonRecord("Submit");
  auto button = Make(input);
  Replacer replacer{"Send", ""};
  ASSERT_EQ(button->Rewrite(0x8002, &out_, &path_, Replace, &replacer), 0u);
  EXPECT_EQ(Bytes(out_), input);
  EXPECT_EQ(replacer.place, "Main\\Button\\Title");
}

// Without the 0x0002 bit the caption is copied and no callback is needed; a null path must be
// accepted as well.
TEST_F(ButtonRewrite, WithoutPathOrOfferTheRecordIsCopied) {
  const std::string input = ButtonRecord("Submit");
  auto button = Make(input);
  Replacer replacer{"Send", "untouched"};
  ASSERT_EQ(button->Rewrite(0x0000, &out_, nullptr, Replace, &replacer), 0u);
  EXPECT_EQ(Bytes(out_), input);
  EXPECT_EQ(replacer.place, "untouched");
}

// The callback's status has to come back unchanged, and the button's path entry has to be removed
// on this early exit too, or later places would be wrong.
TEST_F(ButtonRewrite, CallbackFailureStillLeavesTheButtonEntry) {
  auto button = Make(ButtonRecord("Submit"));
  const TextRewriteCallback refuse = [](int32_t, const void*, uint16_t, uint32_t, CKRVGrowBuffer*,
                                        CKRVLocationPath*, void*) -> KRVSTATUS { return 99; };
  EXPECT_EQ(button->Rewrite(0x0002, &out_, &path_, refuse, nullptr), 99u);
  EXPECT_EQ(path_.GetDepth(), 1u);
}

// One record claims 512 bytes but has 22; the other ends after 10 bytes, inside the fixed part.
// Both go through byte for byte, wrong length included.
TEST_F(ButtonRewrite, DamagedRecordIsCopiedAndReported) {
  std::string tooLong = ButtonRecord("Submit");
  PutWord(tooLong, 2, 0x0200);  // runs past the record's bytes
  const std::string tooShort = ButtonRecord("").substr(0, 10);
  for (const std::string& input : {tooLong, tooShort}) {
    // A new capture for each input, so that the count of one line holds per record.
    LogCapture log;
    out_.SetUsed(0);
    // Bytes already in the buffer stand for earlier records; the copy must be added after them and
    // not replace them.
    out_.AppendBytes("prev", 4);
    auto button = Make(input);
    Replacer replacer{"Send", "untouched"};
    ASSERT_EQ(button->Rewrite(0x0002, &out_, &path_, Replace, &replacer), 0u);
    EXPECT_EQ(Bytes(out_), "prev" + input);
    EXPECT_EQ(replacer.place, "untouched");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, HUI_LEVEL_WARNING);
    // A search from the end limited to position 0 tests for a prefix: the message has to start
    // with the place from the path.
    EXPECT_EQ(log.Lines()[0].text.rfind("Main: A rich-text record ", 0), 0u) << log.Lines()[0].text;
  }
}

TEST_F(ButtonRewrite, FullBufferFailsWithOutOfMemory) {
  auto button = Make(ButtonRecord("Submit"));
  CKRVGrowBuffer small;
  // The rewritten record needs 16 + 16 = 32 bytes, so the 20 of this buffer hold the fixed part
  // but not the caption.
  ASSERT_EQ(small.InitFixed(20), 0u);
  Replacer replacer{"Submit the order", ""};
  EXPECT_EQ(button->Rewrite(0x0002, &small, &path_, Replace, &replacer), MSG_OUT_OF_MEMORY);
  EXPECT_EQ(path_.GetDepth(), 1u);
}

}  // namespace

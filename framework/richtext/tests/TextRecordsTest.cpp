// Text runs, section bars and headers: lengths follow the callback, find-only gives the
// input back, and the path shows where each text stands.
#include <gtest/gtest.h>

#include <string>

#include "RecordRewriteSupport.h"
#include "richtext/records/RecordClasses.h"

namespace {

// Four header bytes and these four make the 8 bytes that stand before the text.
std::string TextRecord(const std::string& text) { return WordRecord(0xFF85, std::string("\x05\x01\x00\x0A", 4) + text); }

std::string BarRecord(uint32_t barFlags, const std::string& title) {
  std::string fixed(8, '\0');
  // The flags are stored low word first, so 0x04000000 puts 0x0400 into the word at offset 2 of
  // this part.
  PutWord(fixed, 0, static_cast<uint16_t>(barFlags));
  PutWord(fixed, 2, static_cast<uint16_t>(barFlags >> 16));
  PutWord(fixed, 4, 0x0105);
  return WordRecord(0xFFAC, fixed + title);
}

// A header with its text, then `tail` that the text length leaves out.
std::string HeaderRecord(const std::string& text, const std::string& tail = "") {
  // Offsets here are 4 less than in the finished record: the text length at 37 is at 41 there, and
  // the text starts at 4 + 39 = 43.
  std::string fixed(39, '\0');
  fixed[0] = 1;
  fixed.replace(1, 5, "Arial");
  fixed[33] = 0x05;
  // Counts the text alone, so a tail lies inside the record's length but outside the text's.
  PutWord(fixed, 37, static_cast<uint16_t>(text.size()));
  return WordRecord(0xFF8E, fixed + text + tail);
}

struct Case {
  const char* name;
  std::string record;
  // Includes a bar's prefix word where there is one: 12 + 2 = 14.
  size_t fixedLength;   // bytes before the offered part
  std::string part;     // the offered part
  std::string tail;     // bytes after it
  uint32_t flags;
  int32_t kind;         // the kind the callback sees
  // The last member and defaulted, so rows without a stored length can leave it out; offset 0
  // holds the signature and cannot be meant.
  size_t textLengthAt = 0;  // where the record stores the part's length (0: nowhere)
};

std::vector<Case> Cases() {
  const std::string prefix("\x11\x22", 2);
  return {
      {"text", TextRecord("Hello world"), 8, "Hello world", "", 0x0002, TEXT_PART_TEXT},
      {"bar title", BarRecord(0, "Details"), 12, "Details", "", 0x0002, TEXT_PART_TEXT},
      {"bar with prefix word", BarRecord(0x04000000, prefix + "Details"), 14, "Details", "", 0x0002, TEXT_PART_TEXT},
      {"bar formula title", BarRecord(0x2000, "FORMULA"), 12, "FORMULA", "", 0x0001, TEXT_PART_FORMULA},
      {"header", HeaderRecord("Page &P"), 43, "Page &P", "", 0x0002, TEXT_PART_TEXT, 41},
      {"header with tail", HeaderRecord("Page &P", "tail"), 43, "Page &P", "tail", 0x0002, TEXT_PART_TEXT, 41},
  };
}

class TextRecords : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(out_.InitFixed(), 0u); }
  CKRVGrowBuffer out_;
};

TEST_F(TextRecords, LengthsFollowLongerAndShorterReplacements) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    auto record = MakeRecord(1, c.record);
    // "X" is shorter than every part and the other is longer, so lengths have to move both ways.
    for (const std::string replacement : {"X", "a much longer replacement"}) {
      out_.SetUsed(0);
      PartRecorder recorder{replacement, {}};
      ASSERT_EQ(record->Rewrite(c.flags, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
      ASSERT_EQ(recorder.parts.size(), 1u);
      EXPECT_EQ(recorder.parts[0].kind, c.kind);
      EXPECT_EQ(recorder.parts[0].text, c.part);
      const std::string output = Bytes(out_);
      // Built from the input's own bytes, so anything changed outside the part shows up. The text
      // record goes from 8 + 11 = 19 bytes to 9 with "X".
      std::string expected = c.record.substr(0, c.fixedLength) + replacement + c.tail;
      PutWord(expected, 2, static_cast<uint16_t>(expected.size()));
      // A header stores two lengths, and both have to follow the replacement.
      if (c.textLengthAt) PutWord(expected, c.textLengthAt, static_cast<uint16_t>(replacement.size()));
      EXPECT_EQ(output, expected);
    }
  }
}

TEST_F(TextRecords, FindOnlyAndNoOfferGiveTheInput) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    auto record = MakeRecord(1, c.record);
    // Find-only offers the part and discards the answer; 0x0004 offers neither plain text nor
    // formulas, so the part is just copied. Both must ignore "changed".
    for (uint32_t flags : {c.flags | REWRITE_FIND_ONLY, 0x0004u}) {
      out_.SetUsed(0);
      PartRecorder recorder{"changed", {}};
      ASSERT_EQ(record->Rewrite(flags, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
      EXPECT_EQ(Bytes(out_), c.record);
    }
  }
}

TEST_F(TextRecords, HeaderTextPastTheRecordIsCopiedUnchanged) {
  std::string input = HeaderRecord("Page");
  // The stored text length, set to 200 in a record of 43 + 4 = 47 bytes.
  PutWord(input, 41, 200);
  LogCapture log;
  auto record = MakeRecord(1, input);
  PartRecorder recorder{"X", {}};
  ASSERT_EQ(record->Rewrite(0x0002, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
  EXPECT_EQ(Bytes(out_), input);
  EXPECT_TRUE(recorder.parts.empty());
  // The damage is reported once to the host log, while the rewrite itself returns 0.
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(TextRecords, TextRecordAddsItsFlagAndPlacesItself) {
  auto record = MakeRecord(1, TextRecord("Hi"));
  struct PathCase {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*build)(CKRVLocationPath&);
    std::string place;
    size_t depth;
  };
  // In the first case the field's entry is transient, so "Text" takes its place and the depth
  // stays 2. In the second, "Body" is not marked transient and remains in front of "Text".
  const PathCase cases[] = {
      {"after a field", [](CKRVLocationPath& p) {
         p.Push(0, "Form");
         p.Push(4, "Total");
         p.MarkTopTransient();
       }, "Unknown object! 'Form'\\Text", 2},
      {"inside an item", [](CKRVLocationPath& p) { p.Push(7, "Body"); }, "Body\\Text", 1},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    CKRVLocationPath path;
    c.build(path);
    PartRecorder recorder;
    out_.SetUsed(0);
    ASSERT_EQ(record->Rewrite(0x0002, &out_, &path, PartRecorder::Callback, &recorder), 0u);
    ASSERT_EQ(recorder.parts.size(), 1u);
    // The caller passed 0x0002; the record adds 0x1000 before the callback sees the flags.
    EXPECT_EQ(recorder.parts[0].flags, 0x1002u);
    EXPECT_EQ(recorder.parts[0].place, c.place);
    EXPECT_EQ(path.GetDepth(), c.depth);  // a pushed "Text" entry stays
  }
}

}  // namespace

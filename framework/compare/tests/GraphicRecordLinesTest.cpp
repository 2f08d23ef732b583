// Picture records stored in rich text and read back: colour lists by length and by count,
// flag words of 0, an unknown graphic version and flag bit, the older records' dump, and
// inner lengths that run past the record.
#include <gtest/gtest.h>

#include "RecordNoteFixture.h"

namespace {

// A graphic record: sizes and rectangle zero, then version and flag bytes.
std::vector<uint8_t> Graphic(uint8_t version, uint8_t flags) {
  return LongRecord(0x0099, RecordBody().Zeros(16).Word(0).Byte(version).Byte(flags).Word(0));
}

class GraphicLinesTest : public RecordNodeTest {};

TEST_F(GraphicLinesTest, ColourListsByLengthAndByCount) {
  const std::vector<std::string> seven =
      Lines(LongRecord(0x0097, RecordBody().Byte(1).Byte(2).Byte(3).Byte(255).Byte(0).Byte(16).Byte(9)));
  EXPECT_EQ(seven, (std::vector<std::string>{"Signature (DWORD)=151", "Length=13", "Red =   1, Green =   2, Blue =   3",
                                             "Red = 255, Green =   0, Blue =  16"}));
  EXPECT_EQ(Lines(LongRecord(0x0097, RecordBody().Word(0))).size(), 2u);

  EXPECT_EQ(Lines(LongRecord(0x00C5, RecordBody().Word(0).Word(0))),
            (std::vector<std::string>{"Signature (DWORD)=197", "Length=10", "Reserved=0", "Count=0"}));
  // A count beyond the entries present shows those and one error line.
  const std::vector<std::string> cut = Lines(LongRecord(0x00C5, RecordBody().Word(0).Word(5).Text("abc")));
  ASSERT_EQ(cut.size(), 6u);
  EXPECT_EQ(cut[4], "Red =  97, Green =  98, Blue =  99");
  EXPECT_EQ(cut[5].rfind(ERROR_LINE_PREFIX, 0), 0u);
}

TEST_F(GraphicLinesTest, GraphicVersionAndFlags) {
  const std::vector<std::string> lines = Lines(Graphic(3, 0x06));
  EXPECT_TRUE(HasRun(lines, {"User resized=0", "Version=Unrecognized graphics format (3)",
                             "Flags (Ignored before Graphics Format 3)=", "  Spans lines", "  0x4", "Reserved=0"}));
  EXPECT_TRUE(HasRun(Lines(Graphic(2, 0)), {"Version=Graphics Format 3 (Rivov version 4.5)", "Reserved=0"}));
}

TEST_F(GraphicLinesTest, BitmapHeaderWithoutFlagsHasNoFlagsLine) {
  const std::vector<std::string> lines = Lines(LongRecord(0x0095, RecordBody().Word(100).Word(50).Zeros(28)));
  EXPECT_TRUE(HasRun(lines, {"Destination Size=Width 100, Height 50", "Crop Size (unused)=Width 0, Height 0",
                             "Reserved=0", "Reserved=0", "Width=0"}));
}

TEST_F(GraphicLinesTest, OlderRecordsShowTheDump) {
  const std::vector<std::string> lines = Lines(WordRecord(0xFF88, RecordBody().Dword(7)));
  EXPECT_EQ(lines, (std::vector<std::string>{"The format of this CD record is unknown/undocumented=", "Data=",
                                             "  0000  88 FF 08 00 07 00 00 00:"}));
}

TEST_F(GraphicLinesTest, SegmentLongerThanItsRecordEndsWithAnError) {
  const std::vector<std::string> lines = Lines(LongRecord(0x0096, RecordBody().Zeros(8).Word(1).Word(40).Text("ab")));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(HasRun(lines, {"Data Size=40", "Data=", "  0000  61 62 "}));
  EXPECT_EQ(lines.back().rfind(ERROR_LINE_PREFIX, 0), 0u);
  // A meta segment cut inside its fixed part.
  const std::vector<std::string> shortSegment = Lines(LongRecord(0x009A, RecordBody().Byte(1)));
  EXPECT_EQ(shortSegment.size(), 3u);
  EXPECT_EQ(shortSegment.back().rfind(ERROR_LINE_PREFIX, 0), 0u);
}

}  // namespace

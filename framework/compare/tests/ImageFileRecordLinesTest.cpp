// Image, file and image-map records stored in rich text and read back: their fixed parts,
// the texts, dumps and formulas after them, and targets as formula or text.
#include <gtest/gtest.h>

#include "RecordNoteFixture.h"

namespace {

class ImageFileLinesTest : public RecordNodeTest {};

TEST_F(ImageFileLinesTest, RecordsShowTheirFieldsAndPieces) {
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    std::vector<std::string> tail;
  };
  const Case cases[] = {
      {"native image and its URL",
       LongRecord(0xF3, RecordBody().Word(1).Word(20).Word(10).Word(5).Zeros(2).Dword(0).Dword(0).Text("a.gif")),
       {"Width=20", "Height=10", "URL length=5", "Flags=0", "Reserved=0", "URL=", "  \"a.gif\""}},
      {"image header",
       LongRecord(0x7D, RecordBody().Word(2).Word(3).Word(4).Dword(100).Dword(2).Dword(0).Dword(0)),
       {"Data size=100", "Segment count=2", "Flags=0", "Reserved=0"}},
      {"file header and its extension",
       LongRecord(0x61, RecordBody().Word(3).Dword(9).Dword(1).Dword(0).Dword(0).Text("txt")),
       {"Number of segments=1", "Flags=0", "Reserved=0", "File Extention=", "  \"txt\""}},
      {"map element", WordRecord(0xFFF4, RecordBody().Dword(0).Word(2).Zeros(24).Text("m1")),
       {"Map name=", "  \"m1\""}},
      {"target as text", WordRecord(0xFFF2, RecordBody().Word(4).Word(0).Dword(0).Text("_top")),
       {"Reserved=0", "Target=", "  \"_top\""}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Lines(c.record);
    ASSERT_GE(lines.size(), c.tail.size()) << c.what;
    EXPECT_EQ(std::vector<std::string>(lines.end() - c.tail.size(), lines.end()), c.tail) << c.what;
  }
}

TEST_F(ImageFileLinesTest, SegmentDataAsDumpAndShortRecordAsError) {
  const std::vector<std::string> segment = Lines(LongRecord(0x7C, RecordBody().Word(4).Word(4).Text("abcd")));
  EXPECT_TRUE(HasRun(segment, {"Data size=4", "Segment size=4"}));
  EXPECT_EQ(std::count_if(segment.begin(), segment.end(), [](const std::string& l) { return l == "Data=\"abcd\""; }), 0);

  const std::vector<std::string> cut = Lines(LongRecord(0x61, RecordBody().Word(9).Zeros(16).Text("ab")));
  EXPECT_NE(cut.back().find("ERROR"), std::string::npos);
}

TEST_F(ImageFileLinesTest, TargetFlagMakesAFormula) {
  const std::vector<std::string> lines = Lines(WordRecord(0xFFF2, RecordBody().Word(0).Word(1).Dword(0)));
  EXPECT_TRUE(HasRun(lines, {"Flags=", "  Target is formula", "Reserved=0"}));
}

TEST_F(ImageFileLinesTest, AreaShapes) {
  auto area = [](uint16_t shape, const RecordBody& after) {
    RecordBody body = RecordBody().Dword(0).Word(shape).Word(1).Word(0).Zeros(16);
    body.Text(std::string(after.Bytes().begin(), after.Bytes().end()));
    return WordRecord(0xFFF5, body);
  };
  const std::string reserved = "Reserved= 0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0 ";
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    std::vector<std::string> tail;
  };
  const Case cases[] = {
      {"rect", area(1, RecordBody().Dword(1).Dword(2).Dword(30).Dword(40)),
       {"Rect=Left 1, Top 2, Right 30, Bottom 40"}},
      {"polygon of no points", area(3, RecordBody().Word(0)), {"Shape=Polygon", "Tab index=1", "Access key=0", reserved, "Polygon="}},
      {"polygon", area(3, RecordBody().Word(2).Dword(5).Dword(0xFFFFFFFF).Dword(7).Dword(8)),
       {"Polygon=", "  x = 5, y = -1", "  x = 7, y = 8"}},
      {"default", area(4, RecordBody()), {"Shape=Default", "Tab index=1", "Access key=0", reserved}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Lines(c.record);
    ASSERT_GE(lines.size(), c.tail.size()) << c.what;
    EXPECT_EQ(std::vector<std::string>(lines.end() - c.tail.size(), lines.end()), c.tail) << c.what;
  }
}

}  // namespace

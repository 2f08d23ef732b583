// Image, file, resource and image-map records stored in rich text and read back: their
// fixed parts, the texts, dumps and formulas after them, targets as formula or text, a
// resource's data by its type and flags, and a file segment as text or as a dump.
#include <gtest/gtest.h>

#include "RecordNoteFixture.h"

namespace {

// Builds rich text records byte by byte with a record body helper, lets the fixture turn them into
// property lines, and compares those lines with expected text. Table cases compare only the end of
// the list, where the fields and trailing pieces under test stand, while other checks look for a
// run of neighbouring lines. The resource cases share one builder that keeps the length word
// separate from the data. The file segment test goes through the node itself, because the lines
// there depend on settings held by a parent node.
class ImageFileLinesTest : public RecordNodeTest {};

TEST_F(ImageFileLinesTest, RecordsShowTheirFieldsAndPieces) {
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    std::vector<std::string> tail;
  };
  // Length words come before the fixed fields and the pieces after them: the 5 in the first case
  // covers "a.gif", the 3 in the file header covers "txt", and the 2 in the map element covers
  // "m1". A changed text needs its length word changed too.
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
    // The next line steps back from the end by the tail's size, which is only valid when there are
    // at least that many lines.
    ASSERT_GE(lines.size(), c.tail.size()) << c.what;
    EXPECT_EQ(std::vector<std::string>(lines.end() - c.tail.size(), lines.end()), c.tail) << c.what;
  }
}

TEST_F(ImageFileLinesTest, SegmentDataAsDumpAndShortRecordAsError) {
  const std::vector<std::string> segment = Lines(LongRecord(0x7C, RecordBody().Word(4).Word(4).Text("abcd")));
  EXPECT_TRUE(HasRun(segment, {"Data size=4", "Segment size=4"}));
  // The payload must not come out as a quoted text line, though its four bytes are all printable.
  EXPECT_EQ(std::count_if(segment.begin(), segment.end(), [](const std::string& l) { return l == "Data=\"abcd\""; }), 0);

  // The extension's length word says 9 but only two bytes follow the 16 fixed bytes, so the last
  // line has to report an error.
  const std::vector<std::string> cut = Lines(LongRecord(0x61, RecordBody().Word(9).Zeros(16).Text("ab")));
  EXPECT_NE(cut.back().find("ERROR"), std::string::npos);
}

TEST_F(ImageFileLinesTest, TargetFlagMakesAFormula) {
  // Bit 1 of the second word selects the formula reading; the table above has 0 there and gets
  // quoted text.
  const std::vector<std::string> lines = Lines(WordRecord(0xFFF2, RecordBody().Word(0).Word(1).Dword(0)));
  EXPECT_TRUE(HasRun(lines, {"Flags=", "  Target is formula", "Reserved=0"}));
}

TEST_F(ImageFileLinesTest, AreaShapes) {
  auto area = [](uint16_t shape, const RecordBody& after) {
    // The shape is followed by tab index 1, access key 0 and the 16 bytes that print as the
    // reserved line. What a shape adds comes after them.
    RecordBody body = RecordBody().Dword(0).Word(shape).Word(1).Word(0).Zeros(16);
    // The string is built from a byte range because the coordinates are full of zero bytes, at
    // which a C string would end.
    body.Text(std::string(after.Bytes().begin(), after.Bytes().end()));
    return WordRecord(0xFFF5, body);
  };
  const std::string reserved = "Reserved= 0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0 ";
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    std::vector<std::string> tail;
  };
  // Coordinates are signed: 0xFFFFFFFF reads as y = -1. A polygon starts with its point count, so
  // a count of 0 leaves the bare "Polygon=" line, and the default shape adds nothing after the
  // reserved line.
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

// A resource record: flags, type, class, data length, the hints and eight reserved bytes,
// then the hints' texts and the data.
std::vector<uint8_t> Resource(uint32_t flags, uint16_t type, const std::string& data, const std::string& server = "",
                              uint16_t signature = 0xFFF6, uint16_t length = 0xFFFF) {
  RecordBody body;
  // 0xFFFF stands for "use the data's own size". Other values matter when the data opens with a
  // fixed part that the length word leaves out: a link of 40 bytes plus "an" is passed with length
  // 2, for the anchor alone.
  body.Dword(flags).Word(type).Word(2).Word(length == 0xFFFF ? static_cast<uint16_t>(data.size()) : length);
  body.Word(static_cast<uint16_t>(server.size())).Word(0).Zeros(8).Text(server).Text(data);
  return WordRecord(signature, body);
}

std::string Bytes(const RecordBody& body) { return std::string(body.Bytes().begin(), body.Bytes().end()); }

TEST_F(ImageFileLinesTest, ResourcesByTypeAndFlags) {
  const std::string link = Bytes(RecordBody().Dword(0x11).Dword(0x22).Zeros(32));
  const std::string replica = Bytes(RecordBody().Dword(0xA1).Dword(0xB2));
  // Four formulas of two bytes each follow the 8-byte replica ID, which is why this case passes 8
  // as its length.
  const std::string four = replica + Bytes(RecordBody().Word(2).Word(2).Word(2).Word(2));
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    std::vector<std::string> tail;
  };
  // Flag bit 1 turns the text into formulas and bit 2 puts the link itself in the record instead
  // of an index. The replica ID prints its second value first, so 0xA1, 0xB2 becomes
  // 000000B2:000000A1. A formula whose length word is 2 shows as <Empty>, one with 0 gives an
  // error line.
  const Case cases[] = {
      {"URL as text", Resource(0, 1, "u", "srv"),
       {"Type=URL", "Resource class=View", "Reserved= 0  0  0  0  0  0  0  0 ", "Server hint=", "  \"srv\"",
        "File hint=", "  \"\"", "URL=", "  \"u\""}},
      {"URL as formula", Resource(1, 1, "ab"), {"URL=<Empty>"}},
      {"note link inline", Resource(2, 2, link + "an", "", 0xFF71, 2), {"Anchor=", "  \"an\""}},
      {"note link by index", Resource(0, 2, Bytes(RecordBody().Word(7)) + "an", "", 0xFF5B, 2),
       {"Notelink=7", "Anchor=", "  \"an\""}},
      {"named element as text", Resource(0, 3, replica + "nm", "", 0xFF78, 2),
       {"Replica ID=000000B2:000000A1", "Named item=", "  \"nm\""}},
      {"named element as one formula", Resource(1, 3, replica + Bytes(RecordBody().Word(2)), "", 0xFF5A, 2),
       {"Replica ID=000000B2:000000A1", "Named item=<Empty>"}},
      {"named element as four formulas", Resource(1, 3, four, "", 0xFFF6, 8),
       {"Formula for name of Named Element=<Empty>", "Formula for kind of Named Element=<Empty>",
        "Formula for database of Named Element=<Empty>", "Further formula of Named Element=<Empty>"}},
      {"named element formula of length 0", Resource(1, 3, replica + Bytes(RecordBody().Word(0)), "", 0xFFF6, 2),
       {"Replica ID=000000B2:000000A1", "  ERROR: "}},
      {"other type as dump", Resource(0, 5, "ab"), {"Data=", "  0000  61 62 "}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Lines(c.record);
    ASSERT_GE(lines.size(), c.tail.size()) << c.what;
    std::vector<std::string> tail(lines.end() - c.tail.size(), lines.end());
    // An expected line ending in "ERROR: " matches any error text: the real line is cut to the
    // same length first. The minimum keeps resize from padding a shorter line with zero
    // characters.
    for (size_t k = 0; k < tail.size(); ++k)
      if (c.tail[k].ends_with("ERROR: ")) tail[k].resize(std::min(tail[k].size(), c.tail[k].size()));
    EXPECT_EQ(tail, c.tail) << c.what;
  }
  // The whole flag table and the class table's fallback.
  EXPECT_TRUE(HasRun(Lines(Resource(2, 2, link + "an", "", 0xFF71, 2)),
                     {"Notelink=", "  Replica ID=00000022:00000011"}));
  // Type 9 has no name and shows its number, while class 2 still reads as View. "Search" directly
  // before the type line shows that it is the last flag listed.
  const std::vector<std::string> flagged = Lines(Resource(0xFFF, 9, ""));
  EXPECT_TRUE(HasRun(flagged, {"  Search", "Type=Unrecognized (9)", "Resource class=View"}));
}

// The item node a file segment asks whether its file shows as text.
class ItemNode : public CDIFFNodeData {
 public:
  // The test sets the two inherited file data fields on this node and hangs the segment's node
  // below it.
  int32_t GetKind() const override { return NODE_KIND_ITEM; }
};

TEST_F(ImageFileLinesTest, FileSegmentAsTextOrDump) {
  const std::string euro = "\xE2\x82\xAC";
  auto segment = [](const std::string& data) {
    return LongRecord(0x60, RecordBody().Word(static_cast<uint16_t>(data.size())).Word(0).Dword(0).Dword(0).Text(data));
  };
  struct Case {
    const char* what;
    bool text, utf8;
    std::string data;
    std::vector<std::string> run;
  };
  // The euro sign's three UTF-8 bytes come out as the two bytes 03 80. When only two of the three
  // are there, the partial character is dropped and "x" remains.
  const Case cases[] = {
      {"dump when not text", false, false, "ab", {"Data=", "  0000  61 62 ", "Flags=0", "Reserved=0"}},
      {"plain text", true, false, "ab\ncd", {"Data=", "  ab", "  cd", "Flags=0"}},
      {"UTF-8 text", true, true, "x" + euro, {"Data=", "  x\x03\x80", "Flags=0"}},
      {"UTF-8 cut inside a character", true, true, "x" + euro.substr(0, 2), {"Data=", "  x", "Flags=0"}},
  };
  for (const Case& c : cases) {
    // Declared before the segment's node, so it is destroyed after it and the parent pointer never
    // dangles.
    ItemNode item;
    item.m_fileDataText = c.text;
    item.m_fileDataUtf8 = c.utf8;
    std::unique_ptr<CDIFFCDRecordNodeData> node = Node(segment(c.data));
    // The parent has to be in place before the lines are asked for, since the choice between text
    // and dump is read from it.
    node->m_parent = &item;
    std::vector<const char*> texts;
    node->GetPropertyLines(texts);
    std::vector<std::string> lines;
    // The lines are copied into strings here because the pointers are handed back on release.
    for (const char* text : texts) lines.push_back(Show(text));
    node->ReleasePropertyLines(texts);
    EXPECT_TRUE(HasRun(lines, c.run)) << c.what;
  }
}

}  // namespace

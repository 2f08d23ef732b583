// Hotspot, button, section-bar, link and object records stored in rich text and read back:
// a hotspot's data by its type and flags, its signature after the data, its script modules
// as children (the data cut at the record's end), and the keys and type paths of buttons.
#include <gtest/gtest.h>

#include "RecordNoteFixture.h"

namespace {

// Builds hotspot, button, bar, link and object records from raw fields and checks what their nodes
// show. Lines gives the text of a record, and most tables compare its last lines, where the
// variable data ends up. Node gives the node itself, for the script modules below a hotspot and
// for the keys and type paths of buttons. ScriptHeader makes the marker line that opens a script
// module, and Hotspot wraps type, flags and data into a record.
std::string ScriptHeader(const char* module) {
  return std::string("'++RivovScript Development Environment:2:5:") + module + ":0:1\n";
}

// The length word counts data alone, so after lies behind the hotspot's data but still inside the
// record; the tests put the signature block there. The length is cast to 16 bits, so data must
// stay below 65536 bytes.
std::vector<uint8_t> Hotspot(uint16_t type, uint32_t flags, const std::string& data, const std::string& after = "",
                             uint16_t signature = 0xFFA9) {
  return WordRecord(signature,
                    RecordBody().Word(type).Dword(flags).Word(static_cast<uint16_t>(data.size())).Text(data + after));
}

// Adds nothing to RecordNodeTest and gives these tests a suite of their own.
class HotspotLinesTest : public RecordNodeTest {};

TEST_F(HotspotLinesTest, HotspotDataShowsByTypeAndFlags) {
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    std::vector<std::string> tail;
  };
  // The flags choose the form and the type the wording. Type 3 is read as a formula, so "ab" is
  // too short and shows as empty, until 0x100 makes it script text. 0x80 wins over type 1, which
  // would otherwise show popup text. 0x10000 announces a signature after the data: a length word,
  // then that many bytes. Strings with zero bytes inside pass their length explicitly, or they
  // would end at the first zero.
  const Case cases[] = {
      {"no data", Hotspot(2, 0, ""), {"Data length=0"}},
      {"button as formula", Hotspot(3, 0, "ab"), {"Data length=2", "Action=<Empty>"}},
      {"button as script", Hotspot(3, 0x100, "ab"), {"Action=", "  ab"}},
      {"canned actions whatever the type", Hotspot(1, 0x80, DeleteActionList()),
       {"Action type=Delete from Database", "  Signature (BYTE)=136", "  Length=6", "  Flags=", "    0x5"}},
      {"file attachment's two names", Hotspot(4, 0, std::string("a.bin\0b.txt\0", 12)),
       {"Rireve/Rivov Internal File Name=a.bin", "Original File Name=b.txt"}},
      {"attachment with one name", Hotspot(4, 0, "a.bin"),
       {"Rireve/Rivov Internal File Name=a.bin", "Original File Name="}},
      {"popup text", Hotspot(1, 0, "hi"), {"Hotspot Text=", "  hi"}},
      {"popup formula", Hotspot(22, 0x10, "ab"), {"Hotspot Formula=<Empty>"}},
      {"URL link", Hotspot(11, 0x1000, "http://x"), {"URL=", "  \"http://x\""}},
      {"other as text", Hotspot(7, 0, "s"), {"Action=", "  \"s\""}},
      {"signature without data", Hotspot(2, 0x10000, "", std::string("\x02\x00\xAB\xCD", 4)),
       {"Data length=0", "Signature Data=", "  0000  AB CD "}},
      {"signature after data", Hotspot(3, 0x10100, "ab", std::string("\x01\x00\x7F", 3)),
       {"  ab", "Signature Data=", "  0000  7F "}},
      {"data past the end", WordRecord(0xFFA9, RecordBody().Word(2).Dword(0).Word(40).Text("ab")),
       {"Data length=40", "  ERROR: "}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Lines(c.record);
    // Without this, a short result would put the start of the tail before the first line.
    ASSERT_GE(lines.size(), c.tail.size()) << c.what;
    std::vector<std::string> tail(lines.end() - c.tail.size(), lines.end());
    // An expected tail ending in "ERROR: " matches whatever message follows, because the actual
    // line is trimmed to the same length. The minimum keeps resize from padding a shorter line
    // with zero characters.
    if (c.tail.back().ends_with("ERROR: ")) tail.back().resize(std::min(tail.back().size(), c.tail.back().size()));
    EXPECT_EQ(tail, c.tail) << c.what;
  }
}

TEST_F(HotspotLinesTest, ActiveObjectBlock) {
  RecordBody object;
  // The dword 1 is the flag "May script". Byte 3 is the width unit, a percentage, and byte 9 is an
  // unknown height unit that shows as its number.
  object.Word(0).Word(1).Dword(1).Byte(3).Byte(9).Dword(100).Dword(50).Zeros(6);
  object.Word(1).Word(0).Word(0).Word(2).Word(1).Word(1).Zeros(16);  // texts, links, parameters
  // The texts have no terminators, so the lengths 1, 0, 0 and 2 above must match them: "u", two
  // empty names and "ob". The empty ones still get a quoted line.
  object.Text("u").Text("ob");
  // The name length is 1 and the formula length 2. Two bytes are too short for a formula, so it
  // shows as empty.
  object.Word(1).Word(2).Word(0).Text("p").Text("ab");  // one parameter
  object.Word(1).Word(7).Zeros(4).Text("L");          // one storage link
  const std::string data(object.Bytes().begin(), object.Bytes().end());
  // The signature behind the object shows that the block ends where its data length says; a wrong
  // length would shift the signature bytes.
  const std::vector<std::string> lines = Lines(Hotspot(15, 0x10000, data, std::string("\x01\x00\x11", 3)));
  EXPECT_TRUE(HasRun(lines, {"Active object=", "  Version=Version 1", "  Object Type=Java Applet", "  Flags=",
                             "    May script", "  Width Units=Percentage", "  Height Units=Unrecognized (9)",
                             "  Width=100", "  Height=50"}));
  // This run ends with the unindented signature lines, so nothing may come between the last
  // storage link and the signature.
  EXPECT_TRUE(HasRun(lines, {"  Doc URL name=", "    \"u\"", "  Codebase name=", "    \"\"", "  Code name=",
                             "    \"\"", "  Object name=", "    \"ob\"", "  Parameters=",
                             "    Name=", "      \"p\"", "    Formula=<Empty>", "  Storage-Links=",
                             "    Link Type=7", "    Link=", "      \"L\"", "Signature Data=", "  0000  11 "}));
}

TEST_F(HotspotLinesTest, ScriptHotspotsHaveModulesAsChildren) {
  const std::string script = ScriptHeader("Click") + "Sub Click(Source As Button)\nEnd Sub\n";
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    bool hasChildren;
    size_t children;
  };
  // The script flag decides whether a node says it has children, and the script's content how many
  // there are. An empty script therefore answers true and still builds none, while the same script
  // text under the formula flag 0x10 has none to build. In the cut case the length 0xFFF0 is far
  // beyond the record, yet its one module is still found.
  const Case cases[] = {
      {"script hotspot", Hotspot(3, 0x100, script), true, 1},
      {"V5 script hotspot", Hotspot(3, 0x100, script, "", 0xFF7E), true, 1},
      {"formula hotspot", Hotspot(3, 0x10, script), false, 0},
      {"empty script", Hotspot(3, 0x100, ""), true, 0},
      // The data length runs past the record: the script is what the record holds.
      {"cut script", WordRecord(0xFFA9, RecordBody().Word(3).Dword(0x100).Word(0xFFF0).Text(script)), true, 1},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CDIFFCDRecordNodeData> node = Node(c.record);
    ASSERT_TRUE(node) << c.what;
    EXPECT_EQ(node->HasChildren(), c.hasChildren) << c.what;
    // Nodes without children are done here; BuildChildren is tried just on those that claim to
    // have some.
    if (!c.hasChildren) continue;
    NodeDataList children;
    node->BuildChildren(children, 0);
    ASSERT_EQ(children.size(), c.children) << c.what;
    // A module below a hotspot cannot be merged by itself.
    if (c.children) EXPECT_FALSE(children[0]->CanMerge()) << c.what;
  }
}

TEST_F(HotspotLinesTest, ButtonsBarsLinksAndObjects) {
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    std::vector<std::string> tail;
  };
  // The word 1 near the end is the field name length; the 16 zero bytes are the object class, and
  // the name "F" closes the record.
  RecordBody autoLaunch;
  autoLaunch.Dword(16).Dword(0x5).Dword(0).Dword(0).Dword(0x2).Dword(0).Dword(0).Word(1).Zeros(16).Text("F");
  // Button labels and link comments carry no length of their own: they are the bytes left after
  // the fixed part, and a link without such bytes gets no comment line. The DDE names sit at fixed
  // places instead, padded with zeros: "srv" and its padding fill 32 bytes, and the document name
  // starts 284 bytes into the body.
  const Case cases[] = {
      {"button with label", WordRecord(0xFFAB, RecordBody().Word(0x1001).Word(10).Word(5).Word(1).Dword(0).Text("OK")),
       {"Lines=1", "Font ID=", "  Face=Tms Rmn", "  Color=Black", "  PointSize=0", "Label=", "  \"OK\""}},
      {"section bar formula caption", WordRecord(0xFFAC, RecordBody().Dword(0x2000).Dword(0).Text("ab")),
       {"Caption=<Empty>"}},
      {"storage link of type 7", WordRecord(0xFFC4, RecordBody().Word(7).Word(2).Word(0).Word(1).Zeros(12).Text("Z")),
       {"Storage type=Unrecognized (7)", "Load type=On demand", "Flags=0", "Data length=1",
        "Reserved=    0     0     0     0     0     0 ", "Data=", "  0000  5A "}},
      {"link without comment", WordRecord(0xFF91, RecordBody().Word(3)), {"Link ID (index into $Links)=3"}},
      {"link with comment", WordRecord(0xFF91, RecordBody().Word(3).Text("c")),
       {"Link ID (index into $Links)=3", "Display Comment=", "  \"c\""}},
      {"OLE end", WordRecord(0xFFA8, RecordBody().Dword(0)), {"Flags (unused)=0"}},
      {"OLE begin without name", WordRecord(0xFFA7, RecordBody().Word(1).Dword(0).Word(0).Word(0)),
       {"Attachment name length=0"}},
      {"auto-launch", WordRecord(0xFFBF, autoLaunch),
       {"Spare 2=0", "Field name length=1", "OLE object class={00000000-0000-0000-0000-000000000000}", "Field name=",
        "  \"F\""}},
      {"DDE names", WordRecord(0xFFA1, RecordBody().Text("srv").Zeros(29).Text("topic").Zeros(95 + 64 + 4 + 80 + 4)
                                           .Text("doc")),
       {"Embedded doc name=doc"}},
  };
  for (const Case& c : cases) {
    // Compares the end of the output, so a further line after the expected ones fails the case
    // too.
    const std::vector<std::string> lines = Lines(c.record);
    ASSERT_GE(lines.size(), c.tail.size()) << c.what;
    EXPECT_EQ(std::vector<std::string>(lines.end() - c.tail.size(), lines.end()), c.tail) << c.what;
  }
  // The colour word leads the caption; the border type is taken out of the flags.
  const std::vector<std::string> bar =
      Lines(WordRecord(0xFFAC, RecordBody().Dword(0x54000000).Dword(0).Word(3).Text("Cap")));
  // 0x54000000 carries both the colour flag and the border type. The border bits must not turn up
  // under Flags as a leftover hex line.
  EXPECT_TRUE(HasRun(bar, {"Flags=", "  Bar has explicit color reference", "Border type=Two lines"}));
  // The word 3 is read as the colour, Green, before the caption. If it were not taken off first,
  // its two bytes would lead the caption text.
  EXPECT_TRUE(HasRun(bar, {"Color=Green", "Caption=", "  \"Cap\""}));
}

TEST_F(HotspotLinesTest, ButtonsShareOneTypePath) {
  auto button = [](const std::string& label) {
    return WordRecord(0xFFAB, RecordBody().Word(0).Word(0).Word(0).Word(0).Dword(0).Text(label));
  };
  // The label goes into the key in quotes; a button without one has the plain key with no empty
  // quotes.
  const auto ok = Node(button("OK")), cancel = Node(button("Cancel")), bare = Node(button(""));
  EXPECT_EQ(std::string(ok->GetKey().GetText()), "Button 'OK'");
  EXPECT_EQ(std::string(bare->GetKey().GetText()), "Button");
  CKRVString left, right;
  ok->GetTypePath(left);
  cancel->GetTypePath(right);
  // The label must stay out of the type path, so that OK and Cancel give the same path although
  // their keys differ.
  EXPECT_EQ(std::string(left.GetText()), "CDRecord/Button");
  EXPECT_EQ(std::string(right.GetText()), "CDRecord/Button");
}

}  // namespace

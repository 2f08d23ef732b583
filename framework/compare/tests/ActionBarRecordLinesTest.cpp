// Action-bar and action records stored in rich text and read back: the action's flags
// (five listed when clear), its body by what it really is, its odd title's padding, its
// script modules as children, and lengths that leave no room for a body.
#include <gtest/gtest.h>

#include "RecordNoteFixture.h"

namespace {

// Two modules, each opened by its own header line: (Options) and Click. That is why the children
// test expects 2 from this text.
const std::string kScript =
    "'++RivovScript Development Environment:2:5:(Options):0:1\nOption Public\n"
    "'++RivovScript Development Environment:2:5:Click:0:1\nSub Click(Source As Button)\nEnd Sub\n";

// An action record: its fixed part, the title (padded when odd), the body and the hide-when
// formula.
std::vector<uint8_t> Action(uint16_t type, uint32_t flags, const std::string& title, const std::string& body,
                            const std::string& hide = "") {
  // The fixed part is 16 bytes and stores lengths for the title and the hide-when formula but none
  // for the body, so a reader has to take the body as what remains between them.
  RecordBody record;
  record.Word(type).Word(0).Dword(flags).Word(static_cast<uint16_t>(title.size()));
  record.Word(static_cast<uint16_t>(hide.size())).Dword(0).Text(title);
  // The length word keeps the unpadded size: "Odd" is stored as length 3 but takes 4 bytes. A
  // reader that skipped just 3 would start the body on the padding byte.
  if (title.size() % 2) record.Byte(0);
  record.Text(body).Text(hide);
  return LongRecord(0xFFBE, record);
}

class ActionBarLinesTest : public RecordNodeTest {};

// Each row looks for one run of lines within the listing, so a record whose type and body are both
// of interest appears in two rows. Type 7 is listed as Script when its body holds script text, and
// the two bytes "ab" or "xy" given as a formula print as <Empty>.
TEST_F(ActionBarLinesTest, ActionFlagsAndBodies) {
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    std::vector<std::string> run;
  };
  // In the first two rows 0x3 sets the two Include entries, which are listed when set. 0x19F adds
  // 0x19C, five more bits, and the five Hide entries disappear, because those are listed while
  // their bit is clear.
  const Case cases[] = {
      {"flags 0x3 list the clear entries", Action(1, 0x3, "A", "ab"),
       {"Flags=", "  Include in Menu", "  Include in Action Bar", "  Hide When Previewed for Reading",
        "  Hide When Opened for Reading", "  Hide When Opened for Editing", "  Hide If Formula Is True",
        "  Hide When Previewed for Editing", "Title length=1"}},
      {"flags 0x19F list only two", Action(1, 0x19F, "A", "ab"),
       {"Flags=", "  Include in Menu", "  Include in Action Bar", "Title length=1"}},
      {"formula body after an odd title", Action(1, 0, "Odd", "ab", "xy"),
       {"Title=", "  \"Odd\"", "Action=<Empty>", "Hide Formula=<Empty>"}},
      {"JavaScript type holding a script", Action(7, 0, "S", kScript),
       {"Type=Script", "Icon Index=0"}},
      {"JavaScript type's script as lines", Action(7, 0, "S", kScript),
       {"Action=", "  '++RivovScript Development Environment:2:5:(Options):0:1", "  Option Public"}},
      {"script body as lines", Action(2, 0, "S", kScript),
       {"Action=", "  '++RivovScript Development Environment:2:5:(Options):0:1", "  Option Public"}},
      {"simple actions", Action(3, 0, "Del", DeleteActionList()),
       {"Action type=Delete from Database", "  Signature (BYTE)=136", "  Length=6", "  Flags=", "    0x5"}},
      {"empty simple actions", Action(3, 0, "T", ""), {"Title=", "  \"T\"", "Hide Formula=<Empty>"}},
      {"command body as a dump", Action(5, 0, "C", "ab"), {"Type=Standard Command", "Icon Index=0"}},
      {"command body as a dump", Action(5, 0, "C", "ab"), {"Action=", "  0000  61 62 "}},
  };
  for (const Case& c : cases) EXPECT_TRUE(HasRun(Lines(c.record), c.run)) << c.what;
  // Lengths past the record: the fields, then the title cut short.
  const std::vector<std::string> cut = Lines(
      LongRecord(0xFFBE, RecordBody().Word(1).Word(0).Dword(0).Word(200).Word(200).Dword(0).Text("ab")));
  // The fields stand before the title, so they print as stored, even a length of 200 with two
  // bytes of text behind it.
  EXPECT_TRUE(HasRun(cut, {"Hide-when formula length=200", "Share ID=0"}));
  // The error is expected on the last line: the listing stops at the title that runs out.
  EXPECT_NE(cut.back().find("ERROR"), std::string::npos);
}

TEST_F(ActionBarLinesTest, ScriptActionsHaveModulesAsChildren) {
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    // Kept apart from the count because the two can differ: a script action with no room for its
    // body still answers true and then builds 0 children.
    bool hasChildren;
    size_t children;
  };
  const Case cases[] = {
      {"script action", Action(2, 0, "Go", kScript, "xy"), true, 2},
      {"odd title", Action(2, 0, "Odd", kScript), true, 2},
      {"JavaScript type holding a script", Action(7, 0, "S", kScript), false, 0},
      {"formula action", Action(1, 0, "F", "ab"), false, 0},
      // Title and hide-when lengths beyond the record leave an empty body.
      {"lengths past the record",
       LongRecord(0xFFBE, RecordBody().Word(2).Word(0).Dword(0).Word(9).Word(0xFFF0).Dword(0).Text(kScript)), true, 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CDIFFCDRecordNodeData> node = Node(c.record);
    // Stops the test here, since the node is dereferenced next.
    ASSERT_TRUE(node) << c.what;
    EXPECT_EQ(node->HasChildren(), c.hasChildren) << c.what;
    NodeDataList children;
    // Rows that expect no children skip the build, so their count of 0 comes from the untouched
    // list.
    if (c.hasChildren) node->BuildChildren(children, 0);
    EXPECT_EQ(children.size(), c.children) << c.what;
  }
}

TEST_F(ActionBarLinesTest, KeysTypePathAndBar) {
  // Two actions that differ in title alone: the title must show in the key, which tells them
  // apart, and stay out of the type path, which they share.
  const auto go = Node(Action(1, 0, "Go", "ab")), stop = Node(Action(1, 0, "Stop", "ab"));
  EXPECT_STREQ(go->GetKey().GetText(), "Action Go");
  EXPECT_STREQ(stop->GetKey().GetText(), "Action Stop");
  CKRVString left, right;
  go->GetTypePath(left);
  stop->GetTypePath(right);
  EXPECT_STREQ(left.GetText(), "CDRecord/Action");
  EXPECT_STREQ(right.GetText(), "CDRecord/Action");

  // Flags 0x6 are two bits, 0x2 and 0x4, and give two entries. Border style 5 has no name and is
  // printed with its number.
  const std::vector<std::string> bar =
      Lines(ByteRecord(0xBD, RecordBody().Word(1).Word(2).Word(2).Word(5).Word(10).Dword(0x6).Dword(0).Dword(0)
                                 .Word(20).Word(4)));
  EXPECT_TRUE(HasRun(bar, {"Line style=Double", "Border style=Unrecognized (5)", "Border width (TWIPS)=10", "Flags=",
                           "  Right button alignment", "  Buttons are transparent", "Share ID=0"}));
  EXPECT_TRUE(HasRun(bar, {"Button Height=20", "Button Padding=4"}));
}

}  // namespace

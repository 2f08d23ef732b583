// Simple-action records of an action item stored and read back: flags with and without
// texts, the mail lines (formula or text by the flags), modify by form's field entries,
// and the script action's text and modules (its length cut at the record's end).
#include <gtest/gtest.h>

#include "RecordNoteFixture.h"

namespace {

// A send-mail record: flags, the five lengths, then the texts.
std::vector<uint8_t> SendMail(uint32_t flags, const std::vector<std::string>& fields) {
  RecordBody body;
  body.Dword(flags);
  // Lengths come from the std::string, so NUL bytes inside a text count too: the Subject "Hi\0\0"
  // of the first case is written with length 4. The texts then follow in the same order with no
  // separators.
  for (const std::string& field : fields) body.Word(static_cast<uint16_t>(field.size()));
  for (const std::string& field : fields) body.Text(field);
  return WordRecord(0xFF86, body);
}

// A modify-field entry: its fixed part, the field name, then the value with its data type.
std::vector<uint8_t> ModifyEntry(const std::string& name, const std::string& text) {
  // The explicit length 2 is needed because the first byte is NUL; taken as a plain C string, the
  // prefix would be empty and the value would lose its data type.
  const std::string value = std::string("\x00\x05", 2) + text;
  RecordBody entry;
  // The total covers the fixed part, six words or 12 bytes, plus both texts. For name "A" and text
  // "1" the value has 3 bytes, so 12 + 1 + 3 gives the 16 expected as "Total Length=16".
  entry.Word(static_cast<uint16_t>(12 + name.size() + value.size())).Word(1);
  entry.Word(static_cast<uint16_t>(name.size())).Word(static_cast<uint16_t>(value.size())).Word(0x500).Word(0);
  entry.Text(name).Text(value);
  return entry.Bytes();
}

class SimpleActionLinesTest : public RecordNodeTest {
 protected:
  std::vector<std::string> ActionLines(const std::vector<uint8_t>& record) { return Lines(record, TYPE_ACTION); }
};

TEST_F(SimpleActionLinesTest, RecordsShowTheirFields) {
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    std::vector<std::string> lines;  // after the header lines
  };
  RecordBody byForm;
  byForm.Dword(0).Word(2).Word(1);
  // The entries contain NUL bytes, so they are passed on as strings built from the byte range; a C
  // string would end at the first NUL.
  for (const auto& entry : {ModifyEntry("A", "1"), ModifyEntry("B", "2")}) byForm.Text(std::string(entry.begin(), entry.end()));
  byForm.Text("F");
  const std::string to = "Alice";
  // Flag bits with a name get a line each and the rest show as one hex number: 0x101 gives
  // "Include copy of document" and "0x100". With flags 0 there is no "Flags=" line at all. In a
  // mail record an empty To, CC, BCC or Subject leaves no line, while an empty body shows as
  // "Body=<Empty>".
  const Case cases[] = {
      {"send mail with formula To and CC", SendMail(0x18, {"ab", "cd", "x", std::string("Hi\0\0", 4), ""}),
       {"Flags=", "  'To' field is a formula", "  'CC' field is a formula", "To=<Empty>", "CC=<Empty>", "BCC=x",
        "Subject=Hi", "Body=<Empty>"}},
      {"send mail with flags 0 and no To", SendMail(0, {"", "c", "", "", "b"}), {"CC=c", "Body=", "  b"}},
      {"send mail with rest bits", SendMail(0x101, {"", "", "", "", ""}),
       {"Flags=", "  Include copy of document", "  0x100", "Body=<Empty>"}},
      {"delete with flags 5", ByteRecord(0x88, RecordBody().Dword(5)), {"Flags=", "  0x5"}},
      {"mark read with flags 0", ByteRecord(0x8A, RecordBody().Dword(0)), {}},
      {"modify by form with two fields", WordRecord(0xFF89, byForm),
       {"Field Count=2", "Form Name Length=1", "Field=", "  Total Length=16", "  Operator=Replace value"}},
      {"script of length 0", WordRecord(0xFF85, RecordBody().Dword(0).Dword(0)), {"Script Length =0"}},
      {"formula only", WordRecord(0xFF92, RecordBody().Dword(1).Word(2).Text("ab")),
       {"Flags=", "  Select Documents in View", "Formula Length=2", "Formula=<Empty>"}},
      {"folder", WordRecord(0xFF8C, RecordBody().Dword(2).Word(1).Word(0).Text("F")),
       {"Flags=", "  Folder is Private", "Folder Name Length =1", "Spare=0", "Folder Name=", "  \"F\""}},
      {"newsletter", WordRecord(0xFF8F, RecordBody().Dword(0x41).Dword(3).Word(1).Word(0).Word(0).Word(0).Word(0)
                                            .Word(2).Word(0).Text("V").Text("ab")),
       {"Flags=", "  Include summary for each document", "  'Subject' field is a formula", "Docs to Gather=3",
        "View Name Length =1", "Spare=0", "View Name=", "  \"V\"", "Subject=<Empty>", "Body=<Empty>"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = ActionLines(c.record);
    // Without two header lines the iterator begin() + 2 below would pass the end. A failure here
    // leaves the whole test, so later cases do not run.
    ASSERT_GE(lines.size(), 2u) << c.what;
    const std::vector<std::string> after(lines.begin() + 2, lines.end());
    // This case lists just the start of its lines, so it is checked by a run, the number of
    // fields, the closing form name and the absence of errors. It is picked by its text, which
    // must stay equal to the one in the table.
    if (std::string(c.what) == "modify by form with two fields") {
      EXPECT_TRUE(HasRun(after, c.lines)) << c.what;
      EXPECT_EQ(std::count(after.begin(), after.end(), "Field="), 2) << c.what;
      EXPECT_EQ(after.back(), "  \"F\"") << c.what;
      EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const std::string& l) { return l.find("ERROR") != l.npos; }),
                0) << c.what;
      continue;
    }
    EXPECT_EQ(after, c.lines) << c.what;
  }
  // Both formula signatures print alike under their own keys.
  const RecordBody formula = RecordBody().Dword(2).Word(2).Text("ab");
  const std::vector<std::string> only = ActionLines(WordRecord(0xFF92, formula));
  const std::vector<std::string> plain = ActionLines(WordRecord(0xFF84, formula));
  // The first line is left out on both sides, as the two signatures may differ there; everything
  // after it must match.
  EXPECT_EQ(std::vector<std::string>(only.begin() + 1, only.end()),
            std::vector<std::string>(plain.begin() + 1, plain.end()));
  EXPECT_EQ(Node(WordRecord(0xFF84, RecordBody().Dword(0).Word(0)), TYPE_ACTION)->GetKey().GetText(),
            std::string("Formula"));
  EXPECT_EQ(Node(WordRecord(0xFF92, RecordBody().Dword(0).Word(0)), TYPE_ACTION)->GetKey().GetText(),
            std::string("Formula Only"));
}

TEST_F(SimpleActionLinesTest, ScriptActionTextAndModules) {
  const std::string script = "'++RivovScript Development Environment:2:5:Initialize:0:1\nSub Initialize\nEnd Sub\n";
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    // Number of module nodes BuildChildren must add.
    size_t children;
    // True if the last line must report an error; a false value also demands that it does not.
    bool cut;
  };
  const Case cases[] = {
      {"script", WordRecord(0xFF85, RecordBody().Dword(0).Dword(static_cast<uint32_t>(script.size())).Text(script)),
       1, false},
      {"empty script", WordRecord(0xFF85, RecordBody().Dword(0).Dword(0)), 0, false},
      // A script length past the record: the lines end in an error, the modules are the
      // script the record holds.
      {"length past the record", WordRecord(0xFF85, RecordBody().Dword(0).Dword(0x10000).Text(script)), 1, true},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CDIFFCDRecordNodeData> node = Node(c.record, TYPE_ACTION);
    // HasChildren must be true even for the empty script, which then builds no child, so a true
    // answer does not promise a node.
    ASSERT_TRUE(node && node->HasChildren()) << c.what;
    NodeDataList children;
    node->BuildChildren(children, 0);
    EXPECT_EQ(children.size(), c.children) << c.what;
    const std::vector<std::string> lines = ActionLines(c.record);
    EXPECT_EQ(lines.back().find("ERROR") != std::string::npos, c.cut) << c.what;
  }
}

}  // namespace

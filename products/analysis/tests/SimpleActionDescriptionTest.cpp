// Simple actions described as sections: each record kind's title and lines, the action list
// with its header, field conditions and value texts, navigator actions, and records cut at
// every length.
#include <memory>

#include "DescriptionFixture.h"
#include "descriptions/SimpleAction.h"
#include "render/code/FormulaText.h"
#include "richtext/records/CDRecord.h"

namespace {

using description_test::Condition;
using description_test::DescriptionTest;
using description_test::Instance;
using description_test::RecordList;
using description_test::Section;

// A send-mail record: flags, the five lengths (To, cc, bcc, Subject, Body), the texts.
std::string SendMail(uint32_t flags, const std::vector<std::string>& fields) {
  RecordBody body;
  body.Dword(flags);
  // All the lengths come before any text, in the same order as the texts. For "ann", "", "", "Hi",
  // "text" the words are 3, 0, 0, 2, 4 and the texts follow as "annHitext", so one wrong length
  // shifts every later field.
  for (const std::string& field : fields) body.Word(static_cast<uint16_t>(field.size()));
  for (const std::string& field : fields) body.Text(field);
  return WordRecord(0xFF86, body.AsText());
}
// Both lengths precede both texts, which follow with no separator; a 25-byte name with the value
// "v" gives the words 25 and 1.
std::string ModifyField(uint32_t flags, const std::string& name, const std::string& value) {
  return WordRecord(0xFF82, RecordBody()
                                .Dword(flags)
                                .Word(static_cast<uint16_t>(name.size()))
                                .Word(static_cast<uint16_t>(value.size()))
                                .Text(name)
                                .Text(value)
                                .AsText());
}
// The header holds the number of conditions and the form name's length, but no size for the
// conditions together. The form name comes last, so a reader reaches it by stepping over each
// condition.
std::string ByForm(const std::vector<std::string>& conditions, const std::string& form) {
  RecordBody body;
  body.Dword(0).Word(static_cast<uint16_t>(conditions.size())).Word(static_cast<uint16_t>(form.size()));
  for (const std::string& condition : conditions) body.Text(condition);
  return WordRecord(0xFF89, body.Text(form).AsText());
}
// Same layout as ModifyField, with the record kind left to the caller. For the copy records the
// server comes first and the database second; an empty server means a local database.
std::string TwoTexts(uint16_t kind, uint32_t flags, const std::string& first, const std::string& second) {
  return WordRecord(kind, RecordBody()
                              .Dword(flags)
                              .Word(static_cast<uint16_t>(first.size()))
                              .Word(static_cast<uint16_t>(second.size()))
                              .Text(first)
                              .Text(second)
                              .AsText());
}
// Five zero words stand between the view's length and the body's length. The record therefore
// carries no addresses or subject, which is why those lines are expected empty.
std::string Newsletter(uint32_t flags, uint32_t gather, const std::string& view, const std::string& body) {
  RecordBody record;
  record.Dword(flags).Dword(gather).Word(static_cast<uint16_t>(view.size())).Word(0);
  record.Word(0).Word(0).Word(0).Word(0).Word(static_cast<uint16_t>(body.size()));
  return WordRecord(0xFF8F, record.Text(view).Text(body).AsText());
}
// The formula is compiled bytes, not readable text, so its length is taken from the string's size
// and not from a terminator.
std::string Formula(uint32_t flags, const std::string& formula) {
  return WordRecord(0xFF84,
                    RecordBody().Dword(flags).Word(static_cast<uint16_t>(formula.size())).Text(formula).AsText());
}
// A count, a zero word, then eight bytes per number with the low half first; {1.5, 2} takes 2 + 2
// + 16 = 20 bytes. The bits are taken with memcpy because reading a double through an integer
// pointer is undefined.
std::string NumberList(const std::vector<double>& numbers) {
  RecordBody list;
  list.Word(static_cast<uint16_t>(numbers.size())).Word(0);
  for (double number : numbers) {
    uint64_t bits;
    std::memcpy(&bits, &number, sizeof bits);
    list.Dword(static_cast<uint32_t>(bits)).Dword(static_cast<uint32_t>(bits >> 32));
  }
  return list.AsText();
}
// A navigator action: 72 bytes of fixed part (code at 12, text length at 14), the text.
std::string NavigatorAction(uint16_t code, const std::string& text) {
  RecordBody body;
  // The offsets count the record's four-byte header: 4 + 8 zeros puts the code at 12 and the
  // length at 14. That makes 16 bytes, so 72 - 16 = 56 zeros complete the fixed part.
  body.Zeros(8).Word(code).Word(static_cast<uint16_t>(text.size())).Zeros(72 - 16).Text(text);
  return WordRecord(0xFFA4, body.AsText());
}

std::unique_ptr<CKRVCDRecord> Record(const std::string& bytes, size_t length) {
  // A second byte of FF belongs to the kind, so 0xFF86 is kept whole; any other second byte is
  // masked off, leaving 0x88 for a delete record. The kind is read from the full string whatever
  // length is passed, so a record cut to nothing still has its kind.
  return std::make_unique<CKRVCDRecord>(static_cast<int16_t>(GetWord(bytes, 0) & (bytes[1] == '\xFF' ? 0xFFFF : 0xFF)),
                                        bytes.data(), static_cast<uint16_t>(length));
}
std::unique_ptr<CKRVCDRecord> Record(const std::string& bytes) { return Record(bytes, bytes.size()); }

std::string Decompiled(const std::string& formula) {
  CKRVString text;
  DecompileFormula(formula.data(), static_cast<uint16_t>(formula.size()), &text);
  return text.GetText();
}

class SimpleActionDescription : public DescriptionTest {
 protected:
  // The one section that describing the record writes, or an empty title when none.
  Section Describe(const std::string& record) {
    EXPECT_TRUE(DescribeSimpleAction(Record(record).get(), note_, SIMPLE_ACTIONS_ITEM));
    const std::vector<Instance> instances = Instances(SIMPLE_ACTIONS_ITEM);
    // Deleting the item lets the next call start from nothing; otherwise instances would add up
    // over the cases. The size less one leaves out the name's terminating zero.
    ItemDelete(note_, SIMPLE_ACTIONS_ITEM, sizeof SIMPLE_ACTIONS_ITEM - 1);
    // Anything but one instance with one section gives the instance count as the title, such as
    // "<0>" or "<2>", so a failed comparison shows what was written.
    if (instances.size() != 1 || instances[0].size() != 1) return {"<" + std::to_string(instances.size()) + ">", {}};
    return instances[0][0];
  }
};

TEST_F(SimpleActionDescription, EachKindWritesItsTitleAndLines) {
  const std::string toFormula = description_test::CompiledFormula("Subject");
  // An empty formula would turn the "To as a formula" case into one with no recipient.
  ASSERT_FALSE(toFormula.empty());
  const std::string name25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  struct Case {
    const char* what;
    std::string record;
    Section expected;
  };
  const Case cases[] = {
      {"To as a formula", SendMail(0x08, {toFormula, "", "", "", ""}),
       {"Send Mail",
        {"To: (formula)\t" + Decompiled(toFormula), "cc:\t\t", "bcc:\t\t", "Subject:\t", "Flags:\t"}}},
      {"empty cc and bcc", SendMail(0x5, {"ann", "", "", "Hi", "text"}),
       {"Send Mail",
        {"To:\t\tann", "cc:\t\t", "bcc:\t\t", "Subject:\tHi",
         "Flags:\t(include copy of document) (save mail) ", "Body:", "text"}}},
      {"a 25-byte field name", ModifyField(0x1, name25, "v"),
       {"Modify field 'ABCDEFGHIJKLMNOPQRST...': Set to 'v'", {"Modify field '" + name25 + "': Set to 'v'"}}},
      {"by form: remove with no value, =, a number list",
       ByForm({Condition(3, "A", 1280, ""), Condition(6, "B", 1280, "x"), Condition(1, "N", 769, NumberList({1.5, 2}))},
              "Memo"),
       {"Modify fields by form",
        {"Field:\tField name = 'B'.  Operator = '='.  Value = 'x'.",
         "Field:\tField name = 'N'.  Operator = 'replace'.  Value = '1.500000,2.000000'.", "Form:\tMemo"}}},
      {"copy to a database on a server", TwoTexts(0xFF87, 0x1, "Srv", "db.nsf"),
       {"Copy document to db.nsf on Srv", {"Move document:\tyes"}}},
      {"copy to a local database", TwoTexts(0xFF87, 0, "", "db.nsf"), {"Copy document to db.nsf", {"Move document:\tno"}}},
      {"copy to a private folder", WordRecord(0xFF8D, RecordBody().Dword(0x2).Word(1).Word(0).Text("F").AsText()),
       {"Copy document to folder 'F'", {"Flags:\t(private folder) "}}},
      {"run an agent", WordRecord(0xFF90, RecordBody().Dword(0).Word(5).Word(0).Text("Clean").AsText()),
       {"Run 'Clean' agent", {"Run 'Clean' agent"}}},
      {"reply with an empty body", WordRecord(0xFF83, RecordBody().Dword(0).Word(0).AsText()),
       {"Reply to Sender", {"Flags:\t<none>", "Body:", ""}}},
      {"newsletter gathering", Newsletter(0x2, 3, "All", ""),
       {"Send newsletter summary",
        {"To:\t\t", "cc:\t\t", "bcc:\t\t", "Subject:\t", "Flags:\t(gather) ", "Gather:\t at least 3 documents",
         "Summary view:\tAll"}}},
      {"formula creating documents", Formula(0x2, toFormula),
       {"Run @function formula", {"Flags:\t(Create new document when run)", "", Decompiled(toFormula)}}},
      {"delete", ByteRecord(0x88, LongBytes(0)), {"Delete document", {"<no additional information>"}}},
      {"mark unread", ByteRecord(0x8B, LongBytes(0)), {"Mark document unread", {"<no additional information>"}}},
  };
  // Each row is checked with EXPECT, so one failing kind does not hide the rest.
  for (const Case& c : cases) EXPECT_EQ(Describe(c.record), c.expected) << c.what;
}

TEST_F(SimpleActionDescription, AListDescribesEveryActionButItsHeaderAsAnInstance) {
  // Four records go in and two instances come out: neither the 0x81 header nor the 0xFF85 record
  // writes one.
  const std::string list = RecordList(TYPE_ACTION, {ByteRecord(0x81, ""), SendMail(0, {"a", "", "", "", ""}),
                                                    SendMail(0, {"b", "", "", "", ""}),
                                                    WordRecord(0xFF85, RecordBody().Dword(0).Dword(0).AsText())});
  ASSERT_EQ(DescribeSimpleActions(list.data(), static_cast<uint32_t>(list.size()), note_, SIMPLE_ACTIONS_ITEM), 0u);
  const std::vector<Instance> instances = Instances(SIMPLE_ACTIONS_ITEM);
  ASSERT_EQ(instances.size(), 2u);
  EXPECT_EQ(instances[0].size(), 1u);
  ASSERT_EQ(instances[1].size(), 1u);
  // The second instance belongs to the second mail, so the list's order is kept.
  EXPECT_EQ(instances[1][0].lines[0], "To:\t\tb");

  // Described alone, the 0xFF85 record is turned down with false and writes no item.
  EXPECT_FALSE(DescribeSimpleAction(Record(WordRecord(0xFF85, RecordBody().Dword(0).Dword(0).AsText())).get(), note_,
                                    "Other"));
  EXPECT_TRUE(Instances("Other").empty());
  // Just the two-byte type word with no record after it: the call answers 546 and writes nothing.
  const std::string empty = WordBytes(TYPE_ACTION);
  EXPECT_EQ(DescribeSimpleActions(empty.data(), 2, note_, "Other"), 546u);
  EXPECT_TRUE(Instances("Other").empty());
}

TEST_F(SimpleActionDescription, NavigatorActionsAreOneLine) {
  const struct {
    uint16_t code;
    const char* text;
    const char* expected;
  } cases[] = {{8, "http://x", "Open URL: http://x"}, {6, "ignored", "Unrecognized action type"},
               {4, "ignored", "Open a Link"}};
  for (const auto& c : cases) {
    // The item is not deleted between rows, so each call has to leave its own line as the item's
    // text. An unrecognised code still returns 0, and the text appears for code 8 but not for 6 or
    // 4.
    EXPECT_EQ(DescribeNavigatorAction(Record(NavigatorAction(c.code, c.text)).get(), note_), 0u);
    EXPECT_EQ(ItemText(SIMPLE_ACTIONS_ITEM), c.expected) << c.code;
  }
}

// Cut short anywhere, a record is read no further than its end and keeps the lines before
// the cut, in order.
TEST_F(SimpleActionDescription, ACutRecordKeepsTheLinesItCouldRead) {
  const std::string records[] = {
      SendMail(0x09, {description_test::CompiledFormula("Subject"), "c", "b", "S", "body"}),
      ModifyField(0x3, "Field", "Value"),
      ByForm({Condition(1, "A", 1280, "x"), Condition(1, "T", 1025, std::string(4 + 8, '\0')),
              Condition(1, "L", 1281, description_test::TextList({"p", "q"}))},
             "Memo"),
      TwoTexts(0xFF87, 0, "Srv", "db"),
      WordRecord(0xFF8C, RecordBody().Dword(1).Word(1).Word(0).Text("F").AsText()),
      WordRecord(0xFF90, RecordBody().Dword(0).Word(2).Word(0).Text("Ag").AsText()),
      WordRecord(0xFF83, RecordBody().Dword(1).Word(2).Text("Hi").AsText()),
      Newsletter(0x1, 2, "View", "body"),
      Formula(0x1, description_test::CompiledFormula("1")),
      ByteRecord(0x8A, LongBytes(0)),
      ByteRecord(0x91, LongBytes(0)),
  };
  for (const std::string& record : records) {
    // The uncut record's section is the reference for all of its cuts.
    const Section whole = Describe(record);
    // Lengths run from 0 to one byte short of the whole, so cuts fall inside the header, the
    // lengths and the texts alike.
    for (size_t length = 0; length < record.size(); ++length) {
      auto cut = Record(record, length);
      ASSERT_TRUE(DescribeSimpleAction(cut.get(), note_, "Cut"));
      const std::vector<Instance> instances = Instances("Cut");
      // Removed after each cut, so the count of one below speaks for that cut alone. Even at
      // length 0 a section is written.
      ItemDelete(note_, "Cut", 3);
      ASSERT_EQ(instances.size(), 1u);
      ASSERT_EQ(instances[0].size(), 1u);
      const std::vector<std::string>& lines = instances[0][0].lines;
      // This must stop the test when it fails: std::equal below takes no end for the second range
      // and would read past the whole record's lines if the cut gave more.
      ASSERT_LE(lines.size(), whole.lines.size()) << whole.title << " cut at " << length;
      // The lines must be an exact prefix, so a half-read last line counts as a failure. Titles
      // are not compared.
      EXPECT_TRUE(std::equal(lines.begin(), lines.end(), whole.lines.begin())) << whole.title << " cut at " << length;
    }
  }
}

}  // namespace

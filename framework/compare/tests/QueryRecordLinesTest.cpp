// Query records stored in a query item and read back: header flags, search strings by their
// lengths, the operator and the conditional date and number lines of a search by field, a
// search by form with a field entry, and a form list checked against the record's end.
#include <gtest/gtest.h>

#include "RecordNoteFixture.h"

namespace {

constexpr const char* kError = ERROR_LINE_PREFIX;

// A search by field: 48-byte fixed part, then the field name and value.
std::vector<uint8_t> ByField(uint32_t flags, uint16_t dataType, uint16_t op, const std::string& name,
                             const std::string& value) {
  RecordBody body;
  body.Dword(flags).Word(dataType).Word(op).Zeros(32).Word(static_cast<uint16_t>(name.size()));
  body.Word(static_cast<uint16_t>(value.size())).Text(name).Text(value);
  return WordRecord(0xFF83, body);
}

bool Contains(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

class QueryLinesTest : public RecordNodeTest {
 protected:
  std::vector<std::string> Query(const std::vector<uint8_t>& record) { return Lines(record, TYPE_QUERY); }
};

TEST_F(QueryLinesTest, HeaderAndTextTerm) {
  EXPECT_EQ(Query(ByteRecord(0x81, RecordBody().Dword(0))),
            (std::vector<std::string>{"Signature (BYTE)=129", "Length=6"}));
  EXPECT_TRUE(HasRun(Query(ByteRecord(0x81, RecordBody().Dword(1))), {"Query Header Flags=", "  Include Descendants"}));

  RecordBody term;
  term.Dword(0x01).Dword(5).Dword(0).Dword(3).Zeros(28).Text("abcdefgh");
  const std::vector<std::string> lines = Query(WordRecord(0xFF82, term));
  EXPECT_TRUE(HasRun(lines, {"Text Term Flags=", "  are a Rireve full text search query string.", "String=",
                             "  \"abcde\"", "String=", "  \"fgh\""}));
  EXPECT_EQ(lines.size(), 8u);
}

TEST_F(QueryLinesTest, SearchByFieldShowsDatesAndNumbersOnlyWhenTheyApply) {
  const std::vector<std::string> text = Query(ByField(0, TYPE_TEXT, 13, "Subject", "x"));
  EXPECT_TRUE(HasRun(text, {"Data Type=TYPE_TEXT", "Operator=Bad Operator", "Field Name=", "  \"Subject\"",
                            "Field Value=", "  \"x\""}));
  EXPECT_FALSE(Contains(text, "Date 1=") || Contains(text, "Number 1="));

  const std::vector<std::string> both = Query(ByField(1, TYPE_NUMBER, 6, "Total", ""));
  EXPECT_TRUE(HasRun(both, {"Search Flags=", "  Search by Date (on modified or created date)"}));
  EXPECT_TRUE(Contains(both, "Operator==") && Contains(both, "Date 2=") && Contains(both, "Number 2="));
}

TEST_F(QueryLinesTest, SearchByFormPrintsItsFieldEntriesThenTheFormName) {
  RecordBody entry;
  entry.Word(19).Word(1).Word(7).Word(0).Word(TYPE_TEXT).Word(0).Text("Subject");
  RecordBody form;
  form.Dword(0).Word(1).Word(4).Text(std::string(entry.Bytes().begin(), entry.Bytes().end())).Text("Memo");
  const std::vector<std::string> lines = Query(WordRecord(0xFF87, form));
  EXPECT_TRUE(HasRun(lines, {"Number of fields=1", "Field=", "  Total Length=19"}));
  EXPECT_TRUE(HasRun(lines, {"Form Name=", "  \"Memo\""}));

  // An entry whose own length runs past the record ends the lines with one error.
  RecordBody bad;
  bad.Dword(0).Word(1).Word(0).Word(200).Zeros(10);
  const std::vector<std::string> cut = Query(WordRecord(0xFF87, bad));
  EXPECT_EQ(cut.back().rfind(kError, 0), 0u);
  EXPECT_FALSE(Contains(cut, "Form Name="));
}

TEST_F(QueryLinesTest, UsesFormListIsCheckedBeforeItsSizeIsTaken) {
  RecordBody list;
  list.Word(2).Word(4).Word(5).Text("Memo").Text("Reply");
  const std::vector<std::string> lines =
      Query(WordRecord(0xFF89, RecordBody().Dword(0).Text(std::string(list.Bytes().begin(), list.Bytes().end()))));
  EXPECT_EQ(lines,
            (std::vector<std::string>{"Signature (WORD)=65417", "Length=23", "Form Name=", "  Memo", "  Reply"}));

  // A list whose entries claim more bytes than the record holds.
  RecordBody overlong;
  overlong.Dword(7).Word(1).Word(400).Text("Memo");
  const std::vector<std::string> damaged = Query(WordRecord(0xFF89, overlong));
  ASSERT_GE(damaged.size(), 2u);
  EXPECT_EQ(damaged[2], "Value=7");
  EXPECT_EQ(damaged[damaged.size() - 2], "Form Name=");
  EXPECT_EQ(damaged.back().rfind(kError, 0), 0u);
}

TEST_F(QueryLinesTest, FormulaFolderAndTopic) {
  EXPECT_TRUE(HasRun(Query(WordRecord(0xFF86, RecordBody().Dword(1).Word(9))),
                     {"Formula Flags=", "  Show formula as plain text", "Value=9"}));
  EXPECT_TRUE(HasRun(Query(WordRecord(0xFF88, RecordBody().Dword(1).Word(3).Text("Ops"))),
                     {"Folder Flags=", "  Private Folder", "Folder Name=", "  \"Ops\""}));
  EXPECT_TRUE(HasRun(Query(WordRecord(0xFF8A, RecordBody().Dword(2).Word(2).Word(1).Text("HRx"))),
                     {"Value=2", "Topic=", "  \"HR\"", "Second Text=", "  \"x\""}));
}

}  // namespace

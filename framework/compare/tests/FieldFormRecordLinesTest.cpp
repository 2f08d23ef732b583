// Field, form and text-style records stored in rich text and read back: the flag words
// decoded by hand (separator, extra-field flags, keyword flags), the field's flag table and
// choices, the document's optional fields, the style name's optional parts, and the hide
// formula's comparison that lets the style id alone differ.
#include <gtest/gtest.h>

#include "compare/records/FieldFormRecordNodes.h"
#include "RecordNoteFixture.h"

namespace {

// Builds a field named "Subject" with an empty description. `separator` is the word that holds
// both the input separators and the display separator.
std::vector<uint8_t> Field(uint16_t flags, uint16_t separator, const RecordBody& choices = RecordBody()) {
  RecordBody body;
  body.Word(flags).Word(TYPE_TEXT).Word(separator).Zeros(8).Dword(0);
  // The last three words are lengths and must match the texts appended below: 7 for "Subject", 0
  // for the description and the size of the choice list.
  body.Word(0).Word(0).Word(1).Word(0).Word(7).Word(0).Word(static_cast<uint16_t>(choices.Bytes().size()));
  // The choice list is binary; going through a string built from iterators keeps its zero bytes.
  body.Text("Subject").Text(std::string(choices.Bytes().begin(), choices.Bytes().end()));
  return WordRecord(0xFF8A, body);
}
// Only the two flag words vary; the four words after them stay 0, so no other piece follows.
std::vector<uint8_t> ExtraField(uint32_t flags1, uint32_t flags2) {
  return WordRecord(0xFFB0, RecordBody().Dword(flags1).Dword(flags2).Word(0).Word(0).Word(0).Word(0));
}
// The list starts with the count 2 and the lengths 3 and 2, and its texts run together: "YesNo" is
// split into Yes and No by these lengths alone. The bytes 1 and 0 before the list are the on/off
// states, one per keyword.
std::vector<uint8_t> Keyword(uint16_t flags) {
  RecordBody list;
  list.Word(2).Word(3).Word(2).Text("YesNo");
  return WordRecord(0xFF8F, RecordBody().Dword(0).Word(2).Word(flags).Byte(1).Byte(0).Text(
                                 std::string(list.Bytes().begin(), list.Bytes().end())));
}
// `extra` adds zero bytes behind the fixed part, to tell surplus data from fields that the flags
// switch on.
std::vector<uint8_t> Document(uint16_t flags, size_t extra) {
  RecordBody body;
  body.Word(1).Word(flags).Word(3).Word(0).Word(0).Word(0).Zeros(6).Word(0).Word(0).Zeros(extra);
  return ByteRecord(0x86, body);
}
// The style id comes first, so two of these records can be made to differ in the id, in the
// formula or in both.
std::vector<uint8_t> PabHide(uint16_t styleId, const std::string& formula) {
  return WordRecord(0xFFBB, RecordBody().Word(styleId).Zeros(8).Text(formula));
}

// Gives what follows the first line equal to `line`. The answer is empty when that line is the
// last one and also when it does not occur.
std::vector<std::string> After(const std::vector<std::string>& lines, const std::string& line) {
  auto at = std::find(lines.begin(), lines.end(), line);
  return at == lines.end() ? std::vector<std::string>{} : std::vector<std::string>(at + 1, lines.end());
}

class FieldFormLinesTest : public RecordNodeTest {};

TEST_F(FieldFormLinesTest, FieldFlagsSeparatorAndChoices) {
  // A separator word of 0 has no input separators, so that title is left out altogether, while the
  // display separator still prints its line with the unknown value.
  const std::vector<std::string> both = Lines(Field(0xC000, 0x0000));
  EXPECT_TRUE(HasRun(both, {"Flags=", "  Allow values not in list", "Data type=TYPE_TEXT",
                            "Display separate values with=Unrecognized (0)", "Number format="}));
  // The low bits are flags, 1 for space and 2 for comma, and the top four bits are a number, so
  // 0x3003 gives two input separators and the display separator 3, Semicolon.
  EXPECT_TRUE(HasRun(Lines(Field(0, 0x3003)), {"Data type=TYPE_TEXT", "Separate values when user enters=", "  Space",
                                                "  Comma", "Display separate values with=Semicolon"}));
  RecordBody choices;
  // One choice of length 3, in the same layout as a keyword list: count, lengths, texts.
  choices.Word(1).Word(3).Text("Yes");
  const std::vector<std::string> listed = Lines(Field(0, 0x1000, choices));
  EXPECT_TRUE(HasRun(listed, {"Name=", "  \"Subject\"", "Description=", "  \"\"", "Choices=", "  Yes"}));

  std::unique_ptr<CDIFFCDRecordNodeData> node = Node(Field(0, 0));
  CKRVString path;
  node->GetTypePath(path);
  EXPECT_STREQ(path.GetText(), "CDRecord/Field");
  EXPECT_STREQ(node->GetKey().GetText(), "Field Subject");
}

TEST_F(FieldFormLinesTest, ExtraFieldFlagWords) {
  // Even with both words 0 the title, the column count, the frame and the field helper are
  // printed, since for them 0 is a value and not a missing flag.
  EXPECT_TRUE(HasRun(Lines(ExtraField(0, 0)), {"Flags1=", "Columns=0", "  Frame: 3D", "Field helper=None"}));
  EXPECT_TRUE(HasRun(Lines(ExtraField(0x30000000, 0x00010040)),
                     {"Flags1=", "Columns=0", "  Web Access: Using Best Fir for OS", "Field helper=None"}));
  // Bit 0x40 of the second word depends on 0x10000: alone it names the Java applet, together with
  // 0x10000, as in the case above, the best fit. Bit 0x1 of the first word has no name and prints
  // as hex.
  EXPECT_TRUE(HasRun(Lines(ExtraField(0x44010000 | 0x1, 0x41)),
                     {"Flags1=", "  Lookup names as each character is entered", "Columns=2", "  Frame: 3D",
                      "  Combo box UI", "  0x1", "Flags2=", "  Refresh choices on document refresh",
                      "  Web access: Display using Java applet"}));
}

TEST_F(FieldFormLinesTest, KeywordFlags) {
  // With flags 0 the "Flags=" title is missing too, so the on/off states follow the count
  // directly.
  const std::vector<std::string> none = Lines(Keyword(0));
  EXPECT_TRUE(HasRun(none, {"Keywords=2", "On/Off= 1  0 ", "Text values=", "  Yes", "  No"}));
  EXPECT_TRUE(HasRun(Lines(Keyword(0x0025)), {"Keywords=2", "Flags=", "  Radio button", "Columns=2", "  Frame: None",
                                              "On/Off= 1  0 "}));
  // 0x100 has no name and is printed as the rest. The remaining 0x30 gives a frame value without a
  // line of its own, so hex follows the column count.
  EXPECT_TRUE(HasRun(Lines(Keyword(0x0130)), {"Keywords=2", "Flags=", "Columns=0", "  0x100", "On/Off= 1  0 "}));
}

TEST_F(FieldFormLinesTest, DocumentFieldsAfterPrivilegesNeedSparesOk) {
  // Without flag 0x80 and without surplus bytes the output ends with the privileges.
  EXPECT_EQ(After(Lines(Document(0x0001, 0)), "Privileges=3"), std::vector<std::string>{});
  // Two more bytes do not bring the optional fields in; they are dumped as additional data.
  const std::vector<std::string> longer = After(Lines(Document(0x0001, 2)), "Privileges=3");
  EXPECT_EQ(longer, (std::vector<std::string>{"Additional Data=", "  0000  00 00 "}));
  // Here flag 0x80 alone makes the difference: no byte is added, yet the optional fields are
  // printed, all with their zero values.
  const std::vector<std::string> spares = After(Lines(Document(0x0080, 0)), "Privileges=3");
  EXPECT_TRUE(HasRun(spares, {"Length of Inherit Field Name=0"}));
  EXPECT_TRUE(HasRun(spares, {"Background Color (R4)=Black", "Paper color=", "  Component1=0"}));
  EXPECT_TRUE(HasRun(spares, {"Theme setting=Use database setting", "Spare=    0 "}));
  EXPECT_EQ(spares.back(), "Spare=    0 ");
}

TEST_F(FieldFormLinesTest, StyleNameOptionalParts) {
  std::string name = "Heading";
  // The name has a fixed width of 36 bytes in the record; the zeros after "Heading" must not show
  // up in the printed line.
  name.resize(36, '\0');
  const std::vector<std::string> plain = Lines(ByteRecord(0xA6, RecordBody().Dword(0x02).Word(5).Text(name)));
  EXPECT_EQ(plain.back(), "Style name=Heading");
  // Flags 0x05 announce two optional parts behind the name: a font id of 4 bytes, then the user
  // name as a length word, 2, and its text. Flag 0x02 in the record above announces neither.
  const std::vector<std::string> both =
      Lines(ByteRecord(0xA6, RecordBody().Dword(0x05).Word(5).Text(name).Dword(0x0A000001).Word(2).Text("Me")));
  EXPECT_TRUE(HasRun(both, {"Style name=Heading", "Font ID="}));
  EXPECT_TRUE(HasRun(both, {"User name=", "  \"Me\""}));
}

TEST_F(FieldFormLinesTest, HideFormulaStyleIdAloneIsNotSignificant) {
  // The two states part only here: the records differ (4), but with the style id as the sole
  // difference the second state is the weaker 3.
  EXPECT_EQ(States(PabHide(1, "ABCD"), PabHide(2, "ABCD")), std::make_pair(4, 3));
  // A changed formula byte gives 4 in both states even though the style ids agree.
  EXPECT_EQ(States(PabHide(1, "ABCD"), PabHide(1, "ABCE")), std::make_pair(4, 4));
  // A different id does not hide a formula that also differs, here in length.
  EXPECT_EQ(States(PabHide(1, "ABCD"), PabHide(2, "ABCDEF")), std::make_pair(4, 4));
}

}  // namespace

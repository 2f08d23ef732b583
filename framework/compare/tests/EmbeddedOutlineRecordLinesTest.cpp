// Embedded element and outline records stored in items and read back: the embedded
// outline's background images, an outline entry's labels as formula or typed value and its
// toolbar blocks, the outline header, and the fields that embedded elements print only
// with their flags.
#include <gtest/gtest.h>

#include "CompiledFormula.h"
#include "RecordBuilder.h"
#include "RecordNoteFixture.h"

namespace {

std::vector<uint8_t> Bytes(const RecordBody& body) { return body.Bytes(); }

class EmbeddedOutlineLinesTest : public RecordNodeTest {
 protected:
  // Counts whole lines that match exactly, indentation included, so an expected text must repeat
  // the leading spaces of the printed line.
  static size_t Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) { return Count(lines, line) > 0; }
};

TEST_F(EmbeddedOutlineLinesTest, EmbeddedOutlineImagesFollowTheirWordsWhileTheRecordLasts) {
  const std::vector<uint8_t> image = WordRecord(0xFFF6, RecordBody().Zeros(22));
  auto outline = [&](std::initializer_list<uint16_t> imageWords, bool withImages) {
    // The fixed part is 270 bytes long; the texts come directly after it and the images after the
    // texts.
    RecordImage record(0xFFEC, 270);
    record.Set(46, 4).Set(48, 0).Set(246, 1);  // name "Menu", no target, root "R"
    size_t slot = 0;
    // The four image words lie at 202, 204, 206 and 208, in the order of the labels below.
    for (uint16_t word : imageWords) record.Set(202 + 2 * slot++, word);
    record.Append(std::string("MenuR"));
    // "MenuR" has five bytes, so one zero byte follows it and the image starts at an even offset:
    // 270 + 5 + 1 = 276.
    if (withImages) record.Append(std::string(1, '\0')).Append(image);
    return record.Bytes();
  };
  const std::vector<std::string> labels = {"Control Background Image=", "Title Backgouund Image=",
                                           "Top Level Background Image=", "Sub Level Background Image="};
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    std::vector<bool> shown;
  };
  // The two cases cover both halves of the condition: an image with no word asking for it, and
  // words asking for images where the record has already ended. Neither may print an image label,
  // while the texts must still appear.
  const Case cases[] = {
      {"no image words", outline({0, 0, 0, 0}, true), {false, false, false, false}},
      {"record ends after its texts", outline({1, 1, 1, 1}, false), {false, false, false, false}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Lines(c.record);
    for (size_t k = 0; k < labels.size(); ++k) EXPECT_EQ(Has(lines, labels[k]), c.shown[k]) << c.what << " " << k;
    EXPECT_TRUE(HasRun(lines, {"Name=", "  \"Menu\"", "Target Frame=", "  \"\"", "Root Entry=", "  \"R\""})) << c.what;
  }

  RecordImage third(0xFFEC, 270);
  // Only the third word, at 206, is set. With no texts the image starts right after the 270 bytes
  // and needs no padding, and it must be printed under the top level label, once.
  third.Set(202 + 4, 1).Append(image);
  const std::vector<std::string> lines = Lines(third.Bytes());
  EXPECT_FALSE(Has(lines, labels[0]));
  EXPECT_EQ(Count(lines, labels[2]), 1u);
  EXPECT_TRUE(HasRun(lines, {"Background colors=", "  Title Background=", "    Normal="}));
  EXPECT_TRUE(HasRun(lines, {"Alilgnment=Top Left", "Space between entries=0"}));
}

// An outline entry: 72 bytes with its lengths set, then its pieces.
class OutlineEntryImage {
 public:
  OutlineEntryImage() : m_record(0, 72, false) { m_record.Set(0, 72); }
  // Writes the size of the piece into the length word at the given offset and appends its bytes.
  // Pieces carry no marker of their own, so they must be added in the order in which the entry
  // stores them.
  OutlineEntryImage& Piece(size_t lengthOffset, const std::vector<uint8_t>& bytes) {
    m_record.Set(lengthOffset, static_cast<uint16_t>(bytes.size())).Append(bytes);
    return *this;
  }
  std::vector<uint8_t> Bytes() const { return m_record.Bytes(72); }

 private:
  RecordImage m_record;
};

TEST_F(EmbeddedOutlineLinesTest, OutlineEntryLabelsAndToolbars) {
  // The type word takes two bytes and "Home" four, which gives the "Data Length=6" expected below.
  const std::vector<uint8_t> text = Bytes(RecordBody().Word(TYPE_TEXT).Text("Home"));
  std::vector<uint8_t> formula = Bytes(RecordBody().Word(TYPE_FORMULA));
  const std::vector<uint8_t> compiled = CompiledFormula("\"Start\"");
  // A formula label has the same form as a text label: the type word comes first and the compiled
  // bytes follow it.
  formula.insert(formula.end(), compiled.begin(), compiled.end());

  const std::vector<std::string> byValue = Lines(OutlineEntryImage().Piece(16, text).Bytes(), TYPE_OUTLINE);
  EXPECT_TRUE(HasRun(byValue, {"Legnth=72", "Data Length=6"}));
  EXPECT_TRUE(HasRun(byValue, {"Content Type=Empty", "Element Type=Unknown"}));
  EXPECT_TRUE(HasRun(byValue, {"Label=", "  Home", "Alias=", "  <Empty>", "Popup Text=", "  <Empty>"}));
  // The key takes over the label as the lines print it, including its indent of two spaces, hence
  // the three spaces after the dash.
  EXPECT_STREQ(Node(OutlineEntryImage().Piece(16, text).Bytes(), TYPE_OUTLINE)->GetKey().GetText(),
               "Outline Entry -   Home");

  const std::vector<std::string> byFormula = Lines(OutlineEntryImage().Piece(16, formula).Bytes(), TYPE_OUTLINE);
  EXPECT_TRUE(HasRun(byFormula, {"Label=", "  \"Start\"", "Alias="}));

  // Extra data: its first word is skipped, the next says what follows.
  auto toolbar = [](uint16_t kind, size_t length) {
    // The two words already take four bytes and zeros fill the rest, so the length must be at
    // least 4; a smaller one would wrap around in the unsigned subtraction.
    RecordBody extra;
    extra.Word(0).Word(kind).Zeros(length - 4);
    return extra.Bytes();
  };
  // With 70 bytes the toolbar header is used up exactly, so the popup text follows its last field
  // directly.
  const std::vector<std::string> header = Lines(OutlineEntryImage().Piece(58, toolbar(3, 70)).Bytes(), TYPE_OUTLINE);
  EXPECT_TRUE(HasRun(header, {"", "Toolbar Header", "  Flags=3", "  Unknown=0"}));
  EXPECT_TRUE(HasRun(header, {"  Unknown=Left 0, Top 0, Right 0, Bottom 0", "Popup Text="}));
  // Two bytes more than the header needs are not lost: they come out as a hex dump before the
  // popup text.
  const std::vector<std::string> longer = Lines(OutlineEntryImage().Piece(58, toolbar(3, 72)).Bytes(), TYPE_OUTLINE);
  EXPECT_TRUE(HasRun(longer, {"  Unknown=", "    0000  00 00 ", "Popup Text="}));

  // Without extra data no toolbar block appears, and the popup text comes straight after the
  // alias.
  const std::vector<std::string> none = Lines(OutlineEntryImage().Bytes(), TYPE_OUTLINE);
  EXPECT_TRUE(HasRun(none, {"Alias=", "  <Empty>", "Popup Text="}));

  RecordBody item;
  // After the skipped word, the fixed fields add up to the 108 stored as the length: 2 + 4 + 2 +
  // 72 + 2 + 2 + 2 and the 22 zeros of the next line. Any change to the padding has to keep this
  // sum.
  item.Word(0).Word(4).Dword(108).Word(1).Zeros(72).Word(static_cast<uint16_t>(compiled.size())).Zeros(2).Word(3);
  // The formula and "ico" are covered by the two lengths set above. The final "zz" is covered by
  // none, so it must appear as the bytes 7A 7A under an unknown field.
  item.Zeros(22).Text(std::string(compiled.begin(), compiled.end())).Text("ico").Text("zz");
  const std::vector<std::string> items = Lines(OutlineEntryImage().Piece(58, item.Bytes()).Bytes(), TYPE_OUTLINE);
  EXPECT_TRUE(HasRun(items, {"", "Toolbar Item", "  Signature (DWORD)=4", "  Length=108", "  Type=Button"}));
  EXPECT_TRUE(
      HasRun(items, {"  Formula=", "    \"Start\"", "  Text=", "    \"ico\"", "  Unknown=", "    0000  7A 7A "}));
}

TEST_F(EmbeddedOutlineLinesTest, OutlineHeaderFlagsAndTrailingWords) {
  RecordImage header(0, 74, false);
  // The word at 50 is printed as the flags, 0x5, and "ab" lies beyond the 74 fixed bytes, so it is
  // dumped as 61 62.
  header.Set(0, 257).Set(4, 1).Set(50, 5).Append(std::string("ab"));
  std::vector<uint8_t> bytes = header.Bytes(74);
  // Clears the second word in the finished bytes. It reads back as the first "Unknown=0", and the
  // word set at offset 4 as the "Unknown=1" after it.
  bytes[2] = 0;
  bytes[3] = 0;
  const std::vector<std::string> lines = Lines(bytes, TYPE_OUTLINE);
  EXPECT_TRUE(HasRun(lines, {"Version=257", "Unknown=0", "Unknown=1", "# of Entries=0"}));
  EXPECT_TRUE(HasRun(lines, {"Flags=", "  0x5"}));
  EXPECT_TRUE(HasRun(lines, {"Unknown=", "  0000  61 62 "}));
}

TEST_F(EmbeddedOutlineLinesTest, FieldsShownOnlyWithTheirFlags) {
  RecordImage scheduler(0xFFFD, 116);
  // The copy differs from the first record in the flag word alone, so the color lines can only be
  // due to that flag.
  RecordImage colored = scheduler;
  colored.Set(4, 1);
  EXPECT_FALSE(Has(Lines(scheduler.Bytes()), "Busy time color="));
  const std::vector<std::string> withColors = Lines(colored.Bytes());
  EXPECT_TRUE(HasRun(withColors, {"Flags=", "  Use colors", "Busy time color="}));
  EXPECT_TRUE(Has(withColors, "Gridline color="));

  RecordImage view(0xFFED, 32);
  // The count is stored from the start but stays hidden until flag 8 is set at offset 4; this
  // shows that the flag, and not a nonzero value, decides whether the line is printed.
  view.Set(14, 3);
  EXPECT_FALSE(Has(Lines(view.Bytes()), "Web lines=3"));
  view.Set(4, 8);
  EXPECT_TRUE(HasRun(Lines(view.Bytes()), {"Flags=", "  Use weblines"}));
  EXPECT_TRUE(Has(Lines(view.Bytes()), "Web lines=3"));

  RecordImage extension(0xFF69, 158);
  // Middle title a formula (flag 2), the others texts.
  extension.Set(6, 0x8 | 0x2).Set(92, 1).Set(94, 0).Set(96, 2).Append(std::string("Tab"));
  // The lengths 1, 0 and 2 split "Tab" into "T", nothing and "ab". The middle title is a formula
  // without bytes, so it is printed as <Empty> on the label's own line instead of as quoted text
  // below it.
  const std::vector<std::string> titles = Lines(extension.Bytes());
  EXPECT_TRUE(Has(titles, "Suggestion Selected BG Color="));
  EXPECT_TRUE(HasRun(titles, {"Top Title=", "  \"T\"", "Middle Title=<Empty>", "Bottom Title=", "  \"ab\""}));
}

TEST_F(EmbeddedOutlineLinesTest, SmallEmbeddedRecordsEndWithTheirLastField) {
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    std::vector<std::string> tail;
  };
  // Only the end of each output is compared. A stray field or dump after the last expected line
  // would shift the tail and fail the case, while the earlier lines stay free.
  const Case cases[] = {
      {"control",
       RecordImage(0xFFF7, 36).Set(14, 0).Bytes(),
       {"Version=1", "Type=0", "Max chars=0", "Max lines=0", "Percentage=0",
        "Spare=         0          0          0 "}},
      {"calendar", RecordImage(0xFF5D, 62).Set(20, 2).Append(std::string("_t")).Bytes(), {"Target Frame=", "  \"_t\""}},
      {"editor",
       RecordImage(0xFFFF, 64).Set(4, 5).Set(8, 1).Append(std::string("e")).Bytes(),
       {"Flags=", "  Has Name", "  Hide Action Bar", "Name=", "  \"e\""}},
      {"extra info",
       RecordImage(0xFF64, 30).Set(4, 1).Append(std::string("x")).Bytes(),
       {"Name=", "  \"x\"", "Flags=0"}},
      {"placeholder",
       RecordImage(0xFFEA, 62).Set(22, 2).Bytes(),
       {"Spare word=0", "Spare=         0          0          0 "}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Lines(c.record);
    // Guards the next line: with fewer lines than the tail has, stepping back from the end would
    // pass the beginning of the vector.
    ASSERT_GE(lines.size(), c.tail.size()) << c.what;
    EXPECT_EQ(std::vector<std::string>(lines.end() - c.tail.size(), lines.end()), c.tail) << c.what;
  }
  EXPECT_TRUE(Has(Lines(RecordImage(0xFFEA, 62).Set(22, 2).Bytes()), "Text alignment=Align right"));
  // All fields are left at zero here, and the colors must still be printed: unlike the
  // scheduler's, they do not depend on a flag.
  const std::vector<std::string> contacts = Lines(RecordImage(0xFF58, 66).Bytes());
  EXPECT_TRUE(HasRun(contacts, {"Flags=0", "Background Color="}));
  EXPECT_TRUE(Has(contacts, "Text Color=") && Has(contacts, "Selection Color="));
}

}  // namespace

// Source text as coloured rich text: the code font and token colours from rivov.ini, runs
// per token, paragraphs cut at line ends, and the callback that writes script parts.
#include <ostream>
#include <string>
#include <vector>

#include "RichTextTestSupport.h"
#include "render/code/CodeRichText.h"
#include "richtext/buffer/GrowBuffer.h"

namespace {

// One paragraph of the written item: its runs as (font id, text).
struct CodeRun {
  // The low byte depends on the font name and bits 16 to 23 hold the colour, so comparing whole
  // ids checks both at once.
  uint32_t font;
  std::string text;
  bool operator==(const CodeRun&) const = default;
  // GoogleTest finds this friend by argument-dependent lookup. Hex keeps the bytes of the id
  // readable, and the cut at 40 characters keeps a 40000 byte run from flooding a failure message.
  friend void PrintTo(const CodeRun& run, std::ostream* out) {
    *out << std::hex << run.font << std::dec << ":\"" << run.text.substr(0, 40) << '"';
  }
};
using Paragraph = std::vector<CodeRun>;

class CodeRichText : public RichTextTest {
 protected:
  // Tests call this repeatedly on one note and compare the whole result, so each write has to
  // replace the item of the one before. EXPECT is used because ASSERT macros need a function
  // returning void.
  std::vector<Paragraph> Write(const std::string& source, uint32_t kind) {
    EXPECT_EQ(CreateCodeCompoundText(note_, "Code", CKRVString(source.c_str()), kind), 0u);
    return Paragraphs("Code");
  }
  std::vector<Paragraph> Paragraphs(const char* name) const {
    std::vector<Paragraph> paragraphs;
    for (const WrittenPiece& piece : Pieces(name)) {
      EXPECT_EQ(piece.walk, NOERROR);
      for (const WrittenRecord& record : piece.records) {
        if (record.signature == RECSIG_PARAGRAPH) paragraphs.emplace_back();
        if (record.signature != RECSIG_TEXT) continue;
        // Text ahead of the first paragraph record still needs a paragraph to go into, as back()
        // on an empty vector is undefined.
        if (paragraphs.empty()) paragraphs.emplace_back();
        // The builder cuts runs of more than its run limit into several records.
        Paragraph& runs = paragraphs.back();
        const uint32_t font = Long(record.bytes, 4);
        // A record that was cut is full, so a run whose length is a multiple of the limit and
        // whose font matches the next record is continued. Shorter neighbours in one font, such as
        // " " and "s", stay apart. Zero is a multiple too, hence the test for empty text.
        if (!runs.empty() && runs.back().font == font && runs.back().text.size() % COMPOUND_TEXT_RUN_LIMIT == 0 &&
            !runs.back().text.empty())
          runs.back().text += record.Payload(8);
        else
          runs.push_back({font, record.Payload(8)});
      }
    }
    return paragraphs;
  }
  static std::string Joined(const std::vector<Paragraph>& paragraphs, const char* between) {
    std::string text;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
      if (i) text += between;
      for (const CodeRun& run : paragraphs[i]) text += run.text;
    }
    return text;
  }
};

// %Include is a directive, Dim a keyword, s an identifier, the quote a comment; blanks and
// line ends are plain runs of their own, in the identifier colour.
constexpr char SCRIPT[] = "%Include \"lib\"\nDim s ' note\n";

struct ColorCase {
  // A null leaves the variable as it is. Values set by one row stay for the next, so the row that
  // checks the default colours has to come first.
  const char* keyword;
  const char* identifier;
  const char* comment;
  const char* directive;
  uint8_t expected[4];  // keyword, identifier, comment, directive
};

TEST_F(CodeRichText, ScriptRunsTakeTheScriptFontWithTheirCategorysColour) {
  // In the last row "blue" has no number and gives 0, the blank before 6 is skipped, and 300 keeps
  // its low byte, 300 - 256 = 44.
  const ColorCase cases[] = {
      {nullptr, nullptr, nullptr, nullptr, {4, 0, 9, 5}},
      {"12", "3", "7", "2", {12, 3, 7, 2}},
      {"blue", "", " 6", "300", {0, 0, 6, 300 & 0xFF}},
  };
  ASSERT_EQ(EnvironmentSetText("ScriptFont", "Courier New,0A000000"), NOERROR);
  for (const ColorCase& c : cases) {
    const char* values[] = {c.keyword, c.identifier, c.comment, c.directive};
    const char* names[] = {"Keyword", "Identifier", "Comment", "Directive"};
    for (int i = 0; i < 4; ++i)
      if (values[i]) ASSERT_EQ(EnvironmentSetText(names[i], values[i]), NOERROR);
    // Colour 12 gives 0x0A000004 | 0x0C0000 = 0x0A0C0004.
    auto font = [&](int colour) { return 0x0A000004u | static_cast<uint32_t>(c.expected[colour]) << 16; };
    const std::vector<Paragraph> expected{{{font(3), "%Include \"lib\""}, {font(1), "\n"}, {font(0), "Dim"},
                                           {font(1), " "}, {font(1), "s"}, {font(1), " "}, {font(2), "' note"}, {font(1), "\n"}}};
    EXPECT_EQ(Write(SCRIPT, CODE_RIVOVSCRIPT), expected) << c.keyword;
  }
}

TEST_F(CodeRichText, MalformedOrMissingFontVariablesGiveTheDefaultCodeFont) {
  // The unset case must stay first because later rows set the variable. Blanks after the comma,
  // lower case digits and trailing text are accepted; a missing comma, a missing number or an x
  // among the digits is not. An unlisted face such as "courier" keeps the size byte and takes face
  // 1.
  const struct {
    const char* value;
    uint32_t font;
  } cases[] = {
      {nullptr, CODE_DEFAULT_FONT}, {"Courier New", CODE_DEFAULT_FONT}, {"Courier,0A00x000", CODE_DEFAULT_FONT},
      {"Courier,", CODE_DEFAULT_FONT}, {"Tms Rmn,  0b000000 trailing", 0x0B000000}, {"courier,0A000000", 0x0A000001},
  };
  for (const auto& c : cases) {
    if (c.value) ASSERT_EQ(EnvironmentSetText("FormulaFont", c.value), NOERROR);
    const std::vector<Paragraph> paragraphs = Write("x", CODE_FORMULA);
    ASSERT_EQ(paragraphs.size(), 1u);
    EXPECT_EQ(paragraphs[0], (Paragraph{{c.font, "x"}})) << (c.value ? c.value : "unset");
  }
}

TEST_F(CodeRichText, SimpleActionsAreOneUncolouredRunInTheirFont) {
  ASSERT_EQ(EnvironmentSetText("SimpleActionFont", "Arial,0B000000"), NOERROR);
  // The formula font differs in its top byte, so taking the wrong variable would show as 0x0A
  // instead of 0x0B.
  ASSERT_EQ(EnvironmentSetText("FormulaFont", "Courier,0A000000"), NOERROR);
  EXPECT_EQ(Write("Modify Field: 'Subject'", CODE_SIMPLE_ACTIONS),
            (std::vector<Paragraph>{{{0x0B000001, "Modify Field: 'Subject'"}}}));
}

TEST_F(CodeRichText, LongParagraphsAreCutAtLineEnds) {
  std::string manyRuns;  // about 4 runs a line
  for (int i = 0; i < 60; ++i) manyRuns += "x = y + " + std::to_string(i) + "\n";
  std::string manyBytes;  // two runs a line, 1 kB each
  for (int i = 0; i < 80; ++i) manyBytes += "' " + std::string(1000, 'c') + "\n";
  std::string crLf;  // the builder ends a paragraph at every CR LF; a cut adds none
  for (int i = 0; i < 60; ++i) crLf += "x = y + " + std::to_string(i) + "\r\n";
  for (const std::string& source : {manyRuns, manyBytes, crLf}) {
    // The line end at a cut is not stored as a run; the paragraph break stands for it. Joining
    // with the same line end must therefore give back the source byte for byte.
    const char* lineEnd = source == crLf ? "\r\n" : "\n";
    const std::vector<Paragraph> paragraphs = Write(source, CODE_RIVOVSCRIPT);
    ASSERT_GE(paragraphs.size(), 2u);
    // The cut comes at the first line end past a limit: within a line's runs.
    for (const Paragraph& paragraph : paragraphs) {
      EXPECT_LE(paragraph.size(), CODE_PARAGRAPH_RUNS + 6);
      // A line of manyBytes has 2 + 1000 + 1 = 1003 bytes, so the allowance of 1100 covers the one
      // line that crosses the limit.
      EXPECT_LT(Joined({paragraph}, "").size(), CODE_PARAGRAPH_BYTES + 1100);
    }
    EXPECT_EQ(Joined(paragraphs, lineEnd), source);
  }
}

TEST_F(CodeRichText, ALongTokenWithoutLineEndsIsOneRun) {
  const std::string comment = "' " + std::string(40000, 'c');
  // With no line end there is no place to cut the paragraph. The comment is stored in several
  // records, which Paragraphs joins again, leaving x, the blank and the comment.
  const std::vector<Paragraph> paragraphs = Write("x " + comment, CODE_RIVOVSCRIPT);
  ASSERT_EQ(paragraphs.size(), 1u);
  ASSERT_EQ(paragraphs[0].size(), 3u);
  EXPECT_EQ(paragraphs[0][2], (CodeRun{0x09090001, comment}));
}

TEST_F(CodeRichText, AnEmptySourceWritesAnItemWithoutRuns) {
  ASSERT_EQ(CreateCodeCompoundText(note_, "Code", CKRVString(""), CODE_FORMULA), 0u);
  // The item must exist even though it holds no text.
  EXPECT_FALSE(Pieces("Code").empty());
  EXPECT_EQ(Joined(Paragraphs("Code"), ""), "");
}

TEST_F(CodeRichText, ScriptPartsBecomeOneItemAndGoBackUnchanged) {
  ASSERT_EQ(CreateCodeCompoundText(note_, "Code", CKRVString("old"), CODE_FORMULA), 0u);
  // The flag starts true so that the first part replaces the "old" item; the callback clears it,
  // and the second part is then added to the first.
  ScriptPartTarget target{note_, "Code", true};
  CKRVGrowBuffer out;
  ASSERT_EQ(out.InitFixed(), 0u);
  for (const char* part : {"Sub A\n", "End Sub\n"})
    ASSERT_EQ(ScriptPartToRichTextCallback(0, part, static_cast<uint16_t>(std::strlen(part)), 0, &out, nullptr,
                                           &target),
              0u);
  EXPECT_FALSE(target.firstPart);
  // The callback also hands each part on unchanged, so the buffer and the item must hold the same
  // text.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetUsed()), "Sub A\nEnd Sub\n");
  EXPECT_EQ(Joined(Paragraphs("Code"), ""), "Sub A\nEnd Sub\n");
}

}  // namespace

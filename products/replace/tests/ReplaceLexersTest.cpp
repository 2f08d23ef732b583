// The replace editor's lexers as style runs over whole texts, line by line as the editor
// asks for them, and the line-end mode a loaded text gives the editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scintilla.h"
#include "replace/DAXRFormulaLexer.h"
#include "replace/DAXRLSLexer.h"
#include "replace/EndOfLineMode.h"
#include "replace/ScriptKeywords.h"

namespace {

// Keeps every byte's style, so that a line can ask for the style before it.
class RecordingSink : public IStyleSink {
 public:
  void SetStyling(uint32_t length, uint8_t style) override { m_styles.insert(m_styles.end(), length, style); }
  uint8_t StyleAt(int64_t position) const override { return m_styles.at(static_cast<size_t>(position)); }
  // The styles as runs, "style x length" apart by blanks.
  std::string Runs() const {
    std::string runs;
    for (size_t start = 0, end = 0; start < m_styles.size(); start = end) {
      for (end = start; end < m_styles.size() && m_styles[end] == m_styles[start]; ++end) {
      }
      runs += (runs.empty() ? "" : " ") + std::to_string(m_styles[start]) + "x" + std::to_string(end - start);
    }
    return runs;
  }

 private:
  std::vector<uint8_t> m_styles;
};

std::string Colour(const CDAXRLexer& lexer, const std::string& text) {
  RecordingSink sink;
  for (size_t start = 0; start < text.size();) {
    const size_t lineEnd = text.find('\n', start);
    const size_t end = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
    lexer.ColourLine(static_cast<int64_t>(start), text.data() + start, static_cast<uint32_t>(end - start), &sink);
    start = end;
  }
  return sink.Runs();
}

struct LexerCase {
  const char* text;
  const char* runs;
};

TEST(ReplaceLexers, ScriptStyles) {
  const LexerCase cases[] = {
      {"x=Print", "32x2 13x5"},
      {"Chr$(65)", "13x4 32x4"},
      {"PRINT atn2", "13x5 32x1 13x3 32x1"},  // digits end a word
      // A %REM block: every line 15 up to the last byte of the closing line.
      {"%REM\ntext one\n  two\n%END REM\nPrint", "15x28 32x1 13x5"},
      {"{a}}b} x", "32x1 16x5 32x2"},
      {"|a|| b| x", "32x1 17x6 32x2"},
      {"{a\nb} Print", "32x1 16x4 32x1 13x5"},  // a string goes on over a line end
      {"x ' Print", "32x2 14x7"},
      {"\"Print\" Print", "32x8 13x5"},
      {"%x Print", "32x3 13x5"},
  };
  const CDAXRLSLexer lexer;
  for (const LexerCase& c : cases) EXPECT_EQ(Colour(lexer, c.text), c.runs) << c.text;
}

TEST(ReplaceLexers, FormulaStyles) {
  const LexerCase cases[] = {
      {"@If(x = {a}; 1.5; -2)", "13x3 32x5 12x3 32x2 11x3 32x2 11x2 32x1"},
      {"a+1 - b .5", "32x1 11x2 32x5 11x2"},  // a sign or point before a digit starts a number
      {"SELECT @All", "13x6 32x1 13x4"},
      {"7x \"a{\"b", "11x1 32x2 12x4 32x1"},
      {"{a\nb}", "12x3 32x2"},  // every line starts afresh
  };
  const CDAXRFormulaLexer lexer;
  for (const LexerCase& c : cases) EXPECT_EQ(Colour(lexer, c.text), c.runs) << c.text;
}

TEST(ReplaceLexers, KeywordsComeFromTheLibrarysStringsLowerCased) {
  const auto& keywords = ScriptKeywords();
  EXPECT_EQ(keywords.size(), 274u);
  for (const char* word : {"abs", "activateapp", "yield", "uchr$", "lmbcs"}) EXPECT_EQ(keywords.count(word), 1u) << word;
  EXPECT_EQ(keywords.count("Print"), 0u);
}

TEST(ReplaceEditor, EndOfLineModeFollowsTheMostUsedLineEnd) {
  struct Case {
    std::u16string text;
    int current;
    int mode;
  };
  const Case cases[] = {
      {u"a\r\nb\nc\nd", SC_EOL_CRLF, SC_EOL_LF},
      {u"a\r\nb\r\nc\nd", SC_EOL_LF, SC_EOL_CRLF},
      {u"a\rb\rc\nd", SC_EOL_LF, SC_EOL_CR},
      {u"abc", SC_EOL_CR, SC_EOL_CR},     // no line ends: unchanged
      {u"a\n", SC_EOL_CR, SC_EOL_CR},     // the last character is not counted
      {u"a\rb\nc\r\nd", SC_EOL_CR, SC_EOL_CR},  // one of each: unchanged
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseEndOfLineMode(c.text.data(), c.text.size(), c.current), c.mode) << c.text.size();
}

}  // namespace

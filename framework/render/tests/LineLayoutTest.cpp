// The paragraph's line layout on a real device context: indents, tabs, justification, base
// lines, spacing, over-wide words, style fall-back and floats; and the text run's pieces.
// Expected widths come from the same context the layout measured with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "render/document/HtmlHighlight.h"
#include "render/document/Paragraph.h"
#include "render/document/RTDoc.h"
#include "render/document/TextPieces.h"
#include "render/document/TextRun.h"

namespace {

// Each test turns hand-built records into a document, lays it out and compares where the pieces
// landed with positions worked out from twips, at 15 twips to the pixel. LaidOut owns the canvas,
// the context, the record composite and the document. It builds in its constructor but lays out
// only when the test calls Layout, so positions mean nothing before that call, while the kinds of
// the pieces can be read straight after the build. Lookups go from the document through paragraphs
// and runs down to words. One test also draws and counts pixels on the canvas.
constexpr uint32_t kFont = 0x0A000001;
// The high byte of a font id is the point size: 0x18 is 24 points against the 10 of kFont, and the
// other bytes are equal, so the two differ in size alone.
constexpr uint32_t kLargeFont = 0x18000001;
// A right margin of 4 inches: text from 96 to 384 pixels with the default left margin.
constexpr uint16_t kRight = 5760;

// A laid-out document over a canvas.
class LaidOut {
 public:
  // The build is checked with EXPECT because the ASSERT macros return from the function and cannot
  // be used in a constructor; a failed build is reported and the test carries on.
  explicit LaidOut(const std::vector<std::string>& records, int width = 600)
      : m_composite(Composite(RichTextValue(records))), m_document(nullptr) {
    // The switch is set outside the document, so every LaidOut puts it in the same state before
    // building. Runs between the HTML begin and end records are expected to be highlighted even
    // with it off.
    SetHighlightSwitch(false);
    KRVRecordCursor cursor = KRVRecordCursor::Begin(*m_composite);
    EXPECT_EQ(m_document.Build(m_composite.get(), &cursor), 0u);
    m_width = width;
  }
  KRVSTATUS Layout() { return m_document.Layout(&m_context, m_width, 0); }

  CKRVRORTDoc& Document() { return m_document; }
  CKRVRenderContext& Context() { return m_context; }
  RenderCanvas& Canvas() { return m_canvas; }
  // The index counts the document's children, not the paragraph records: with style definitions in
  // front, index 0 is the paragraph they make and the first real one is 1. The index is not
  // checked against the size.
  CKRVROPar& Paragraph(size_t index) {
    return static_cast<CKRVROPar&>(**std::next(m_document.GetChildren().begin(), index));
  }
  // The last paragraph (style definitions before the first paragraph record make one of
  // their own).
  CKRVROPar& LastParagraph() { return static_cast<CKRVROPar&>(*m_document.GetChildren().back()); }
  // The words of every run, in order.
  std::vector<CKRVROWord*> Words() {
    // Only three levels are walked, so words nested deeper, such as in a table cell, would not be
    // found. The pointers belong to the document.
    std::vector<CKRVROWord*> words;
    for (auto& paragraph : m_document.GetChildren())
      for (auto& child : paragraph->GetChildren())
        for (auto& piece : child->GetChildren())
          if (piece->GetKind() == RO_KIND_WORD) words.push_back(static_cast<CKRVROWord*>(piece.get()));
    return words;
  }
  // Returns the first exact match, so the texts a test looks up should be unique. A missing word
  // records a failure and gives null, which the callers dereference without a check.
  CKRVROWord* Word(const std::u16string& text) {
    for (CKRVROWord* word : Words())
      if (word->GetText() == text) return word;
    ADD_FAILURE() << "no word";
    return nullptr;
  }
  // The extent of a text in a font, measured as the layout measures it.
  SIZE Extent(uint32_t fontId, const std::u16string& text) {
    // GetTextExtentPointW measures with the font selected in the device context, so GetFont has to
    // come before it and ResetFont after it.
    m_document.GetFont(fontId, &m_context);
    SIZE size{};
    GetTextExtentPointW(m_canvas.dc(), text.c_str(), static_cast<int>(text.size()), &size);
    m_context.ResetFont();
    return size;
  }

 private:
  RenderCanvas m_canvas{700, 400};
  CKRVRenderContext m_context{m_canvas.dc()};
  // Members are destroyed in reverse order, so the document goes before the composite it was built
  // from, and the context before the canvas whose device context it uses.
  std::unique_ptr<CKRVItemComposite> m_composite;
  CKRVRORTDoc m_document;
  int m_width;
};

// The style definition stands before the paragraph record and so makes a paragraph of its own;
// tests that need the text's paragraph use LastParagraph.
std::vector<std::string> Body(const StyleSpec& style, const std::string& text, uint32_t fontId = kFont) {
  return {StyleDefinition(style), ParagraphRecord(), StyleReference(style.styleId), TextRecord(fontId, text)};
}

TEST(LineLayout, FirstLineIndentAndWrapping) {
  StyleSpec style;
  // 2160 / 15 = 144 pixels, measured from the same origin as the left margin of 96 and not added
  // to it.
  style.firstLine = 2160;
  style.right = kRight;
  std::string text;
  for (int i = 0; i < 30; ++i) text += "word" + std::to_string(i) + " ";
  LaidOut laid(Body(style, text));
  ASSERT_EQ(laid.Layout(), 0u);
  const std::vector<CKRVROWord*> words = laid.Words();
  EXPECT_EQ(words.front()->x, 144) << "the first line starts half an inch further in";
  int lines = 1;
  // All words share one font, so within a line their y is equal and a larger y marks a new line.
  for (size_t i = 1; i < words.size(); ++i) {
    EXPECT_LE(words[i]->x + words[i]->width, 384) << i;
    if (words[i]->y > words[i - 1]->y) {
      ++lines;
      EXPECT_EQ(words[i]->x, 96) << "later lines start at the left margin";
    }
  }
  EXPECT_GT(lines, 2);
}

TEST(LineLayout, TabsReachTheirStops) {
  struct Case {
    const char* name;
    uint16_t left, firstLine;
    std::vector<int16_t> tabs;
    int expected;  // pixels; 0: the next multiple of 720 twips after the tab's position
  };
  // Stops are in twips: 3000 / 15 = 200 and 3600 / 15 = 240. In the last case A starts at 96, left
  // of the margin at 2160 / 15 = 144, and the margin acts as the stop.
  const Case cases[] = {
      {"default interval", 1440, 1440, {}, 0},
      {"explicit stop", 1440, 1440, {3000}, 200},
      {"negative stop counts by its size", 1440, 1440, {-3600}, 240},
      {"stops left of the position are passed", 1440, 1440, {1000, 3600}, 240},
      {"a hanging first line tabs to the left margin", 2160, 1440, {}, 144},
  };
  for (const Case& c : cases) {
    StyleSpec style;
    style.left = c.left;
    style.firstLine = c.firstLine;
    // 9000 / 15 = 600 pixels, the whole layout width, so B is not wrapped to a second line at the
    // farthest stop.
    style.right = 9000;
    style.tabs = c.tabs;
    LaidOut laid(Body(style, "A\tB"));
    ASSERT_EQ(laid.Layout(), 0u);
    const int widthA = laid.Extent(kFont, u"A").cx;
    // The tab's position in twips is the margin, the width of A and one pixel more. With A 8
    // pixels wide it is 1440 + 120 + 15 = 1575; 1575 / 720 gives 2, so the stop is 3 * 720 = 2160
    // twips, or 144 pixels. Adding 1 after the division means that a position exactly on a
    // multiple moves to the next one.
    const int position = 1440 + widthA * 15 + 15;
    const int expected = c.expected ? c.expected : (position / 720 + 1) * 720 / 15;
    EXPECT_EQ(laid.Word(u"B")->x, expected) << c.name;
  }
}

TEST(LineLayout, RightAndCentreJustification) {
  for (uint16_t justify : {PARAGRAPH_JUSTIFY_RIGHT, PARAGRAPH_JUSTIFY_CENTER}) {
    StyleSpec style;
    style.right = kRight;
    style.justify = justify;
    LaidOut laid(Body(style, "Placed"));
    ASSERT_EQ(laid.Layout(), 0u);
    const int width = laid.Extent(kFont, u"Placed").cx;
    // The line is 384 - 96 = 288 pixels wide. A word of 40 pixels belongs at 344 on the right, or
    // at 96 + 124 = 220 in the centre; the tolerance of 1 covers rounding.
    const int expected = justify == PARAGRAPH_JUSTIFY_RIGHT ? 384 - width : 96 + (288 - width) / 2;
    EXPECT_NEAR(laid.Word(u"Placed")->x, expected, 1) << justify;
  }
}

TEST(LineLayout, BaseLinesOfDifferentSizesAlign) {
  StyleSpec style;
  style.right = kRight;
  LaidOut laid({StyleDefinition(style), ParagraphRecord(), TextRecord(kFont, "small "), TextRecord(kLargeFont, "LARGE")});
  ASSERT_EQ(laid.Layout(), 0u);
  const CKRVROWord* small = laid.Word(u"small");
  const CKRVROWord* large = laid.Word(u"LARGE");
  EXPECT_GT(large->height, small->height);
  // y is a word's top, and height less descent is its ascent, so both sides are the base line. The
  // larger ascent sets it, which is why the large word starts at 0.
  EXPECT_EQ(small->y + small->height - small->descent, large->y + large->height - large->descent);
  EXPECT_EQ(large->y, 0);
}

TEST(LineLayout, LineSpacingAndSpaceBeforeAndAfter) {
  struct Case {
    uint16_t lineSpacing, before, after;
    int linesOfHeight;  // in halves of the line height
  };
  // Two lines make four halves. Spacing 0 and 1 are both single, 2 and 3 both double. Space before
  // and after counts in half lines: with a line height of 16, before 2 gives 16 * 6 / 2 = 48 and
  // after 1 gives 40.
  const Case cases[] = {{0, 0, 0, 4}, {1, 0, 0, 4}, {2, 0, 0, 8}, {3, 0, 0, 8}, {0, 2, 0, 6}, {0, 0, 1, 5}};
  for (const Case& c : cases) {
    StyleSpec style;
    style.right = kRight;
    style.lineSpacing = c.lineSpacing;
    style.before = c.before;
    style.after = c.after;
    // The length of 7 keeps the zero byte and the text behind it; without it the string would end
    // after "one". The zero byte is the line break.
    LaidOut laid(Body(style, std::string("one\0two", 7)));
    ASSERT_EQ(laid.Layout(), 0u);
    const int lineHeight = laid.Extent(kFont, u"one").cy;
    EXPECT_EQ(laid.LastParagraph().height, lineHeight * c.linesOfHeight / 2)
        << c.lineSpacing << " " << c.before << " " << c.after;
    EXPECT_GT(laid.Word(u"two")->y, laid.Word(u"one")->y) << "the break starts a line";
  }
}

TEST(LineLayout, AnOverWideWordStaysOnItsEmptyLine) {
  StyleSpec style;
  style.right = 1740;  // 20 pixels of line
  LaidOut laid(Body(style, "a Extraordinarily"));
  ASSERT_EQ(laid.Layout(), 0u);
  const CKRVROWord* a = laid.Word(u"a");
  const CKRVROWord* wide = laid.Word(u"Extraordinarily");
  EXPECT_EQ(a->x, 96);
  // A word wider than the whole line has to be accepted once its line is empty, since moving it on
  // again would never make it fit.
  EXPECT_EQ(wide->x, 96) << "it moved to a line of its own";
  EXPECT_GT(wide->y, a->y);
  EXPECT_GT(wide->width, 20);
}

TEST(LineLayout, AnUndefinedStyleFallsBackToTheStyleBefore) {
  StyleSpec indented;
  indented.styleId = 2;
  // Both values are positions, so setting left alone would leave the first line at its default.
  // 2880 / 15 = 192.
  indented.left = indented.firstLine = 2880;
  StyleSpec plain;
  plain.styleId = 3;
  LaidOut laid({StyleDefinition(indented), StyleDefinition(plain), ParagraphRecord(), StyleReference(2),
                TextRecord(kFont, "one"), ParagraphRecord(), StyleReference(7), TextRecord(kFont, "two"),
                ParagraphRecord(), StyleReference(3), TextRecord(kFont, "three")});
  ASSERT_EQ(laid.Layout(), 0u);
  EXPECT_EQ(laid.Word(u"one")->x, 192);
  // The paragraph keeps style 2 of the paragraph before it; falling back to the last style
  // defined, 3, would give 96.
  EXPECT_EQ(laid.Word(u"two")->x, 192) << "style 7 is not defined";
  EXPECT_EQ(laid.Word(u"three")->x, 96);
  EXPECT_GT(laid.Paragraph(2).y, laid.Paragraph(1).y) << "paragraphs are stacked";
}

// A picture-like object of a fixed size and placement mode.
class FixedBox : public CKRVRO {
 public:
  // The size is fixed here and the class overrides nothing but the kind, so the expected positions
  // rest on the layout keeping 40 x 30.
  FixedBox(int kind, int mode) : m_kind(kind) {
    width = 40;
    height = 30;
    SetPlacementMode(mode);
  }
  int GetKind() const override { return m_kind; }

 private:
  int m_kind;
};

TEST(LineLayout, FloatsByPlacementMode) {
  struct Case {
    int mode;
    int boxX;      // -1: not checked
    int firstX;    // the first word's x
    int firstY;    // -2: base-line aligned (top of the line plus the ascent difference)
  };
  // Lines run from 96 to 384; the box is 40 x 30.
  const Case cases[] = {
      {1, 96, 136, -2},   // joins the line
      {2, 136, 176, -2},  // the line starts further right by its width
      {3, 96, 136, -2},   // at the margin, beside the text
      {4, 344, 96, -2},   // at the right edge; the lines narrow
      {5, 96, 136, 0},    // objects at the line's top
      {6, 96, 136, -3},   // halfway down the ascent
      {7, 96, 136, -4},   // resting on the float's bottom
  };
  for (const Case& c : cases) {
    StyleSpec style;
    style.right = kRight;
    LaidOut laid(Body(style, "first words"));
    CKRVROPar& paragraph = laid.LastParagraph();
    auto box = std::make_unique<FixedBox>(RO_KIND_GRAPHIC, c.mode);
    // Ownership passes to the paragraph with AddChild, so a plain pointer is kept for the checks.
    FixedBox* placed = box.get();
    paragraph.AddChild(std::move(box));
    // AddChild appends, which would put the box behind the text. The splice moves it to second
    // place, after the paragraph record and before the run, and leaves pointers to the children
    // valid.
    paragraph.GetChildren().splice(std::next(paragraph.GetChildren().begin()), paragraph.GetChildren(),
                                   std::prev(paragraph.GetChildren().end()));
    ASSERT_EQ(laid.Layout(), 0u);
    const CKRVROWord* first = laid.Word(u"first");
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(placed->x, c.boxX);
    EXPECT_EQ(first->x, c.firstX);
    if (c.firstY == 0) EXPECT_EQ(first->y, 0);
    // The word's base line lands at 15, half of the box's 30: with height 16 and descent 3, y is
    // 15 + 3 - 16 = 2, and the ascent of 13 below it reaches 15.
    if (c.firstY == -3) EXPECT_EQ(first->y, 30 / 2 + first->descent - first->height);  // the box has the largest ascent
    if (c.firstY == -4) EXPECT_EQ(first->y, 30 - first->height);
    if (c.mode == 4) {
      EXPECT_EQ(placed->y, 0);
      EXPECT_LE(laid.Word(u"words")->x + laid.Word(u"words")->width, 344);
    }
  }
}

TEST(TextRuns, SplitIntoWordsBlanksTabsAndBreaks) {
  // 18 counts the zero byte too: 2 letters, 2 blanks, 5 letters, the tab, 3 letters, the zero byte
  // and 4 letters.
  LaidOut laid({ParagraphRecord(), TextRecord(kFont, std::string("Hi  there\tyou\0next", 18)), TextRecord(kFont, "")});
  CKRVROPar& paragraph = laid.Paragraph(0);
  // The three children are the paragraph record itself and the two runs, so the first run is the
  // second child.
  ASSERT_EQ(paragraph.GetChildren().size(), 3u);
  const CKRVRO& run = **std::next(paragraph.GetChildren().begin());
  std::vector<int> kinds;
  for (const auto& piece : run.GetChildren()) kinds.push_back(piece->GetKind());
  EXPECT_EQ(kinds, (std::vector<int>{RO_KIND_WORD, RO_KIND_BLANKS, RO_KIND_WORD, RO_KIND_TAB, RO_KIND_WORD,
                                     RO_KIND_LINE_BREAK, RO_KIND_WORD}));
  // Neighbouring blanks form a single piece that carries their count.
  EXPECT_EQ(static_cast<const CKRVROSpace&>(**std::next(run.GetChildren().begin())).GetCount(), 2);
  EXPECT_EQ(static_cast<const CKRVROTextRun&>(run).GetFontId(), kFont);

  const CKRVRO& empty = *paragraph.GetChildren().back();
  ASSERT_EQ(empty.GetChildren().size(), 1u) << "a run without text holds one empty word";
  ASSERT_EQ(laid.Layout(), 0u);
  const CKRVRO& word = *empty.GetChildren().front();
  EXPECT_EQ(word.width, 0);
  EXPECT_EQ(word.height, laid.Extent(kFont, u" ").cy);
}

TEST(TextRuns, EveryLineEndFormBreaksTheLineOnce) {
  for (const char* text : {"a\r\nb", "a\nb", "a\rb"}) {
    LaidOut laid({ParagraphRecord(), TextRecord(kFont, text)});
    const CKRVRO& run = **std::next(laid.Paragraph(0).GetChildren().begin());
    std::vector<int> kinds;
    for (const auto& piece : run.GetChildren()) kinds.push_back(piece->GetKind());
    EXPECT_EQ(kinds, (std::vector<int>{RO_KIND_WORD, RO_KIND_LINE_BREAK, RO_KIND_WORD})) << text;
  }
}

TEST(TextRuns, RunsBetweenBeginAndEndHtmlAreHighlighted) {
  LaidOut laid({ParagraphRecord(), TextRecord(kFont, "plain "), WordRecord(0xFFCC, ""), TextRecord(kFont, "marked "),
                WordRecord(0xFFCD, ""), TextRecord(kFont, "after")});
  std::vector<bool> highlighted;
  for (const auto& child : laid.Paragraph(0).GetChildren())
    if (child->GetKind() == RO_KIND_TEXT_RUN) highlighted.push_back(static_cast<CKRVROTextRun&>(*child).IsHighlighted());
  EXPECT_EQ(highlighted, (std::vector<bool>{false, true, false}));

  ASSERT_EQ(laid.Layout(), 0u);
  laid.Document().Draw(0, &laid.Context());
  // Text covers part of the background, so the test asks for some pixels of exactly 255 - 32 =
  // 223, not for a full box. The word's coordinates serve as canvas coordinates because its
  // paragraph is the first in the document.
  auto filled = [&](const CKRVROWord* word) {
    int count = 0;
    for (int y = word->y; y < word->y + word->height; ++y)
      for (int x = word->x; x < word->x + word->width; ++x) count += laid.Canvas().At(x, y) == RGB(223, 223, 223);
    return count;
  };
  EXPECT_GT(filled(laid.Word(u"marked")), 0) << "the white background darkened by 32";
  EXPECT_EQ(filled(laid.Word(u"plain")), 0);
  EXPECT_EQ(filled(laid.Word(u"after")), 0);
}

}  // namespace

// Classic tables, sections and layout regions: fit-to-window columns, covered and spanning
// cells, borders, section title bars and border styles, and the labels of layout fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderObjectRecords.h"
#include "damage_mutator.h"
#include "RenderTestSupport.h"
#include "render/document/RTDoc.h"
#include "render/objects/LayoutRegions.h"
#include "render/objects/Sections.h"
#include "render/objects/Tables.h"
#include "render/routines/RenderContext.h"
#include "render/routines/RenderPalette.h"

namespace {

constexpr uint32_t kFont = 0x0A000001;
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

class TablesTest : public testing::Test {
 protected:
  // The label checks compare with English wording, so the language must be fixed before anything
  // is built.
  void SetUp() override { SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH); }
  // Each call replaces the composite and the document, so pointers from Find or Cells must not be
  // kept across it.
  CKRVRO& Build(const std::vector<std::string>& records) {
    m_composite = Composite(RichTextValue(records));
    m_document = std::make_unique<CKRVRORTDoc>(nullptr);
    KRVRecordCursor cursor = KRVRecordCursor::Begin(*m_composite);
    EXPECT_EQ(m_document->Build(m_composite.get(), &cursor), 0u);
    return *m_document;
  }
  void Layout(int width, int mode = 0) { EXPECT_EQ(m_document->Layout(m_context.get(), width, mode), 0u); }
  // The first object of `kind` anywhere in the tree, depth first.
  static CKRVRO* Find(CKRVRO& from, int kind, int skip = 0) {
    // Only descendants are tested, not `from` itself, and an object is tested before its children.
    // The result is null when nothing matches.
    for (auto& child : from.GetChildren()) {
      if (child->GetKind() == kind && skip-- == 0) return child.get();
      if (CKRVRO* found = Find(*child, kind, skip)) return found;
    }
    return nullptr;
  }
  // Only direct children of the first table are taken, in tree order, so the indexes follow the
  // order of the cell records. The document must contain a table, since the search result is used
  // unchecked.
  std::vector<CKRVROTableCell*> Cells() {
    std::vector<CKRVROTableCell*> cells;
    for (auto& child : Find(*m_document, RO_KIND_TABLE)->GetChildren())
      if (child->GetKind() == RO_KIND_TABLE_CELL) cells.push_back(static_cast<CKRVROTableCell*>(child.get()));
    return cells;
  }
  void Draw() { m_document->Draw(0, m_context.get()); }
  // Drawing does not wipe earlier pixels, so a test that counts pixels over several builds needs a
  // fresh canvas for each.
  void Clear() {
    m_canvas = std::make_unique<RenderCanvas>(800, 400);
    m_context = std::make_unique<CKRVRenderContext>(m_canvas->dc());
  }
  // The right and bottom edges are excluded and the colour must match exactly. A one-pixel column
  // is thus given as {x, top, x + 1, bottom}.
  int CountIn(const RECT& area, COLORREF colour) const {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) count += m_canvas->At(x, y) == colour;
    return count;
  }

  // The order of these members matters. The context takes its dc from the canvas, so the canvas
  // must be initialised first; destruction runs in reverse, the document before its composite and
  // the context before the canvas.
  std::unique_ptr<RenderCanvas> m_canvas = std::make_unique<RenderCanvas>(800, 400);
  std::unique_ptr<CKRVRenderContext> m_context = std::make_unique<CKRVRenderContext>(m_canvas->dc());
  std::unique_ptr<CKRVItemComposite> m_composite;
  std::unique_ptr<CKRVRORTDoc> m_document;
};

// The same table is laid out three times without rebuilding, so an error that adds up from one
// layout to the next would show. For window 600, A is 7560 and the shares 40 and 60 add 10 and 15
// to the left edge of 100, giving 110 and 125. For 1200, A is 16560 and the edges are 123 and 157.
// Each division drops its fraction separately.
TEST_F(TablesTest, FitToWindowColumnsFollowTheWidthAndShiftMarginsOnce) {
  StyleSpec style;
  style.styleId = 2;
  style.left = 200;
  style.firstLine = 200;
  style.right = 1000;
  Build({ParagraphRecord(), StyleDefinition(style), TableRecord(0x0001),
         CellRecord({0, 0, 100, 1000, 40}), ParagraphRecord(), StyleReference(2), TextRecord(kFont, "A"),
         CellRecord({0, 1, 1000, 2000, 60}), ParagraphRecord(), TextRecord(kFont, "B"), TableEndRecord()});
  KRVParagraphDefinition* definition = m_document->GetDefinition(2);
  ASSERT_NE(definition, nullptr);
  const struct {
    int window, mode;
    int firstRight, secondRight, leftMargin;
  } steps[] = {
      // A = window x 15 - 1440 twips; a share of s twentieths takes s / 20 x A / 1440.
      {600, 0, 100 + 2 * 7560 / 1440, 100 + 2 * 7560 / 1440 + 3 * 7560 / 1440, 200},
      {600, 4, 100 + 2 * 7560 / 1440, 100 + 2 * 7560 / 1440 + 3 * 7560 / 1440, 200},  // not moved twice
      {1200, 0, 100 + 2 * 16560 / 1440, 100 + 2 * 16560 / 1440 + 3 * 16560 / 1440, 200},
  };
  CKRVRO* table = Find(*m_document, RO_KIND_TABLE);
  for (const auto& step : steps) {
    EXPECT_EQ(table->Layout(m_context.get(), step.window, step.mode), 0u);
    const std::vector<CKRVROTableCell*> cells = Cells();
    EXPECT_EQ(cells[0]->leftEdge, 100) << step.window;
    EXPECT_EQ(cells[0]->rightEdge, step.firstRight) << step.window;
    EXPECT_EQ(cells[1]->leftEdge, step.firstRight) << step.window;
    EXPECT_EQ(cells[1]->rightEdge, step.secondRight) << step.window;
    EXPECT_EQ(definition->format.LeftMargin, step.leftMargin) << "the first cell's left edge did not move";
    // The right margin moves by as much as the cell's right edge. Going from 1000 to 110 shifts it
    // by -890; a second shift in the repeated layout would leave -780 instead of 110.
    EXPECT_EQ(definition->format.RightMargin, 1000 + (step.firstRight - 1000)) << step.window;
  }
}

// The spanning cell is recorded in row 1, the last row it covers, and not where it starts. Its top
// therefore has to come from the covered cell in row 0, while its bottom stays that of row 1.
TEST_F(TablesTest, CoveredCellsHoldTheirPlaceAndSpansTakeTheOriginAbove) {
  // Row 0: a normal cell and a covered one; row 1: a normal cell and one spanning two rows.
  Build({ParagraphRecord(), TableRecord(), CellRecord({0, 0, 0, 1440}), ParagraphRecord(), TextRecord(kFont, "A"),
         CellRecord({0, 1, 1440, 2880, 0, 0x55, 0x05, 0, 1, 1, 2}), ParagraphRecord(), TextRecord(kFont, "covered"),
         CellRecord({1, 0, 0, 1440}), ParagraphRecord(), TextRecord(kFont, "C"),
         CellRecord({1, 1, 1440, 2880, 0, 0x00, 0x00, 0, 2, 1, 0}), ParagraphRecord(), TextRecord(kFont, "D"),
         TableEndRecord()});
  Layout(700);
  const std::vector<CKRVROTableCell*> cells = Cells();
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[1]->y, cells[0]->y) << "the covered cell holds its place in row 0";
  EXPECT_EQ(cells[3]->y, cells[1]->y) << "the span starts at the covered cell above";
  EXPECT_EQ(cells[3]->y + cells[3]->height, cells[2]->y + cells[2]->height) << "and ends with row 1";
  Draw();
  const int left = cells[3]->x, top = cells[3]->y;
  // The area is the part of the span that lies in row 0, where the covered cell would have painted
  // its background.
  EXPECT_EQ(CountIn({left, top, left + cells[3]->width, top + cells[1]->height}, PaletteColor(2)), 0)
      << "the covered cell's red background is not drawn";
  // The first and last pixel rows are left out so that horizontal borders cannot satisfy the
  // check.
  EXPECT_GT(CountIn({left, top + 1, left + 1, top + cells[1]->height - 1}, kBlack), 0)
      << "the span's dotted left border runs from the top of row 0";
}

TEST_F(TablesTest, BordersOfWidthZeroAreDotted) {
  Build({ParagraphRecord(), TableRecord(), CellRecord({0, 0, 1440, 2880, 0, 0x00}), ParagraphRecord(),
         TextRecord(kFont, "A"), CellRecord({0, 1, 2880, 4320, 0, 0x55}), ParagraphRecord(), TextRecord(kFont, "B"),
         TableEndRecord()});
  Layout(700);
  const std::vector<CKRVROTableCell*> cells = Cells();
  Draw();
  // Two outer edges are measured, the first cell's left and the second cell's right, because the
  // edge between the cells belongs to both. Trimming a pixel at top and bottom keeps the
  // horizontal borders out of the counts.
  const int x0 = cells[0]->x, top = cells[0]->y + 1, bottom = cells[0]->y + cells[0]->height - 1;
  const int dotted = CountIn({x0, top, x0 + 1, bottom}, kBlack);
  // A dotted line must have some black pixels but fewer than the rows measured; a solid one has
  // exactly one per row.
  EXPECT_GT(dotted, 0);
  EXPECT_LT(dotted, bottom - top) << "gaps between the dots";
  const int x1 = cells[1]->x + cells[1]->width - 1;
  EXPECT_EQ(CountIn({x1, top, x1 + 1, bottom}, kBlack), bottom - top) << "a solid one-pixel border";
}

TEST_F(TablesTest, SectionTitleBarsAndBorderStyles) {
  // The border style occupies the top four bits of the flags, so style 5 is stored as 0x50000000.
  auto section = [](uint32_t style, uint32_t fontId) {
    return WordRecord(0xFFAC, LongBytes(style << 28) + LongBytes(fontId) + "Details");
  };
  for (uint32_t style = 0; style <= 5; ++style) {
    Clear();
    Build({ParagraphRecord(), section(style, 0x06000001), ParagraphRecord(), TextRecord(kFont, "Inside"),
           HotspotEndRecord()});
    Layout(700);
    auto* bar = static_cast<CKRVROSection*>(Find(*m_document, RO_KIND_SECTION));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetTitleHeight(), 17) << "a title under 12 pixels";
    const CKRVRO* inside = Find(*bar, RO_KIND_PARAGRAPH);
    // Style 1 draws no lines and adds no height; the other styles add 15 pixels below the body.
    EXPECT_EQ(bar->height, 17 + inside->height + (style == 1 ? 0 : 15)) << style;
    Draw();
    // Positions are relative to the parent, so the bar's own y is added to that of the document's
    // first paragraph.
    const int top = bar->y + Find(*m_document, RO_KIND_PARAGRAPH)->y;
    // A single pixel column, 400 to the right of the bar's start, crosses the horizontal lines
    // away from the short title and body text. The count is therefore the summed thickness of the
    // lines: style 4 gives 3 + 3 = 6.
    const int lines = CountIn({bar->x + 400, top + 10, bar->x + 401, top + bar->height + 1}, PaletteColor(0));
    const int expected[] = {2 + 1, 0, 1 + 1, 2 + 2, 3 + 3, 2 + 2};
    EXPECT_EQ(lines, expected[style]) << "lines under the title and at the end, style " << style;
  }
}

// The flags 0x0282 occur twice on purpose. They do not settle the control kind alone: with the
// extended record the field is a combobox, and without it the name stays bare.
TEST_F(TablesTest, LayoutFieldsAreLabelledByTheirControlKind) {
  const std::string extendedCombobox = WordRecord(0xFFB0, LongBytes(0x40000000) + std::string(12, '\0'));
  const struct {
    uint16_t flags;
    bool extended;
    const char16_t* name;
  } cases[] = {
      {0x0080, false, u"F ( static text )"},       {0x0082, false, u"F ( edit control )"},
      {0x4282, false, u"F ( checkbox )"},          {0x8282, false, u"F ( radio buttons )"},
      {0x0282, true, u"F ( combobox )"},           {0x0282, false, u"F"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> records{ParagraphRecord(), ByteRecord(183, std::string(26, '\0')), ParagraphRecord(),
                                     ByteRecord(186, std::string(40, '\0'))};
    // The extended record has to come before the field record it describes.
    if (c.extended) records.push_back(extendedCombobox);
    records.push_back(FieldRecordOf("F", c.flags));
    records.push_back(ByteRecord(185, std::string(16, '\0')));
    Build(records);
    // Layout fields are found under the base kind, so the cast relies on the field being the first
    // such object in the tree.
    auto* field = static_cast<CKRVROLayoutField*>(Find(*m_document, RO_KIND_BASE));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetName(), c.name) << c.flags;
  }
}

// Nothing is compared with expected pixels; the checks are that Build and Layout return 0 and that
// drawing finishes. The last cell, at row 254 and column 63 with spans of 255, lies far outside
// the grid in each run, whatever the mutation did.
TEST_F(TablesTest, DamagedCellsDrawWithinBounds) {
  // Rows, columns and spans past the grid, border and background bytes changed at random:
  // every damaged table builds, lays out and draws (the sanitizer build checks the reads).
  const std::string cell = CellRecord({0, 1, 1440, 2880, 20, 0x55, 0x0D, 0, 2, 2, 2});
  damage::ForEachMutation(damage::Bytes(cell.begin(), cell.end()), [&](const damage::Bytes& bytes) {
    const std::string damaged(bytes.begin(), bytes.end());
    // Flag 0x0001 selects the fit-to-window columns, so each mutation goes through both ways of
    // placing the columns.
    for (uint16_t flags : {0x0000, 0x0001}) {
      Build({ParagraphRecord(), TableRecord(flags), CellRecord({0, 0, 0, 1440}), ParagraphRecord(),
             TextRecord(kFont, "A"), damaged, ParagraphRecord(), TextRecord(kFont, "B"),
             CellRecord({254, 63, 0, 1440, 0, 0x55, 0x04, 0, 255, 255}), TableEndRecord()});
      Layout(700);
      Draw();
    }
  }, 300, 2);
}

}  // namespace

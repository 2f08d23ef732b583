// Newer tables: colour schemes drawn into cells, the tab strip of tabbed tables (one page
// or every row), and cells painted with a gradient.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderObjectRecords.h"
#include "RenderTestSupport.h"
#include "render/document/RTDoc.h"
#include "render/objects/R5Tables.h"
#include "render/routines/RenderContext.h"
#include "render/tree/PreviewTabs.h"

namespace {

// The tests build a table from records, lay it out and draw it in one call, then sample the canvas
// inside its cells or along its tab strip. Table makes the records, Draw returns the table found
// in the first paragraph, and Cells lists its cells. Whether tabbed tables show all rows is asked
// through a callback that reads a flag, so the flag has to be set before Draw. Drawing twice in a
// test needs Clear in between, or the earlier picture would still be on the canvas.
constexpr uint32_t kFont = 0x0A000001;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// It lives outside the fixture because the query lambda captures nothing and can reach only such a
// variable.
bool g_allRows = false;

class R5TablesTest : public testing::Test {
 protected:
  void SetUp() override { SetAllTabRowsQuery([] { return g_allRows; }); }
  void TearDown() override {
    // Both the flag and the query outlast a single test, so they are put back for whatever runs
    // next.
    g_allRows = false;
    SetAllTabRowsQuery(nullptr);
  }
  // Each call replaces the document, so tables and cells from an earlier call must not be used
  // afterwards.
  CKRVROR5Table& Draw(const std::vector<std::string>& records) {
    m_composite = Composite(RichTextValue(records));
    m_document = std::make_unique<CKRVRORTDoc>(nullptr);
    KRVRecordCursor cursor = KRVRecordCursor::Begin(*m_composite);
    EXPECT_EQ(m_document->Build(m_composite.get(), &cursor), 0u);
    EXPECT_EQ(m_document->Layout(m_context.get(), 700, 0), 0u);
    m_document->Draw(0, m_context.get());
    for (auto& child : m_document->GetChildren().front()->GetChildren())
      if (child->GetKind() == RO_KIND_NEWER_TABLE) return static_cast<CKRVROR5Table&>(*child);
    ADD_FAILURE() << "no newer table";
    return *static_cast<CKRVROR5Table*>(nullptr);
  }
  // The cells come in the order of their records, row by row: cell (r, c) is at r * columns + c.
  std::vector<CKRVROR5TableCell*> Cells(CKRVROR5Table& table) {
    std::vector<CKRVROR5TableCell*> cells;
    for (auto& child : table.GetChildren())
      if (child->GetKind() == RO_KIND_NEWER_TABLE_CELL) cells.push_back(static_cast<CKRVROR5TableCell*>(child.get()));
    return cells;
  }
  // A table of rows x columns one-inch cells with a text each.
  std::vector<std::string> Table(uint8_t rows, uint8_t columns, uint16_t tableFlags, uint8_t kind = 0,
                                 uint8_t cellFlags = 0, const std::string& cellColour = "") {
    std::vector<std::string> records{ParagraphRecord(), PreTableRecord(rows, columns, kind), TableRecord(tableFlags)};
    for (uint8_t r = 0; r < rows; ++r)
      for (uint8_t c = 0; c < columns; ++c) {
        // Edges are in twips from the table's left: column 2 runs from 2880 to 4320, that is 192
        // to 288 pixels.
        records.push_back(CellRecord({r, c, uint16_t(1440 * c), uint16_t(1440 * (c + 1)), 0, 0x55, cellFlags}));
        // The colour record follows the cell record it belongs to and comes before the cell's
        // contents.
        if (!cellColour.empty()) records.push_back(cellColour);
        records.push_back(ParagraphRecord());
        records.push_back(TextRecord(kFont, "x"));
      }
    records.push_back(TableEndRecord());
    return records;
  }

  // The context is bound to the canvas's device context, so the two are replaced together.
  void Clear() {
    m_canvas = std::make_unique<RenderCanvas>(800, 600);
    m_context = std::make_unique<CKRVRenderContext>(m_canvas->dc());
  }
  std::unique_ptr<RenderCanvas> m_canvas = std::make_unique<RenderCanvas>(800, 600);
  std::unique_ptr<CKRVRenderContext> m_context = std::make_unique<CKRVRenderContext>(m_canvas->dc());
  std::unique_ptr<CKRVItemComposite> m_composite;
  std::unique_ptr<CKRVRORTDoc> m_document;
};

TEST_F(R5TablesTest, SchemesPaintTheSampledCells) {
  // Alternate rows: odd rows in scheme colour 1 (red), even rows in 2 (green); the last
  // column alone in 1.
  const struct {
    uint16_t flags;
    COLORREF expected[4];  // cells (0,0) (0,2) (1,0) (1,2)
  } cases[] = {
      {0x0800, {RGB(0, 0xC0, 0), RGB(0, 0xC0, 0), RGB(0xC0, 0, 0), RGB(0xC0, 0, 0)}},
      {0x4000, {RGB(0, 0xC0, 0), RGB(0xC0, 0, 0), RGB(0, 0xC0, 0), RGB(0xC0, 0, 0)}},
  };
  for (const auto& c : cases) {
    Clear();
    CKRVROR5Table& table = Draw(Table(2, 3, c.flags));
    const std::vector<CKRVROR5TableCell*> cells = Cells(table);
    ASSERT_EQ(cells.size(), 6u);
    // With three columns, (0,0), (0,2), (1,0) and (1,2) are indexes 0, 2, 3 and 5.
    const CKRVROR5TableCell* sampled[4] = {cells[0], cells[2], cells[3], cells[5]};
    for (int i = 0; i < 4; ++i) {
      // A cell's y counts from its table and the table's from its paragraph, so all three are
      // added. The sample lies near the bottom right corner, inside the border and away from the
      // text.
      const int top = table.y + m_document->GetChildren().front()->y + sampled[i]->y;
      EXPECT_EQ(m_canvas->At(sampled[i]->x + sampled[i]->width - 4, top + sampled[i]->height - 3), c.expected[i])
          << std::hex << c.flags << " cell " << i;
    }
  }
}

TEST_F(R5TablesTest, TabbedTablesShowOnePageOrEveryRow) {
  CKRVROR5Table& onePage = Draw(Table(3, 1, 0x0100, TABLE_KIND_TABS));
  std::vector<CKRVROR5TableCell*> cells = Cells(onePage);
  // One page: row 0 under a 21-pixel strip; rows 1 and 2 only as tabs.
  const int top = m_document->GetChildren().front()->y + onePage.y;
  EXPECT_EQ(cells[0]->y, 0);
  EXPECT_GT(m_canvas->CountNot({0, top + 21, 800, top + 21 + cells[0]->height}, kWhite), 0);
  // Tabs stand 11 pixels apart: ink in each tab's run, a gap between.
  int tabs = 0;
  bool inTab = false;
  // A one-pixel column is tested at each x, and a tab is counted only where ink begins after a
  // blank column, so a wide tab still counts once.
  for (int x = onePage.x; x < onePage.x + 300; ++x) {
    const bool ink = m_canvas->CountNot({x, top + 6, x + 1, top + 16}, kWhite) > 0;
    tabs += ink && !inTab;
    inTab = ink;
  }
  EXPECT_EQ(tabs, 3);

  // The height is copied now because the next Draw destroys the table behind the reference.
  const int onePageHeight = onePage.height;
  g_allRows = true;
  Clear();
  CKRVROR5Table& allRows = Draw(Table(3, 1, 0x0100, TABLE_KIND_TABS));
  // Three strips instead of one add 2 * 21 = 42 pixels, and the contents of rows 1 and 2 come on
  // top, hence strictly greater.
  EXPECT_GT(allRows.height, onePageHeight + 2 * 21) << "every row under its own tab";
}

TEST_F(R5TablesTest, GradientCellsPaintFromOneColourToTheOther) {
  // A cell colour record of two colour values (flag 0x10): red to blue, across.
  const std::string colours = ByteRecord(211, WordBytes(0x11) + std::string{char(0xFF), 0, 0, 0} + WordBytes(1) +
                                                  std::string{0, 0, char(0xFF), 0});
  CKRVROR5Table& table = Draw(Table(1, 1, 0, 0, 0x01 | 0x10 | 0x40, colours));
  CKRVROR5TableCell* cell = Cells(table)[0];
  const int top = m_document->GetChildren().front()->y + table.y + cell->y + cell->height - 3;
  const COLORREF left = m_canvas->At(cell->x + 3, top), right = m_canvas->At(cell->x + cell->width - 4, top);
  // The samples lie a few pixels inside the edges, where the colours are already mixed, so the two
  // ends are compared with each other and not with pure red and blue.
  EXPECT_GT(GetRValue(left), GetRValue(right));
  EXPECT_LT(GetBValue(left), GetBValue(right));
}

}  // namespace

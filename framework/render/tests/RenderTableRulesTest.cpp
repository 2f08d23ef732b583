// The arithmetic of tables: fit-to-window columns, shared columns around fixed ones, the
// grid of cell origins that spanning cells read, and the colour-scheme rules.
#include <gtest/gtest.h>

#include <vector>

#include "render/objects/TableColourScheme.h"
#include "render/objects/TableColumns.h"

namespace {

TEST(TableColumns, FitToWindowSharesTheWidth) {
  // Two cells of one row, shares of 10 twentieths each.
  std::vector<ColumnCell> cells{{0, 0, 0, 1, 10, 100, 500}, {0, 1, 0, 1, 10, 500, 900}};
  FitClassicColumns(cells, AvailableTwips(1000, 96), 0);  // 13560 twips
  EXPECT_EQ(cells[0].left, 100);
  EXPECT_EQ(cells[0].right, 100 + 10 / 20 * 13560 / 1440);
  // Integer arithmetic in its order: a share below 20 counts nothing alone.
  EXPECT_EQ(cells[0].right - cells[0].left, 0);

  std::vector<ColumnCell> wide{{0, 0, 0, 1, 40, 0, 100}, {0, 1, 0, 1, 60, 100, 200}, {1, 0, 0, 1, 100, 0, 200}};
  FitClassicColumns(wide, 2880 * 2, 0);
  EXPECT_EQ(wide[0].right, 2 * 5760 / 1440);
  EXPECT_EQ(wide[1].left, wide[0].right);
  EXPECT_EQ(wide[1].right, wide[0].right + 3 * 5760 / 1440);
  EXPECT_EQ(wide[2].left, 0);  // a new row restarts at its stored edge
  // A covered cell carries its share into the next one, which gets both.
  std::vector<ColumnCell> merged{{0, 0, 0x04, 1, 20, 0, 0}, {0, 1, 0, 1, 20, 0, 0}};
  FitClassicColumns(merged, 1440 * 10, 0);
  EXPECT_EQ(merged[1].right - merged[1].left, 2 * 10);
}

TEST(TableColumns, FixedColumnKeepsItsWidthWhenTheWindowNarrows) {
  auto cells = [] {
    return std::vector<ColumnCell>{{0, 0, 0, 1, 0, 0, 2000}, {0, 1, 0, 1, 14400, 2000, 6000},
                                   {0, 2, 0, 1, 14400, 6000, 10000}};
  };
  for (int32_t window : {14400, 7200}) {
    std::vector<ColumnCell> row = cells();
    FitNewerColumns(row, window, 0, 0x1);
    EXPECT_EQ(row[0].right - row[0].left, 2000) << window;
    EXPECT_EQ(row[1].right - row[1].left, (window - 2000) / 2) << window;
    EXPECT_EQ(row[2].left, row[1].right) << window;
  }
  // Half a twip rounds down; fixed bits beyond column 31 fix nothing.
  std::vector<ColumnCell> half{{0, 40, 0, 1, 1, 0, 0}};
  FitNewerColumns(half, 14400, 0, 0xFFFFFFFF);
  EXPECT_EQ(half[0].right, 0);
}

TEST(TableColumns, GridChecksEveryCellAndSpan) {
  CKRVCellOriginGrid grid(CLASSIC_TABLE_ROWS, CLASSIC_TABLE_COLUMNS);
  grid.Store(0, 1, 30, 2);
  grid.Store(300, 1, 99, 99);  // outside: not stored
  grid.Store(1, 64, 99, 99);
  int32_t x = -1, y = -1;
  EXPECT_TRUE(grid.FindSpanOrigin(1, 1, 2, 1, &x, &y));  // two rows: the cell above
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 2);
  EXPECT_TRUE(grid.FindSpanOrigin(0, 1, 5, 1, &x, &y));  // a span above row 0 starts there
  EXPECT_FALSE(grid.FindSpanOrigin(2, 2, 1, 1, &x, &y));  // no cell began there
  EXPECT_FALSE(grid.FindSpanOrigin(400, 3, 2, 1, &x, &y));
  EXPECT_FALSE(grid.FindSpanOrigin(3, 200, 1, 2, &x, &y));
  CKRVCellOriginGrid empty(0, 0);
  empty.Store(0, 0, 1, 1);
  EXPECT_FALSE(empty.FindSpanOrigin(0, 0, 1, 1, &x, &y));
}

TEST(TableColourScheme, EachRuleChoosesByRowAndColumn) {
  using C = SchemeColour;
  constexpr C F = C::First, S = C::Second;
  // Cells sampled (row, column) in a table of 3 columns: (0,0) (0,1) (1,0) (1,2) (2,1).
  const struct {
    uint16_t flags;
    C expected[5];
  } cases[] = {
      {0x6F80, {F, F, F, F, F}},
      {0x0800, {S, S, F, F, S}},
      {0x0400, {S, F, S, S, F}},
      {0x0100, {F, F, S, S, S}},
      {0x0200, {F, S, F, S, S}},
      {0x0080, {F, F, F, S, S}},
      {0x4000, {S, S, S, F, S}},
      {0x2000, {F, F, S, F, S}},
      {0x0900, {S, S, F, F, S}},  // alternate rows win over the first row
      {0x0000, {C::None, C::None, C::None, C::None, C::None}},
  };
  const uint32_t samples[5][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 2}, {2, 1}};
  for (const auto& c : cases)
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(ChooseSchemeColour(c.flags, samples[i][0], samples[i][1], 3), c.expected[i])
          << std::hex << c.flags << " cell " << i;
}

}  // namespace

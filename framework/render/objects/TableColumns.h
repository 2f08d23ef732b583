// Column arithmetic of tables: the grid of cell origins that spanning cells take their
// place from, and the recomputed column edges of tables that fit the window (classic) or
// share the window among their columns around fixed-width ones (newer tables).
#pragma once
#include <cstdint>
#include <span>
#include <vector>

// The classic table's grid size (stored tables never exceed it).
constexpr uint32_t CLASSIC_TABLE_ROWS = 255, CLASSIC_TABLE_COLUMNS = 64;

// Where the cells of a table begin, by row and column. Every access is checked against the
// grid: a cell outside it is not stored, and a span reaching outside finds no origin.
class CKRVCellOriginGrid {
 public:
  CKRVCellOriginGrid(uint32_t rows, uint32_t columns);
  void Store(uint32_t row, uint32_t column, int32_t x, int32_t y);
  // The origin of the span of rowSpan x columnSpan cells ending at (row, column) (a span
  // reaching above row 0 or left of column 0 starts there); false when the start lies
  // outside the grid or no cell began there.
  bool FindSpanOrigin(uint32_t row, uint32_t column, uint32_t rowSpan, uint32_t columnSpan, int32_t* x,
                      int32_t* y) const;

 private:
  struct Origin {
    int32_t x, y;
    bool set;
  };
  uint32_t m_rows, m_columns;
  std::vector<Origin> m_origins;
};

// One cell as the column arithmetic sees it; left and right edges (twips) are rewritten.
struct ColumnCell {
  uint32_t row;
  uint32_t column;
  uint8_t flags;
  uint8_t columnSpan;
  uint16_t widthShare;
  int32_t left;
  int32_t right;
};

// Classic fit-to-window: `available` twips for the table beyond its left margin.
void FitClassicColumns(std::span<ColumnCell> cells, int32_t available, int32_t leftMargin);

// Newer tables: `available` twips shared by the columns that are not fixed (bit n of
// `fixedColumns` fixes column n) after the fixed widths and `margin` are taken off.
void FitNewerColumns(std::span<ColumnCell> cells, int32_t available, int32_t margin, uint32_t fixedColumns);

// The available width in twips of a window of `pixels` at `dpi`: one inch less.
int32_t AvailableTwips(int32_t pixels, int32_t dpi);

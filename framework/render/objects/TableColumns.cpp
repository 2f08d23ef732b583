// Cell origins and column edges of tables.
#include "render/objects/TableColumns.h"

#include <cmath>

#include "render/objects/RenderRecordLayouts.h"

// Computes where table cells lie. The grid remembers the origins of cells so that a cell ending a
// span can look up where the span began. The two Fit functions rewrite cell edges in place,
// walking the cells in order and starting each cell at the running edge of its row, so cells of
// one row must be adjacent and run from left to right.
CKRVCellOriginGrid::CKRVCellOriginGrid(uint32_t rows, uint32_t columns)
    : m_rows(rows), m_columns(columns), m_origins(static_cast<size_t>(rows) * columns, Origin{0, 0, false}) {}

void CKRVCellOriginGrid::Store(uint32_t row, uint32_t column, int32_t x, int32_t y) {
  if (row >= m_rows || column >= m_columns) return;
  m_origins[static_cast<size_t>(row) * m_columns + column] = Origin{x, y, true};
}

bool CKRVCellOriginGrid::FindSpanOrigin(uint32_t row, uint32_t column, uint32_t rowSpan, uint32_t columnSpan,
                                        int32_t* x, int32_t* y) const {
  // The test keeps the unsigned subtraction from wrapping: row 3 with a span of 2 starts at row 2,
  // while a span of 5 starts at row 0.
  const uint32_t startRow = rowSpan > row ? 0 : row - rowSpan + 1;
  const uint32_t startColumn = columnSpan > column ? 0 : column - columnSpan + 1;
  if (startRow >= m_rows || startColumn >= m_columns) return false;
  const Origin& origin = m_origins[static_cast<size_t>(startRow) * m_columns + startColumn];
  if (!origin.set) return false;
  *x = origin.x;
  *y = origin.y;
  return true;
}

// At 96 dpi, 960 pixels are 14400 twips, which leaves 12960. The product is taken in 64 bits so
// that large windows don't overflow, and a dpi of zero or less counts as a window of no width.
int32_t AvailableTwips(int32_t pixels, int32_t dpi) {
  if (dpi <= 0) return -TWIPS_PER_INCH;
  return static_cast<int32_t>(static_cast<int64_t>(pixels) * TWIPS_PER_INCH / dpi) - TWIPS_PER_INCH;
}

namespace {
// A cell's width share counts twentieths of the available width (classic tables) or
// 28800ths (newer tables: the share of 20 x 1440).
constexpr int64_t kClassicShareUnit = 20, kNewerShareUnit = 28800;

// The running edge of a row: each row starts again at its first cell's stored left edge.
struct RowEdge {
  bool started = false;
  uint32_t row = 0;
  int64_t edge = 0;
  int64_t StartAt(const ColumnCell& cell) {
    // Reads the stored left edge, so it must run before the caller overwrites cell.left.
    if (!started || cell.row != row) edge = cell.left;
    started = true;
    row = cell.row;
    return edge;
  }
};

// Nearest integer, a fraction of exactly one half rounding down.
int32_t RoundHalfDown(double value) { return static_cast<int32_t>(std::ceil(value - 0.5)); }
}  // namespace

void FitClassicColumns(std::span<ColumnCell> cells, int32_t available, int32_t leftMargin) {
  RowEdge row;
  int64_t carried = 0;
  for (ColumnCell& cell : cells) {
    const int64_t edge = row.StartAt(cell);
    // The share is cut to whole twentieths first: 7200 becomes 360, and 360 x 12960 / 1440 gives
    // 3240 twips, a quarter of the width.
    const int64_t width = (cell.widthShare + carried) / kClassicShareUnit * (available - leftMargin) / TWIPS_PER_INCH;
    cell.left = static_cast<int32_t>(edge);
    cell.right = static_cast<int32_t>(edge + width);
    // A cell with flag 0x04 leaves the row edge where it is and passes its share on, so the
    // spanning cell that follows starts at the same edge and covers both shares.
    if (cell.flags & 0x04)
      carried += cell.widthShare;
    else
      row.edge = cell.right;
    if (cell.columnSpan >= 2) carried = 0;
  }
}

void FitNewerColumns(std::span<ColumnCell> cells, int32_t available, int32_t margin, uint32_t fixedColumns) {
  // The mask has 32 bits; the column test avoids an undefined shift and makes later columns share
  // the width.
  auto isFixed = [fixedColumns](uint32_t column) { return column < 32 && (fixedColumns >> column) & 1u; };
  int64_t fixedWidth = 0;
  int64_t lastCounted = -1;
  for (const ColumnCell& cell : cells)
    if (cell.row == 0 && isFixed(cell.column) && static_cast<int64_t>(cell.column) > lastCounted) {
      fixedWidth += cell.right - cell.left;
      lastCounted = cell.column;
    }
  const int64_t shared = available - fixedWidth - margin;
  RowEdge row;
  for (ColumnCell& cell : cells) {
    const int64_t edge = row.StartAt(cell);
    // Taken before the edges are rewritten, since a fixed column may move but keeps this width.
    const int64_t oldWidth = cell.right - cell.left;
    const int64_t width = isFixed(cell.column)
                              ? oldWidth
                              : RoundHalfDown(static_cast<double>(cell.widthShare) * shared / kNewerShareUnit);
    cell.left = static_cast<int32_t>(edge);
    cell.right = static_cast<int32_t>(edge + width);
    row.edge = cell.right;
  }
}

// The classic table and its cells: cells placed in rows by their records, spanning cells
// taking their origin from the grid of cell origins, fit-to-window columns recomputed for
// each window width, and cells drawn with their background, clip and borders.
#pragma once
#include <cstdint>
#include <memory>

#include <vector>

#include "render/objects/TableColumns.h"
#include "render/routines/ColorValue.h"
#include "render/tree/RenderObject.h"

class CKRVROTableCell;
struct ODS_TABLE_CELL_RECORD;

// Stacks the cells of a table in rows from its top: a row finishes when the row number
// changes and its cells stretch to the row's bottom; covered cells store their origin in
// the grid, and a spanning cell takes the origin where its span starts and reaches to its
// own right edge.
class CKRVTableRows {
 public:
  CKRVTableRows(uint32_t rows, uint32_t columns, int top);
  void Place(CKRVRO* cell, const ODS_TABLE_CELL_RECORD& record, int x, int spanRight);
  // Stretches the last row's cells and answers its height (not added to the top).
  int FinishLast();
  // The height of the finished rows with the top.
  int GetHeight() const { return m_height; }

 private:
  CKRVCellOriginGrid m_grid;
  int m_height;
  int m_rowHeight = 0;
  bool m_started = false;
  uint8_t m_row = 0;
  std::vector<CKRVRO*> m_cells;

  void StretchRow();
};

// Record kinds of tables (signed 16-bit signatures).
enum : int16_t {
  RO_RECORD_TABLE = 163,
  RO_RECORD_TABLE_CELL = 164,
  RO_RECORD_TABLE_END = 165,
  RO_RECORD_NEWER_TABLE = 207,
  RO_RECORD_NEWER_CELL = 208,
  RO_RECORD_NEWER_TABLE_END = 209,
};

class CKRVROTable : public CKRVRO {
 public:
  static std::unique_ptr<CKRVRO> Create(const CKRVCDRecord& record);
  int GetKind() const override { return RO_KIND_TABLE; }
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Layout(CKRVRenderContext* context, int width, int mode) override;
  KRVSTATUS ApplyStyle(int width, int mode) override;

 protected:
  // The width of the last successful layout (-1 before the first).
  int m_laidOutWidth = -1;

  // Moves the paragraphs of a cell with its edges, once per available width.
  void ShiftCellParagraphs(CKRVROTableCell* cell, int oldLeft, int oldRight, int availableWidth);
  // Clears the laid-out flags of every object below the table.
  void ClearCellLayouts();
};

class CKRVROTableCell : public CKRVRO {
 public:
  int GetKind() const override { return RO_KIND_TABLE_CELL; }
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS ApplyStyle(int width, int mode) override;
  void Draw(int offset, CKRVRenderContext* context) override;

  // The cell's record kind (164, or 208 in newer tables).
  int16_t GetRecordKind() const;

  // Edges in twips: layout state, rewritten by a recomputing table.
  int leftEdge = 0;
  int rightEdge = 0;

 protected:
  // Builds the cell's paragraphs until the next cell or the table's end.
  KRVSTATUS BuildContent(CKRVItemComposite* item, KRVRecordCursor* cursor);

  // Draws the four borders of `rect` from the cell record's widths with pens of `colour`.
  void DrawBorders(const RECT& rect, CKRVRenderContext* context, const KRVColorValue& colour) const;
};

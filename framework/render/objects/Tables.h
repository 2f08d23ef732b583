// The classic table and its cells: cells placed in rows by their records, spanning cells
// taking their origin from the grid of cell origins, fit-to-window columns recomputed for
// each window width, and cells drawn with their background, clip and borders.
#pragma once
#include <cstdint>
#include <memory>

#include "render/routines/ColorValue.h"
#include "render/tree/RenderObject.h"

class CKRVROTableCell;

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

  // Edges in twips: layout state, rewritten by a recomputing table.
  int leftEdge = 0;
  int rightEdge = 0;

 protected:
  // Builds the cell's paragraphs until the next cell or the table's end.
  KRVSTATUS BuildContent(CKRVItemComposite* item, KRVRecordCursor* cursor);
  // The cell's record kind (164, or 208 in newer tables).
  int16_t CellRecordKind() const;
  // Draws the four borders of `rect` from the cell record's widths with pens of `colour`.
  void DrawBorders(const RECT& rect, CKRVRenderContext* context, const KRVColorValue& colour) const;
};

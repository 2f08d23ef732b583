// Classic tables and their cells.
#include "render/objects/Tables.h"

#include <algorithm>
#include <vector>

#include "render/document/DocCore.h"
#include "render/document/Paragraph.h"
#include "render/document/RTDoc.h"
#include "render/objects/RenderObjectSupport.h"
#include "render/objects/RenderRecordLayouts.h"
#include "render/objects/TableColumns.h"
#include "render/routines/RenderContext.h"
#include "render/routines/RenderPalette.h"
#include "richtext/buffer/RecordReader.h"

namespace {

// The layout mode that asks every table to lay out again.
constexpr int kRelayoutMode = 4;

bool IsCellKind(int16_t kind) { return kind == RO_RECORD_TABLE_CELL || kind == RO_RECORD_NEWER_CELL; }
bool IsTableEnd(int16_t kind) { return kind == RO_RECORD_TABLE_END || kind == RO_RECORD_NEWER_TABLE_END; }

// Leaves the flag of the object itself alone; the table clears its own in Layout.
void ClearBelow(CKRVRO* object) {
  for (auto& child : object->GetChildren()) {
    child->SetLaidOut(false);
    ClearBelow(child.get());
  }
}

// The border widths of a cell (left, top, right, bottom): 4-bit fields of the border word
// with cell flag 0x02, else 2-bit fields of the border byte.
void BorderWidths(const ODS_TABLE_CELL_RECORD& cell, int widths[4]) {
  const bool word = (cell.Flags & CELL_BORDER_WORD) != 0;
  const uint32_t bits = word ? cell.BorderWord : cell.Border;
  const int size = word ? 4 : 2, mask = word ? 0xF : 0x3;
  // The fields are stored as left, right, top, bottom from the low end, while the result runs
  // left, top, right, bottom. A border word of 0x4321 gives the widths 1, 3, 2, 4.
  const int left = bits & mask, right = bits >> size & mask, top = bits >> 2 * size & mask,
            bottom = bits >> 3 * size & mask;
  widths[0] = left;
  widths[1] = top;
  widths[2] = right;
  widths[3] = bottom;
}

}  // namespace

// ---- Table ----

std::unique_ptr<CKRVRO> CKRVROTable::Create(const CKRVCDRecord&) { return std::make_unique<CKRVROTable>(); }

// Takes in the records before the first cell, then the cells, then the one record that stopped the
// last cell. Running out of records before that closing record is an error, as is a table without
// cells.
KRVSTATUS CKRVROTable::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  while (!cursor->AtEnd() && cursor->Record().GetKind() != RO_RECORD_TABLE_CELL)
    if (KRVSTATUS status = CreateCDRecordChild(item, cursor)) return status;
  while (CursorAt(cursor, RO_RECORD_TABLE_CELL)) {
    auto cell = std::make_unique<CKRVROTableCell>();
    CKRVRO* built = cell.get();
    // The cell joins the tree before it is built; the table owns it even if its Build fails.
    AddChild(std::move(cell));
    if (KRVSTATUS status = built->Build(item, cursor)) return status;
  }
  return cursor->AtEnd() ? MSG_ENTRY_NOT_FOUND : CreateCDRecordChild(item, cursor);
}

void CKRVROTable::ClearCellLayouts() { ClearBelow(this); }

// Must be called after the cell has its new edges, since the shift is new edge minus old edge. A
// left edge going from 1440 to 1080 turns a left margin of 1540 into 1180.
void CKRVROTable::ShiftCellParagraphs(CKRVROTableCell* cell, int oldLeft, int oldRight, int availableWidth) {
  auto* document = dynamic_cast<CKRVRORTDoc*>(FindDocument());
  if (!document) return;
  for (auto& child : cell->GetChildren()) {
    if (child->GetKind() != RO_KIND_PARAGRAPH) continue;
    KRVParagraphDefinition* definition = document->GetDefinition(static_cast<CKRVROPar*>(child.get())->GetStyleId());
    // Paragraphs refer to definitions by style id and may share one. The recorded width keeps a
    // second paragraph with the same style from adding the same shift again.
    if (!definition || definition->shiftedWidth == availableWidth) continue;
    ODS_PARAGRAPH_DEFINITION_RECORD& format = definition->format;
    const int leftShift = cell->leftEdge - oldLeft, rightShift = cell->rightEdge - oldRight;
    format.LeftMargin = static_cast<uint16_t>(format.LeftMargin + leftShift);
    format.FirstLineMargin = static_cast<uint16_t>(format.FirstLineMargin + leftShift);
    format.RightMargin = static_cast<uint16_t>(format.RightMargin + rightShift);
    definition->shiftedWidth = availableWidth;
  }
}

// Does nothing when the width is unchanged, unless the mode forces a new layout. For a table that
// fits the window, the cell edges and paragraph margins are recomputed before the base layout,
// which works from them.
KRVSTATUS CKRVROTable::Layout(CKRVRenderContext* context, int availableWidth, int mode) {
  if (availableWidth == m_laidOutWidth && mode != kRelayoutMode) return 0;
  SetLaidOut(false);
  ODS_TABLE_BEGIN_RECORD table;
  ReadRecord(*this, RO_RECORD_TABLE, ODS_TABLE_BEGIN, &table);
  if (table.Flags & TABLE_FIT_TO_WINDOW) {
    std::vector<ColumnCell> columns;
    std::vector<CKRVROTableCell*> cells;
    for (auto& child : GetChildren()) {
      if (child->GetKind() != RO_KIND_TABLE_CELL) continue;
      auto* cell = static_cast<CKRVROTableCell*>(child.get());
      ODS_TABLE_CELL_RECORD record;
      ReadRecord(*cell, RO_RECORD_TABLE_CELL, ODS_TABLE_CELL, &record);
      // The entries of columns and cells are pushed in pairs, so the same index names the same
      // cell in both when the results are copied back.
      columns.push_back({record.Row, record.Column, record.Flags, record.ColumnSpan, record.WidthShare,
                         cell->leftEdge, cell->rightEdge});
      cells.push_back(cell);
    }
    FitClassicColumns(columns, AvailableTwips(availableWidth, DocumentDpiX(*this)), table.LeftMargin);
    for (size_t i = 0; i < cells.size(); ++i) {
      // The old edges must be kept before the new ones are stored, or the paragraph shift would
      // come out as zero.
      const int oldLeft = cells[i]->leftEdge, oldRight = cells[i]->rightEdge;
      cells[i]->leftEdge = columns[i].left;
      cells[i]->rightEdge = columns[i].right;
      ShiftCellParagraphs(cells[i], oldLeft, oldRight, availableWidth);
    }
    // The cells' contents were laid out for the old edges and margins, so their flags are cleared
    // to have them laid out again.
    ClearCellLayouts();
  }
  const KRVSTATUS status = CKRVRO::Layout(context, availableWidth, mode);
  // A failed layout records 0, so a repeated request for the same nonzero width is tried again.
  m_laidOutWidth = status ? 0 : availableWidth;
  return status;
}

// Places the cells in child order and needs their heights to be known. With 2 pixels above and
// below, rows of 20 and 30 start at 2 and 22 and make the table 2 + 20 + 30 + 2 = 54 high.
KRVSTATUS CKRVROTable::ApplyStyle(int, int) {
  CKRVTableRows rows(CLASSIC_TABLE_ROWS, CLASSIC_TABLE_COLUMNS, 2);
  for (auto& child : GetChildren()) {
    if (child->GetKind() != RO_KIND_TABLE_CELL) continue;
    auto* cell = static_cast<CKRVROTableCell*>(child.get());
    ODS_TABLE_CELL_RECORD record;
    ReadRecord(*cell, RO_RECORD_TABLE_CELL, ODS_TABLE_CELL, &record);
    rows.Place(cell, record, DocumentPixels(*this, cell->leftEdge, false), DocumentPixels(*this, cell->rightEdge, false));
  }
  const int lastRow = rows.FinishLast();
  height = rows.GetHeight() + lastRow + 2;
  return 0;
}

// ---- Rows ----

CKRVTableRows::CKRVTableRows(uint32_t rows, uint32_t columns, int top) : m_grid(rows, columns), m_height(top) {}

void CKRVTableRows::StretchRow() {
  // Stretches by the bottom edge, not by the row height, so a spanning cell that starts in an
  // earlier row also reaches down to the bottom of this one.
  for (CKRVRO* cell : m_cells) cell->height = m_height + m_rowHeight - cell->y;
  m_cells.clear();
}

// Expects the cells row by row, since a change of row number closes the current row. The cell's
// own height must be set already; its position, and for a span its width, are set here.
void CKRVTableRows::Place(CKRVRO* cell, const ODS_TABLE_CELL_RECORD& record, int x, int spanRight) {
  if (m_started && record.Row != m_row) {
    StretchRow();
    m_height += m_rowHeight;
    m_rowHeight = 0;
  }
  m_started = true;
  m_row = record.Row;
  cell->x = x;
  cell->y = m_height;
  // Only covered cells leave an origin behind. The spanning cell comes last in its span, at the
  // bottom right, and looks up the covered cell at the top left.
  if (record.Flags & CELL_COVERED) m_grid.Store(record.Row, record.Column, cell->x, cell->y);
  if (record.RowSpan > 1 || record.ColumnSpan > 1) {
    int originX = 0, originY = 0;
    // Without a stored origin the cell stays at its own column and row, and its width is still
    // measured up to its own right edge.
    if (m_grid.FindSpanOrigin(record.Row, record.Column, record.RowSpan, record.ColumnSpan, &originX, &originY)) {
      cell->x = originX;
      cell->y = originY;
    }
    cell->width = spanRight - cell->x;
  }
  // Only the part below the current row's top counts. A spanning cell that starts at 2 and is 50
  // high asks for 30 from a row that starts at 22.
  m_rowHeight = std::max(m_rowHeight, cell->y + cell->height - m_height);
  m_cells.push_back(cell);
}

// Call it once after the last Place. GetHeight still leaves this row out afterwards, so the caller
// adds the answer itself.
int CKRVTableRows::FinishLast() {
  StretchRow();
  return m_rowHeight;
}

// ---- Cell ----

int16_t CKRVROTableCell::GetRecordKind() const {
  return FindRecord(*this, RO_RECORD_NEWER_CELL) ? RO_RECORD_NEWER_CELL : RO_RECORD_TABLE_CELL;
}

KRVSTATUS CKRVROTableCell::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  return BuildContent(item, cursor);
}

// Shared work of building a cell: the cell record first, then paragraphs and other records up to
// the next cell or table end.
KRVSTATUS CKRVROTableCell::BuildContent(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  CKRVRecordReader reader(cursor->Record().GetData(), cursor->Record().GetLength());
  ODS_TABLE_CELL_RECORD record{};
  // The edges are read while the cursor still stands on the cell record, because the next step
  // moves past it. A record too short to read leaves both edges at 0.
  if (reader.ReadOds(ODS_TABLE_CELL, &record)) {
    leftEdge = record.LeftEdge;
    rightEdge = record.RightEdge;
  }
  if (KRVSTATUS status = CreateCDRecordChild(item, cursor)) return status;
  while (!cursor->AtEnd()) {
    const int16_t kind = cursor->Record().GetKind();
    // The stopping record is left on the cursor, for the table to start the next cell from or to
    // take in as its end.
    if (IsCellKind(kind) || IsTableEnd(kind)) return 0;
    if (kind == RO_RECORD_PARAGRAPH) {
      auto paragraph = std::make_unique<CKRVROPar>();
      CKRVRO* built = paragraph.get();
      AddChild(std::move(paragraph));
      if (KRVSTATUS status = built->Build(item, cursor)) return status;
    } else if (KRVSTATUS status = CreateCDRecordChild(item, cursor)) {
      return status;
    }
  }
  // Records that run out inside a cell are an error, since a cell is closed by another cell or a
  // table end.
  return MSG_ENTRY_NOT_FOUND;
}

// Stacks the paragraphs between two equal margins: with a margin of 3 and two paragraphs of 14,
// they start at 3 and 17 and the cell is 34 high. These sizes are provisional, as Place may widen
// a spanning cell and StretchRow sets the final height.
KRVSTATUS CKRVROTableCell::ApplyStyle(int, int) {
  width = DocumentPixels(*this, rightEdge - leftEdge, false);
  ODS_TABLE_BEGIN_RECORD table;
  const CKRVRO* parent = GetParent();
  if (parent) ReadRecord(*parent, RO_RECORD_TABLE, ODS_TABLE_BEGIN, &table);
  const int margin =
      DocumentPixels(*this, (table.Flags & TABLE_SECOND_MARGINS) ? table.VerticalSpace2 : table.VerticalSpace, true);
  height = margin;
  for (auto& child : GetChildren()) {
    if (child->GetKind() != RO_KIND_PARAGRAPH) continue;
    child->y = height;
    height += child->height;
  }
  height += margin;
  return 0;
}

void CKRVROTableCell::DrawBorders(const RECT& rect, CKRVRenderContext* context, const KRVColorValue& colour) const {
  ODS_TABLE_CELL_RECORD record;
  ReadRecord(*this, GetRecordKind(), ODS_TABLE_CELL, &record);
  int widths[4];
  BorderWidths(record, widths);
  // The right and bottom of a RECT lie just outside it, so the lines are drawn one pixel further
  // in.
  const int right = rect.right - 1, bottom = rect.bottom - 1;
  // The corners run from bottom left clockwise, so that side i goes from corner i to i + 1 in the
  // order of BorderWidths: left, top, right, bottom.
  const POINT corners[5] = {{rect.left, bottom}, {rect.left, rect.top}, {right, rect.top}, {right, bottom},
                            {rect.left, bottom}};
  for (int side = 0; side < 4; ++side) {
    context->MoveTo(corners[side].x, corners[side].y);
    context->LineTo(corners[side + 1].x, corners[side + 1].y, colour, widths[side]);
  }
}

void CKRVROTableCell::Draw(int offset, CKRVRenderContext* context) {
  ODS_TABLE_CELL_RECORD record;
  if (ReadRecord(*this, RO_RECORD_TABLE_CELL, ODS_TABLE_CELL, &record)) return;
  // The area of a covered cell belongs to the cell that spans it, which paints it.
  if (record.Flags & CELL_COVERED) return;
  HDC dc = context->GetDC();
  const RECT rect{x, y + offset, x + width, y + offset + height};
  if (record.Flags & CELL_OWN_BACKGROUND) {
    const COLORREF previous = SetBkColor(dc, PaletteColor(static_cast<uint8_t>(record.BackgroundIndex)));
    // With no text and ETO_OPAQUE this just fills the rectangle with the background colour; it
    // comes before the contents so as not to paint over them.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    SetBkColor(dc, previous);
  }
  // Saving the device context lets the clip to the cell be undone after the contents are drawn.
  // The borders follow outside that clip, over the contents, so wide pens aren't cut at the cell's
  // edge.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  CKRVRO::Draw(offset, context);
  RestoreDC(dc, saved);
  DrawBorders(rect, context, KRVColorValue{1, 0, 0, 0, 0});
}

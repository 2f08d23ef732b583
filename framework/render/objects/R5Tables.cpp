// Newer tables and their cells.
#include "render/objects/R5Tables.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <vector>

#include "core/string/WideText.h"
#include "render/document/DocCore.h"
#include "render/objects/ImageDecoding.h"
#include "render/objects/PicturesAndRules.h"
#include "render/objects/RenderObjectSupport.h"
#include "render/objects/RenderRecordLayouts.h"
#include "render/objects/TableColourScheme.h"
#include "render/objects/TableColumns.h"
#include "render/routines/RenderContext.h"
#include "render/routines/RenderPalette.h"
#include "render/tree/PreviewTabs.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/records/CDTextBearingRecords.h"
#include "userdraw.h"

namespace {

// Stored offsets of the pre-table record.
constexpr uint16_t kPreFlags = 4, kPreRows = 8, kPreColumns = 9, kPreFixed = 10, kPreKind = 14, kPreMinimum = 16,
                   kPreScheme1 = 18, kPreScheme2 = 22, kPreInnerBorder = 26, kPreLength = 32;
// The cell colour record: its colour value after the byte header, a second one behind it.
constexpr uint16_t kCellColour = 2, kCellSecondColour = 8;
// The system face bit replaces the stored colour with the current button face colour; the gradient
// bit announces a second value behind the first.
constexpr uint16_t kColourSystemFace = 0x08, kColourGradient = 0x10;
// End colour for cells that ask for a gradient but have no second colour of their own.
constexpr KRVColorValue kDefaultGradientEnd{1, 0x0F, 0x0F, 0x0F, 0x0F};
// The background-image record and its repeat modes.
constexpr int16_t kBackgroundImageRecord = -18, kTabLabelRecord = -29, kResourceRecord = -136;
constexpr uint16_t kRepeatMode = 4;
// Any other mode, and a missing record, repeats the image both ways.
enum : uint16_t { REPEAT_ONCE = 1, REPEAT_DOWN = 2, REPEAT_ACROSS = 3, REPEAT_STRETCH = 5, REPEAT_CENTRE = 6 };
// Tabs: the font (face 1, 8 points), the gap between tabs and the tab's margins (pixels).
constexpr uint8_t kTabFace = 1, kTabPoints = 8, kTabItalic = 2;
// A tab's box starts kTabInset - kTabMargin = 5 pixels right of and below its position, and
// reaches kTabMargin beyond its text on the right.
constexpr int kTabGap = 11, kTabInset = 8, kTabMargin = 3;
// Forces a new layout even when the available width hasn't changed.
constexpr int kRelayoutMode = 4;

// The lowest byte is red: 0x00336699 becomes red 0x99, green 0x66 and blue 0x33.
KRVColorValue ColourOfRgb(uint32_t rgb) { return KRVColorValue{1, uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16), 0}; }

// Reads six bytes and leaves *value alone when they don't fit, so defaults set by the caller stay
// in place.
bool ReadColourAt(const CKRVCDRecord& record, uint16_t offset, KRVColorValue* value) {
  if (offset + 6u > record.GetLength()) return false;
  const uint8_t* at = record.GetData() + offset;
  *value = KRVColorValue{ReadLittleWord(at), at[2], at[3], at[4], at[5]};
  return true;
}

// Fills through the background colour of an empty opaque text output and restores that colour for
// later drawing.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
  const COLORREF previous = SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  SetBkColor(dc, previous);
}

// Rounds to the nearest integer with halves going down: 2.5 gives ceil(2.0) = 2, and 2.6 gives
// ceil(2.1) = 3.
int RoundHalfDown(double value) { return static_cast<int>(std::ceil(value - 0.5)); }

}  // namespace

// *pre is reset first, so on false the caller holds the default values and not those of an earlier
// read.
bool ReadPreTable(const CKRVRO& table, KRVPreTable* pre) {
  *pre = KRVPreTable{};
  const CKRVCDRecord* record = FindRecord(table, RO_RECORD_PRE_TABLE);
  if (!record || record->GetLength() < kPreLength) return false;
  const uint8_t* data = record->GetData();
  pre->flags = ReadLittleDword(data + kPreFlags);
  pre->rows = data[kPreRows];
  pre->columns = data[kPreColumns];
  pre->fixedColumns = ReadLittleDword(data + kPreFixed);
  pre->tableKind = data[kPreKind];
  pre->minimumRowHeight = ReadLittleWord(data + kPreMinimum);
  pre->scheme1 = ReadLittleDword(data + kPreScheme1);
  pre->scheme2 = ReadLittleDword(data + kPreScheme2);
  // Can't fail here: the value ends at 26 + 6 = 32, the length that was just checked.
  ReadColourAt(*record, kPreInnerBorder, &pre->innerBorder);
  return true;
}

// ---- Table ----

std::unique_ptr<CKRVRO> CKRVROR5Table::Create(const CKRVCDRecord&) { return std::make_unique<CKRVROR5Table>(); }

// Takes the records ahead of the first cell, then the cells, then the one record that stopped the
// cell loop. The first failing status skips the steps that are left.
KRVSTATUS CKRVROR5Table::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  auto isCell = [cursor] { return CursorAt(cursor, RO_RECORD_TABLE_CELL) || CursorAt(cursor, RO_RECORD_NEWER_CELL); };
  KRVSTATUS status = 0;
  while (status == 0 && !cursor->AtEnd() && !isCell()) status = CreateCDRecordChild(item, cursor);
  // Has to wait until the leading records are children, since ReadPreTable searches among them.
  // The floating flag then sets the placement before any cell is built.
  ReadPreTable(*this, &m_pre);
  if (m_pre.flags & PRE_TABLE_FLOATS) SetPlacementMode(2);
  while (status == 0 && isCell()) {
    // As with pictures, the cell joins the tree before its own Build runs, so its parent is
    // already in place; the table keeps the ownership.
    auto cell = std::make_unique<CKRVROR5TableCell>();
    CKRVRO* built = cell.get();
    AddChild(std::move(cell));
    status = built->Build(item, cursor);
  }
  if (status == 0 && !cursor->AtEnd()) status = CreateCDRecordChild(item, cursor);
  return status;
}

bool CKRVROR5Table::IsTabbed() const {
  return m_pre.tableKind == TABLE_KIND_TABS || m_pre.tableKind == TABLE_KIND_CAPTIONS;
}

uint16_t CKRVROR5Table::GetTableFlags() const {
  ODS_TABLE_BEGIN_RECORD table;
  // A table begins with one of two record kinds that share one layout. ReadRecord returns nonzero
  // when the first isn't there, and then the second is tried.
  if (ReadRecord(*this, RO_RECORD_TABLE, ODS_TABLE_BEGIN, &table))
    ReadRecord(*this, RO_RECORD_NEWER_TABLE, ODS_TABLE_BEGIN, &table);
  return table.Flags;
}

int CKRVROR5Table::GetVerticalMargin() const {
  ODS_TABLE_BEGIN_RECORD table;
  if (ReadRecord(*this, RO_RECORD_TABLE, ODS_TABLE_BEGIN, &table))
    ReadRecord(*this, RO_RECORD_NEWER_TABLE, ODS_TABLE_BEGIN, &table);
  return DocumentPixels(*this, table.VerticalSpace, true);
}

void CKRVROR5Table::RecomputeColumns(int availableWidth) {
  // Column edges are in twips, so the available pixel width is converted before the fitting.
  int available = AvailableTwips(availableWidth, DocumentDpiX(*this)), margin = 0;
  // A table nested in a cell is limited by that cell's right edge less the outer table's left
  // margin, and not by the width passed in.
  if (const auto* outer = static_cast<const CKRVROR5TableCell*>(FindAncestor(RO_KIND_NEWER_TABLE_CELL))) {
    ODS_TABLE_BEGIN_RECORD outerTable;
    if (outer->GetParent()) ReadRecord(*outer->GetParent(), RO_RECORD_TABLE, ODS_TABLE_BEGIN, &outerTable);
    margin = outerTable.LeftMargin;
    available = outer->rightEdge - margin;
  }
  std::vector<ColumnCell> columns;
  std::vector<CKRVROR5TableCell*> cells;
  for (auto& child : GetChildren()) {
    if (child->GetKind() != RO_KIND_NEWER_TABLE_CELL) continue;
    auto* cell = static_cast<CKRVROR5TableCell*>(child.get());
    // columns and cells run in parallel: entry i of both belongs to the same cell. Children that
    // aren't cells are left out of both, and the order must hold until the edges are copied back.
    columns.push_back({cell->GetRow(), cell->GetColumn(), 0, 1, 0, cell->leftEdge, cell->rightEdge});
    ODS_TABLE_CELL_RECORD record;
    if (ReadRecord(*cell, RO_RECORD_TABLE_CELL, ODS_TABLE_CELL, &record))
      ReadRecord(*cell, RO_RECORD_NEWER_CELL, ODS_TABLE_CELL, &record);
    columns.back().widthShare = record.WidthShare;
    cells.push_back(cell);
  }
  FitNewerColumns(columns, available, margin, m_pre.fixedColumns);
  for (size_t i = 0; i < cells.size(); ++i) {
    // The old edges are kept because ShiftCellParagraphs needs them together with the new ones now
    // stored in the cell.
    const int oldLeft = cells[i]->leftEdge, oldRight = cells[i]->rightEdge;
    cells[i]->leftEdge = columns[i].left;
    cells[i]->rightEdge = columns[i].right;
    ShiftCellParagraphs(cells[i], oldLeft, oldRight, availableWidth);
  }
  ClearCellLayouts();
}

// Does nothing when the width equals that of the last successful layout, unless the mode is
// kRelayoutMode.
KRVSTATUS CKRVROR5Table::Layout(CKRVRenderContext* context, int availableWidth, int mode) {
  if (availableWidth == m_laidOutWidth && mode != kRelayoutMode) return 0;
  // The mark must be cleared before the base layout runs: CKRVROR5TableCell::Layout returns early
  // while its table still counts as laid out.
  SetLaidOut(false);
  ReadPreTable(*this, &m_pre);
  m_minimumRowHeight = DocumentPixels(*this, m_pre.minimumRowHeight, false);
  // Columns are fitted when the recompute flag asks for it, or when the fixed-columns flag comes
  // with a nonzero fixedColumns value. Otherwise the cells keep the edges they have.
  if ((m_pre.flags & PRE_TABLE_RECOMPUTE) || ((m_pre.flags & PRE_TABLE_FIXED_COLUMNS) && m_pre.fixedColumns))
    RecomputeColumns(availableWidth);
  const KRVSTATUS status = CKRVRO::Layout(context, availableWidth, mode);
  // A failure stores 0, so the next call with a real width tries again.
  m_laidOutWidth = status ? 0 : availableWidth;
  return status;
}

KRVSTATUS CKRVROR5Table::ApplyStyle(int, int) {
  CKRVTableRows rows(m_pre.rows, m_pre.columns, 0);
  const bool tabbed = IsTabbed(), allRows = tabbed && AreAllTabRowsShown();
  width = 0;
  for (auto& child : GetChildren()) {
    if (child->GetKind() != RO_KIND_NEWER_TABLE_CELL) continue;
    auto* cell = static_cast<CKRVROR5TableCell*>(child.get());
    ODS_TABLE_CELL_RECORD record;
    ReadRecord(*cell, cell->GetRecordKind(), ODS_TABLE_CELL, &record);
    // With one tab showing, only the cells of rows 0 and 1 are placed; those of later rows don't
    // count towards the height.
    if (tabbed && !allRows && record.Row > 1) continue;
    const int left = static_cast<int>(cell->leftEdge * static_cast<double>(DocumentDpiX(*this)) / 1440.0);
    rows.Place(cell, record, left, DocumentPixels(*this, cell->rightEdge, false));
    // The table takes its horizontal position from its first cell.
    if (record.Row == 0 && record.Column == 0) {
      x = left;
      y = 0;
    }
  }
  const int lastRow = rows.FinishLast();
  height = rows.GetHeight();
  // Showing all tabs counts one label strip for each row; the tabbed branch below adds one strip
  // in either tab mode.
  if (allRows) height += PREVIEW_TAB_STRIP_HEIGHT * m_pre.rows;
  if (!tabbed) {
    height += lastRow;
    if (m_pre.rows == 1) height = std::max(height, lastRow);
  } else {
    height += PREVIEW_TAB_STRIP_HEIGHT;
    if (m_pre.rows == 1) height += lastRow + m_minimumRowHeight;
    if (allRows) height += lastRow;
  }
  if (m_pre.flags & PRE_TABLE_EXTRA_HEIGHT) height += 2;
  return 0;
}

// The width is rebuilt from the cells of row 0. The height is only added to, so it has to come
// fresh from ApplyStyle; a second Measure without that would add the frame twice.
KRVSTATUS CKRVROR5Table::Measure(CKRVRenderContext*, int, int) {
  width = 0;
  for (auto& child : GetChildren())
    if (child->GetKind() == RO_KIND_NEWER_TABLE_CELL && static_cast<CKRVROR5TableCell*>(child.get())->GetRow() == 0)
      width += child->width;
  FrameExtent frame;
  if (ReadFrameExtent(*this, &frame)) {
    width += frame.left + frame.right;
    height += frame.top + frame.bottom;
  }
  return 0;
}

void CKRVROR5Table::Draw(int offset, CKRVRenderContext* context) {
  const int base = offset + y;
  FrameExtent frame;
  ReadFrameExtent(*this, &frame);
  // Measure has put the frame into width and height, so it is taken off again to get the content
  // size that DrawFrameBorder expects.
  DrawFrameBorder(*this, x, base, width - frame.left - frame.right, height - frame.top - frame.bottom, context);
  const bool tabbed = IsTabbed(), allRows = tabbed && AreAllTabRowsShown();
  int rowOffset = base, tabPosition = 0;
  int previousRow = -1;
  for (auto& child : GetChildren()) {
    if (child->GetKind() != RO_KIND_NEWER_TABLE_CELL) continue;
    auto* cell = static_cast<CKRVROR5TableCell*>(child.get());
    const int r = cell->GetRow();
    if (!tabbed) {
      cell->DrawCell(base, context);
      continue;
    }
    if (allRows) {
      // Each new row after row 0 moves the cells down by one more strip, leaving room for that
      // row's label. previousRow keeps this to once a row, however many cells the row has.
      if (r != 0 && r != previousRow) rowOffset += PREVIEW_TAB_STRIP_HEIGHT;
      previousRow = r;
      cell->DrawCell(rowOffset + PREVIEW_TAB_STRIP_HEIGHT, context);
      if (cell->GetColumn() == 0) {
        // DrawTabLabel stores the text's size in the cell's width and height, so the laid-out
        // values are saved and put back.
        const int keptWidth = cell->width, keptHeight = cell->height;
        cell->DrawTabLabel(rowOffset, context, true);
        cell->width = keptWidth;
        cell->height = keptHeight;
      }
      continue;
    }
    // With one tab showing, row 0 is the open one: its cells are drawn below the strip, while
    // every row's first cell still adds a label to the strip.
    if (r == 0) cell->DrawCell(base + PREVIEW_TAB_STRIP_HEIGHT, context);
    if (cell->GetColumn() != 0) continue;
    const int keptX = cell->x, keptY = cell->y, keptWidth = cell->width, keptHeight = cell->height;
    // The label is drawn at the cell's own position, so the cell is moved into the strip for a
    // moment and restored afterwards.
    cell->x = x + tabPosition;
    cell->y = 0;
    cell->DrawTabLabel(base, context, r == 0);
    // Must come before width is restored, as it uses the text width left by DrawTabLabel: a label
    // 40 pixels wide puts the next one 40 + 11 = 51 pixels further right.
    tabPosition += cell->width + kTabGap;
    cell->x = keptX;
    cell->y = keptY;
    cell->width = keptWidth;
    cell->height = keptHeight;
  }
}

// ---- Cell ----

const CKRVROR5Table* CKRVROR5TableCell::GetTable() const {
  const CKRVRO* parent = GetParent();
  // Null when the cell has no parent or a parent of another kind; callers then fall back to
  // defaults.
  return parent && parent->GetKind() == RO_KIND_NEWER_TABLE ? static_cast<const CKRVROR5Table*>(parent) : nullptr;
}

uint8_t CKRVROR5TableCell::GetRow() const {
  ODS_TABLE_CELL_RECORD record;
  // An unreadable record counts as row 0, which can't be told from a real first row. GetColumn
  // does the same.
  if (ReadRecord(*this, GetRecordKind(), ODS_TABLE_CELL, &record)) return 0;
  return record.Row;
}

uint8_t CKRVROR5TableCell::GetColumn() const {
  ODS_TABLE_CELL_RECORD record;
  if (ReadRecord(*this, GetRecordKind(), ODS_TABLE_CELL, &record)) return 0;
  return record.Column;
}

KRVSTATUS CKRVROR5TableCell::Layout(CKRVRenderContext* context, int availableWidth, int mode) {
  if (availableWidth != m_laidOutWidth || mode == kRelayoutMode) SetLaidOut(false);
  const CKRVRO* table = GetParent();
  // A table that is already laid out covers its cells; the cell just notes the width and returns.
  if (table && table->IsLaidOut()) {
    m_laidOutWidth = availableWidth;
    return 0;
  }
  const KRVSTATUS status = CKRVRO::Layout(context, availableWidth, mode);
  m_laidOutWidth = status ? 0 : availableWidth;
  return status;
}

KRVSTATUS CKRVROR5TableCell::ApplyStyle(int, int) {
  const CKRVROR5Table* table = GetTable();
  const bool extra = table && (table->GetPreTable().flags & PRE_TABLE_EXTRA_HEIGHT);
  // Edges are twips: from 720 to 2160 is 1440, which gives 96 pixels at 96 dpi.
  width = RoundHalfDown((rightEdge - leftEdge) * static_cast<double>(DocumentDpiX(*this)) / 1440.0);
  const int margin = table ? table->GetVerticalMargin() : 0;
  // The top and bottom margins each lose 2 pixels unless the table has the extra-height flag. With
  // a margin of 5 and paragraphs of 20 and 15, the first starts at 3, the second at 23, and the
  // height is 3 + 20 + 15 + 3 = 41.
  const int trim = extra ? 0 : 2;
  height = margin - trim;
  for (auto& child : GetChildren()) {
    if (child->GetKind() != RO_KIND_PARAGRAPH) continue;
    child->y = height;
    height += child->height;
  }
  height += margin - trim;
  // The table's minimum row height applies after the content has been added up, so it can only
  // make the cell taller.
  if (table) height = std::max(height, DocumentPixels(*this, table->GetPreTable().minimumRowHeight, true));
  return 0;
}

KRVSTATUS CKRVROR5TableCell::GetBackgroundColour(KRVColorValue* colour) const {
  *colour = KRVColorValue{1, 0xFF, 0xFF, 0xFF, 0};
  const CKRVROR5Table* table = GetTable();
  if (!table) return MSG_ENTRY_NOT_FOUND;
  const KRVPreTable& pre = table->GetPreTable();
  // The table's flags and the cell's place decide between the two scheme colours. When neither
  // applies, the status says not found but *colour stays white, which DrawTabLabel uses.
  switch (ChooseSchemeColour(table->GetTableFlags(), GetRow(), GetColumn(), pre.columns)) {
    case SchemeColour::First: *colour = ColourOfRgb(pre.scheme1); return 0;
    case SchemeColour::Second: *colour = ColourOfRgb(pre.scheme2); return 0;
    default: return MSG_ENTRY_NOT_FOUND;
  }
}

bool CKRVROR5TableCell::ReadOwnColour(KRVColorValue* first, KRVColorValue* second, bool* hasSecond) const {
  *hasSecond = false;
  const CKRVCDRecord* record = FindRecord(*this, RO_RECORD_CELL_COLOR);
  if (!record || !ReadColourAt(*record, kCellColour, first)) return false;
  // This replaces the flags along with the colour, so the gradient test below looks at the new
  // value and not at the stored one.
  if (first->flags & kColourSystemFace) *first = ColorValueFromColorRef(GetSysColor(COLOR_BTNFACE));
  if (first->flags & kColourGradient) *hasSecond = ReadColourAt(*record, kCellSecondColour, second);
  return true;
}

void CKRVROR5TableCell::PaintBackground(const RECT& rect, CKRVRenderContext* context) const {
  ODS_TABLE_CELL_RECORD record;
  ReadRecord(*this, GetRecordKind(), ODS_TABLE_CELL, &record);
  KRVColorValue colour{}, second = kDefaultGradientEnd, own{};
  bool hasSecond = false;
  const bool hasOwn = ReadOwnColour(&own, &second, &hasSecond);
  if (!hasSecond) second = kDefaultGradientEnd;
  // A cell marked with its own background uses its colour record, or a flat palette colour if it
  // has none. Other cells take the scheme colour, and without one nothing is painted, so what lies
  // beneath stays visible.
  if (record.Flags & CELL_OWN_BACKGROUND) {
    if (!hasOwn) return FillSolid(context->GetDC(), rect, PaletteColor(static_cast<uint8_t>(record.BackgroundIndex)));
    colour = own;
  } else if (GetBackgroundColour(&colour) != 0) {
    return;
  }
  if (record.Flags & CELL_GRADIENT)
    context->DrawGradient(rect, colour, second, (record.Flags & CELL_GRADIENT_DIRECTION) != 0);
  else
    FillSolid(context->GetDC(), rect, ColorValueToColorRef(colour));
}

void CKRVROR5TableCell::DrawBackgroundImage(const RECT& rect, CKRVRenderContext* context) {
  const CKRVCDRecord* reference = FindRecord(*this, kResourceRecord);
  CKRVRODocCore* document = FindDocument();
  std::string name;
  KRVImageResource resource;
  // Quietly draws nothing when the cell names no resource or the resource can't be read.
  if (!reference || !document || !ReadImageResourceName(*reference, &name) || name.empty() ||
      document->ReadImageResource(name, &resource) != 0)
    return;
  // Images are looked up by their bytes in the document's cache first, so cells that share a
  // background decode it once.
  GpImage* image = document->FindImage(resource.firstSegment.data(), resource.firstSegment.size());
  if (!image) {
    if (DecodeImageData(resource.firstSegment.data(), static_cast<uint32_t>(resource.firstSegment.size()), &image))
      return;
    document->AddImage(CKRVRODocCore::HashImage(resource.firstSegment.data(), resource.firstSegment.size()), image);
  }
  int32_t pixelsWide = 0, pixelsHigh = 0;
  GetImageSize(image, &pixelsWide, &pixelsHigh);
  const int cellWidth = pixelsWide / std::max(1, resource.across), cellHeight = pixelsHigh / std::max(1, resource.down);
  // Besides skipping empty images, this keeps the tile loops finite, since they step by these
  // sizes.
  if (cellWidth < 1 || cellHeight < 1) return;
  const CKRVCDRecord* repeat = FindRecord(*this, kBackgroundImageRecord);
  const uint16_t mode = repeat && repeat->GetLength() >= kRepeatMode + 2u ? ReadLittleWord(repeat->GetData() + kRepeatMode) : 0;
  HDC dc = context->GetDC();
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  const RECT source{0, 0, cellWidth, cellHeight};
  auto tile = [&](bool across, bool down) {
    // Steps from the top left corner until the rectangle is covered: 100 pixels with 30-pixel
    // cells start at 0, 30, 60 and 90, and the clip region cuts the last one. A direction that
    // doesn't repeat stops after one pass.
    for (int top = rect.top; top < rect.bottom; top += cellHeight) {
      for (int left = rect.left; left < rect.right; left += cellWidth) {
        DrawImageCell(image, dc, left, top, source);
        if (!across) break;
      }
      if (!down) break;
    }
  };
  switch (mode) {
    case REPEAT_ONCE: tile(false, false); break;
    case REPEAT_DOWN: tile(false, true); break;
    case REPEAT_ACROSS: tile(true, false); break;
    case REPEAT_STRETCH: {
      GpGraphics* graphics = nullptr;
      if (GdipCreateFromHDC(dc, &graphics) == Gdiplus::Ok) {
        // Stretches across the full width of the cell but keeps the height of one image cell.
        GdipDrawImageRectI(graphics, image, rect.left, rect.top, rect.right - rect.left, cellHeight);
        GdipDeleteGraphics(graphics);
      }
      break;
    }
    case REPEAT_CENTRE:
      // Half of the remaining space goes on each side: from 10 to 110 with a 40-pixel image, left
      // is (120 - 40) / 2 = 40. An image larger than the cell starts outside it and is clipped.
      DrawImageCell(image, dc, (rect.left + rect.right - cellWidth) / 2, (rect.top + rect.bottom - cellHeight) / 2,
                    source);
      break;
    default: tile(true, true); break;
  }
  RestoreDC(dc, saved);
}

void CKRVROR5TableCell::Draw(int offset, CKRVRenderContext* context) { DrawCell(offset, context); }

void CKRVROR5TableCell::DrawCell(int offset, CKRVRenderContext* context) {
  ODS_TABLE_CELL_RECORD record;
  // Covered cells, and cells without a readable record, draw neither background nor border.
  if (ReadRecord(*this, GetRecordKind(), ODS_TABLE_CELL, &record) || (record.Flags & CELL_COVERED)) return;
  FrameExtent frame;
  if (const CKRVROR5Table* table = GetTable()) ReadFrameExtent(*table, &frame);
  // Cell positions don't include the table's frame, so its left and top parts are added here.
  RECT rect{x + frame.left, y + offset + frame.top, x + frame.left + width, y + offset + frame.top + height};
  // The order matters: colour, image, content, then borders, each painted over the one before.
  PaintBackground(rect, context);
  DrawBackgroundImage(rect, context);
  HDC dc = context->GetDC();
  const int saved = SaveDC(dc);
  // Keeps content that is too large out of the neighbouring cells. The clip is lifted again before
  // the borders, which reach past this rectangle.
  IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  CKRVRO::Draw(offset + frame.top, context);
  RestoreDC(dc, saved);
  // Widens the rectangle by one pixel for the borders, up to where a cell directly to the right
  // begins.
  rect.right += 1;
  const CKRVROR5Table* table = GetTable();
  const KRVColorValue border = table ? table->GetPreTable().innerBorder : KRVColorValue{1, 0, 0, 0, 0};
  // Tabbed tables get two soft frames, one just inside the other, instead of the ordinary cell
  // borders.
  if (table && table->IsTabbed()) {
    context->Draw3DFrame(rect, border, FRAME_3D_SOFT);
    RECT inner = rect;
    InflateRect(&inner, -1, -1);
    context->Draw3DFrame(inner, border, FRAME_3D_SOFT);
    return;
  }
  DrawBorders(rect, context, border);
}

// Draws the label box at the cell's position and reports the text size through width and height,
// overwriting the cell's own. Callers have to save and restore those.
void CKRVROR5TableCell::DrawTabLabel(int offset, CKRVRenderContext* context, bool selected) {
  const CKRVROR5Table* table = GetTable();
  const uint8_t attributes = table && table->GetPreTable().tableKind == TABLE_KIND_CAPTIONS ? kTabItalic : 0;
  CKRVRODocCore* document = FindDocument();
  // The font must be set before the text is measured below; ResetFont at the end undoes it.
  if (document) document->GetFont(FONT_ID_MAKE(kTabFace, attributes, 0, kTabPoints), context);
  KRVColorValue colour{}, second{};
  bool hasSecond = false;
  ODS_TABLE_CELL_RECORD record;
  ReadRecord(*this, GetRecordKind(), ODS_TABLE_CELL, &record);
  // The own colour is read only when the cell's flag asks for it; if that fails, the scheme colour
  // or its white default is used.
  if (!((record.Flags & CELL_OWN_BACKGROUND) && ReadOwnColour(&colour, &second, &hasSecond)))
    GetBackgroundColour(&colour);
  COLORREF tabColour = ColorValueToColorRef(colour);
  if (!selected) tabColour = ScaleColor(tabColour, 950);
  // A missing or empty label is drawn as a single space, so the tab still has the height of a line
  // of text.
  std::u16string label = u" ";
  if (const CKRVCDRecord* tab = FindRecord(*this, kTabLabelRecord);
      tab && tab->GetLength() >= TABLE_LABEL_TEXT + 1u) {
    const char* text = reinterpret_cast<const char*>(tab->GetData() + TABLE_LABEL_TEXT);
    // The text is limited by its field size and by the end of the record, whichever comes first.
    const size_t room = std::min<size_t>(TABLE_LABEL_TEXT_SIZE, tab->GetLength() - TABLE_LABEL_TEXT);
    if (const size_t length = strnlen(text, room)) label = TextToWideString(text, static_cast<int32_t>(length));
  }
  HDC dc = context->GetDC();
  SIZE extent{};
  GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &extent);
  // With x at 100 and text 40 wide, the box runs from 105 to 151. A tab that isn't selected ends 2
  // pixels higher.
  RECT tab{x + kTabInset - kTabMargin, y + offset + kTabInset - kTabMargin, x + kTabInset + extent.cx + kTabMargin,
           y + offset + kTabInset + extent.cy + kTabMargin - (selected ? 0 : 2)};
  FillSolid(dc, tab, tabColour);
  const KRVColorValue outline = ColorValueFromColorRef(tabColour);
  const int bottom = tab.bottom + (selected ? 1 : 0);
  context->MoveTo(tab.left, bottom);
  context->LineTo(tab.left, tab.top, outline, 1);
  context->LineTo(tab.right, tab.top, outline, 1);
  context->LineTo(tab.right, bottom, outline, 1);
  // Only the selected tab gets a closing line at the bottom, one pixel below its filled box.
  if (selected) context->LineTo(tab.left, bottom, outline, 1);
  // A black line just right of the box sets the tab off from the next one.
  context->MoveTo(tab.right + 1, tab.top);
  context->LineTo(tab.right + 1, bottom, KRVColorValue{1, 0, 0, 0, 0}, 1);
  const int mode = SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, tab.left, tab.top + 2, label.c_str(), static_cast<int>(label.size()));
  SetBkMode(dc, mode);
  context->ResetFont();
  width = extent.cx;
  height = extent.cy;
}

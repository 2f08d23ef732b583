// Navigator shapes: build, measure and draw by the shape's style. An embedded navigator
// drawn at an offset moves its labels and point lists with the outlines, so a shape is
// drawn whole wherever its document stands.
#include "render/objects/VMShapes.h"

#include <vector>

#include "render/document/DocCore.h"
#include "render/objects/PicturesAndRules.h"
#include "render/objects/RenderObjectSupport.h"
#include "render/routines/RenderContext.h"
#include "render/routines/RenderPalette.h"
#include "render/tree/RecordWrapper.h"
#include "userdraw.h"

namespace {

// The record of a further action that follows a shape, and the corner of rounded shapes.
constexpr int16_t kActionRecord = -70;
// Width and height of the ellipse that RoundRect uses at each corner, so an arc has a radius of 6
// pixels.
constexpr int kRoundCorner = 12;
// The bevel of a navigator button's face (pixels).
constexpr int kButtonBevel = 2;

// The colour is the third byte of the font id: 0x0C020104 gives palette index 2, beside point size
// 12, attribute bits 1 and face 4.
uint8_t TextColour(uint32_t fontId) { return static_cast<uint8_t>(fontId >> 16); }

}  // namespace

std::unique_ptr<CKRVRO> CKRVROVMObjectCore::Create(const CKRVCDRecord& record) {
  const VMShapeKind* kind = FindVMShapeKind(record.GetKind());
  if (!kind) return std::make_unique<CKRVROCDRecord>();
  // The object keeps a reference to the kind entry, not a copy, so the entry has to outlive the
  // shape.
  return std::make_unique<CKRVROVMObjectCore>(*kind);
}

// The argument is evaluated first, so the shape's own record is wrapped before FinishBuild looks
// for an action record at the cursor.
KRVSTATUS CKRVROVMObjectCore::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  return FinishBuild(item, cursor, CreateCDRecordChild(item, cursor));
}

// Takes the status of the steps before it: after a failure no action record is taken, but the
// shape is still read, so its fields end up either filled or empty. A damaged shape record doesn't
// change the returned status; it only leaves the shape invalid.
KRVSTATUS CKRVROVMObjectCore::FinishBuild(CKRVItemComposite* item, KRVRecordCursor* cursor, KRVSTATUS status) {
  if (status == 0 && CursorAt(cursor, kActionRecord)) status = CreateCDRecordChild(item, cursor);
  ReadShapeRecord();
  return status;
}

void CKRVROVMObjectCore::ReadShapeRecord() {
  const CKRVCDRecord* record = FindRecord(*this, m_kind.kind);
  m_valid = record && ReadVMShapeRecord(m_kind, record->GetData(), record->GetLength(), &m_shape) == 0;
  // Back to the defaults, so an invalid shape measures 0 by 0 and keeps no name or points from an
  // earlier read.
  if (!m_valid) m_shape = VMShapeRecord{};
}

// The shape's font is requested before the base layout runs and reset afterwards even if that
// layout fails, so the status has to be held in between.
KRVSTATUS CKRVROVMObjectCore::Layout(CKRVRenderContext* context, int availableWidth, int mode) {
  if (CKRVRODocCore* document = FindDocument()) document->GetFont(m_shape.fontId, context);
  const KRVSTATUS status = CKRVRO::Layout(context, availableWidth, mode);
  context->ResetFont();
  return status;
}

// Size and position come from the stored rectangle alone, whatever width is available: left 10,
// top 20, right 110, bottom 50 gives x 10, y 20, width 100 and height 30.
KRVSTATUS CKRVROVMObjectCore::Measure(CKRVRenderContext*, int, int) {
  x = m_shape.left;
  y = m_shape.top;
  width = m_shape.right - m_shape.left;
  height = m_shape.bottom - m_shape.top;
  return 0;
}

KRVSTATUS CKRVROVMObjectCore::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                      TextRewriteCallback callback, void* userData) {
  const KRVSTATUS status = CKRVRO::Rewrite(flags, out, path, callback, userData);
  // The fields are a copy of what the record said, so they are refreshed after a successful
  // rewrite; after a failed one the earlier values stay.
  if (status == 0) ReadShapeRecord();
  return status;
}

// The offset is vertical only: top 20 and bottom 50 at offset 100 become 120 and 150, while left
// and right stay as stored.
RECT CKRVROVMObjectCore::GetRect(int offset) const {
  return RECT{m_shape.left, m_shape.top + offset, m_shape.right, m_shape.bottom + offset};
}

void CKRVROVMObjectCore::Draw(int offset, CKRVRenderContext* context) {
  if (!m_valid) return;
  // A text box draws its own name, wrapped, so it returns here; going on to DrawLabel would draw
  // the name a second time.
  if (m_kind.style == VMShapeStyle::TextBox) return DrawTextBox(offset, context);
  if (m_kind.style == VMShapeStyle::Bitmap)
    CKRVRO::Draw(offset, context);
  else
    DrawOutline(offset, context);
  // The label comes last so that it lies on top of the picture or the fill.
  DrawLabel(offset, context);
}

void CKRVROVMObjectCore::DrawOutline(int offset, CKRVRenderContext* context) {
  // The no-line flag wins over whatever line colour the record stores.
  const uint8_t pen = (m_shape.flags & VM_SHAPE_NO_LINE) ? uint8_t{VM_NO_COLOUR} : m_shape.lineColour;
  // A fill style other than solid is drawn unfilled, even when the record holds a fill colour.
  const uint8_t fill = m_shape.fillStyle == VM_FILL_SOLID ? m_shape.fillColour : uint8_t{VM_NO_COLOUR};
  const int penWidth = m_shape.lineWidth;
  const RECT rect = GetRect(offset);
  std::vector<POINT> points;
  // Points get the same vertical shift as GetRect, which keeps polygons in step with the
  // rectangles around them.
  for (const VMPoint& point : m_shape.points) points.push_back(POINT{point.x, point.y + offset});
  const int count = static_cast<int>(points.size());
  switch (m_kind.style) {
    case VMShapeStyle::Rectangle:
    case VMShapeStyle::TextBox: return context->DrawRect(rect, pen, fill, penWidth);
    case VMShapeStyle::Ellipse: return context->DrawEllipse(rect, pen, fill, penWidth);
    // A button passes the fixed bevel in place of the stored line width.
    case VMShapeStyle::Button: return context->DrawBevelledRect(rect, pen, fill, kButtonBevel);
    // Hotspots are outlines only: a solid fill in their record is ignored here and in the two
    // other hotspot styles.
    case VMShapeStyle::HotspotRectangle: return context->DrawRect(rect, pen, VM_NO_COLOUR, penWidth);
    case VMShapeStyle::HotspotCircle: return context->DrawEllipse(rect, pen, VM_NO_COLOUR, penWidth);
    case VMShapeStyle::Polygon:
      if (count > 0) context->DrawPolygon(points.data(), count, pen, fill, penWidth);
      return;
    case VMShapeStyle::HotspotPolygon:
      if (count > 0) context->DrawPolygon(points.data(), count, pen, VM_NO_COLOUR, penWidth);
      return;
    case VMShapeStyle::Polyline:
    // These two styles are drawn with GDI directly and share the pen handling; only the rounded
    // rectangle needs a brush as well.
    case VMShapeStyle::RoundRectangle: {
      HDC dc = context->GetDC();
      HPEN pencil = CreatePalettePen(pen, penWidth);
      // With no pen created, the stock null pen is selected; otherwise the line would be drawn
      // with whatever pen the context already held.
      HGDIOBJ oldPen = SelectObject(dc, pencil ? static_cast<HGDIOBJ>(pencil) : GetStockObject(NULL_PEN));
      if (m_kind.style == VMShapeStyle::Polyline) {
        // A line needs two points; with fewer, nothing is drawn but the pen is still restored
        // below.
        if (count >= 2) Polyline(dc, points.data(), count);
      } else {
        HBRUSH brush = fill == VM_NO_COLOUR ? nullptr : CreateSolidBrush(PaletteColor(fill));
        HGDIOBJ oldBrush = SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
        RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, kRoundCorner, kRoundCorner);
        // The old brush goes back before the new one is deleted, because GDI objects must not be
        // deleted while selected. The pen below follows the same order.
        SelectObject(dc, oldBrush);
        if (brush) DeleteObject(brush);
      }
      SelectObject(dc, oldPen);
      if (pencil) DeleteObject(pencil);
      return;
    }
    // Bitmap is the one style without a case, and Draw doesn't send it here.
    default: return;
  }
}

void CKRVROVMObjectCore::DrawLabel(int offset, CKRVRenderContext* context) {
  // An unnamed shape leaves before the font is touched, so there is nothing to reset.
  if (m_shape.name.empty()) return;
  if (CKRVRODocCore* document = FindDocument()) document->GetFont(m_shape.fontId, context);
  DrawPaletteText(context, m_shape.name, GetRect(offset), TextColour(m_shape.fontId), TEXT_CENTRED_LINE);
  context->ResetFont();
}

void CKRVROVMObjectCore::DrawTextBox(int offset, CKRVRenderContext* context) {
  // The outline goes first, since a solid fill drawn later would cover the text.
  DrawOutline(offset, context);
  RECT inside = GetRect(offset);
  // One pixel in on each side: a box from 10 to 110 leaves 11 to 109 for the text.
  InflateRect(&inside, -1, -1);
  if (CKRVRODocCore* document = FindDocument()) document->GetFont(m_shape.fontId, context);
  DrawPaletteText(context, m_shape.name, inside, TextColour(m_shape.fontId), TEXT_WRAPPED_LEFT);
  context->ResetFont();
}

std::unique_ptr<CKRVRO> CKRVROVMBitmap::Create(const CKRVCDRecord& record) {
  const VMShapeKind* kind = FindVMShapeKind(record.GetKind());
  // Stricter than the base version: a known shape kind of another style also becomes a plain
  // record wrapper.
  if (!kind || kind->style != VMShapeStyle::Bitmap) return std::make_unique<CKRVROCDRecord>();
  return std::make_unique<CKRVROVMBitmap>(*kind);
}

// The order follows the records: the shape's own, then those of the picture, then an optional
// action record taken by FinishBuild. A failure skips the later steps but still reaches
// FinishBuild, which reads the shape.
KRVSTATUS CKRVROVMBitmap::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  KRVSTATUS status = CreateCDRecordChild(item, cursor);
  if (status == 0) {
    auto picture = std::make_unique<CKRVROBitmap>();
    // The plain pointer is taken before the move, because the unique_ptr is empty afterwards. The
    // picture is handed to AddChild before it is built, so a failed build doesn't destroy it here.
    CKRVRO* built = picture.get();
    AddChild(std::move(picture));
    status = built->Build(item, cursor);
  }
  return FinishBuild(item, cursor, status);
}

// Bitmap children get the shape's left edge as x and 0 as y; other children, such as wrapped
// records, keep their positions. Both arguments are unused.
KRVSTATUS CKRVROVMBitmap::ApplyStyle(int, int) {
  for (auto& child : GetChildren())
    if (child->GetKind() == RO_KIND_BITMAP) {
      child->x = GetShape().left;
      child->y = 0;
    }
  return 0;
}

// A clear flag means drawn first; a set flag leaves the bitmap in its place among the shapes.
bool CKRVROVMBitmap::IsDrawnFirst() const { return (GetShape().flags & VM_BITMAP_IN_ORDER) == 0; }

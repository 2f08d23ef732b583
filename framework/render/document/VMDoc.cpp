// The navigator document: each record becomes its shape by record kind; the document's
// size is the extent of its shapes.
#include "render/document/VMDoc.h"

#include <algorithm>

#include "render/tree/RecordWrapper.h"
#include "render/tree/RenderFactories.h"

namespace {

// The navigator's records and their shapes; other records (actions among them) are kept
// as record wrappers.
struct ShapeClass {
  int16_t kind;
  RenderClass renderClass;
};
// These kinds hold for this document only: 183 is a text box here, while the paragraph builder
// makes a layout region of it. Negative kinds are signatures read as signed 16-bit values, so -69
// is 65467 unsigned.
constexpr ShapeClass kShapeClasses[] = {
    {176, RenderClass::VMBitmap},       {177, RenderClass::VMRect},        {178, RenderClass::VMPolygonByte},
    {179, RenderClass::VMPolylineByte}, {180, RenderClass::VMRegion},      {182, RenderClass::VMEllipse},
    {183, RenderClass::VMTextBoxByte},  {184, RenderClass::VMRoundRect},   {185, RenderClass::VMButton},
    {191, RenderClass::VMHotspotCircle}, {192, RenderClass::VMPolyRgnByte}, {-69, RenderClass::VMTextBox},
    {-68, RenderClass::VMPolygon},      {-67, RenderClass::VMPolyline},    {-66, RenderClass::VMPolyRgn},
};

// Room below the lowest shape (pixels).
constexpr int kBottomMargin = 10;

std::unique_ptr<CKRVRO> CreateShape(const CKRVCDRecord& record) {
  for (const ShapeClass& entry : kShapeClasses)
    if (entry.kind == record.GetKind()) return CreateRenderObject(entry.renderClass, record);
  return std::make_unique<CKRVROCDRecord>();
}

}  // namespace

KRVSTATUS CKRVROVMDoc::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  KRVSTATUS status = 0;
  while (status == 0 && !cursor->AtEnd()) {
    std::unique_ptr<CKRVRO> shape = CreateShape(cursor->Record());
    CKRVRO* built = shape.get();
    AddChild(std::move(shape));
    const auto before = cursor->at;
    status = built->Build(item, cursor);
    // If a shape consumed nothing, the loop would meet the same record forever; a wrapper takes
    // the record, and the shape stays in the tree as well.
    if (status == 0 && cursor->at == before) status = CreateCDRecordChild(item, cursor);
  }
  return IsEndOfRecords(status) ? 0 : status;
}

KRVSTATUS CKRVROVMDoc::Layout(CKRVRenderContext* context, int availableWidth, int mode) {
  // Neither a new width nor a mode brings a new layout here; the laid-out state has to be cleared
  // first.
  if (IsLaidOut()) return 0;
  TakeResolution(context);
  CKRVRO::Layout(context, availableWidth, mode);
  // The size runs from the origin to the farthest edges: shapes at x 10 and 40 with widths 50 and
  // 30 give width 70. Without children both stay 0, with no bottom margin added.
  width = height = 0;
  for (const auto& child : GetChildren()) {
    width = std::max(width, child->x + child->width);
    height = std::max(height, child->y + child->height + kBottomMargin);
  }
  SetLaidOut(true);
  return 0;
}

KRVSTATUS CKRVROVMDoc::LayoutDocument(CKRVRenderContext* context) { return Layout(context, 0, 0); }

void CKRVROVMDoc::Draw(int offset, CKRVRenderContext* context) {
  // Two passes over the children: the shapes that ask to be first, then the rest. Within a pass
  // the child order holds, so a later shape draws over an earlier one.
  for (const bool first : {true, false})
    for (auto& child : GetChildren())
      if (child->IsDrawnFirst() == first) child->Draw(offset + y, context);
  DrawOwnerFrame(context);
}

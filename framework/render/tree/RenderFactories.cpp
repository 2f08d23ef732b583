// The factory slots of the render classes, in the order of RenderClass.
#include "render/tree/RenderFactories.h"

#include <array>

#include "render/document/TextRun.h"
#include "render/objects/InlineObjects.h"
#include "render/objects/LayoutRegions.h"
#include "render/objects/PicturesAndRules.h"
#include "render/objects/R5Tables.h"
#include "render/objects/Sections.h"
#include "render/objects/Tables.h"
#include "render/objects/VMShapes.h"
#include "render/tree/RecordWrapper.h"

namespace {

// One slot per class; null keeps the class's records wrapped.
constexpr std::array<RenderFactory, static_cast<size_t>(RenderClass::Count)> kFactories = [] {
  // The braces set every slot to null, so a class without an entry below needs no mention:
  // CreateRenderObject then wraps its records.
  std::array<RenderFactory, static_cast<size_t>(RenderClass::Count)> slots{};
  slots[static_cast<size_t>(RenderClass::TextRun)] = &CKRVROTextRun::Create;
  auto set = [&slots](RenderClass renderClass, RenderFactory factory) { slots[static_cast<size_t>(renderClass)] = factory; };
  set(RenderClass::Bitmap, &CKRVROBitmap::Create);
  set(RenderClass::Graphic, &CKRVROGraphic::Create);
  set(RenderClass::Table, &CKRVROTable::Create);
  set(RenderClass::LayoutRegion, &CKRVROLayoutRegion::Create);
  set(RenderClass::R5Table, &CKRVROR5Table::Create);
  set(RenderClass::Field, &CKRVROField::Create);
  set(RenderClass::Section, &CKRVROSection::Create);
  set(RenderClass::HRule, &CKRVROHRule::Create);
  set(RenderClass::Button, &CKRVROButton::Create);
  set(RenderClass::Subform, &CKRVROSubform::Create);
  set(RenderClass::ComputedSubform, &CreateComputedSubform);
  set(RenderClass::ActiveObject, &CreateActiveObject);
  set(RenderClass::EmbeddedView, &CreateEmbeddedView);
  set(RenderClass::EmbeddedFPane, &CreateEmbeddedFPane);
  set(RenderClass::EmbeddedNav, &CKRVROEmbeddedNav::Create);
  set(RenderClass::EmbeddedFileUpload, &CreateEmbeddedFileUpload);
  set(RenderClass::EmbeddedOutline, &CreateEmbeddedOutline);
  set(RenderClass::EmbeddedCalander, &CreateEmbeddedCalander);
  set(RenderClass::EmbeddedSchedule, &CreateEmbeddedSchedule);
  set(RenderClass::VMBitmap, &CKRVROVMBitmap::Create);
  // These shapes share one factory. It is handed the record but not the RenderClass, so any
  // difference between them has to be told from the record itself. VMBitmap is set apart above
  // because it has its own class.
  for (RenderClass shape : {RenderClass::VMRect, RenderClass::VMPolygonByte, RenderClass::VMPolylineByte,
                            RenderClass::VMRegion, RenderClass::VMEllipse, RenderClass::VMTextBoxByte,
                            RenderClass::VMRoundRect, RenderClass::VMButton, RenderClass::VMHotspotCircle,
                            RenderClass::VMPolyRgnByte, RenderClass::VMTextBox, RenderClass::VMPolygon,
                            RenderClass::VMPolyline, RenderClass::VMPolyRgn})
    set(shape, &CKRVROVMObjectCore::Create);
  // The table is a compile-time constant, so it is ready before any code runs and needs no
  // locking; a factory cannot be added at run time.
  return slots;
}();

}  // namespace

// The class is used directly as the index, so it must be below RenderClass::Count. A factory's
// result is passed on as it is, with no fallback to the wrapper should it be null.
std::unique_ptr<CKRVRO> CreateRenderObject(RenderClass renderClass, const CKRVCDRecord& record) {
  const RenderFactory factory = kFactories[static_cast<size_t>(renderClass)];
  if (factory) return factory(record);
  // The wrapper starts without a record, and the argument is not used for it. Its Build later
  // makes its own record from the one at the cursor and moves the cursor on, so the caller must
  // build it while the cursor still stands there.
  return std::make_unique<CKRVROCDRecord>();
}

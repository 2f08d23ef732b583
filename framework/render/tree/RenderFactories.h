// The render object classes the builders choose between, each made by a factory slot.
// A class whose slot is empty is kept as a record wrapper until its objects exist; the
// slots are filled in RenderFactories.cpp.
#pragma once
#include <memory>

#include "render/tree/RenderObject.h"

enum class RenderClass {
  // Paragraph content.
  Bitmap,
  Graphic,
  Table,
  LayoutRegion,
  R5Table,
  TextRun,
  Field,
  Section,
  HRule,
  Button,
  Subform,
  ComputedSubform,
  ActiveObject,
  EmbeddedView,
  EmbeddedFPane,
  EmbeddedNav,
  EmbeddedFileUpload,
  EmbeddedOutline,
  EmbeddedCalander,
  EmbeddedSchedule,
  // Navigator shapes.
  VMBitmap,
  VMRect,
  VMPolygonByte,
  VMPolylineByte,
  VMRegion,
  VMEllipse,
  VMTextBoxByte,
  VMRoundRect,
  VMButton,
  VMHotspotCircle,
  VMPolyRgnByte,
  VMTextBox,
  VMPolygon,
  VMPolyline,
  VMPolyRgn,
  Count
};

// Makes an object of a class for the record the cursor stands on (it builds itself next).
typedef std::unique_ptr<CKRVRO> (*RenderFactory)(const CKRVCDRecord& record);

// The object of `renderClass` for the record, or a record wrapper while the class has no
// factory.
std::unique_ptr<CKRVRO> CreateRenderObject(RenderClass renderClass, const CKRVCDRecord& record);

// The drawn shapes of a navigator's layout, one row per record signature.
#include "richtext/records/ViewMapRecordLayout.h"
#include "rivov/ods.h"

namespace {

constexpr ViewMapShapeLayout kShapes[] = {
    {0xB0, ODS_VIEWMAP_BITMAP, true, 14},                      // "Bitmap"
    {0xB1, ODS_VIEWMAP_RECT, true, 20},                        // "Rectangle"
    {0xB6, ODS_VIEWMAP_RECT, true, 17},                        // "Ellipse"
    {0xB8, ODS_VIEWMAP_RECT, true, 22},                        // "Round rect"
    {0xB9, ODS_VIEWMAP_RECT, true, 15},                        // "Button"
    {0xB2, ODS_VIEWMAP_POLYGON_BYTE, true, 18},                // "Polygon"
    {0xC0, ODS_VIEWMAP_POLYGON_BYTE, true, 18},                // "Polygon"
    {0xB3, ODS_VIEWMAP_POLYLINE_BYTE, true, 19},               // "Polyline"
    {0xB4, ODS_VIEWMAP_REGION, true, 21},                      // "Hotspot rectangle"
    {0xBF, ODS_VIEWMAP_REGION, true, 16},                      // "Circle"
    {-69 /* 0xFFBB */, ODS_VIEWMAP_TEXTBOX, false, 23},        // "Text"
    {-68 /* 0xFFBC */, ODS_VIEWMAP_POLYGON, false, 18},        // "Polygon"
    {-66 /* 0xFFBE */, ODS_VIEWMAP_POLYGON, false, 18},        // "Polygon"
    {-67 /* 0xFFBD */, ODS_VIEWMAP_POLYLINE, false, 19},       // "Polyline"
};

}  // namespace

const ViewMapShapeLayout* FindViewMapShape(int16_t kind) {
  for (const ViewMapShapeLayout& shape : kShapes)
    if (shape.kind == kind) return &shape;
  return nullptr;
}

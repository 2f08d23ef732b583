// What a navigator shape reads from its record: the bounding rectangle, name, font, drawing
// attributes and points. Shapes come in two header forms, a byte signature (kinds 176-192)
// and a word signature (kinds -69 to -66) whose fields stand two bytes later; one table of
// offsets serves both, and every length is checked against the record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/messages/MessageTable.h"

// How a shape is drawn (one per shape class).
enum class VMShapeStyle {
  Bitmap,
  Rectangle,
  Ellipse,
  RoundRectangle,
  Button,
  TextBox,
  Polygon,
  Polyline,
  HotspotRectangle,
  HotspotCircle,
  HotspotPolygon,
};

// Stored values: the palette index meaning no pen or no fill, the fill style of a solid
// fill, and the bits of the shape's flag word read here.
enum : uint8_t { VM_NO_COLOUR = 255 };
enum : uint16_t { VM_FILL_SOLID = 1 };
enum : uint16_t { VM_BITMAP_IN_ORDER = 0x0004, VM_SHAPE_NO_LINE = 0x0010 };

struct VMPoint {
  int32_t x, y;
};

struct VMShapeRecord {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  uint16_t flags = 0;
  uint32_t fontId = 0;
  uint8_t lineColour = VM_NO_COLOUR;
  uint8_t fillColour = VM_NO_COLOUR;
  uint16_t lineWidth = 0;
  uint16_t fillStyle = 0;
  std::u16string name;
  std::vector<VMPoint> points;
};

// The shape kinds: their on-disk type and style; null for a record that is no shape.
struct VMShapeKind {
  int16_t kind;
  uint16_t type;
  VMShapeStyle style;
  bool wordForm;
};
const VMShapeKind* FindVMShapeKind(int16_t kind);

// Reads a shape record of a known kind: 0, or STATUS_RECORD_TOO_SHORT / _PAST_END with
// *shape left empty when the fixed part, name or points do not fit the record.
KRVSTATUS ReadVMShapeRecord(const VMShapeKind& kind, const uint8_t* bytes, uint16_t length, VMShapeRecord* shape);

// True for the styles that carry a point list.
bool HasPoints(VMShapeStyle style);

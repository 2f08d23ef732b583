// Reading navigator shape records of both header forms.
#include "render/objects/VMShapeRecord.h"

#include <iterator>

#include "core/string/WideText.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/records/FixedPart.h"
#include "rivov/ods.h"
#include "rivov/records.h"

namespace {

// Raw types of the word-form polygon and polyline (the framework's own lengths).
constexpr uint16_t kWordPolygonType = 551, kWordPolylineType = 552;

constexpr VMShapeKind kKinds[] = {
    {176, ODS_VIEWMAP_BITMAP, VMShapeStyle::Bitmap, false},
    {177, ODS_VIEWMAP_RECT, VMShapeStyle::Rectangle, false},
    {178, ODS_VIEWMAP_POLYGON_BYTE, VMShapeStyle::Polygon, false},
    {179, ODS_VIEWMAP_POLYLINE_BYTE, VMShapeStyle::Polyline, false},
    {180, ODS_VIEWMAP_REGION, VMShapeStyle::HotspotRectangle, false},
    {182, ODS_VIEWMAP_RECT, VMShapeStyle::Ellipse, false},
    {183, ODS_VIEWMAP_RECT, VMShapeStyle::TextBox, false},
    {184, ODS_VIEWMAP_RECT, VMShapeStyle::RoundRectangle, false},
    {185, ODS_VIEWMAP_RECT, VMShapeStyle::Button, false},
    {191, ODS_VIEWMAP_REGION, VMShapeStyle::HotspotCircle, false},
    {192, ODS_VIEWMAP_POLYGON_BYTE, VMShapeStyle::HotspotPolygon, false},
    {-69, ODS_VIEWMAP_TEXTBOX, VMShapeStyle::TextBox, true},
    {-68, kWordPolygonType, VMShapeStyle::Polygon, true},
    {-67, kWordPolylineType, VMShapeStyle::Polyline, true},
    {-66, kWordPolygonType, VMShapeStyle::HotspotPolygon, true},
};

// Offsets in the byte form's fixed part (the word form adds 2): the common part, then the
// drawing attributes by the structure's layout (0: the structure has none).
constexpr uint16_t kRect = 2, kFlags = 18, kFirstItemLength = 20, kNameLength = 22, kFontId = 24;
struct AttributeOffsets {
  uint16_t byteType;
  uint16_t lineColour, fillColour, lineWidth, fillStyle, pointCount;
};
constexpr AttributeOffsets kAttributes[] = {
    // three colours (line, fill, fill background), line style, line width, fill style
    {ODS_VIEWMAP_RECT, 50, 52, 58, 60, 0},
    // line colour, line style, line width, fill style
    {ODS_VIEWMAP_REGION, 50, 0, 54, 56, 0},
    // as the rectangle, then the point count
    {ODS_VIEWMAP_POLYGON_BYTE, 50, 52, 58, 60, 62},
    // line colour, line style, line width, point count
    {ODS_VIEWMAP_POLYLINE_BYTE, 50, 0, 54, 0, 56},
    {ODS_VIEWMAP_BITMAP, 0, 0, 0, 0, 0},
};
// The byte-form structure a word-form type mirrors.
uint16_t ByteFormType(uint16_t type) {
  switch (type) {
    case ODS_VIEWMAP_TEXTBOX: return ODS_VIEWMAP_RECT;
    case kWordPolygonType: return ODS_VIEWMAP_POLYGON_BYTE;
    case kWordPolylineType: return ODS_VIEWMAP_POLYLINE_BYTE;
    default: return type;
  }
}
const AttributeOffsets& FindAttributes(uint16_t type) {
  const uint16_t byteType = ByteFormType(type);
  for (const AttributeOffsets& entry : kAttributes)
    if (entry.byteType == byteType) return entry;
  return kAttributes[std::size(kAttributes) - 1];
}

int32_t SignedAt(const uint8_t* fixed, uint16_t offset) { return static_cast<int32_t>(GetFieldLong(fixed, offset)); }

// The largest fixed part of a shape (the word-form polygon's 82 bytes), rounded up.
constexpr uint32_t kFixedMax = 96;

}  // namespace

const VMShapeKind* FindVMShapeKind(int16_t kind) {
  for (const VMShapeKind& entry : kKinds)
    if (entry.kind == kind) return &entry;
  return nullptr;
}

bool HasPoints(VMShapeStyle style) {
  return style == VMShapeStyle::Polygon || style == VMShapeStyle::Polyline || style == VMShapeStyle::HotspotPolygon;
}

KRVSTATUS ReadVMShapeRecord(const VMShapeKind& kind, const uint8_t* bytes, uint16_t length, VMShapeRecord* shape) {
  *shape = VMShapeRecord{};
  CKRVRecordReader reader(bytes, length);
  uint8_t fixed[kFixedMax] = {};
  if (!reader.ReadOds(kind.type, fixed, sizeof fixed)) return STATUS_RECORD_TOO_SHORT;
  const uint16_t shift = kind.wordForm ? 2 : 0;
  const AttributeOffsets& at = FindAttributes(kind.type);
  auto word = [&](uint16_t offset) { return offset ? GetFieldWord(fixed, offset + shift) : uint16_t{0}; };

  const uint8_t* firstItem = nullptr;
  const uint8_t* name = nullptr;
  const uint16_t nameLength = word(kNameLength);
  if (!reader.Take(word(kFirstItemLength), &firstItem) || !reader.Take(nameLength, &name))
    return STATUS_RECORD_PAST_END;
  std::vector<VMPoint> points;
  if (HasPoints(kind.style)) {
    const uint16_t count = word(at.pointCount);
    const uint8_t* stored = nullptr;
    if (!reader.Take(static_cast<uint32_t>(count) * 8, &stored)) return STATUS_RECORD_PAST_END;
    points.resize(count);
    for (uint16_t i = 0; i < count; ++i)
      points[i] = VMPoint{static_cast<int32_t>(ReadLittleDword(stored + i * 8)),
                          static_cast<int32_t>(ReadLittleDword(stored + i * 8 + 4))};
  }

  shape->left = SignedAt(fixed, kRect + shift);
  shape->top = SignedAt(fixed, kRect + 4 + shift);
  shape->right = SignedAt(fixed, kRect + 8 + shift);
  shape->bottom = SignedAt(fixed, kRect + 12 + shift);
  shape->flags = word(kFlags);
  shape->fontId = GetFieldLong(fixed, kFontId + shift);
  shape->lineColour = at.lineColour ? static_cast<uint8_t>(word(at.lineColour)) : uint8_t{VM_NO_COLOUR};
  shape->fillColour = at.fillColour ? static_cast<uint8_t>(word(at.fillColour)) : uint8_t{VM_NO_COLOUR};
  shape->lineWidth = word(at.lineWidth);
  shape->fillStyle = word(at.fillStyle);
  shape->name = TextToWideString(reinterpret_cast<const char*>(name), nameLength);
  shape->points = std::move(points);
  return 0;
}

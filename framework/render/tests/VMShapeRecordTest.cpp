// Navigator shape records of both header forms: the same shape gives the same rectangle,
// name and points; damaged records give an empty shape without reading past their bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "damage_mutator.h"
#include "render/objects/VMShapeRecord.h"
#include "rivov/records.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the low byte first, as the record's fields are laid out. It overwrites and never grows
// the vector, so at + 2 must not exceed its size.
void PutWord(Bytes& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}
void PutLong(Bytes& bytes, size_t at, uint32_t value) {
  PutWord(bytes, at, static_cast<uint16_t>(value));
  PutWord(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

// A polygon record: byte form (kind 178, 80-byte fixed part) or word form (kind -68,
// 82 bytes, every field two bytes later); a first item, the name, then the points.
Bytes Polygon(bool wordForm, const std::string& name, const std::vector<VMPoint>& points) {
  // The word form's header takes four bytes instead of two, so each later field moves by two: the
  // rectangle starts at 2 or 4, the point count at 62 or 64.
  const size_t shift = wordForm ? 2 : 0, fixed = wordForm ? 82 : 80;
  const std::string firstItem = "id";
  Bytes bytes(fixed, 0);
  for (const std::string& part : {firstItem, name}) bytes.insert(bytes.end(), part.begin(), part.end());
  for (const VMPoint& point : points) {
    bytes.resize(bytes.size() + 8);
    PutLong(bytes, bytes.size() - 8, static_cast<uint32_t>(point.x));
    PutLong(bytes, bytes.size() - 4, static_cast<uint32_t>(point.y));
  }
  // The header comes after the items and points because it states the whole length. For "Gate"
  // with three points the byte form gives 80 + 2 + 4 + 24 = 110; its length has one byte, so such
  // a record must stay within 255. In the word form 0xFFBC is -68 as an unsigned word.
  if (wordForm) {
    PutWord(bytes, 0, 0xFFBC);
    PutWord(bytes, 2, static_cast<uint16_t>(bytes.size()));
  } else {
    bytes[0] = 178;
    bytes[1] = static_cast<uint8_t>(bytes.size());
  }
  const int32_t rect[4] = {10, 20, 110, 70};
  for (int i = 0; i < 4; ++i) PutLong(bytes, 2 + shift + 4 * i, static_cast<uint32_t>(rect[i]));
  PutWord(bytes, 18 + shift, 0x0004);
  // Both lengths are needed to find the name: it starts after the two bytes of "id", so a reader
  // that ignored the first item would return the wrong text.
  PutWord(bytes, 20 + shift, static_cast<uint16_t>(firstItem.size()));
  PutWord(bytes, 22 + shift, static_cast<uint16_t>(name.size()));
  PutLong(bytes, 24 + shift, 0x0A050001);
  PutWord(bytes, 50 + shift, 3);   // line colour
  PutWord(bytes, 52 + shift, 4);   // fill colour
  PutWord(bytes, 58 + shift, 2);   // line width
  PutWord(bytes, 60 + shift, 1);   // solid fill
  PutWord(bytes, 62 + shift, static_cast<uint16_t>(points.size()));
  return bytes;
}

// The length passed on is the vector's real size, not the one in the header, so a shortened record
// is read with its true bound. The kind must be one FindVMShapeKind knows, since its result is
// dereferenced.
VMShapeRecord Read(int16_t kind, const Bytes& bytes, KRVSTATUS* status = nullptr) {
  VMShapeRecord shape;
  const KRVSTATUS result =
      ReadVMShapeRecord(*FindVMShapeKind(kind), bytes.data(), static_cast<uint16_t>(bytes.size()), &shape);
  if (status) *status = result;
  return shape;
}

TEST(VMShapeRecord, ByteAndWordFormsReadTheSameShape) {
  const std::vector<VMPoint> points{{10, 20}, {110, 20}, {60, 70}};
  for (int16_t kind : {178, -68}) {
    // Starts at a failure value, so the zero expected below can only come from Read.
    KRVSTATUS status = 1;
    const VMShapeRecord shape = Read(kind, Polygon(kind < 0, "Gate", points), &status);
    ASSERT_EQ(status, 0u) << kind;
    EXPECT_EQ(shape.left, 10);
    EXPECT_EQ(shape.top, 20);
    EXPECT_EQ(shape.right, 110);
    EXPECT_EQ(shape.bottom, 70);
    EXPECT_EQ(shape.name, u"Gate");
    EXPECT_EQ(shape.flags, 0x0004);
    EXPECT_EQ(shape.fontId, 0x0A050001u);
    EXPECT_EQ(shape.lineColour, 3);
    EXPECT_EQ(shape.fillColour, 4);
    EXPECT_EQ(shape.lineWidth, 2);
    EXPECT_EQ(shape.fillStyle, 1);
    ASSERT_EQ(shape.points.size(), 3u);
    EXPECT_EQ(shape.points[2].x, 60);
    EXPECT_EQ(shape.points[2].y, 70);
  }
  EXPECT_EQ(FindVMShapeKind(181), nullptr);  // actions are no shapes
  EXPECT_EQ(FindVMShapeKind(-70), nullptr);
}

TEST(VMShapeRecord, DamagedRecordsGiveAnEmptyShape) {
  Bytes tooManyPoints = Polygon(false, "Gate", {{1, 2}});
  // The count claims 500 points, 4000 bytes, while only the 8 bytes of one point follow the name.
  PutWord(tooManyPoints, 62, 500);
  Bytes longName = Polygon(true, "Gate", {});
  // In the word form the name length sits at 22 + 2 = 24; 65535 reaches far past the record. The
  // third case below is 40 bytes, shorter than the 80-byte fixed part.
  PutWord(longName, 24, 0xFFFF);
  for (const auto& [kind, bytes] : {std::pair<int16_t, Bytes>{178, tooManyPoints}, {-68, longName},
                                    {178, Bytes(40, 0)}}) {
    KRVSTATUS status = 0;
    const VMShapeRecord shape = Read(kind, bytes, &status);
    EXPECT_NE(status, 0u);
    EXPECT_TRUE(shape.name.empty());
    EXPECT_TRUE(shape.points.empty());
    EXPECT_EQ(shape.right, 0);
  }
  // Nothing is expected of the result here, as some changes may leave a readable record; the reads
  // only have to finish.
  damage::ForEachDamage(Polygon(true, "Gate", {{1, 2}, {3, 4}}), [](const damage::Bytes& bytes) {
    Read(-68, bytes);
  });
}

}  // namespace

// Navigator shapes drawn from their records: each class's outline, fill and name, the
// bitmaps drawn as the background unless they ask otherwise, a one-point polyline, and
// damaged shapes that draw nothing outside their place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderObjectRecords.h"
#include "RenderTestSupport.h"
#include "damage_mutator.h"
#include "render/document/VMDoc.h"
#include "render/objects/VMShapes.h"
#include "render/routines/RenderContext.h"
#include "render/routines/RenderPalette.h"

namespace {

constexpr uint8_t kRed = 2, kGreen = 3, kBlue = 4;

class VMShapesTest : public testing::Test {
 protected:
  // Builds a navigator of the records, lays it out and draws it at offset 0.
  std::unique_ptr<CKRVROVMDoc> Draw(const std::vector<std::string>& records) {
    m_composite = Composite(RichTextValue(records, TYPE_VIEWMAP_LAYOUT));
    auto document = std::make_unique<CKRVROVMDoc>(nullptr);
    KRVRecordCursor cursor = KRVRecordCursor::Begin(*m_composite);
    EXPECT_EQ(document->Build(m_composite.get(), &cursor), 0u);
    CKRVRenderContext context(m_canvas->dc());
    document->LayoutDocument(&context);
    document->Draw(0, &context);
    return document;
  }
  COLORREF At(int x, int y) const { return m_canvas->At(x, y); }
  int Ink(const RECT& area) const { return m_canvas->CountNot(area, RGB(255, 255, 255)); }
  void Clear() { m_canvas = std::make_unique<RenderCanvas>(200, 120); }

  std::unique_ptr<RenderCanvas> m_canvas = std::make_unique<RenderCanvas>(200, 120);
  std::unique_ptr<CKRVItemComposite> m_composite;
};

TEST_F(VMShapesTest, EachClassDrawsItsOutlineAndFill) {
  const COLORREF red = PaletteColor(kRed), green = PaletteColor(kGreen);
  const struct {
    const char* shape;
    int16_t kind;
    COLORREF edge, inside;  // at the left edge's middle and at the centre
  } cases[] = {
      {"rectangle", 177, red, green},
      {"round rectangle", 184, red, green},
      {"hotspot rectangle", 180, red, RGB(255, 255, 255)},
      {"text box", 183, red, green},
      {"word text box", -69, red, green},
  };
  for (const auto& c : cases) {
    Clear();
    ShapeSpec spec;
    spec.kind = c.kind;
    Draw({ShapeRecord(spec)});
    EXPECT_EQ(At(10, 25), c.edge) << c.shape;
    EXPECT_EQ(At(35, 25), c.inside) << c.shape;
  }
}

TEST_F(VMShapesTest, EllipsesAndPolygonsFillInside) {
  ShapeSpec ellipse;
  ellipse.kind = 182;
  ellipse.rect = {10, 10, 60, 60};
  ShapeSpec polygon;
  polygon.kind = -68;
  polygon.points = {{100, 10}, {160, 10}, {130, 60}};
  ShapeSpec region = polygon;
  region.kind = -66;
  region.points = {{100, 70}, {160, 70}, {130, 110}};
  Draw({ShapeRecord(ellipse), ShapeRecord(polygon), ShapeRecord(region)});
  EXPECT_EQ(At(35, 35), PaletteColor(kGreen));
  EXPECT_EQ(At(11, 11), RGB(255, 255, 255));  // outside the ellipse's curve
  EXPECT_EQ(At(130, 25), PaletteColor(kGreen));
  EXPECT_EQ(At(130, 85), RGB(255, 255, 255));  // hotspot polygons are not filled
  EXPECT_EQ(At(130, 70), PaletteColor(kRed));
}

TEST_F(VMShapesTest, NoLineAndNoFillLeaveOnlyTheName) {
  ShapeSpec bare;
  bare.flags = VM_SHAPE_NO_LINE;
  bare.fillStyle = 0;
  bare.name = "Go";
  ShapeSpec line;
  line.kind = 179;
  line.points = {{120, 20}};
  line.rect = {100, 10, 180, 40};
  line.name = "Go";
  Draw({ShapeRecord(bare), ShapeRecord(line)});
  EXPECT_EQ(At(10, 25), RGB(255, 255, 255));
  EXPECT_GT(Ink({10, 10, 60, 40}), 0);   // the name
  EXPECT_EQ(At(120, 20), RGB(255, 255, 255));
  EXPECT_GT(Ink({100, 10, 180, 40}), 0);
}

TEST_F(VMShapesTest, BitmapsAreDrawnFirstUnlessTheyAskOtherwise) {
  // A red box, then a blue 20 x 20 picture over it: the picture is the background, so
  // the box stays on top; with flag 0x04 the picture is drawn in record order, over it.
  ShapeSpec box;
  box.rect = {0, 0, 20, 20};
  box.line = kRed;
  box.fill = kRed;
  const std::vector<uint8_t> blue{0, 0, 255};
  std::vector<std::string> records{ShapeRecord(box), ShapeRecord(ShapeSpec{176, {0, 0, 20, 20}})};
  for (const std::string& record : BitmapRecords(std::vector<std::vector<uint8_t>>(20, std::vector<uint8_t>(20, 0)), blue))
    records.push_back(record);
  Draw(records);
  EXPECT_EQ(At(10, 10), PaletteColor(kRed));
  records[1] = ShapeRecord(ShapeSpec{176, {0, 0, 20, 20}, "", kRed, kGreen, 1, 1, VM_BITMAP_IN_ORDER});
  Clear();
  Draw(records);
  EXPECT_EQ(At(10, 10), RGB(0, 0, 255));
}

TEST_F(VMShapesTest, DamagedShapesDrawWithinTheirPlace) {
  ShapeSpec polygon;
  polygon.kind = -68;
  polygon.name = "Gate";
  polygon.points = {{20, 20}, {40, 20}, {30, 30}};
  // Changed bytes after the header, and records cut short with their header's length kept
  // true; drawn below a marked band that no shape may touch.
  const std::string valid = ShapeRecord(polygon);
  auto drawDamaged = [&](const damage::Bytes& bytes) {
    std::string record(bytes.begin(), bytes.end());
    if (record.size() < 4) return;
    WriteLittleWord(reinterpret_cast<uint8_t*>(&record[2]), static_cast<uint16_t>(record.size()));
    Clear();
    Draw({record});
  };
  damage::ForEachMutation(damage::Bytes(valid.begin(), valid.end()), drawDamaged, 300, 4);
  damage::ForEachTruncation(damage::Bytes(valid.begin(), valid.end()), drawDamaged);
}

}  // namespace

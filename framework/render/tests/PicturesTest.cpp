// Pictures and rules in paragraphs: bitmaps of other depths, the resize flag, metafiles,
// images decoded once per first bytes, frame borders, captions beneath and rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderObjectRecords.h"
#include "RenderTestSupport.h"
#include "TestImages.h"
#include "render/document/RTDoc.h"
#include "render/objects/PicturesAndRules.h"
#include "render/routines/RenderContext.h"

namespace {

// Each test lays out a paragraph holding pictures or rules, checks their measured size, then moves
// an object to a known place and samples canvas pixels there. The order is Layout, Objects,
// DrawAt: Layout builds the document the other two work on, and DrawAt overwrites the position the
// layout chose. The objects belong to the fixture's document and last until the next Layout.
// Unpainted canvas is white, so any other colour counts as ink.
constexpr COLORREF kWhite = RGB(255, 255, 255);

class PicturesTest : public rendertest::GdiplusStarted {
 protected:
  // Returns the first paragraph, so the records have to begin with a paragraph record; style
  // definitions in front would put another paragraph first.
  CKRVRO& Layout(const std::vector<std::string>& records) {
    m_composite = Composite(RichTextValue(records));
    m_document = std::make_unique<CKRVRORTDoc>(nullptr);
    KRVRecordCursor cursor = KRVRecordCursor::Begin(*m_composite);
    EXPECT_EQ(m_document->Build(m_composite.get(), &cursor), 0u);
    EXPECT_EQ(m_document->Layout(&m_context, 600, 0), 0u);
    return *m_document->GetChildren().front();
  }
  // Children that only stand for a record, such as the paragraph record, are left out, so index 0
  // is the first picture, run or rule.
  std::vector<CKRVRO*> Objects(CKRVRO& paragraph) {
    std::vector<CKRVRO*> objects;
    for (auto& child : paragraph.GetChildren())
      if (child->GetKind() != RO_KIND_RECORD) objects.push_back(child.get());
    return objects;
  }
  // Places the object at (x, y) and draws the document.
  void DrawAt(CKRVRO& object, int x, int y) {
    object.x = x;
    object.y = y;
    m_document->Draw(0, &m_context);
  }

  RenderCanvas m_canvas{640, 400};
  CKRVRenderContext m_context{m_canvas.dc()};
  std::unique_ptr<CKRVItemComposite> m_composite;
  std::unique_ptr<CKRVRORTDoc> m_document;
};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<std::vector<uint8_t>> Pixels(int width, int height, uint8_t index) {
  return std::vector<std::vector<uint8_t>>(height, std::vector<uint8_t>(width, index));
}

TEST_F(PicturesTest, BitmapOfAnotherDepthIsAWhiteBoxWithABlackBorder) {
  // The header claims 4 bits while the pixels are still coded as whole bytes. Their only colour is
  // red, so white at the centre shows that they were not painted.
  CKRVRO& paragraph = Layout(Join({{ParagraphRecord(), GraphicRecord()}, BitmapRecords(Pixels(12, 8, 0), {255, 0, 0}, 4)}));
  CKRVRO& graphic = *Objects(paragraph).at(0);
  EXPECT_EQ(graphic.width, 12);
  EXPECT_EQ(graphic.height, 8);
  DrawAt(graphic, 50, 50);
  EXPECT_EQ(m_canvas.At(50, 50), RGB(0, 0, 0));
  EXPECT_EQ(m_canvas.At(55, 54), kWhite);
}

TEST_F(PicturesTest, ResizedBitmapMeasuresAtItsDestinationButPaintsNativeRows) {
  CKRVRO& paragraph =
      Layout(Join({{ParagraphRecord(), GraphicRecord(1440, 720, true)}, BitmapRecords(Pixels(10, 10, 0), {0, 0, 255})}));
  CKRVRO& graphic = *Objects(paragraph).at(0);
  EXPECT_EQ(graphic.width, 96);
  EXPECT_EQ(graphic.height, 48);
  DrawAt(graphic, 50, 50);
  // The box spans 50 to 145 across, from 1440 / 15 = 96, but the bitmap's 10 pixels end at 59: x
  // 55 is blue and x 65, still inside the box, stays white.
  EXPECT_EQ(m_canvas.At(55, 55), RGB(0, 0, 255));
  EXPECT_EQ(m_canvas.At(65, 55), kWhite);
}

TEST_F(PicturesTest, MetafileGraphicShowsNothing) {
  // The graphic asks for 96 x 96 pixels, so the zero size below comes from the metafile data and
  // not from a missing destination.
  CKRVRO& paragraph = Layout({ParagraphRecord(), GraphicRecord(1440, 1440), LongRecord(158, std::string(16, '\0'))});
  CKRVRO& graphic = *Objects(paragraph).at(0);
  EXPECT_EQ(graphic.width, 0);
  EXPECT_EQ(graphic.height, 0);
  DrawAt(graphic, 50, 50);
  EXPECT_EQ(m_canvas.CountNot({0, 0, 640, 400}, kWhite), 0);
}

TEST_F(PicturesTest, ImagesWithEqualFirstBytesAreDecodedOnce) {
  // Both 40 x 40; the first 256 bytes (header and bottom rows) are equal, the top rows not.
  const auto red = rendertest::EncodeBmp(40, 40, [](int, int) { return 0xFF0000u; });
  const auto topGreen = rendertest::EncodeBmp(40, 40, [](int, int y) { return y < 10 ? 0x00FF00u : 0xFF0000u; });
  CKRVRO& paragraph = Layout(Join({{ParagraphRecord(), GraphicRecord()}, ImageRecords(red),
                                   {TextRecord(0x0A000001, " "), GraphicRecord()}, ImageRecords(topGreen)}));
  std::vector<CKRVRO*> graphics;
  // The blank between the pictures is a text run and is an object too, so the graphics are picked
  // by kind.
  for (CKRVRO* object : Objects(paragraph))
    if (object->GetKind() == RO_KIND_GRAPHIC) graphics.push_back(object);
  ASSERT_EQ(graphics.size(), 2u);
  EXPECT_EQ(graphics[0]->width, 40);
  // DrawAt places one object but draws the whole document, so the first picture has to be placed
  // by hand before the call.
  graphics[0]->x = 10;
  graphics[0]->y = 10;
  DrawAt(*graphics[1], 100, 10);
  EXPECT_EQ(m_canvas.At(20, 12), RGB(255, 0, 0));
  // Row 12 is the third row of the picture, among the ten that are green in the second image's own
  // data.
  EXPECT_EQ(m_canvas.At(110, 12), RGB(255, 0, 0)) << "the second image is the first one's decoding";
}

TEST_F(PicturesTest, FrameBorderAndCaptionBeneath) {
  const auto blue = rendertest::EncodeBmp(20, 20, [](int, int) { return 0x0000FFu; });
  CKRVRO& paragraph = Layout(Join({{ParagraphRecord(), GraphicRecord()},
                                   ImageRecords(blue),
                                   {FrameRecord(0, 2, 0, 160, 0), CaptionRecord("Logo", 0, 0x0C000001)}}));
  CKRVRO& graphic = *Objects(paragraph).at(0);
  EXPECT_EQ(graphic.width, 20 + 4);
  // The border adds 2 pixels on each side, 24 in all, and the 12 point caption adds 12 * 96 / 72 =
  // 16, giving 40. Placed at 50, the border covers 50 and 51, the image 52 to 71, and the caption
  // starts at 74.
  EXPECT_EQ(graphic.height, 20 + 4 + 12 * 96 / 72) << "the caption's point size beneath";
  DrawAt(graphic, 50, 50);
  EXPECT_EQ(m_canvas.At(51, 60), RGB(0, 160, 0));
  EXPECT_EQ(m_canvas.At(60, 60), RGB(0, 0, 255));
  EXPECT_GT(m_canvas.CountNot({50, 75, 74, 90}, kWhite), 0) << "the caption";
}

TEST_F(PicturesTest, RuleWidthAsAShareIs720Pixels) {
  CKRVRO& paragraph = Layout({ParagraphRecord(), RuleRecord(0x0004, 100, 144), RuleRecord(0x0000, 1440, 144)});
  const std::vector<CKRVRO*> rules = Objects(paragraph);
  ASSERT_EQ(rules.size(), 2u);
  // The full share of 100 gives 720 pixels although the layout is only 600 wide. Without the flag
  // the width is in twips, 1440 / 15 = 96, and a height of 144 / 15 = 9.6 is cut to 9.
  EXPECT_EQ(rules[0]->width, 720);
  EXPECT_EQ(rules[0]->height, 9);
  EXPECT_EQ(rules[1]->width, 96);
}

}  // namespace

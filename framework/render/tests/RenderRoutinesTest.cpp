// The drawing routines sampled at the pixels their rules fix: pens and fills, bevels, 3-D
// frames, gradients, button faces and palette bitmaps; then the font routine and the face
// table of $Fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "core/messages/MessageText.h"
#include "design/itemvalues/ItemTextList.h"
#include "render/routines/FontList.h"
#include "render/routines/LogFontBuilder.h"
#include "render/routines/RenderContext.h"
#include "userdraw.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

KRVColorValue Color(uint8_t red, uint8_t green, uint8_t blue) { return ColorValueFromColorRef(RGB(red, green, blue)); }

// canvas_ stands before context_ because members are built in that order and the context takes the
// canvas's device context. On the way out the order reverses, so the context goes before the
// device context is deleted.
class RenderRoutines : public ::testing::Test {
 protected:
  RenderCanvas canvas_{120, 80};
  CKRVRenderContext context_{canvas_.dc()};
};

TEST_F(RenderRoutines, PalettePensAndFills) {
  const RECT box = {10, 10, 50, 40};
  // This comes first, while the image is still untouched, because the check below counts every
  // pixel of the canvas that is not white.
  context_.DrawRect(box, 255, 255, 1);
  EXPECT_EQ(canvas_.CountNot({0, 0, 120, 80}, kWhite), 0) << "index 255 draws neither pen nor fill";

  context_.DrawRect(box, 250, 255, 1);
  EXPECT_EQ(canvas_.At(30, 10), RGB(0, 0, 0)) << "indexes from 240 on draw black";
  EXPECT_EQ(canvas_.At(30, 25), kWhite);

  context_.DrawRect({60, 10, 110, 40}, 2, 3, 0);
  int red = 0, other = 0;
  // The scan stays inside the corners and counts colours rather than naming positions, so it does
  // not depend on where the dots of the pen begin. The 46 sampled pixels must hold more than five
  // of each kind.
  for (int x = 62; x < 108; ++x) (canvas_.At(x, 10) == RGB(255, 0, 0) ? red : other)++;
  EXPECT_GT(red, 5) << "width 0 is a dotted one-pixel pen";
  EXPECT_GT(other, 5);
  EXPECT_EQ(canvas_.At(85, 11), RGB(0, 255, 0)) << "the fill is the palette colour";
}

TEST_F(RenderRoutines, BevelledRectangle) {
  context_.DrawBevelledRect({10, 10, 60, 50}, 0, 15, 2);
  EXPECT_EQ(canvas_.At(30, 10), RGB(0, 0, 0));
  // The rings lie inside the black outline. Right and bottom are exclusive, so the outline's last
  // column is 59 and the dark rings fall on 60 - 1 - 1 = 58 and 60 - 2 - 1 = 57.
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(canvas_.At(10 + i, 30), kWhite) << i;                  // left side
    EXPECT_EQ(canvas_.At(30, 10 + i), kWhite) << i;                  // top
    EXPECT_EQ(canvas_.At(60 - i - 1, 30), COLORREF(0x4F4F4F)) << i;  // right side
    EXPECT_EQ(canvas_.At(30, 50 - i - 1), COLORREF(0x4F4F4F)) << i;  // bottom
  }
  EXPECT_EQ(canvas_.At(30, 30), COLORREF(0xC0C0C0));
}

TEST_F(RenderRoutines, ThreeDimensionalFrames) {
  struct Case {
    KRVColorValue color;
    int style;
    COLORREF light, dark;
  };
  // For the coloured face the light side is halfway to white with the fraction dropped, (100 +
  // 255) / 2 = 177, in both styles. The dark side is 95 % for the soft style (50 gives 47) and
  // 65.8 % for the deep one (200 gives 131). White does not follow these formulas: both of its
  // sides have fixed greys for each style.
  const Case cases[] = {
      {Color(100, 50, 200), FRAME_3D_SOFT, RGB(177, 152, 227), RGB(95, 47, 190)},
      {Color(100, 50, 200), FRAME_3D_DEEP, RGB(177, 152, 227), RGB(65, 32, 131)},
      {Color(255, 255, 255), FRAME_3D_SOFT, RGB(192, 192, 192), RGB(95, 95, 95)},
      {Color(255, 255, 255), FRAME_3D_DEEP, RGB(224, 224, 224), RGB(128, 128, 128)},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh image, so a side that is not drawn cannot pass on the pixels of the
    // case before.
    RenderCanvas canvas(60, 40);
    CKRVRenderContext context(canvas.dc());
    context.Draw3DFrame({5, 5, 45, 35}, c.color, c.style);
    EXPECT_EQ(canvas.At(5, 20), c.light) << c.style;   // left side
    EXPECT_EQ(canvas.At(25, 5), c.light) << c.style;   // top
    EXPECT_EQ(canvas.At(25, 34), c.dark) << c.style;   // bottom
    EXPECT_EQ(canvas.At(44, 20), c.dark) << c.style;   // right side
  }
}

TEST_F(RenderRoutines, FilledFaceEdges) {
  context_.DrawFilledFace({10, 10, 50, 40}, Color(100, 200, 50));
  EXPECT_EQ(canvas_.At(30, 25), RGB(100, 200, 50));
  // The fraction is dropped for each channel: 100 gives 65, 200 gives 131 and 50 gives 32. The
  // other two edges start from these results, (65 + 255) / 2 = 160, and not from the face colour.
  EXPECT_EQ(canvas_.At(10, 25), RGB(65, 131, 32)) << "top-left edges at 65.8 %";
  EXPECT_EQ(canvas_.At(49, 25), RGB(160, 193, 143)) << "bottom-right edges halfway from there to white";
  context_.DrawFilledFace({60, 10, 100, 40}, Color(255, 255, 255));
  // White is a case of its own here too: 65.8 % of 255 would be 167, but the edge is 128. The
  // opposite edge still follows the halfway rule, (128 + 255) / 2 = 191.
  EXPECT_EQ(canvas_.At(60, 25), RGB(128, 128, 128));
  EXPECT_EQ(canvas_.At(99, 25), RGB(191, 191, 191));
}

// The bands get thinner towards the middle: rows 0 to 4, 5 to 8, 9 to 11 and 12 to 14, with the
// next one starting at row 15. The table below samples the first and last row of the first four,
// so a band that is one line too thick or too thin fails.
TEST_F(RenderRoutines, GradientBandsOfFiveFourAndThreeLines) {
  context_.DrawGradient({0, 0, 40, 30}, Color(0, 0, 0), Color(150, 60, 30), false);
  // Half the height is 15: each band moves red by 10, green by 4 and blue by 2.
  const std::pair<int, COLORREF> rows[] = {{0, RGB(0, 0, 0)},     {4, RGB(0, 0, 0)},    {5, RGB(10, 4, 2)},
                                           {8, RGB(10, 4, 2)},    {9, RGB(20, 8, 4)},   {11, RGB(20, 8, 4)},
                                           {12, RGB(30, 12, 6)},  {14, RGB(30, 12, 6)}, {15, RGB(40, 16, 8)}};
  for (const auto& [row, color] : rows) EXPECT_EQ(canvas_.At(20, row), color) << "row " << row;

  RenderCanvas canvas(40, 10);
  CKRVRenderContext context(canvas.dc());
  // The steps now follow the width: half of 40 is 20, and 200 / 20 = 10 for each band. Had the
  // height of 10 been used, the second band would already be at 40. The first band is again five
  // lines thick, columns 0 to 4.
  context.DrawGradient({0, 0, 40, 10}, Color(0, 0, 0), Color(200, 200, 200), true);
  EXPECT_EQ(canvas.At(4, 5), RGB(0, 0, 0)) << "vertical lines run left to right";
  EXPECT_EQ(canvas.At(5, 5), RGB(10, 10, 10));
}

TEST_F(RenderRoutines, ButtonFaces) {
  // The last argument is the palette index of the caption, here red. The face ends 5 pixels before
  // the right edge of the rectangle, so its last column is 80 - 5 - 1 = 74.
  context_.DrawRaisedButton(u"Go", {0, 0, 80, 30}, 2);
  EXPECT_EQ(canvas_.At(0, 0), kWhite) << "corner pixel";
  EXPECT_EQ(canvas_.At(0, 12), RGB(0, 0, 0)) << "black border";
  EXPECT_EQ(canvas_.At(74, 12), RGB(0, 0, 0)) << "the face ends 5 pixels short of the right";
  EXPECT_EQ(canvas_.At(77, 12), kWhite);
  EXPECT_EQ(canvas_.At(1, 12), kWhite) << "inner frames: light left";
  EXPECT_EQ(canvas_.At(2, 12), kWhite);
  EXPECT_EQ(canvas_.At(73, 12), RGB(128, 128, 128)) << "and dark right";
  EXPECT_EQ(canvas_.At(72, 12), RGB(128, 128, 128));
  EXPECT_EQ(canvas_.At(5, 12), RGB(192, 192, 192));
  // The area keeps clear of the border and the inner frames, so what is not face grey in it
  // belongs to the caption.
  EXPECT_GT(canvas_.CountNot({8, 6, 67, 21}, RGB(192, 192, 192)), 0) << "the caption";
  // Only pure red pixels are counted, and one is enough: the exact shape of the letters depends on
  // the font in use.
  int red = 0;
  for (int y = 6; y < 21; ++y)
    for (int x = 8; x < 67; ++x) red += canvas_.At(x, y) == RGB(255, 0, 0);
  EXPECT_GT(red, 0) << "in the palette colour of the text index";

  RenderCanvas flat(80, 30);
  CKRVRenderContext context(flat.dc());
  // The flat face has the same right edge as the raised one, a black column at 74 with dark grey
  // before it, but no black border on the left or at the top.
  context.DrawFlatButton(u"Go", {0, 0, 80, 30});
  EXPECT_EQ(flat.At(74, 12), RGB(0, 0, 0));
  EXPECT_EQ(flat.At(73, 12), RGB(128, 128, 128));
  EXPECT_EQ(flat.At(0, 12), kWhite);
  EXPECT_EQ(flat.At(30, 0), kWhite);
  EXPECT_EQ(flat.At(3, 3), RGB(192, 192, 192));
  EXPECT_EQ(flat.At(77, 12), kWhite);

  // The edge style squares the raised face's corners and rounds the flat one's.
  const struct {
    bool raised;
    uint8_t edge;
    COLORREF corner;  // the face's bottom-right pixel
  } edges[] = {
      {true, 0, kWhite},
      {true, RENDER_BUTTON_EDGE_SQUARE, RGB(0, 0, 0)},
      {false, 0, RGB(192, 192, 192)},
      {false, RENDER_BUTTON_EDGE_ROUND, kWhite},
  };
  for (const auto& e : edges) {
    RenderCanvas canvas(80, 30);
    CKRVRenderContext edged(canvas.dc());
    if (e.raised)
      edged.DrawRaisedButton(u"Go", {0, 0, 80, 30}, 0, e.edge);
    else
      edged.DrawFlatButton(u"Go", {0, 0, 80, 30}, e.edge);
    // The edge style is a uint8_t, which a stream would print as a character, so it is widened to
    // int for the message.
    EXPECT_EQ(canvas.At(74, 26), e.corner) << e.raised << " " << int{e.edge};
  }
}

TEST_F(RenderRoutines, PaletteBitmapWithATransparentColour) {
  const RECT all = {0, 0, 120, 80};
  // Blue is in neither the colour table nor the white canvas, so a blue pixel afterwards can only
  // be background that was left alone.
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(canvas_.dc(), &all, blue);
  DeleteObject(blue);
  const uint8_t colors[] = {255, 0, 0, 0, 255, 0};  // red, green
  const uint8_t transparent[] = {0, 255, 0};
  // One byte for each pixel, row by row, holding an index into the colours: red, green in the
  // first row and green, red in the second.
  const uint8_t pixels[] = {0, 1, 1, 0};
  context_.DrawPaletteBitmap(10, 10, 2, 2, 2, colors, pixels, sizeof pixels, 1, transparent);
  EXPECT_EQ(canvas_.At(10, 10), RGB(255, 0, 0));
  EXPECT_EQ(canvas_.At(11, 10), RGB(0, 0, 255)) << "the transparent colour keeps the background";
  EXPECT_EQ(canvas_.At(10, 11), RGB(0, 0, 255));
  EXPECT_EQ(canvas_.At(11, 11), RGB(255, 0, 0));

  context_.DrawPaletteBitmap(20, 10, 2, 2, 2, colors, pixels, sizeof pixels, 0, nullptr);
  EXPECT_EQ(canvas_.At(21, 10), RGB(0, 255, 0)) << "without transparent colours every pixel is copied";
  // With three bytes the second row has its first pixel but not its second. The whole row is
  // dropped, so even (30, 11), whose byte is present, keeps the background.
  context_.DrawPaletteBitmap(30, 10, 2, 2, 2, colors, pixels, 3, 0, nullptr);
  EXPECT_EQ(canvas_.At(30, 11), RGB(0, 0, 255)) << "a row the pixels do not reach is not drawn";
}

// ---- Fonts ----

std::u16string FaceName(const LOGFONTW& font) { return std::u16string(font.lfFaceName); }

class RenderFonts : public ::testing::Test {
 protected:
  void SetUp() override { SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH); }
};

TEST_F(RenderFonts, LogFontFromFontIds) {
  CKRVFontList fonts;
  // The texts come in groups of three: face number, family and name. Faces 5 and 6 are the ones
  // the cases below look up.
  fonts.LoadText({CKRVString("5"), CKRVString("34"), CKRVString("Helvetica"), CKRVString("6"), CKRVString("49"),
                  CKRVString("DejaVu Sans Mono")});
  struct Case {
    uint32_t fontId;
    std::u16string face;
    uint8_t family;
    LONG height;
    LONG weight;
    BYTE italic, underline, strikeOut;
  };
  // The top byte of a font id is the size in points, the next-to-lowest holds the attributes and
  // the lowest the face. At 96 dpi 10 points give 10 * 96 / 72 = 13 and 8 points give 10,
  // fractions dropped; the height is negative. Attribute 1 is bold, and 0x0E sets italic,
  // underline and strike-out together.
  const Case cases[] = {
      {0x0A000101, u"Helv", 34, -13, 700, 0, 0, 0},
      {0x0C000E04, u"Courier", 49, -16, 400, 1, 1, 1},
      {0x08000000, u"Tms Rmn", 18, -10, 400, 0, 0, 0},
      {0x08000002, u"", 32, -10, 400, 0, 0, 0},
      {0x0C000005, u"", 34, -16, 400, 0, 0, 0},                  // "Helvetica": the system chooses
      {0x0C000006, u"DejaVu Sans Mono", 49, -16, 400, 0, 0, 0},  // a table face by its name
      {0x14000009, u"", 32, -13, 400, 0, 0, 0},                  // missing from the table: 10 points
  };
  for (const Case& c : cases) {
    // Left uninitialised on purpose of the checks: each field compared below has to be written by
    // BuildLogFont itself.
    LOGFONTW font;
    BuildLogFont(c.fontId, &fonts, 96, &font);
    SCOPED_TRACE(testing::Message() << std::hex << c.fontId);
    EXPECT_EQ(FaceName(font), c.face);
    EXPECT_EQ(font.lfPitchAndFamily, c.family);
    EXPECT_EQ(font.lfHeight, c.height);
    EXPECT_EQ(font.lfWeight, c.weight);
    EXPECT_EQ(font.lfItalic, c.italic);
    EXPECT_EQ(font.lfUnderline, c.underline);
    EXPECT_EQ(font.lfStrikeOut, c.strikeOut);
    EXPECT_EQ(font.lfQuality, PROOF_QUALITY);
  }
  LOGFONTW font;
  BuildLogFont(0x0A000009, nullptr, 96, &font);
  EXPECT_EQ(FaceName(font), u"") << "no face table at all";
}

TEST_F(RenderFonts, FaceTableFromTextsAndFromAFontTableRecord) {
  CKRVFontList fonts;
  fonts.LoadText({CKRVString("5"), CKRVString("34"), CKRVString("Arial"), CKRVString("6"), CKRVString("18"),
                  CKRVString("Times"), CKRVString("7")});
  ASSERT_EQ(fonts.GetCount(), 2u) << "the incomplete last group adds nothing";
  EXPECT_STREQ(fonts.Find(6)->name, "Times");
  EXPECT_EQ(fonts.Find(6)->family, 18);
  // The count of 2 also shows that LoadText adds to the table: the faces of the first call are
  // still there.
  fonts.LoadText({CKRVString("8"), CKRVString("34"), CKRVString("")});
  EXPECT_EQ(fonts.GetCount(), 2u) << "a group without a name adds nothing";

  // The stored table is a count word followed by entries of equal size: a byte for the face, a
  // byte for the family and a name field filled up with zeros.
  std::string table = WordBytes(2);
  for (const auto& [face, family, name] : {std::tuple{5, 34, "Arial"}, std::tuple{9, 49, "Courier New"}}) {
    std::string entry(2 + FONT_FACE_NAME_SIZE, '\0');
    entry[0] = static_cast<char>(face);
    entry[1] = static_cast<char>(family);
    // This overwrites as many zeros as the name has characters, so the entry keeps its length and
    // the next one starts where the reader expects it.
    entry.replace(2, std::string(name).size(), name);
    table += entry;
  }
  auto composite = Composite(RichTextValue({ParagraphRecord(), WordRecord(RECSIG_FONT_TABLE, table)}));
  // Unlike LoadText, Load replaces the table: face 6 from the texts is gone, and only the two
  // recorded faces remain.
  ASSERT_EQ(fonts.Load(composite.get()), 0u);
  ASSERT_EQ(fonts.GetCount(), 2u);
  EXPECT_EQ(fonts.GetFaces().front().faceId, 5);
  EXPECT_STREQ(fonts.GetFaces().back().name, "Courier New");

  auto noTable = Composite(RichTextValue({ParagraphRecord()}));
  // A body without a font table is reported as an error, and the faces loaded before are cleared
  // rather than kept.
  EXPECT_EQ(fonts.Load(noTable.get()), 67675u);
  EXPECT_EQ(fonts.GetCount(), 0u);
}

}  // namespace

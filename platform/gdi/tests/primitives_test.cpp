// Shapes, lines, pens, brushes, fills and edges: the pixels GDI's rules put down.
#include <gtest/gtest.h>

#include "canvas.h"
#include "userdraw.h"

using gditest::Canvas;

namespace {

using namespace gditest;


// Selects an object for the scope and deletes it afterwards, restoring the previous one.
class Selected {
 public:
  // Takes ownership of the object. Declare it after the canvas it draws on: locals are destroyed
  // in reverse order, so the DC is then still alive when the destructor selects the previous
  // object.
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), previous_(SelectObject(dc, object)) {}
  ~Selected() {
    // The order matters, because DeleteObject refuses an object that is still selected.
    SelectObject(dc_, previous_);
    DeleteObject(object_);
  }

 private:
  HDC dc_;
  HGDIOBJ object_;
  HGDIOBJ previous_;
};

TEST(Primitives, RectangleCoversLeftTopButNotRightBottom) {
  Canvas canvas(80, 60);
  Selected brush(canvas.dc(), CreateSolidBrush(kYellow));
  // The right and bottom edges are exclusive: the outline runs over columns 10 to 59 and rows 10
  // to 39, and the brush fills what is inside it.
  ASSERT_TRUE(Rectangle(canvas.dc(), 10, 10, 60, 40));
  EXPECT_EQ(canvas.At(10, 10), kBlack);
  EXPECT_EQ(canvas.At(59, 39), kBlack);
  EXPECT_EQ(canvas.At(60, 40), kWhite);
  EXPECT_EQ(canvas.At(59, 25), kBlack);
  EXPECT_EQ(canvas.At(30, 25), kYellow);
}

TEST(Primitives, NullPenFillIsOnePixelSmaller) {
  Canvas canvas(80, 60);
  Selected brush(canvas.dc(), CreateSolidBrush(kRed));
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  // Without a pen the last row and column that the outline would have taken, 19, stay empty. The
  // fill covers 10 to 18.
  Rectangle(canvas.dc(), 10, 10, 20, 20);
  EXPECT_EQ(canvas.At(10, 10), kRed);
  EXPECT_EQ(canvas.At(18, 18), kRed);
  EXPECT_EQ(canvas.At(19, 19), kWhite);
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
}

TEST(Primitives, LineLeavesOutItsLastPixelAndMovesThePosition) {
  Canvas canvas(40, 20);
  MoveToEx(canvas.dc(), 5, 10, nullptr);
  // The line covers 5 to 24 while the current position moves on to 25. A following LineTo starts
  // there, so joined lines neither leave a gap nor draw the shared pixel twice.
  LineTo(canvas.dc(), 25, 10);
  EXPECT_EQ(canvas.At(5, 10), kBlack);
  EXPECT_EQ(canvas.At(24, 10), kBlack);
  EXPECT_EQ(canvas.At(25, 10), kWhite);
  POINT position{};
  GetCurrentPositionEx(canvas.dc(), &position);
  EXPECT_EQ(position.x, 25);
  EXPECT_EQ(position.y, 10);
}

TEST(Primitives, WidthZeroDottedPenAlternatesPixels) {
  Canvas canvas(40, 20);
  // At width 0 the dots are single pixels: 2 is drawn, 3 is left out and 4 is drawn again.
  Selected pen(canvas.dc(), CreatePen(PS_DOT, 0, kRed));
  // In transparent mode the gaps leave the canvas as it was, so it stays white between the dots.
  SetBkMode(canvas.dc(), TRANSPARENT);
  MoveToEx(canvas.dc(), 2, 5, nullptr);
  LineTo(canvas.dc(), 30, 5);
  EXPECT_EQ(canvas.At(2, 5), kRed);
  EXPECT_EQ(canvas.At(3, 5), kWhite);
  EXPECT_EQ(canvas.At(4, 5), kRed);
  // With an opaque background the gaps take the background colour.
  SetBkMode(canvas.dc(), OPAQUE);
  SetBkColor(canvas.dc(), kYellow);
  // Uses a fresh row, so that the first line's pixels cannot pass for those of the second.
  MoveToEx(canvas.dc(), 2, 10, nullptr);
  LineTo(canvas.dc(), 30, 10);
  EXPECT_EQ(canvas.At(2, 10), kRed);
  EXPECT_EQ(canvas.At(3, 10), kYellow);
}

TEST(Primitives, NullPenAndNullBrushDrawNothing) {
  Canvas canvas(40, 40);
  // Both objects are needed to draw nothing: the default pen would still outline the shapes and
  // the default brush would still fill them.
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(canvas.dc(), 5, 5, 30, 30);
  Ellipse(canvas.dc(), 5, 5, 30, 30);
  EXPECT_EQ(canvas.CountNot(RECT{0, 0, 40, 40}, kWhite), 0);
}

TEST(Primitives, PolygonFillModeDecidesTheStarCentre) {
  // A five-pointed star drawn point to point: its centre is inside twice.
  const POINT star[] = {{50, 5}, {79, 95}, {2, 40}, {98, 40}, {21, 95}};
  // ALTERNATE fills where a ray to the outside crosses an odd number of edges, WINDING where the
  // turns do not add up to zero. The centre is enclosed twice, so the first leaves it white and
  // the second fills it. The tip at (50, 12) is enclosed once and red in both modes.
  for (const auto& [mode, centre] : {std::pair{ALTERNATE, kWhite}, std::pair{WINDING, kRed}}) {
    Canvas canvas(100, 100);
    Selected brush(canvas.dc(), CreateSolidBrush(kRed));
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    const int previous = SetPolyFillMode(canvas.dc(), mode);
    Polygon(canvas.dc(), star, 5);
    // Setting a mode answers the one it replaces, so this both restores the old mode and proves
    // that the new one had been taken.
    EXPECT_EQ(SetPolyFillMode(canvas.dc(), previous), mode);
    EXPECT_EQ(canvas.At(50, 55), centre) << "mode " << mode;
    EXPECT_EQ(canvas.At(50, 12), kRed);
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  }
}

TEST(Primitives, EllipseAndRoundRectLeaveCornersEmpty) {
  Canvas canvas(100, 50);
  Selected brush(canvas.dc(), CreateSolidBrush(kYellow));
  Ellipse(canvas.dc(), 0, 0, 40, 40);
  // The last two arguments are the full width and height of the corner ellipse, so each corner is
  // rounded with a radius of 6. That leaves (50, 0) empty, while (70, 0) lies on the straight part
  // of the top edge.
  RoundRect(canvas.dc(), 50, 0, 90, 40, 12, 12);
  EXPECT_EQ(canvas.At(20, 20), kYellow);
  EXPECT_EQ(canvas.At(2, 2), kWhite);
  EXPECT_EQ(canvas.At(70, 20), kYellow);
  EXPECT_EQ(canvas.At(50, 0), kWhite);
  EXPECT_EQ(canvas.At(70, 0), kBlack);
}

TEST(Primitives, RectangleFillsAndFrames) {
  Canvas canvas(60, 40);
  HBRUSH red = CreateSolidBrush(kRed);
  const RECT box{10, 10, 30, 20};
  FillRect(canvas.dc(), &box, red);
  // The edge that Ink reports is exclusive too: the last filled column is 29, so the right side is
  // 30.
  EXPECT_EQ(canvas.Ink(RECT{0, 0, 60, 40}, kWhite).right, 30);
  EXPECT_EQ(canvas.At(29, 19), kRed);
  const RECT frame{35, 5, 55, 35};
  // The frame is one pixel wide, lies inside the rectangle and is painted with a brush, not with
  // the selected pen.
  FrameRect(canvas.dc(), &frame, red);
  EXPECT_EQ(canvas.At(35, 5), kRed);
  EXPECT_EQ(canvas.At(54, 34), kRed);
  EXPECT_EQ(canvas.At(45, 20), kWhite);
  // A system colour index plus one stands for that colour's brush.
  const RECT face{0, 30, 5, 35};
  // The plus one keeps the first system colour, index 0, from looking like a null brush.
  FillRect(canvas.dc(), &face, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_HIGHLIGHT + 1)));
  EXPECT_EQ(canvas.At(0, 30), GetSysColor(COLOR_HIGHLIGHT));
  DeleteObject(red);
}

TEST(Primitives, InversionsUndoThemselves) {
  Canvas canvas(40, 40);
  const RECT box{5, 5, 35, 35};
  InvertRect(canvas.dc(), &box);
  EXPECT_EQ(canvas.At(5, 5), kBlack);
  InvertRect(canvas.dc(), &box);
  EXPECT_EQ(canvas.At(5, 5), kWhite);
  // The focus rectangle inverts alternate pixels of its border, so (5, 5) flips and its neighbour
  // (6, 5) does not. Drawing it again at the same place flips the same pixels back, which is how
  // it is erased.
  DrawFocusRect(canvas.dc(), &box);
  EXPECT_EQ(canvas.At(5, 5), kBlack);
  EXPECT_EQ(canvas.At(6, 5), kWhite);
  DrawFocusRect(canvas.dc(), &box);
  EXPECT_EQ(canvas.CountNot(RECT{0, 0, 40, 40}, kWhite), 0);
  // DSTINVERT needs neither a brush nor a source; it inverts what is there, white to black.
  PatBlt(canvas.dc(), 0, 0, 10, 10, DSTINVERT);
  EXPECT_EQ(canvas.At(0, 0), kBlack);
}

TEST(Primitives, EdgesUseTheThreeDimensionalColours) {
  Canvas canvas(60, 30);
  RECT raised{0, 0, 20, 20};
  // A raised edge is two lines deep, with an outer and an inner pair of colours. BF_ADJUST shrinks
  // the caller's rectangle by those two pixels on each side, from 0 to 2 and from 20 to 18.
  DrawEdge(canvas.dc(), &raised, EDGE_RAISED, BF_RECT | BF_ADJUST);
  EXPECT_EQ(canvas.At(0, 0), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(canvas.At(19, 19), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(canvas.At(1, 1), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(canvas.At(18, 18), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(raised.left, 2);
  EXPECT_EQ(raised.bottom, 18);
  RECT sunken{30, 0, 50, 20};
  // Sunken turns the light around: the shadow is at the top left and the highlight at the bottom
  // right. Without BF_ADJUST the rectangle is not changed.
  DrawEdge(canvas.dc(), &sunken, EDGE_SUNKEN, BF_RECT);
  EXPECT_EQ(canvas.At(30, 0), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(canvas.At(49, 19), GetSysColor(COLOR_3DHILIGHT));
}

TEST(Primitives, OpaqueExtTextOutWithoutTextFillsTheRectangle) {
  Canvas canvas(40, 40);
  SetBkColor(canvas.dc(), RGB(0, 128, 0));
  const RECT box{4, 4, 14, 9};
  // With ETO_OPAQUE and no text the call is a plain fill in the background colour. It needs no
  // brush.
  ExtTextOutW(canvas.dc(), 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
  const RECT ink = canvas.Ink(RECT{0, 0, 40, 40}, kWhite);
  EXPECT_EQ(ink.left, 4);
  EXPECT_EQ(ink.top, 4);
  EXPECT_EQ(ink.right, 14);
  EXPECT_EQ(ink.bottom, 9);
  EXPECT_EQ(canvas.At(4, 4), RGB(0, 128, 0));
}

TEST(Primitives, OriginsMoveDrawingAndConvertPoints) {
  Canvas canvas(40, 40);
  SetViewportOrgEx(canvas.dc(), 10, 5, nullptr);
  SetWindowOrgEx(canvas.dc(), 2, 0, nullptr);
  // A device coordinate is the logical one minus the window origin plus the viewport origin, so x
  // is 0 - 2 + 10 = 8 and y is 0 - 0 + 5 = 5.
  SetPixel(canvas.dc(), 0, 0, kRed);
  EXPECT_EQ(canvas.At(0, 0), kRed);  // GetPixel takes logical coordinates too
  // Both origins go back to zero so that the next read addresses the device pixel itself.
  SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
  SetWindowOrgEx(canvas.dc(), 0, 0, nullptr);
  EXPECT_EQ(canvas.At(8, 5), kRed);
  SetViewportOrgEx(canvas.dc(), 10, 5, nullptr);
  POINT point{1, 1};
  LPtoDP(canvas.dc(), &point, 1);
  EXPECT_EQ(point.x, 11);
  DPtoLP(canvas.dc(), &point, 1);
  EXPECT_EQ(point.x, 1);
  // Scaled map modes are refused with 0, and the DC stays in MM_TEXT, where one unit is one pixel.
  EXPECT_EQ(SetMapMode(canvas.dc(), MM_TWIPS), 0);
  EXPECT_EQ(GetMapMode(canvas.dc()), MM_TEXT);
}

}  // namespace

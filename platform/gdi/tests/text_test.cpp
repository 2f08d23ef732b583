// Fonts, metrics, extents and the formats of DrawText.
#include <gtest/gtest.h>

#include <cstring>

#include "canvas.h"
#include "userdraw.h"

using gditest::Canvas;

namespace {

using namespace gditest;


// Fields not named here stay zero. The copy stops before the terminator and relies on the zeroed
// lfFaceName to supply it, so face must be shorter than LF_FACESIZE. A negative height asks for
// the em size, a positive one for the whole cell.
LOGFONTW Font(LONG height, LONG weight, const char16_t* face, BYTE pitchAndFamily = 0) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfPitchAndFamily = pitchAndFamily;
  for (size_t i = 0; face[i]; ++i) font.lfFaceName[i] = face[i];
  return font;
}

// A font selected into the canvas for the scope.
class WithFont {
 public:
  // font_ must exist before SelectObject uses it. Members initialise in declaration order, so the
  // order of the fields below is part of this constructor.
  WithFont(HDC dc, const LOGFONTW& font) : dc_(dc), font_(CreateFontIndirectW(&font)), previous_(SelectObject(dc, font_)) {}
  ~WithFont() {
    // The old font goes back first, because a font should not be deleted while a device context
    // still has it selected. Tests declare the canvas before this object, so the context outlives
    // it.
    SelectObject(dc_, previous_);
    DeleteObject(font_);
  }

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ previous_;
};

TEST(Text, CharacterHeightGivesTheEmAndConsistentMetrics) {
  Canvas canvas(10, 10);
  WithFont font(canvas.dc(), Font(-13, FW_BOLD, u"Helv", 34));
  TEXTMETRICW metrics{};
  ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &metrics));
  EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
  // Internal leading is the part of the cell beyond the requested em: a cell height of 15 for an
  // em of 13 gives 2.
  EXPECT_EQ(metrics.tmInternalLeading, metrics.tmHeight - 13);
  EXPECT_GE(metrics.tmHeight, 14);
  EXPECT_LE(metrics.tmHeight, 17);
  EXPECT_EQ(metrics.tmWeight, FW_BOLD);
  EXPECT_GT(metrics.tmAveCharWidth, 0);
  EXPECT_TRUE(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH);  // set means variable pitch
  EXPECT_EQ(GetDeviceCaps(canvas.dc(), LOGPIXELSY), 96);
}

// With a positive height the request is compared to tmHeight directly, with no leading to
// subtract. One pixel of slack allows for rounding.
TEST(Text, CellHeightIsAscentPlusDescent) {
  Canvas canvas(10, 10);
  WithFont font(canvas.dc(), Font(20, FW_NORMAL, u"Arial"));
  TEXTMETRICW metrics{};
  GetTextMetricsW(canvas.dc(), &metrics);
  EXPECT_NEAR(metrics.tmHeight, 20, 1);
}

// A recognised face name decides the family. An empty or unknown name falls back to the family and
// pitch bits, so "No Such Face" with FF_MODERN still ends up monospaced. The expected names
// require the DejaVu fonts to be installed.
TEST(Text, FacesMapOntoInstalledFamilies) {
  const struct {
    const char16_t* face;
    BYTE pitchAndFamily;
    const char16_t* family;
  } cases[] = {
      {u"Helv", 34, u"DejaVu Sans"},        {u"Tms Rmn", 18, u"DejaVu Serif"},
      {u"Courier", 49, u"DejaVu Sans Mono"}, {u"MS Shell Dlg", 0, u"DejaVu Sans"},
      {u"", FF_ROMAN, u"DejaVu Serif"},      {u"", FIXED_PITCH | FF_DONTCARE, u"DejaVu Sans Mono"},
      {u"", 32, u"DejaVu Sans"},             {u"No Such Face", FF_MODERN, u"DejaVu Sans Mono"},
  };
  Canvas canvas(10, 10);
  for (const auto& c : cases) {
    WithFont font(canvas.dc(), Font(-12, FW_NORMAL, c.face, c.pitchAndFamily));
    char16_t face[LF_FACESIZE] = {};
    GetTextFaceW(canvas.dc(), LF_FACESIZE, face);
    // Wrapping both sides in strings compares characters, not pointers. The message carries the
    // pitch value because several rows share an empty face name.
    EXPECT_EQ(std::u16string(face), std::u16string(c.family)) << "pitch and family " << int(c.pitchAndFamily);
  }
}

TEST(Text, FixedFaceIsFixedPitch) {
  Canvas canvas(10, 10);
  WithFont font(canvas.dc(), Font(-12, FW_NORMAL, u"Courier"));
  SIZE narrow{}, wide{};
  GetTextExtentPoint32W(canvas.dc(), u"iiii", 4, &narrow);
  GetTextExtentPoint32W(canvas.dc(), u"WWWW", 4, &wide);
  EXPECT_EQ(narrow.cx, wide.cx);
}

TEST(Text, ExtentsAddUpAndEmptyTextHasHeight) {
  Canvas canvas(10, 10);
  WithFont font(canvas.dc(), Font(-16, FW_HEAVY, u"Arial"));
  SIZE one{}, two{}, none{};
  GetTextExtentPoint32W(canvas.dc(), u"Hello", 5, &one);
  GetTextExtentPoint32W(canvas.dc(), u"HelloHello", 10, &two);
  GetTextExtentPointW(canvas.dc(), u"", 0, &none);
  TEXTMETRICW metrics{};
  GetTextMetricsW(canvas.dc(), &metrics);
  EXPECT_GT(one.cx, 20);
  // Doubling the text should double the width; the one pixel of tolerance absorbs rounding of the
  // advances.
  EXPECT_NEAR(two.cx, 2 * one.cx, 1);
  EXPECT_EQ(one.cy, metrics.tmHeight);
  EXPECT_EQ(none.cx, 0);
  // Empty text has no width but still reports a full line height, so callers can lay out blank
  // lines with it.
  EXPECT_EQ(none.cy, metrics.tmHeight);
  int fit = 0;
  int extents[5] = {};
  // Half the width as the limit lets some of the five characters fit, but not all. The extents are
  // still expected for the whole string, so the last one equals the full width even though it lies
  // past the limit.
  GetTextExtentExPointW(canvas.dc(), u"Hello", 5, one.cx / 2, &fit, extents, nullptr);
  EXPECT_GT(fit, 0);
  EXPECT_LT(fit, 5);
  EXPECT_EQ(extents[4], one.cx);
}

TEST(Text, DescriptionsComeBackFromGetObject) {
  const LOGFONTW described = Font(-10, FW_NORMAL, u"Arial", FF_SWISS);
  HFONT font = CreateFontIndirectW(&described);
  LOGFONTW back{};
  EXPECT_EQ(GetObjectW(font, sizeof back, &back), static_cast<int>(sizeof back));
  // Comparing raw bytes works because Font zeroes the whole structure, including the tail of the
  // face name after its terminator.
  EXPECT_EQ(std::memcmp(&back, &described, sizeof back), 0);
  // A null buffer asks only for the size needed. The stock font is not owned here, so it is not
  // deleted.
  EXPECT_EQ(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), 0, nullptr), static_cast<int>(sizeof(LOGFONTW)));
  DeleteObject(font);
}

TEST(Text, TextOutDrawsInTheTextColourAtTheCellTop) {
  Canvas canvas(120, 40);
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextColor(canvas.dc(), RGB(0, 0, 255));
  TextOutW(canvas.dc(), 10, 10, u"Wide", 4);
  const RECT ink = canvas.Ink(RECT{0, 0, 120, 40}, kWhite);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.left, 12);
  EXPECT_GE(ink.top, 10);
  SIZE extent{};
  GetTextExtentPoint32W(canvas.dc(), u"Wide", 4, &extent);
  EXPECT_LE(ink.bottom, 10 + extent.cy);
  // An opaque background fills the whole cell.
  SetBkMode(canvas.dc(), OPAQUE);
  SetBkColor(canvas.dc(), RGB(255, 255, 0));
  TextOutW(canvas.dc(), 60, 10, u"x", 1);
  // This pixel is the top left corner of the cell, above the body of a lower-case x, so it shows
  // the background and not the glyph.
  EXPECT_EQ(canvas.At(60, 10), RGB(255, 255, 0));
}

TEST(Text, PositionUpdatesWithUpdateCpAlignment) {
  Canvas canvas(120, 40);
  SetTextAlign(canvas.dc(), TA_UPDATECP);
  MoveToEx(canvas.dc(), 5, 5, nullptr);
  // In this mode the coordinates passed are ignored: drawing starts at the current position (5, 5)
  // and then moves it right by the text width. A width of 14 would leave x at 19.
  TextOutW(canvas.dc(), 0, 0, u"ab", 2);
  SIZE extent{};
  GetTextExtentPoint32W(canvas.dc(), u"ab", 2, &extent);
  POINT position{};
  GetCurrentPositionEx(canvas.dc(), &position);
  EXPECT_EQ(position.x, 5 + extent.cx);
}

TEST(Text, ClippedExtTextOutStaysInItsRectangleInTwoParts) {
  // A progress bar's text: the part over the bar in one colour, the rest in another.
  Canvas canvas(120, 30);
  SetBkMode(canvas.dc(), TRANSPARENT);
  const RECT bar{10, 5, 40, 25};
  const RECT rest{40, 5, 110, 25};
  SetTextColor(canvas.dc(), kRed);
  // Both calls draw the same string from the same origin and differ only in colour and clip, so a
  // letter crossing x = 40 is split between the colours. Right edges are exclusive, which puts
  // column 40 in the second rectangle.
  ExtTextOutW(canvas.dc(), 12, 7, ETO_CLIPPED, &bar, u"WWWWWWWW", 8, nullptr);
  SetTextColor(canvas.dc(), kBlue);
  ExtTextOutW(canvas.dc(), 12, 7, ETO_CLIPPED, &rest, u"WWWWWWWW", 8, nullptr);
  const RECT red = canvas.Ink(RECT{0, 0, 40, 30}, kWhite);
  EXPECT_GE(red.left, 10);
  EXPECT_EQ(canvas.CountNot(RECT{0, 0, 10, 30}, kWhite), 0);
  int blueInside = 0;
  for (int x = 40; x < 110; ++x)
    for (int y = 5; y < 25; ++y) blueInside += canvas.At(x, y) == kBlue;
  EXPECT_GT(blueInside, 0);
  for (int x = 10; x < 40; ++x)
    for (int y = 5; y < 25; ++y) EXPECT_NE(canvas.At(x, y), kBlue);
}

TEST(Text, ExplicitAdvancesAndAlignmentPlaceTheCells) {
  Canvas canvas(200, 60);
  SetBkMode(canvas.dc(), TRANSPARENT);
  const INT spaced[3] = {40, 40, 40};
  // The array replaces the font's own advances, so the cells start at x = 10, 50 and 90. From the
  // first i to the last the ink must therefore span at least 80 pixels.
  ExtTextOutW(canvas.dc(), 10, 5, 0, nullptr, u"iii", 3, spaced);
  const RECT wide = canvas.Ink(RECT{0, 0, 200, 30}, kWhite);
  EXPECT_GE(wide.right - wide.left, 80);
  SIZE extent{};
  GetTextExtentPoint32W(canvas.dc(), u"Mid", 3, &extent);
  // Set only after the spaced text, which needs the default top left alignment. From here the
  // point passed to TextOutW is the middle of the text on its baseline.
  SetTextAlign(canvas.dc(), TA_CENTER | TA_BASELINE);
  TEXTMETRICW metrics{};
  GetTextMetricsW(canvas.dc(), &metrics);
  TextOutW(canvas.dc(), 100, 50, u"Mid", 3);
  const RECT mid = canvas.Ink(RECT{0, 30, 200, 60}, kWhite);
  EXPECT_NEAR((mid.left + mid.right) / 2, 100, 3);
  EXPECT_LE(mid.bottom, 50 + metrics.tmDescent);
  // No letter in "Mid" descends, so the ink should end near the baseline at y = 50. Top alignment
  // would push it well below that.
  EXPECT_GE(mid.bottom, 48);
}

// DrawText into a 200 x 60 box at (10, 10): where the ink lands for each format.
struct Placement {
  UINT format;
  const char16_t* text;
  enum { Left, Centre, Right } across;
  enum { Top, Middle, Bottom } down;
  bool wraps;  // needs more than one line in the box
};

TEST(Text, DrawTextFormatsPlaceTheText) {
  // The first row expects the top although it asks for vertical centring, since DT_VCENTER acts
  // only together with DT_SINGLELINE.
  const Placement cases[] = {
      {DT_VCENTER | DT_NOPREFIX, u"Vertical centre needs a single line", Placement::Left, Placement::Top, false},
      {0x810, u"word break and no prefix in a box that is narrow enough", Placement::Left, Placement::Top, true},
      {0x811, u"Centred", Placement::Centre, Placement::Top, false},
      {0x812, u"Right", Placement::Right, Placement::Top, false},
      {0x815, u"Centred with word break", Placement::Centre, Placement::Top, false},
      {0x824, u"Single line middle", Placement::Left, Placement::Middle, false},
      {0x825, u"Middle", Placement::Centre, Placement::Middle, false},
      {0x829, u"Bottom", Placement::Centre, Placement::Bottom, false},
  };
  for (const Placement& c : cases) {
    // A fresh canvas for each case keeps ink of the previous format out of the measurement.
    Canvas canvas(220, 80);
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT box{10, 10, 210, 70};
    const int height = DrawTextW(canvas.dc(), c.text, -1, &box, c.format);
    const RECT ink = canvas.Ink(RECT{0, 0, 220, 80}, kWhite);
    TEXTMETRICW metrics{};
    GetTextMetricsW(canvas.dc(), &metrics);
    SCOPED_TRACE(testing::Message() << "format 0x" << std::hex << c.format);
    // Without ink the gaps below mean nothing, so this ends the whole test, later cases included.
    ASSERT_GT(ink.right, ink.left);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 210);
    const int leftGap = ink.left - 10;
    const int rightGap = 210 - ink.right;
    switch (c.across) {
      case Placement::Left: EXPECT_LE(leftGap, 2); break;
      case Placement::Centre: EXPECT_NEAR(leftGap, rightGap, 4); break;
      case Placement::Right: EXPECT_LE(rightGap, 3); break;
    }
    const int topGap = ink.top - 10;
    const int bottomGap = 70 - ink.bottom;
    switch (c.down) {
      case Placement::Top: EXPECT_LE(topGap, metrics.tmInternalLeading + 3); break;
      // Ascent and descent differ, so ink in a centred cell is not itself exactly centred; half a
      // line of tolerance covers that.
      case Placement::Middle: EXPECT_NEAR(topGap, bottomGap, metrics.tmHeight / 2); break;
      // Text without descenders stops about tmDescent above the bottom of its cell, and the cell
      // sits on the edge of the box.
      case Placement::Bottom: EXPECT_LE(bottomGap, metrics.tmDescent + 1); break;
    }
    // For centred or bottom-aligned text DrawTextW returns the offset from the box top to the
    // text's bottom, not the text height, so the height checks apply to top-aligned cases only.
    if (c.down != Placement::Top) continue;
    if (c.wraps) {
      EXPECT_GT(height, metrics.tmHeight);
      EXPECT_EQ(height % metrics.tmHeight, 0);
    } else {
      EXPECT_EQ(height, metrics.tmHeight);
    }
  }
}

TEST(Text, CalcRectMeasuresWrappedTextWithoutDrawing) {
  Canvas canvas(200, 200);
  TEXTMETRICW metrics{};
  GetTextMetricsW(canvas.dc(), &metrics);
  // The width is the wrapping limit, while the zero height is replaced by the measured one.
  RECT box{0, 0, 120, 0};
  const char16_t* text = u"one two three four five six seven eight";
  const int height = DrawTextW(canvas.dc(), text, -1, &box, 0xC10);
  EXPECT_EQ(canvas.CountNot(RECT{0, 0, 200, 200}, kWhite), 0);
  EXPECT_GT(height, metrics.tmHeight);
  EXPECT_EQ(height % metrics.tmHeight, 0);
  EXPECT_EQ(box.bottom, height);
  EXPECT_LE(box.right, 120);
  // A word wider than the box keeps its own line and widens the rectangle.
  RECT narrow{0, 0, 10, 0};
  DrawTextW(canvas.dc(), u"unbreakable", -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GT(narrow.right, 10);
  EXPECT_EQ(narrow.bottom, metrics.tmHeight);
  // Line ends break lines even without word breaking.
  RECT lines{0, 0, 300, 0};
  // A carriage return and line feed pair counts as one break, so the text gives three lines, not
  // four.
  EXPECT_EQ(DrawTextW(canvas.dc(), u"a\r\nb\nc", -1, &lines, DT_CALCRECT), 3 * metrics.tmHeight);
}

TEST(Text, PrefixUnderlinesTheMnemonicUnlessNoPrefix) {
  Canvas with(100, 40);
  Canvas without(100, 40);
  RECT box{0, 0, 100, 40};
  DrawTextW(with.dc(), u"&File", -1, &box, DT_SINGLELINE);
  DrawTextW(without.dc(), u"File", -1, &box, DT_SINGLELINE);
  // The ampersand itself is not drawn, so the extra ink can only be the underline.
  EXPECT_GT(with.CountNot(box, kWhite), without.CountNot(box, kWhite));
  RECT measured{0, 0, 100, 0};
  RECT plain{0, 0, 100, 0};
  DrawTextW(with.dc(), u"&File", -1, &measured, DT_CALCRECT | DT_SINGLELINE);
  DrawTextW(with.dc(), u"File", -1, &plain, DT_CALCRECT | DT_SINGLELINE);
  // The prefix adds no width when it is interpreted; with DT_NOPREFIX, below, it is measured as an
  // ordinary character.
  EXPECT_EQ(measured.right, plain.right);
  RECT literal{0, 0, 100, 0};
  DrawTextW(with.dc(), u"&File", -1, &literal, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_GT(literal.right, plain.right);
}

TEST(Text, ClippingKeepsTextInsideTheRectangle) {
  Canvas canvas(200, 40);
  RECT box{10, 5, 40, 30};
  DrawTextW(canvas.dc(), u"A long text that runs past the box", -1, &box, DT_SINGLELINE);
  const RECT ink = canvas.Ink(RECT{0, 0, 200, 40}, kWhite);
  EXPECT_LE(ink.right, 40);
  RECT unclipped{10, 5, 40, 30};
  DrawTextW(canvas.dc(), u"A long text that runs past the box", -1, &unclipped, DT_SINGLELINE | DT_NOCLIP);
  // The canvas still holds the clipped text, but that ended at x = 40, so ink beyond it comes from
  // the second call.
  EXPECT_GT(canvas.Ink(RECT{0, 0, 200, 40}, kWhite).right, 40);
}

}  // namespace

// The test card: every primitive, every DrawText format the products use, fonts, a masked
// palette bitmap, image-list cells and decoded PNG, GIF and JPEG images drawn onto one
// image, checked by sampled pixels and text extents, and saved as a PNG to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "canvas.h"
#include "gdiplus.h"
#include "gdisurface.h"
#include "imagelist.h"
#include "userdraw.h"

namespace {

using namespace gditest;


// Compares channel by channel, with the tolerance included. At 24, (240, 10, 12) passes for pure
// red, as the differences are 15, 10 and 12. A tolerance of 0 asks for equal channels.
bool Near(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

class TestCard : public testing::Test {
 protected:
  // The drawing methods use fixed coordinates within this size. The text boxes reach x = 740 and
  // the palette pictures y = 620, so a smaller card would cut them off.
  static constexpr int kWidth = 760;
  static constexpr int kHeight = 640;

  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    // A negative height asks for the size of the characters themselves, 11 pixels, and not for
    // that of the line cell.
    label_ = CreateFontW(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, u"MS Shell Dlg");
  }

  void TearDown() override {
    DeleteObject(label_);
    Gdiplus::GdiplusShutdown(token_);
  }

  HDC dc() const { return card_.dc(); }

  // Restores the font and sets the text colour to black, but leaves the background mode at
  // TRANSPARENT. Drawing that needs opaque gaps or text after a label has to set OPAQUE itself.
  void Label(int x, int y, const char16_t* text) {
    HGDIOBJ previous = SelectObject(dc(), label_);
    SetBkMode(dc(), TRANSPARENT);
    SetTextColor(dc(), kGrey);
    TextOutW(dc(), x, y, text, static_cast<int>(std::char_traits<char16_t>::length(text)));
    SetTextColor(dc(), kBlack);
    SelectObject(dc(), previous);
  }

  // Runs a drawing with a pen and a brush selected, restoring and deleting them after.
  template <class Draw>
  void WithPenAndBrush(HPEN pen, HBRUSH brush, Draw draw) {
    // Takes ownership of the pen and the brush, so callers create them in the call and keep no
    // handle. Callers that pass a null brush draw lines, which use the pen alone.
    HGDIOBJ oldPen = SelectObject(dc(), pen);
    HGDIOBJ oldBrush = SelectObject(dc(), brush);
    draw();
    // The old objects are selected first, because a selected pen or brush cannot be deleted. A
    // stock pen passed in survives the deletion, so NULL_PEN may be given like any other.
    SelectObject(dc(), oldPen);
    SelectObject(dc(), oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  }

  void DrawShapes();
  void DrawFramesAndFills();
  void DrawTextFormats();
  void DrawFonts();
  void DrawPaletteBitmap();
  void DrawImageList();
  void DrawDecodedImages();
  void Save();

  Canvas card_{kWidth, kHeight};
  HFONT label_ = nullptr;
  ULONG_PTR token_ = 0;
};

void TestCard::DrawShapes() {
  Label(10, 4, u"Rectangle, Ellipse, RoundRect, Polygon ALTERNATE/WINDING, Polyline, dotted and wide lines, hatch, "
               u"null pen");
  WithPenAndBrush(CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kYellow),
                  [&] { Rectangle(dc(), 10, 20, 70, 70); });
  WithPenAndBrush(CreatePen(PS_SOLID, 2, kBlue), CreateSolidBrush(kCyan), [&] { Ellipse(dc(), 80, 20, 140, 70); });
  WithPenAndBrush(CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kGreen),
                  [&] { RoundRect(dc(), 150, 20, 210, 70, 12, 12); });
  const POINT star[] = {{250, 18}, {268, 72}, {222, 38}, {278, 38}, {232, 72}};
  WithPenAndBrush(CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed), [&] {
    // The previous mode is put back after both stars, so that later polygons do not depend on this
    // drawing.
    const int previous = SetPolyFillMode(dc(), ALTERNATE);
    Polygon(dc(), star, 5);
    SetPolyFillMode(dc(), WINDING);
    POINT moved[5];
    // The second star is the first moved 65 to the right, which puts its centre at x = 315. The
    // test samples both centres, (250, 48) and (315, 48), to tell the two fill modes apart.
    for (int i = 0; i < 5; ++i) moved[i] = POINT{star[i].x + 65, star[i].y};
    Polygon(dc(), moved, 5);
    SetPolyFillMode(dc(), previous);
  });
  const POINT zigzag[] = {{360, 65}, {375, 25}, {390, 65}, {405, 25}, {420, 65}};
  WithPenAndBrush(CreatePen(PS_SOLID, 3, kBlue), CreateSolidBrush(kWhite), [&] { Polyline(dc(), zigzag, 5); });
  WithPenAndBrush(CreatePen(PS_DOT, 0, kBlack), static_cast<HBRUSH>(nullptr), [&] {
    SetBkMode(dc(), TRANSPARENT);
    MoveToEx(dc(), 430, 25, nullptr);
    LineTo(dc(), 500, 25);
    // The hatched rectangle below relies on this. In opaque mode the gaps of a hatch brush take
    // the background colour; in transparent mode they would stay white and not turn yellow.
    SetBkMode(dc(), OPAQUE);
  });
  WithPenAndBrush(CreatePen(PS_SOLID, 4, kRed), static_cast<HBRUSH>(nullptr), [&] {
    MoveToEx(dc(), 430, 45, nullptr);
    LineTo(dc(), 500, 65);
  });
  WithPenAndBrush(CreatePen(PS_SOLID, 1, kBlack), CreateHatchBrush(HS_DIAGCROSS, kBlue), [&] {
    SetBkColor(dc(), kYellow);
    Rectangle(dc(), 510, 20, 570, 70);
    // Back to white, because the background colour stays in the DC and would show in later opaque
    // drawing.
    SetBkColor(dc(), kWhite);
  });
  WithPenAndBrush(static_cast<HPEN>(GetStockObject(NULL_PEN)), CreateSolidBrush(kGreen),
                  [&] { Rectangle(dc(), 580, 20, 640, 70); });  // no outline, one pixel smaller
}

void TestCard::DrawFramesAndFills() {
  Label(10, 80, u"FillRect+InvertRect, FrameRect+DrawFocusRect, DrawEdge raised/sunken/etched/bump, ETO_OPAQUE, "
                u"gradient");
  // A stock brush, so it is not deleted at the end as the red one is.
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  HBRUSH red = CreateSolidBrush(kRed);
  const RECT filled{10, 96, 70, 146};
  FillRect(dc(), &filled, black);
  const RECT hole{25, 106, 55, 136};
  // Inverts the middle of the black square, which makes it a white hole.
  InvertRect(dc(), &hole);
  const RECT frame{80, 96, 140, 146};
  FrameRect(dc(), &frame, red);
  const RECT focus{90, 106, 130, 136};
  DrawFocusRect(dc(), &focus);
  const UINT edges[] = {EDGE_RAISED, EDGE_SUNKEN, EDGE_ETCHED, EDGE_BUMP};
  for (int i = 0; i < 4; ++i) {
    // The four boxes are 50 wide with gaps of 10, starting at x = 150, 210, 270 and 330.
    RECT edge{150 + 60 * i, 96, 200 + 60 * i, 146};
    // BF_MIDDLE also fills the inside with the button face colour, which the test samples at (175,
    // 120).
    DrawEdge(dc(), &edge, edges[i], BF_RECT | BF_MIDDLE);
  }
  SetBkColor(dc(), kCyan);
  const RECT opaque{390, 96, 450, 146};
  ExtTextOutW(dc(), 0, 0, ETO_OPAQUE, &opaque, nullptr, 0, nullptr);
  SetBkColor(dc(), kWhite);
  // A vertical gradient from blue to white drawn in bands of 5, 4, then 3 lines.
  int y = 96;
  int band = 5;
  // Despite its name this is the value of the red and green channels; blue stays at 255. Raising
  // it makes the colour paler.
  double blue = 128;
  while (y < 146) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(static_cast<int>(blue), static_cast<int>(blue), 255));
    HGDIOBJ previous = SelectObject(dc(), pen);
    // The second condition cuts the last band short. After bands of 5 and 4 lines and thirteen of
    // 3, 48 of the 50 lines are done, and the last band draws just 2.
    for (int line = 0; line < band && y < 146; ++line, ++y) {
      MoveToEx(dc(), 460, y, nullptr);
      LineTo(dc(), 560, y);
    }
    SelectObject(dc(), previous);
    // The pen is deselected and deleted for each band, so the loop leaves no handles behind.
    DeleteObject(pen);
    band = band == 5 ? 4 : 3;
    // Each band is 5.08 lighter, and the fraction is kept between bands and dropped only for the
    // colour: 128, then 133.08 drawn as 133, then 138.16 drawn as 138.
    blue += 127.0 / 25;
  }
  DeleteObject(red);
}

// Each format in its own framed box, with the format's number above it.
void TestCard::DrawTextFormats() {
  Label(10, 156, u"DrawTextW formats (number above each box)");
  // DT_VCENTER has an effect only together with DT_SINGLELINE, so the first entry stays at the top
  // of its box. The last entry leaves out DT_NOPREFIX: its & underlines the next letter and its &&
  // prints a single &.
  const struct {
    UINT format;
    const char16_t* name;
    const char16_t* text;
  } formats[] = {
      {DT_VCENTER | DT_NOPREFIX, u"DT_VCENTER|DT_NOPREFIX", u"Top left: vertical centre needs one line"},
      {0x810, u"0x810", u"Top left, word break and no prefix & so on, in a narrow box"},
      {0x811, u"0x811", u"Centred with word break, over two lines of text"},
      {0x812, u"0x812", u"Right aligned with word break over lines"},
      {0x815, u"0x815", u"Centred, word break (no vertical centre)"},
      {0x824, u"0x824", u"Single line, vertically centred"},
      {0x825, u"0x825", u"Centred in both directions"},
      {0x829, u"0x829", u"Single line at the bottom"},
      {DT_SINGLELINE | DT_VCENTER, u"prefix", u"&File menu && more"},
  };
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 34, u"Helv");
  HGDIOBJ previous = SelectObject(dc(), font);
  HBRUSH grey = CreateSolidBrush(RGB(190, 190, 190));
  SetBkMode(dc(), TRANSPARENT);
  // The count must match the table. Boxes run three to a row, 250 apart across and 82 down. Entry
  // 6, centred both ways, gets x = 10 and y = 186 + 2 * 82 = 350, and the test looks for it at
  // exactly that place.
  for (int i = 0; i < 9; ++i) {
    const int x = 10 + (i % 3) * 250;
    const int y = 186 + (i / 3) * 82;
    // Label puts back the font it found, so the text below is still drawn in the font selected
    // before the loop.
    Label(x, y - 14, formats[i].name);
    RECT box{x, y, x + 230, y + 60};
    FrameRect(dc(), &box, grey);
    DrawTextW(dc(), formats[i].text, -1, &box, formats[i].format);
  }
  SetBkMode(dc(), OPAQUE);
  DeleteObject(grey);
  SelectObject(dc(), previous);
  DeleteObject(font);
}

void TestCard::DrawFonts() {
  Label(10, 426, u"Fonts");
  const struct {
    LONG height;
    LONG weight;
    BYTE pitchAndFamily;
    const char16_t* face;
    bool italic, underline, strike;
  } fonts[] = {
      {-13, 400, 18, u"Tms Rmn", false, false, false}, {-13, 700, 34, u"Helv", false, false, false},
      {-13, 400, 49, u"Courier", false, false, false}, {-16, 900, 0, u"Arial", false, false, false},
      {-10, 400, 0, u"Arial", true, true, true},
  };
  // The first sample has to stay on this row and start at x = 90, as the test measures its ink
  // there.
  int y = 442;
  for (const auto& f : fonts) {
    HFONT font = CreateFontW(f.height, 0, 0, 0, f.weight, f.italic, f.underline, f.strike, DEFAULT_CHARSET,
                             OUT_TT_PRECIS, CLIP_CHARACTER_PRECIS, PROOF_QUALITY, f.pitchAndFamily, f.face);
    HGDIOBJ previous = SelectObject(dc(), font);
    const char16_t* sample = u"The quick brown fox 0123";
    TextOutW(dc(), 10, y, f.face, static_cast<int>(std::char_traits<char16_t>::length(f.face)));
    TextOutW(dc(), 90, y, sample, static_cast<int>(std::char_traits<char16_t>::length(sample)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc(), &metrics);
    // Rows follow the height of the font just used, plus 2, so larger fonts do not run into the
    // next row. The metrics must be read while that font is still selected.
    y += metrics.tmHeight + 2;
    SelectObject(dc(), previous);
    DeleteObject(font);
  }
  for (int stock : {SYSTEM_FONT, DEFAULT_GUI_FONT, SYSTEM_FIXED_FONT}) {
    HGDIOBJ previous = SelectObject(dc(), GetStockObject(stock));
    const char16_t* sample = stock == SYSTEM_FONT ? u"SYSTEM_FONT" : stock == DEFAULT_GUI_FONT ? u"DEFAULT_GUI_FONT"
                                                                                             : u"SYSTEM_FIXED_FONT";
    // The stock fonts form a second column at x = 360 with a fixed step of 22, on rows 442, 464
    // and 486. The handles belong to the system and are not deleted.
    TextOutW(dc(), 360, 442 + 22 * (stock == SYSTEM_FONT ? 0 : stock == DEFAULT_GUI_FONT ? 1 : 2), sample,
             static_cast<int>(std::char_traits<char16_t>::length(sample)));
    SelectObject(dc(), previous);
  }
}

// A 16 x 16 palette picture with a transparent colour, drawn with the two mask passes over
// a hatched background, and once without transparency beside it.
void TestCard::DrawPaletteBitmap() {
  Label(10, 540, u"DIB: masked, plain");
  const RECT background{10, 556, 74, 620};
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, kGrey);
  FillRect(dc(), &background, hatch);
  DeleteObject(hatch);
  const COLORREF colours[3] = {kRed, RGB(0, 255, 0), kBlue};  // index 1 is transparent
  std::vector<BYTE> pixels(256);
  // Divides the picture into cells of 4 x 4 pixels, set like a chessboard. Cells with an odd sum
  // are transparent, index 1; the others are red in the left half and blue in the right. Along the
  // top row that gives 0, 1, 2, 1.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) pixels[static_cast<size_t>(16 * y + x)] = (x / 4 + y / 4) % 2 ? 1 : (x < 8 ? 0 : 2);
  // BITMAPINFO declares room for one colour, so the header and a table of any length are laid out
  // by hand in a byte buffer. The buffer must outlive the StretchDIBits call that reads it.
  const auto makeInfo = [](const std::vector<COLORREF>& table) {
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 4 * table.size());
    // The negative height means that the first row is the top one; with 16 the picture would be
    // upside down. At 8 bits a row is 16 bytes, already a multiple of 4, so the pixels need no
    // padding. The table size tells GDI how many colours follow.
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 16, -16, 1, 8, BI_RGB, 0, 0, 0, static_cast<DWORD>(table.size()), 0};
    std::memcpy(info.data(), &header, sizeof header);
    for (size_t i = 0; i < table.size(); ++i) {
      // The table stores blue first, the reverse of a COLORREF, so the channels are taken apart
      // and set in that order.
      const RGBQUAD quad{GetBValue(table[i]), GetGValue(table[i]), GetRValue(table[i]), 0};
      std::memcpy(info.data() + sizeof header + 4 * i, &quad, sizeof quad);
    }
    return info;
  };
  std::vector<BYTE> mask(256), image(256);
  // Splits the picture in two. The mask is white where it is transparent and black elsewhere. The
  // image replaces the transparent index by 3, the extra black entry of its table, so that the
  // second pass adds nothing there.
  for (size_t i = 0; i < 256; ++i) {
    mask[i] = pixels[i] == 1 ? 1 : 0;
    image[i] = pixels[i] == 1 ? 3 : pixels[i];
  }
  const std::vector<BYTE> maskInfo = makeInfo({kBlack, kWhite});
  const std::vector<BYTE> imageInfo = makeInfo({colours[0], colours[1], colours[2], kBlack});
  const std::vector<BYTE> plainInfo = makeInfo({colours[0], colours[1], colours[2]});
  // AND has to come first. White mask cells keep the hatch and black ones clear it to 0. The OR
  // pass then puts red on black and gives red; on an uncleared grey line it would give (255, 128,
  // 128). Each picture pixel grows to 4 x 4, so a cell is 16 wide on the card.
  StretchDIBits(dc(), 10, 556, 64, 64, 0, 0, 16, 16, mask.data(), reinterpret_cast<const BITMAPINFO*>(maskInfo.data()),
                DIB_RGB_COLORS, SRCAND);
  StretchDIBits(dc(), 10, 556, 64, 64, 0, 0, 16, 16, image.data(),
                reinterpret_cast<const BITMAPINFO*>(imageInfo.data()), DIB_RGB_COLORS, SRCPAINT);
  // The plain copy ignores transparency, so index 1 appears in its own green. The test finds it at
  // (102, 558), in the second cell from x = 84.
  StretchDIBits(dc(), 84, 556, 64, 64, 0, 0, 16, 16, pixels.data(),
                reinterpret_cast<const BITMAPINFO*>(plainInfo.data()), DIB_RGB_COLORS, SRCCOPY);
}

// Three 16 x 16 cells of a strip whose magenta pixels are transparent, over a cyan field.
void TestCard::DrawImageList() {
  Label(170, 540, u"Image list cells");
  HDC strip = CreateCompatibleDC(dc());
  // Made from the card's DC and not from strip: strip still holds its initial monochrome bitmap,
  // and a bitmap compatible with that would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(dc(), 48, 16);
  HGDIOBJ previous = SelectObject(strip, bitmap);
  const COLORREF cells[3] = {kRed, kGreen, kBlue};
  HBRUSH magenta = CreateSolidBrush(kMagenta);
  const RECT all{0, 0, 48, 16};
  FillRect(strip, &all, magenta);
  DeleteObject(magenta);
  for (int i = 0; i < 3; ++i) {
    HBRUSH brush = CreateSolidBrush(cells[i]);
    HGDIOBJ oldBrush = SelectObject(strip, brush);
    // Without a pen no black outline gets into the cell. An outline would not match the mask
    // colour and would show as a ring.
    HGDIOBJ oldPen = SelectObject(strip, GetStockObject(NULL_PEN));
    Ellipse(strip, 16 * i + 1, 1, 16 * i + 16, 16);
    SelectObject(strip, oldPen);
    SelectObject(strip, oldBrush);
    DeleteObject(brush);
  }
  // The bitmap has to leave the strip DC before the image list takes it and before it can be
  // deleted.
  SelectObject(strip, previous);
  DeleteDC(strip);
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 3, 1);
  ImageList_AddMasked(list, bitmap, kMagenta);
  // The list is drawn from after this, so it must have its own copy of the pixels.
  DeleteObject(bitmap);
  const RECT field{170, 556, 290, 590};
  HBRUSH cyan = CreateSolidBrush(kCyan);
  FillRect(dc(), &field, cyan);
  DeleteObject(cyan);
  // The cells stand at x = 180, 212 and 244, which puts their middles at 188, 220 and 252 on row
  // 573.
  for (int i = 0; i < 3; ++i) ImageList_Draw(list, i, dc(), 180 + 32 * i, 565, ILD_TRANSPARENT);
  // Drawn below the cyan field, which ends at row 590, so that the blended colour stands on white.
  ImageList_Draw(list, 0, dc(), 180, 596, ILD_SELECTED);
  ImageList_Destroy(list);
}

void TestCard::DrawDecodedImages() {
  Label(320, 540, u"GDI+ PNG, GIF, JPEG: whole, top-right cell");
  const std::vector<BYTE> files[3] = {EncodeImage(Quadrants(40, 40), "png"), QuadrantGif(40, 40),
                                      EncodeImage(Quadrants(40, 40), "jpeg", 95)};
  GpGraphics* graphics = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(dc(), &graphics), Gdiplus::Ok);
  for (int i = 0; i < 3; ++i) {
    IStream* stream = SHCreateMemStream(files[i].data(), static_cast<UINT>(files[i].size()));
    GpImage* image = nullptr;
    ASSERT_EQ(GdipLoadImageFromStream(stream, &image), Gdiplus::Ok) << i;
    stream->Release();
    // The three formats stand in columns at x = 320, 460 and 600. The test repeats this formula,
    // so change both together.
    const int x = 320 + 140 * i;
    EXPECT_EQ(GdipDrawImageI(graphics, image, x, 556), Gdiplus::Ok);
    // Takes the 20 x 20 quadrant at the top right, the green one, and puts it 50 to the right of
    // the whole picture. It ends at row 575, so the test expects white at row 580.
    EXPECT_EQ(GdipDrawImagePointRectI(graphics, image, x + 50, 556, 20, 0, 20, 20, Gdiplus::UnitPoint), Gdiplus::Ok);
    GdipDisposeImage(image);
  }
  GdipDeleteGraphics(graphics);
}

void TestCard::Save() {
  // The directory comes from the build as a macro and has to be a string literal or something else
  // a path can be made from.
  const std::filesystem::path directory(GDI_TESTCARD_DIR);
  std::filesystem::create_directories(directory);
  const std::string path = (directory / "gdi_testcard.png").string();
  // The bitmap is saved while it is still selected in the card's DC.
  ASSERT_TRUE(GdiSaveBitmapPng(card_.bitmap(), path.c_str()));
  // Reads the file back through Qt, so a file that is missing or cannot be decoded fails the size
  // check.
  const QImage saved(QString::fromStdString(path));
  EXPECT_EQ(saved.size(), QSize(kWidth, kHeight));
}

TEST_F(TestCard, DrawsEveryPrimitiveAndSavesTheCard) {
  // Everything is drawn and saved before the first pixel is checked, so the picture is there to
  // look at when a check fails. An ASSERT that fails inside one of these methods leaves that
  // method, and the test carries on with the next.
  DrawShapes();
  DrawFramesAndFills();
  DrawTextFormats();
  DrawFonts();
  DrawPaletteBitmap();
  DrawImageList();
  DrawDecodedImages();
  Save();

  // Shapes.
  EXPECT_EQ(card_.At(10, 20), kBlack);
  EXPECT_EQ(card_.At(40, 45), kYellow);
  EXPECT_EQ(card_.At(70, 70), kWhite);
  EXPECT_EQ(card_.At(110, 45), kCyan);
  EXPECT_EQ(card_.At(81, 21), kWhite);
  EXPECT_EQ(card_.At(180, 45), kGreen);
  EXPECT_EQ(card_.At(250, 48), kWhite);       // ALTERNATE star: hollow centre
  EXPECT_EQ(card_.At(315, 48), kRed);         // WINDING star: filled centre
  EXPECT_EQ(card_.At(430, 25), kBlack);       // dotted line
  EXPECT_EQ(card_.At(431, 25), kWhite);
  EXPECT_EQ(card_.At(580, 20), kGreen);       // null pen: filled from the corner ...
  EXPECT_EQ(card_.At(639, 69), kWhite);       // ... to one pixel short
  // Counts the pixels inside the outline that are not yellow. The upper limit, 56 * 46 = 2576, is
  // the whole area, so the two bounds together demand that both hatch lines and yellow gaps are
  // present.
  const int hatchBlue = card_.CountNot(RECT{512, 22, 568, 68}, kYellow);
  EXPECT_GT(hatchBlue, 100);
  EXPECT_LT(hatchBlue, 56 * 46);
  // Frames and fills.
  EXPECT_EQ(card_.At(12, 98), kBlack);
  EXPECT_EQ(card_.At(40, 120), kWhite);       // inverted hole
  EXPECT_EQ(card_.At(80, 96), kRed);
  EXPECT_EQ(card_.At(110, 120), kWhite);
  EXPECT_EQ(card_.At(90, 106), kBlack);       // focus dots invert white
  EXPECT_EQ(card_.At(150, 96), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(card_.At(175, 120), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(card_.At(210, 96), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(card_.At(420, 120), kCyan);
  EXPECT_EQ(card_.At(500, 96), RGB(128, 128, 255));
  // Row 101 is 96 + 5, the first line of the second band, where 128 + 5.08 is cut to 133.
  EXPECT_EQ(card_.At(500, 101), RGB(133, 133, 255));  // second band after five lines
  // Text formats: the centred single line sits in the middle of its box.
  const RECT middle{10, 350, 240, 410};
  // The area is one pixel smaller on each side, because the grey frame would otherwise count as
  // ink.
  const RECT ink = card_.Ink(RECT{middle.left + 1, middle.top + 1, middle.right - 1, middle.bottom - 1}, kWhite);
  EXPECT_NEAR(ink.left - middle.left, middle.right - ink.right, 4);
  // The tolerance is wider than across: the line is centred by its full height, and this text has
  // no letters that reach below the baseline, so its ink sits a little high.
  EXPECT_NEAR(ink.top - middle.top, middle.bottom - ink.bottom, 6);
  // Fonts: the ink of the first sample matches its measured extent.
  HFONT serif = CreateFontW(-13, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 18, u"Tms Rmn");
  HGDIOBJ previous = SelectObject(dc(), serif);
  SIZE extent{};
  GetTextExtentPoint32W(dc(), u"The quick brown fox 0123", 24, &extent);
  SelectObject(dc(), previous);
  DeleteObject(serif);
  // Starts two pixels before the text for letters that reach to the left, stops at 350 ahead of
  // the stock font column at 360, and is one line high to keep out the second sample.
  const RECT sample = card_.Ink(RECT{88, 442, 350, 442 + extent.cy}, kWhite);
  EXPECT_NEAR(sample.right - sample.left, extent.cx, 3);
  // Masked palette bitmap: transparent cells show the hatch, opaque ones their colours.
  EXPECT_EQ(card_.At(12, 558), kRed);
  EXPECT_EQ(card_.At(72, 558), kWhite);       // transparent cell over the hatch's white
  // The second cell starts at 10 + 16 = 26 and is transparent.
  EXPECT_EQ(card_.At(26, 558), kWhite);
  EXPECT_EQ(card_.At(86, 558), kRed);
  EXPECT_EQ(card_.At(102, 558), RGB(0, 255, 0));  // plain copy keeps the transparent colour
  // Image list cells: the circle's colour in the middle, the field in the corners.
  EXPECT_EQ(card_.At(188, 573), kRed);
  // The corner of the cell was magenta in the strip, so the cyan field shows through.
  EXPECT_EQ(card_.At(180, 565), kCyan);
  EXPECT_EQ(card_.At(252, 573), kBlue);
  EXPECT_NE(card_.At(188, 604), kRed);        // selected: blended with the highlight
  // Decoded images: quadrants, and the top-right source cell drawn beside each.
  for (int i = 0; i < 3; ++i) {
    const int x = 320 + 140 * i;
    // JPEG is lossy, so its colours may be off by up to 24 in each channel; PNG and GIF have to be
    // exact.
    const int tolerance = i == 2 ? 24 : 0;
    // The quadrants are 20 pixels wide, so offsets of 5 and 35 lie well inside them, away from the
    // edges that JPEG blurs.
    EXPECT_TRUE(Near(card_.At(x + 5, 561), kRed, tolerance)) << i;
    EXPECT_TRUE(Near(card_.At(x + 35, 561), kGreen, tolerance)) << i;
    EXPECT_TRUE(Near(card_.At(x + 5, 591), kBlue, tolerance)) << i;
    EXPECT_TRUE(Near(card_.At(x + 35, 591), kYellow, tolerance)) << i;
    EXPECT_TRUE(Near(card_.At(x + 60, 566), kGreen, tolerance)) << i;
    EXPECT_EQ(card_.At(x + 60, 580), kWhite) << i;
  }
}

// Runs in the fixture so that the library is started, and the failure comes from the bytes and not
// from a missing start.
TEST_F(TestCard, DamagedImageBytesGiveNoImage) {
  const std::vector<BYTE> png = EncodeImage(Quadrants(40, 40), "png");
  // Keeps the first third of the file, so the signature is intact and the data breaks off.
  std::vector<BYTE> damaged(png.begin(), png.begin() + png.size() / 3);
  IStream* stream = SHCreateMemStream(damaged.data(), static_cast<UINT>(damaged.size()));
  GpImage* image = nullptr;
  EXPECT_NE(GdipLoadImageFromStream(stream, &image), Gdiplus::Ok);
  EXPECT_EQ(image, nullptr);
  stream->Release();
}

}  // namespace

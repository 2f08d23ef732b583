// Blits, raster operations, palette DIBs with mask passes, monochrome conversions and
// bitmaps made from untrusted bytes.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <filesystem>
#include <functional>

#include "canvas.h"
#include "gdisurface.h"
#include "userdraw.h"

using gditest::Canvas;

namespace {

using namespace gditest;


// An 8-bit DIB: header, colour table and rows (padded to four bytes) in one buffer.
struct Dib {
  // The header and the colour table lie back to back, as the drawing calls expect to find them.
  std::vector<BYTE> info;
  std::vector<BYTE> rows;
  // The pointer reaches into info, so it holds only while the Dib lives and info is not resized.
  const BITMAPINFO* header() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

// The pixels are colour indexes in storage order, one per byte and without padding. For a
// bottom-up DIB the first row given is therefore the lowest row of the picture.
Dib MakeDib(int width, int height, bool topDown, const std::vector<COLORREF>& colours,
            const std::vector<BYTE>& pixels) {
  Dib dib;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  // A negative height marks rows stored from the top down.
  header.biHeight = topDown ? -height : height;
  header.biPlanes = 1;
  header.biBitCount = 8;
  header.biClrUsed = static_cast<DWORD>(colours.size());
  dib.info.resize(sizeof header + 4 * colours.size());
  std::memcpy(dib.info.data(), &header, sizeof header);
  for (size_t i = 0; i < colours.size(); ++i) {
    // A colour table entry stores blue first, the reverse of a COLORREF's byte order.
    const RGBQUAD quad{GetBValue(colours[i]), GetGValue(colours[i]), GetRValue(colours[i]), 0};
    std::memcpy(dib.info.data() + sizeof header + 4 * i, &quad, sizeof quad);
  }
  // Each row is rounded up to a multiple of four bytes: width 3 takes 4 bytes, width 5 takes 8.
  const int stride = (width + 3) / 4 * 4;
  dib.rows.assign(static_cast<size_t>(stride * height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) dib.rows[static_cast<size_t>(y * stride + x)] = pixels[static_cast<size_t>(y * width + x)];
  return dib;
}

TEST(Blit, CopiesAndStretchesBetweenMemoryDCs) {
  Canvas source(20, 20);
  Canvas dest(60, 60);
  const RECT cell{5, 5, 10, 10};
  HBRUSH red = CreateSolidBrush(kRed);
  FillRect(source.dc(), &cell, red);
  // The source is red from 5 to 9, so of the ten pixels copied the first five are red: 30 to 34 on
  // the canvas. Pixel 35 comes from source pixel 10, which is white.
  ASSERT_TRUE(BitBlt(dest.dc(), 30, 30, 10, 10, source.dc(), 5, 5, SRCCOPY));
  EXPECT_EQ(dest.At(30, 30), kRed);
  EXPECT_EQ(dest.At(34, 34), kRed);
  EXPECT_EQ(dest.At(35, 35), kWhite);
  ASSERT_TRUE(StretchBlt(dest.dc(), 0, 0, 20, 20, source.dc(), 5, 5, 5, 5, SRCCOPY));
  // Five source pixels stretched to 20 cover columns 0 to 19, and Ink gives the right edge
  // exclusively.
  EXPECT_EQ(dest.Ink(RECT{0, 0, 30, 30}, kWhite).right, 20);
  // A raster operation code that is not known must be refused, not drawn as something else.
  EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 0x12345678));
  DeleteObject(red);
}

// Each case combines one source and one destination pixel bit by bit. SRCERASE is the source AND
// the inverted destination, so red over white gives black. MERGEPAINT is the inverted source OR
// the destination, so white over red leaves red.
TEST(Blit, RasterOperationsCombineWithTheDestination) {
  const struct {
    DWORD rop;
    COLORREF destination;
    COLORREF source;
    COLORREF result;
  } cases[] = {
      {SRCAND, kWhite, kRed, kRed},      {SRCAND, kBlue, kRed, kBlack},   {SRCPAINT, kBlue, kRed, RGB(255, 0, 255)},
      {SRCINVERT, kRed, kRed, kBlack},   {NOTSRCCOPY, kBlue, kRed, RGB(0, 255, 255)},
      {SRCERASE, kWhite, kRed, kBlack},  {MERGEPAINT, kRed, kWhite, kRed},
  };
  for (const auto& c : cases) {
    // Fresh canvases for each case keep one result from becoming the next destination.
    Canvas source(4, 4);
    Canvas dest(4, 4);
    SetPixel(source.dc(), 0, 0, c.source);
    SetPixel(dest.dc(), 0, 0, c.destination);
    ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, c.rop));
    EXPECT_EQ(dest.At(0, 0), c.result) << std::hex << c.rop;
  }
}

TEST(Blit, PatternOperationsUseTheSelectedBrush) {
  Canvas canvas(10, 10);
  HBRUSH blue = CreateSolidBrush(kBlue);
  HGDIOBJ previous = SelectObject(canvas.dc(), blue);
  PatBlt(canvas.dc(), 0, 0, 5, 5, PATCOPY);
  EXPECT_EQ(canvas.At(4, 4), kBlue);
  PatBlt(canvas.dc(), 0, 0, 5, 5, PATINVERT);
  // Blue XOR blue is black.
  EXPECT_EQ(canvas.At(4, 4), kBlack);
  PatBlt(canvas.dc(), 0, 0, 2, 2, WHITENESS);
  EXPECT_EQ(canvas.At(0, 0), kWhite);
  // SRCCOPY needs a source, which PatBlt does not have, so the call must fail.
  EXPECT_FALSE(PatBlt(canvas.dc(), 0, 0, 2, 2, SRCCOPY));
  // The brush is selected out before it is deleted, since a DC should not be left holding a
  // deleted object.
  SelectObject(canvas.dc(), previous);
  DeleteObject(blue);
}

TEST(Blit, MonochromeTakesTextAndBackgroundColours) {
  // A mask made the usual way: blit colour to monochrome, the background colour turns white.
  Canvas picture(4, 1);
  SetPixel(picture.dc(), 0, 0, kGreen);
  SetPixel(picture.dc(), 1, 0, kRed);
  HDC maskDc = CreateCompatibleDC(picture.dc());
  HBITMAP mask = CreateBitmap(4, 1, 1, 1, nullptr);
  HGDIOBJ previous = SelectObject(maskDc, mask);
  // On the way to monochrome the source DC's background colour decides what turns white, so it has
  // to be set before the blit. Green pixel 0 matches and becomes white; red pixel 1 does not and
  // becomes black.
  SetBkColor(picture.dc(), kGreen);
  BitBlt(maskDc, 0, 0, 4, 1, picture.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(maskDc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(maskDc, 1, 0), kBlack);
  // Back to colour: black bits take the text colour, white bits the background colour.
  Canvas dest(4, 1);
  // On the way back the two colours are read from the destination DC, not from the mask's DC.
  SetTextColor(dest.dc(), kBlue);
  SetBkColor(dest.dc(), kRed);
  BitBlt(dest.dc(), 0, 0, 4, 1, maskDc, 0, 0, SRCCOPY);
  EXPECT_EQ(dest.At(0, 0), kRed);
  EXPECT_EQ(dest.At(1, 0), kBlue);
  // The mask leaves the DC first; only then are the DC and the bitmap deleted.
  SelectObject(maskDc, previous);
  DeleteDC(maskDc);
  DeleteObject(mask);
}

TEST(Blit, PaletteDibRowsFollowTheHeightSign) {
  const std::vector<BYTE> pixels{0, 1, 1, 0, 2, 2};  // rows of width 3: "0 1 1" then "0 2 2"
  for (bool topDown : {true, false}) {
    const Dib dib = MakeDib(3, 2, topDown, {kBlack, kRed, kBlue}, pixels);
    Canvas canvas(10, 10);
    // The return value is the number of rows copied.
    EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 3, 2, 0, 0, 3, 2, dib.rows.data(), dib.header(), DIB_RGB_COLORS,
                            SRCCOPY),
              2);
    // Top-down, the first stored row \"0 1 1\" is the upper one, so (1, 0) has index 1, red.
    // Bottom-up, the same row lies at the bottom and (1, 0) has index 2, blue.
    EXPECT_EQ(canvas.At(1, 0), topDown ? kRed : kBlue) << topDown;
    EXPECT_EQ(canvas.At(1, 1), topDown ? kBlue : kRed) << topDown;
  }
}

TEST(Blit, SourceRowsOfABottomUpDibCountFromTheBottom) {
  const Dib dib = MakeDib(1, 3, false, {kBlack, kRed, kBlue, kGreen}, {1, 2, 3});  // stored bottom row first
  Canvas canvas(4, 4);
  // Source row 0 with height 1 means the lowest row, which is the first one stored: index 1, red.
  // Counting from the top would give green.
  StretchDIBits(canvas.dc(), 0, 0, 1, 1, 0, 0, 1, 1, dib.rows.data(), dib.header(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(canvas.At(0, 0), kRed);  // the lowest row of the picture
}

TEST(Blit, MaskPassesLeaveTransparentColoursShowingTheBackground) {
  // Palette index 1 is the transparent colour.
  const std::vector<COLORREF> colours{kRed, RGB(1, 2, 3), kBlue};
  const std::vector<BYTE> pixels{0, 1, 2, 1};
  const Dib image = MakeDib(4, 1, true, colours, pixels);
  std::vector<BYTE> maskPixels;
  std::vector<BYTE> imagePixels;
  for (BYTE p : pixels) {
    // The mask is white where the picture is transparent and black elsewhere. ANDing with white
    // keeps the canvas, and ANDing with black clears it for the picture.
    maskPixels.push_back(p == 1 ? 1 : 0);
    // Transparent pixels move to index 3, black in the painted table, because ORing with black
    // changes nothing.
    imagePixels.push_back(p == 1 ? 3 : p);
  }
  const Dib mask = MakeDib(4, 1, true, {kBlack, kWhite}, maskPixels);
  const Dib painted = MakeDib(4, 1, true, {kRed, RGB(1, 2, 3), kBlue, kBlack}, imagePixels);
  Canvas canvas(8, 2);
  HBRUSH green = CreateSolidBrush(kGreen);
  const RECT all{0, 0, 8, 2};
  FillRect(canvas.dc(), &all, green);
  // The AND pass has to come before the OR pass. Pixel 0: green AND black is black, then OR red is
  // red. Pixel 1: green AND white stays green, then OR black is still green.
  StretchDIBits(canvas.dc(), 0, 0, 4, 1, 0, 0, 4, 1, mask.rows.data(), mask.header(), DIB_RGB_COLORS, SRCAND);
  StretchDIBits(canvas.dc(), 0, 0, 4, 1, 0, 0, 4, 1, painted.rows.data(), painted.header(), DIB_RGB_COLORS, SRCPAINT);
  EXPECT_EQ(canvas.At(0, 0), kRed);
  EXPECT_EQ(canvas.At(1, 0), kGreen);
  EXPECT_EQ(canvas.At(2, 0), kBlue);
  EXPECT_EQ(canvas.At(3, 0), kGreen);
  // Without transparency one copy shows every colour.
  StretchDIBits(canvas.dc(), 0, 1, 4, 1, 0, 0, 4, 1, image.rows.data(), image.header(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(canvas.At(1, 1), RGB(1, 2, 3));
  DeleteObject(green);
}

TEST(Blit, PaletteIndexTablesUseTheSelectedPalette) {
  // LOGPALETTE already contains one entry, so three entries need room for only two more.
  std::vector<BYTE> storage(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = 3;
  palette->palPalEntry[0] = PALETTEENTRY{0, 0, 0, 0};
  palette->palPalEntry[1] = PALETTEENTRY{0, 200, 0, 0};
  palette->palPalEntry[2] = PALETTEENTRY{200, 0, 0, 0};
  HPALETTE handle = CreatePalette(palette);
  Canvas canvas(4, 4);
  HPALETTE previous = SelectPalette(canvas.dc(), handle, FALSE);
  // Realizing answers the number of entries, and all three are taken.
  EXPECT_EQ(RealizePalette(canvas.dc()), 3u);
  // A DIB whose table holds palette indexes 2 and 1.
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 2, -1, 1, 8, BI_RGB, 0, 0, 0, 2, 0};
  // With DIB_PAL_COLORS the table holds 16-bit palette indexes instead of four-byte colours, so
  // two entries take 4 bytes.
  std::vector<BYTE> info(sizeof header + 4);
  std::memcpy(info.data(), &header, sizeof header);
  const WORD indexes[2] = {2, 1};
  std::memcpy(info.data() + sizeof header, indexes, sizeof indexes);
  const BYTE rows[4] = {0, 1, 0, 0};
  StretchDIBits(canvas.dc(), 0, 0, 2, 1, 0, 0, 2, 1, rows, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_PAL_COLORS,
                SRCCOPY);
  // Pixel 0 has value 0, table entry 0 holds 2, and palette entry 2 is (200, 0, 0). Pixel 1 goes
  // through table entry 1 to palette entry 1, (0, 200, 0).
  EXPECT_EQ(canvas.At(0, 0), RGB(200, 0, 0));
  EXPECT_EQ(canvas.At(1, 0), RGB(0, 200, 0));
  // PALETTEINDEX names an entry of the selected palette directly, without a DIB table.
  SetPixel(canvas.dc(), 2, 2, PALETTEINDEX(1));
  EXPECT_EQ(canvas.At(2, 2), RGB(0, 200, 0));
  // The old palette goes back in before the test's own palette is deleted.
  SelectPalette(canvas.dc(), previous, FALSE);
  DeleteObject(handle);
}

// A packed DIB of 2 x 2 pixels at 8 bits with two colours.
std::vector<BYTE> PackedDib() {
  // These bytes come to 56: a header of 40, a table of 2 * 4, and two rows of 2 pixels padded to 4
  // bytes each.
  const Dib dib = MakeDib(2, 2, false, {kRed, kBlue}, {0, 1, 1, 0});
  std::vector<BYTE> packed = dib.info;
  packed.insert(packed.end(), dib.rows.begin(), dib.rows.end());
  return packed;
}

TEST(Blit, PackedDibBytesAreCheckedBeforeUse) {
  const std::vector<BYTE> good = PackedDib();
  // The undamaged bytes must be accepted first; otherwise the refusals below would prove nothing.
  HBITMAP bitmap = GdiCreateBitmapFromPackedDib(good.data(), good.size());
  ASSERT_NE(bitmap, nullptr);
  DeleteObject(bitmap);
  // Each damage gives no bitmap (and no read past the bytes).
  const auto field = [](size_t offset, int32_t value) {
    return [offset, value](std::vector<BYTE>& bytes) { std::memcpy(bytes.data() + offset, &value, sizeof value); };
  };
  const auto word = [](size_t offset, uint16_t value) {
    return [offset, value](std::vector<BYTE>& bytes) { std::memcpy(bytes.data() + offset, &value, sizeof value); };
  };
  const std::function<void(std::vector<BYTE>&)> damages[] = {
      [](std::vector<BYTE>& b) { b.resize(20); },                // header cut short
      [](std::vector<BYTE>& b) { b.resize(b.size() - 1); },      // last row cut short
      [](std::vector<BYTE>& b) { b.resize(40 + 4); },            // colour table cut short
      field(0, 4000),                                            // header size past the end
      field(4, 0),                                               // no width
      field(4, -5),                                              // negative width
      field(8, 0x7FFFFFFF),                                      // absurd height
      field(4, 100000),                                          // side too long
      word(12, 2),                                               // two planes
      word(14, 7),                                               // odd bit count
      field(16, BI_RLE8),                                        // compressed rows
      field(32, 300),                                            // more colours than 8 bits index
      [](std::vector<BYTE>& b) {                                 // header too short for its masks
        // 44 bytes hold the 40-byte header and a single mask, while BI_BITFIELDS calls for three
        // masks of 4 bytes, 52 in all.
        b.resize(44);
        const int32_t size = 44, compression = BI_BITFIELDS;
        const uint16_t bits = 32;
        std::memcpy(b.data(), &size, sizeof size);
        std::memcpy(b.data() + 14, &bits, sizeof bits);
        std::memcpy(b.data() + 16, &compression, sizeof compression);
      },
  };
  for (size_t i = 0; i < std::size(damages); ++i) {
    // Each damage starts from a fresh copy, so a refusal has just one cause.
    std::vector<BYTE> bytes = good;
    damages[i](bytes);
    EXPECT_EQ(GdiCreateBitmapFromPackedDib(bytes.data(), bytes.size()), nullptr) << "damage " << i;
  }
  // A null pointer is refused even when the size claims there are bytes.
  EXPECT_EQ(GdiCreateBitmapFromPackedDib(nullptr, 100), nullptr);
}

TEST(Blit, ImageBytesMakeBitmapsThatCanBeSavedAsPng) {
  QImage picture(6, 4, QImage::Format_RGB32);
  picture.fill(QColor(10, 20, 30));
  const std::vector<BYTE> png = gditest::EncodeImage(picture, "png");
  HBITMAP bitmap = GdiCreateBitmapFromImageBytes(png.data(), png.size());
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 6);
  EXPECT_EQ(info.bmHeight, 4);
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "gdi_blit_png";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "saved.png").string();
  ASSERT_TRUE(GdiSaveBitmapPng(bitmap, path.c_str()));
  // PNG is lossless, so the colour must come back exactly.
  EXPECT_EQ(QImage(QString::fromStdString(path)).pixelColor(0, 0), QColor(10, 20, 30));
  std::filesystem::remove_all(folder);
  DeleteObject(bitmap);
  // Twenty bytes end inside the PNG's first chunk, after the 8-byte signature, so the format can
  // be recognised but no picture decoded.
  const std::vector<BYTE> truncated(png.begin(), png.begin() + 20);
  EXPECT_EQ(GdiCreateBitmapFromImageBytes(truncated.data(), truncated.size()), nullptr);
}

}  // namespace

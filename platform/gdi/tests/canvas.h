// Test support: a white memory-DC canvas with pixel and ink queries, and image fixtures
// (PNG, JPEG and a hand-encoded GIF) made in code.
#pragma once
#include <QByteArray>
#include <QImage>
#include <vector>

#include "wingdi.h"

namespace gditest {

// Colours the tests draw and look for.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  // Bounding box of the pixels inside the area that differ from the colour, or empty.
  RECT Ink(const RECT& area, COLORREF background) const;
  int CountNot(const RECT& area, COLORREF background) const;

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

// A picture of four quadrants: red top left, green top right, blue bottom left, yellow
// bottom right; as an image, encoded by Qt, or as a hand-encoded GIF.
QImage Quadrants(int width, int height);
std::vector<BYTE> EncodeImage(const QImage& image, const char* format, int quality = -1);
std::vector<BYTE> QuadrantGif(int width, int height);

}  // namespace gditest

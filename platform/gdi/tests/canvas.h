// Test support: a white memory-DC canvas with pixel and ink queries, and image fixtures
// (PNG, JPEG and a hand-encoded GIF) made in code.
#pragma once
#include <QByteArray>
#include <QImage>
#include <vector>

#include "wingdi.h"

namespace gditest {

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

// Image files encoded in memory.
std::vector<BYTE> EncodeImage(const QImage& image, const char* format, int quality = -1);
// A GIF of a 2-bit indexed picture: every pixel one of the four colours.
std::vector<BYTE> EncodeGif(int width, int height, const std::vector<BYTE>& pixels, const QRgb (&colours)[4]);

}  // namespace gditest

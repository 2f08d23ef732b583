/*
 * Gives the tests a white bitmap to draw on, ways to measure what was drawn, and encoded pictures
 * to load. A Canvas keeps its bitmap selected in a memory DC for its whole life, and Ink and
 * CountNot read it back pixel by pixel. Quadrants and QuadrantGif colour their pixels through the
 * same QuadrantOf and colour table, so the GIF shows the same picture as the QImage. The GIF is
 * written byte by byte, with CodeWriter packing its codes.
 */
#include "canvas.h"

#include <QBuffer>
#include <QImageWriter>

#include "userdraw.h"

namespace gditest {

Canvas::Canvas(int width, int height) {
  dc_ = CreateCompatibleDC(nullptr);
  // The bitmap is made compatible with a screen DC because a new memory DC starts with a
  // monochrome bitmap, and a bitmap compatible with that would be monochrome too.
  HDC screen = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  bitmap_ = CreateCompatibleBitmap(screen, width, height);
  DeleteDC(screen);
  previous_ = SelectObject(dc_, bitmap_);
  const RECT all{0, 0, width, height};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

Canvas::~Canvas() {
  // The bitmap has to leave the DC before either is deleted.
  SelectObject(dc_, previous_);
  DeleteDC(dc_);
  DeleteObject(bitmap_);
}

RECT Canvas::Ink(const RECT& area, COLORREF background) const {
  // The box starts inside out, so the first pixel found sets all four sides. A single pixel at (3,
  // 4) gives {3, 4, 4, 5}, with right and bottom exclusive.
  RECT box{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (At(x, y) != background) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  // No pixel differed, so the box is still inside out.
  if (box.right <= box.left) return RECT{0, 0, 0, 0};
  return box;
}

int Canvas::CountNot(const RECT& area, COLORREF background) const {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) count += At(x, y) != background;
  return count;
}

std::vector<BYTE> EncodeImage(const QImage& image, const char* format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  // A negative quality leaves the writer's default in place.
  if (quality >= 0) writer.setQuality(quality);
  writer.write(image);
  return std::vector<BYTE>(bytes.begin(), bytes.end());
}

namespace {

// LZW codes of 3 bits, packed from the lowest bit; a clear code before every two pixels
// keeps the code table from growing, so the width never changes.
class CodeWriter {
 public:
  void Put(int code) {
    // The new code goes above the bits still waiting. Codes 4, 0 and 1 make 4 + (1 << 6) = 0x44 in
    // nine bits: the byte 0x44 goes out and one bit stays for the next code.
    bits_ |= static_cast<uint32_t>(code) << count_;
    count_ += 3;
    while (count_ >= 8) {
      bytes.push_back(static_cast<BYTE>(bits_ & 0xFF));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  // Pads the last partial byte with zero bits; call it once, after the final code.
  void Flush() {
    if (count_) bytes.push_back(static_cast<BYTE>(bits_ & 0xFF));
    bits_ = 0;
    count_ = 0;
  }
  std::vector<BYTE> bytes;

 private:
  uint32_t bits_ = 0;
  int count_ = 0;
};

// Low byte first, as GIF stores its words: 300 becomes 0x2C, 0x01. The value must lie between 0
// and 65535.
void PutWord(std::vector<BYTE>& out, int value) {
  out.push_back(static_cast<BYTE>(value & 0xFF));
  out.push_back(static_cast<BYTE>(value >> 8));
}

// Index of the quadrant colour of a pixel.
int QuadrantOf(int x, int y, int width, int height) { return (x < width / 2 ? 0 : 1) + (y < height / 2 ? 0 : 2); }

// Indexed by QuadrantOf: top left, top right, bottom left, bottom right.
constexpr COLORREF kQuadrantColours[4] = {kRed, kGreen, kBlue, kYellow};

}  // namespace

QImage Quadrants(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF colour = kQuadrantColours[QuadrantOf(x, y, width, height)];
      image.setPixel(x, y, qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    }
  return image;
}

std::vector<BYTE> QuadrantGif(int width, int height) {
  // The four colours take codes 0 to 3, so with a minimum code size of 2 the clear code is 4, the
  // end code is 5, and codes are 3 bits wide.
  constexpr int kClear = 4;
  constexpr int kEnd = 5;
  std::vector<BYTE> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(static_cast<BYTE>(QuadrantOf(x, y, width, height)));
  std::vector<BYTE> out{'G', 'I', 'F', '8', '9', 'a'};
  PutWord(out, width);
  PutWord(out, height);
  out.insert(out.end(), {0x91, 0x00, 0x00});  // global table of 4 colours
  for (COLORREF colour : kQuadrantColours) out.insert(out.end(), {GetRValue(colour), GetGValue(colour), GetBValue(colour)});
  out.push_back(0x2C);
  PutWord(out, 0);
  PutWord(out, 0);
  PutWord(out, width);
  PutWord(out, height);
  out.push_back(0x00);
  out.push_back(0x02);  // minimum code size
  CodeWriter codes;
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (i % 2 == 0) codes.Put(kClear);
    codes.Put(pixels[i]);
  }
  codes.Put(kEnd);
  codes.Flush();
  // The data is split into blocks, each led by a length byte that can say 255 at most: 600 bytes
  // become blocks of 255, 255 and 90.
  for (size_t at = 0; at < codes.bytes.size(); at += 255) {
    const size_t count = std::min<size_t>(255, codes.bytes.size() - at);
    out.push_back(static_cast<BYTE>(count));
    out.insert(out.end(), codes.bytes.begin() + at, codes.bytes.begin() + at + count);
  }
  // A block of length zero ends the image data; the trailer byte follows.
  out.push_back(0x00);
  out.push_back(0x3B);
  return out;
}

}  // namespace gditest

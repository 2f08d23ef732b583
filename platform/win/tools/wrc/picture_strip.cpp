// Picture lists read, pictures decoded with libpng, fitted into their cells, and the strip
// written as BMP or PNG bytes.
#include "picture_strip.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace wrc {
namespace {

// Straight (not premultiplied) RGBA, row by row from the top.
struct Picture {
  // Default zeros describe an empty picture. Code that fills one keeps rgba at width * height * 4
  // bytes, which is what At relies on, since it does no range check.
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // The row offset is computed in size_t, so a large picture does not overflow int. In a picture
  // 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  uint8_t* At(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
  const uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// A rectangle in the pixels of a source picture, with x and y its top left corner. DrawnPart makes
// one, and Resample reads from inside it.
struct Box {
  int x, y, width, height;
};

// Zero bytes mean alpha 0, so a fresh picture is wholly transparent. ComposeStrip depends on this
// for empty cells and for the space around pictures.
Picture Blank(int width, int height) {
  return {width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0)};
}

// Decodes in the two steps of libpng's simplified API: the first call reads the header and fills
// in the size, the second writes the pixels into a buffer made to that size.
Picture ReadPng(const std::filesystem::path& file) {
  png_image image{};
  // libpng checks the version before anything else and refuses an image structure that does not
  // carry it.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) throw std::runtime_error("cannot read the picture " + file.string());
  // Asking for RGBA makes libpng convert grey, palette and opaque files too, so the rest of the
  // code sees one layout of four bytes a pixel.
  image.format = PNG_FORMAT_RGBA;
  Picture picture = Blank(static_cast<int>(image.width), static_cast<int>(image.height));
  // A row stride of 0 means tightly packed rows, which is how Picture::At finds its pixels.
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    throw std::runtime_error("cannot decode the picture " + file.string());
  }
  return picture;
}

// The part of a picture that is drawn (not wholly transparent); the whole for a blank one.
Box DrawnPart(const Picture& p) {
  // The limits start inverted, so the first drawn pixel sets all four. A right still at -1
  // afterwards means that no pixel had any alpha.
  int left = p.width, top = p.height, right = -1, bottom = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.At(x, y)[3]) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0) return {0, 0, p.width, p.height};
  // right and bottom are the last drawn column and row, hence the + 1: columns 2 to 5 are 4 wide.
  return {left, top, right - left + 1, bottom - top + 1};
}

// The box of `p` resampled to width x height by area averaging over premultiplied colour
// (a whole enlargement repeats pixels; a reduction blends them).
Picture Resample(const Picture& p, const Box& box, int width, int height) {
  Picture out = Blank(width, height);
  // Source pixels per output pixel. Shrinking 4 columns to 2 gives sx = 2, so each output pixel
  // averages two columns. Growing 2 to 4 gives 0.5, so two neighbours read the same source pixel.
  const double sx = static_cast<double>(box.width) / width, sy = static_cast<double>(box.height) / height;
  for (int y = 0; y < height; ++y) {
    const double y0 = box.y + y * sy, y1 = y0 + sy;
    for (int x = 0; x < width; ++x) {
      const double x0 = box.x + x * sx, x1 = x0 + sx;
      double sum[4] = {0, 0, 0, 0}, area = 0;
      for (int py = static_cast<int>(y0); py < static_cast<int>(std::ceil(y1)); ++py) {
        // The height of the overlap between source row py and the span y0 to y1, so a row that is
        // partly covered counts in part. The columns are weighted alike below.
        const double wy = std::min<double>(py + 1, y1) - std::max<double>(py, y0);
        for (int px = static_cast<int>(x0); px < static_cast<int>(std::ceil(x1)); ++px) {
          const double w = wy * (std::min<double>(px + 1, x1) - std::max<double>(px, x0));
          const uint8_t* s = p.At(px, py);
          // Colour is weighted by alpha so that the hidden colour of transparent pixels does not
          // tint the edges. Opaque red averaged with an equal share of transparent black stays 255
          // red at alpha 128, instead of turning dark.
          const double alpha = s[3] / 255.0;
          for (int c = 0; c < 3; ++c) sum[c] += w * s[c] * alpha;
          sum[3] += w * s[3];
          area += w;
        }
      }
      uint8_t* d = out.At(x, y);
      // The mean alpha, from 0 to 255. The colour sums still contain alpha, so they are divided by
      // it again below, and a wholly transparent result gets colour 0 to avoid dividing by zero.
      const double alpha = sum[3] / area;
      for (int c = 0; c < 3; ++c)
        d[c] = alpha > 0 ? static_cast<uint8_t>(std::min(255L, std::lround(sum[c] / area / (alpha / 255.0)))) : 0;
      d[3] = static_cast<uint8_t>(std::lround(alpha));
    }
  }
  return out;
}

// The picture placed in its cell of the strip, centred there.
void PlaceInCell(const Picture& p, Picture& strip, int cellX, int cellWidth, bool enlarge) {
  // The strip is a single row of cells, so its height is also the height of a cell.
  const int height = strip.height;
  Box box{0, 0, p.width, p.height};
  int width = p.width, tall = p.height;
  if (p.width <= cellWidth && p.height <= height) {
    // Integer division finds the whole factor that fits both ways. A 16 x 16 picture in a cell 40
    // wide and 48 high gets min(2, 3) = 2, so it becomes 32 x 32 and starts 4 pixels in and 8
    // down.
    const int factor = enlarge ? std::max(1, std::min(cellWidth / p.width, height / p.height)) : 1;
    width *= factor, tall *= factor;
  } else {
    // Transparent margins are cut off before shrinking, so the drawing keeps as much of its size
    // as it can.
    box = DrawnPart(p);
    // One ratio for both directions keeps the proportions, and the 1.0 prevents enlargement. A
    // drawn part of 20 x 40 in a 32 x 32 cell gives min(1, 1.6, 0.8) = 0.8, hence 16 x 32.
    const double fit = std::min({1.0, static_cast<double>(cellWidth) / box.width, static_cast<double>(height) / box.height});
    // At least one pixel must remain, because Resample divides by the width and height it is
    // given.
    width = std::max(1, static_cast<int>(std::lround(box.width * fit)));
    tall = std::max(1, static_cast<int>(std::lround(box.height * fit)));
  }
  const Picture scaled = Resample(p, box, width, tall);
  // An odd remainder leaves the extra pixel on the right or at the bottom. The pixels are then
  // copied over the blank cell without blending.
  const int left = cellX + (cellWidth - width) / 2, top = (height - tall) / 2;
  for (int y = 0; y < tall; ++y)
    for (int x = 0; x < width; ++x) std::copy_n(scaled.At(x, y), 4, strip.At(left + x, top + y));
}

// Appends the low bytes of value, least significant first, as BMP fields are stored. Put(out, 40,
// 4) adds 28 00 00 00 in hexadecimal.
void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
}

// Opaque 0xRRGGBB of a pixel: transparent ones take the mask colour (masked) or white;
// the rest are blended over white, kept off the mask colour and pure black.
uint32_t Flatten(const uint8_t* px, const StripLayout& layout) {
  constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
  // A masked bitmap has no partial transparency, so alpha is cut at 128: below it the pixel
  // becomes background, from it upwards it is blended over white.
  if (px[3] == 0 || (layout.masked && px[3] < 128)) return layout.masked ? layout.maskRgb : kWhite;
  uint32_t rgb = 0;
  // The 127 rounds the division to the nearest value. Black at alpha 128 gives (0 + 255 * 127 +
  // 127) / 255 = 127 for each component.
  for (int c = 0; c < 3; ++c) rgb = (rgb << 8) | static_cast<uint32_t>((px[c] * px[3] + 255 * (255 - px[3]) + 127) / 255);
  // Flipping the lowest bit of green is a change the eye does not notice: a drawn black becomes
  // 0x000100, and a drawn 0xFF00FF under that same mask becomes 0xFF01FF.
  if (rgb == kBlack || (layout.masked && rgb == layout.maskRgb)) rgb ^= 0x000100;
  return rgb;
}

// A BMP file: its file header, a BITMAPINFOHEADER and bottom-up rows of 24 or 32 bits.
std::string WriteBmp(const Picture& strip, const StripLayout& layout) {
  constexpr uint32_t kHeaders = 14 + 40;
  const int bytes = layout.format == StripLayout::Format::Bmp32 ? 4 : 3;
  // BMP rows are padded to a multiple of 4 bytes. Five pixels of 24 bits take 15 bytes, so the
  // stride is (15 + 3) & ~3 = 16.
  const uint32_t stride = (static_cast<uint32_t>(strip.width) * bytes + 3) & ~3u;
  const uint32_t size = stride * static_cast<uint32_t>(strip.height);
  std::string out = "BM";
  Put(out, kHeaders + size, 4), Put(out, 0, 4), Put(out, kHeaders, 4);
  Put(out, 40, 4), Put(out, static_cast<uint32_t>(strip.width), 4), Put(out, static_cast<uint32_t>(strip.height), 4);
  Put(out, 1, 2), Put(out, static_cast<uint32_t>(bytes * 8), 2), Put(out, 0, 4), Put(out, size, 4);
  Put(out, 2835, 4), Put(out, 2835, 4), Put(out, 0, 4), Put(out, 0, 4);  // 72 dpi, no palette
  // The positive height written in the header declares the rows to be stored bottom-up, so the
  // last row goes first.
  for (int y = strip.height - 1; y >= 0; --y) {
    const size_t rowStart = out.size();
    for (int x = 0; x < strip.width; ++x) {
      const uint32_t rgb = Flatten(strip.At(x, y), layout);
      Put(out, rgb, 3);  // blue, green, red
      if (bytes == 4) out += static_cast<char>(0xFF);
    }
    // Fills the row up to the stride; rows of 32-bit pixels need nothing here.
    out.append(stride - (out.size() - rowStart), '\0');
  }
  return out;
}

std::string WritePng(const Picture& strip) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(strip.width);
  image.height = static_cast<png_uint_32>(strip.height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // This libpng macro runs the encoder without a buffer and leaves the number of bytes needed in
  // size, which the second call then fills.
  if (!png_image_write_get_memory_size(image, size, 0, strip.rgba.data(), 0, nullptr))
    throw std::runtime_error("cannot encode a picture");
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, strip.rgba.data(), 0, nullptr))
    throw std::runtime_error("cannot encode a picture");
  // size now holds the bytes really written, so the string ends where the PNG data ends.
  out.resize(size);
  return out;
}

}  // namespace

std::vector<std::filesystem::path> ResolvePictures(const std::string& text, const std::filesystem::path& beside,
                                                   const std::filesystem::path& iconSet,
                                                   std::vector<std::filesystem::path>* read) {
  // Grows by one entry per name or "-", so the index of an entry is its cell number in
  // ComposeStrip.
  std::vector<std::filesystem::path> cells;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Without a "#", find returns npos and substr keeps the whole line. "open - save # old" gives
    // three cells, the middle one empty.
    std::istringstream names(line.substr(0, line.find('#')));
    for (std::string name; names >> name;) {
      if (name == "-") {
        cells.emplace_back();
        continue;
      }
      std::filesystem::path file = beside / (name + ".png");
      // A picture beside the script or list wins over one of the same name in the icon set. An
      // empty iconSet means there is no second place to look.
      if (!std::filesystem::exists(file) && !iconSet.empty()) file = iconSet / (name + ".png");
      if (!std::filesystem::exists(file)) throw std::runtime_error("no picture " + name + " beside the script or in the icon set");
      // A picture named twice is added twice. The caller must pass a vector here, since the
      // pointer is used without a test.
      read->push_back(file);
      cells.push_back(file);
    }
  }
  return cells;
}

std::vector<std::filesystem::path> ReadPictureList(const std::filesystem::path& list,
                                                   const std::filesystem::path& iconSet,
                                                   std::vector<std::filesystem::path>* read) {
  std::ifstream in(list);
  if (!in) throw std::runtime_error("cannot read the picture list " + list.string());
  // The list file is recorded as well, so a change to the list alone also triggers a rebuild.
  read->push_back(list);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ResolvePictures(text, list.parent_path(), iconSet, read);
}

std::string ComposeStrip(const StripLayout& layout, const std::vector<std::filesystem::path>& pictures) {
  // Checked before Blank allocates, and before the cell width is used as a divisor in the message
  // below.
  if (layout.width <= 0 || layout.height <= 0 || layout.cellWidth <= 0) throw std::runtime_error("a picture strip needs a size");
  Picture strip = Blank(layout.width, layout.height);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const int cellX = static_cast<int>(i) * layout.cellWidth;
    // Empty cells count too. A strip 64 wide with cells of 16 holds four; a fifth entry would end
    // at 64 + 16 = 80 and is refused.
    if (cellX + layout.cellWidth > layout.width)
      throw std::runtime_error("more pictures than the strip's " + std::to_string(layout.width / layout.cellWidth) + " cells");
    if (!pictures[i].empty()) PlaceInCell(ReadPng(pictures[i]), strip, cellX, layout.cellWidth, layout.enlarge);
  }
  return layout.format == StripLayout::Format::Png ? WritePng(strip) : WriteBmp(strip, layout);
}

}  // namespace wrc

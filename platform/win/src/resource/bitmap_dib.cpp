// Bitmap resources as packed DIBs, made once per image and kept while its module is loaded.
#include <cstring>
#include <map>
#include <mutex>

#include "libloaderapi.h"
#include "resource/resource_registry.h"
#include "win/resources.h"

namespace win::res {
namespace {

// Sizes of the Windows bitmap structures the bytes follow.
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

// Keyed by the address of the image template. Map nodes do not move, so a pointer into one DIB
// stays valid while others are added.
struct DibCache {
  std::mutex lock;
  std::map<const ImageTemplate*, std::vector<BYTE>> dibs;
};

// Created on first use and never destroyed, so it can still be used while static destructors run.
DibCache& TheCache() {
  static auto* cache = new DibCache;
  return *cache;
}

// Writes the lowest byte first, as the DIB header needs: 40 becomes 28 00 00 00. The caller
// ensures that four bytes exist at the offset.
void Put32(std::vector<BYTE>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
}

// Needs an image without data and with positive sizes; otherwise PlaceholderPixels returns no
// pixels for the loops to read. FindBitmapDib checks both first.
std::vector<BYTE> PlaceholderDib(const ImageTemplate& image) {
  const std::vector<uint32_t> pixels = PlaceholderPixels(image);
  const int bits = image.bitsPerPixel == 32 ? 32 : 24;
  const size_t width = static_cast<size_t>(image.width), height = static_cast<size_t>(image.height);
  // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes, and (15 + 3) &
  // ~3 gives 16.
  const size_t stride = (width * static_cast<size_t>(bits) / 8 + 3) & ~size_t{3};
  // The zero fill also sets the header fields not written below, including compression, where 0
  // means uncompressed, and it clears the row padding.
  std::vector<BYTE> dib(kInfoHeaderSize + stride * height, 0);
  Put32(dib, 0, kInfoHeaderSize);
  Put32(dib, 4, static_cast<uint32_t>(image.width));
  Put32(dib, 8, static_cast<uint32_t>(image.height));  // positive: rows bottom-up
  dib[12] = 1;                                          // planes
  dib[14] = static_cast<BYTE>(bits);
  for (size_t y = 0; y < height; ++y) {
    // The pixels come top row first, so with a height of 3 row 0 is written to the last stored
    // row, 2.
    BYTE* row = dib.data() + kInfoHeaderSize + (height - 1 - y) * stride;
    for (size_t x = 0; x < width; ++x) {
      const uint32_t argb = pixels[y * width + x];
      BYTE* p = row + x * static_cast<size_t>(bits / 8);
      p[0] = static_cast<BYTE>(argb);        // blue
      p[1] = static_cast<BYTE>(argb >> 8);   // green
      p[2] = static_cast<BYTE>(argb >> 16);  // red
      if (bits == 32) p[3] = static_cast<BYTE>(argb >> 24);
    }
  }
  return dib;
}

}  // namespace

// The returned bytes belong to the image or the cache, and the caller must not free them. When the
// result is null, length is left unwritten.
const BYTE* FindBitmapDib(HINSTANCE module, const char16_t* name, size_t* length) {
  if (!IS_INTRESOURCE(name) || !length) return nullptr;
  const ImageTemplate* image = FindImage(module, ImageKind::Bitmap, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
  if (!image || image->width <= 0 || image->height <= 0) return nullptr;
  if (!image->data.empty()) {
    const bool bmp = image->data.size() > kFileHeaderSize + kInfoHeaderSize && image->data[0] == 'B' && image->data[1] == 'M';
    if (!bmp) return nullptr;
    *length = image->data.size() - kFileHeaderSize;
    return image->data.data() + kFileHeaderSize;
  }
  auto& cache = TheCache();
  // Held while the DIB is built, so threads asking for the same image share one copy.
  std::lock_guard guard(cache.lock);
  auto it = cache.dibs.find(image);
  if (it == cache.dibs.end()) it = cache.dibs.emplace(image, PlaceholderDib(*image)).first;
  *length = it->second.size();
  return it->second.data();
}

// Pointers that FindBitmapDib returned for these placeholders become invalid here. Images that
// were never cached are simply passed over.
void ForgetBitmapDibs(const ModuleResources* tables) {
  auto& cache = TheCache();
  std::lock_guard guard(cache.lock);
  for (const auto& image : tables->images) cache.dibs.erase(&image);
}

}  // namespace win::res

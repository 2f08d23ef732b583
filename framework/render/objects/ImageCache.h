// The image cache of a render document: decoded images kept under a key made from the first
// bytes of their data, so that a picture repeated in a form, or a shared image resource, is
// decoded once. Also the one decoding step of image bytes (PNG, GIF, JPEG, BMP).
#pragma once
#include <cstdint>
#include <map>

#include "core/messages/MessageTable.h"
#include "gdiplus.h"

// How many leading bytes the key covers; stored nothing depends on it.
constexpr uint32_t IMAGE_KEY_BYTES = 256;

// The key of image data: over its first IMAGE_KEY_BYTES bytes, the running value times 33
// plus the byte as a signed value (32-bit wrap-around); -1 becomes 1; no data gives 0.
int32_t ImageDataKey(const uint8_t* data, uint32_t length);

// Decodes image bytes through a memory stream: 0 and a new image the caller disposes, or
// MSG_UNEXPECTED_DATATYPE when they do not decode or give no pixel.
KRVSTATUS DecodeImageData(const uint8_t* data, uint32_t length, GpImage** image);

// The pixel size of a decoded image.
void GetImageSize(GpImage* image, int32_t* width, int32_t* height);

class CKRVImageCache {
 public:
  CKRVImageCache() = default;
  ~CKRVImageCache() { Clear(); }
  CKRVImageCache(const CKRVImageCache&) = delete;
  CKRVImageCache& operator=(const CKRVImageCache&) = delete;

  // The image kept under the key of `data`, or null.
  GpImage* Find(const uint8_t* data, uint32_t length) const;
  // The kept image of `data`, decoding and keeping it on first use: 0, or the decoding
  // status with *image null.
  KRVSTATUS Load(const uint8_t* data, uint32_t length, GpImage** image);
  // How many times data was decoded (the cache's own measure of its worth).
  uint32_t GetDecodeCount() const { return m_decodes; }
  size_t GetSize() const { return m_images.size(); }
  // Releases every image.
  void Clear();

 private:
  std::map<int32_t, GpImage*> m_images;
  uint32_t m_decodes = 0;
};

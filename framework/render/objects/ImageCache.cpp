// Image keys, decoding through a memory stream, and the document's image cache.
#include "render/objects/ImageCache.h"

#include <algorithm>

#include "core/messages/FrameworkMessageIds.h"

int32_t ImageDataKey(const uint8_t* data, uint32_t length) {
  if (!data || length == 0) return 0;
  uint32_t key = 0;
  const uint32_t count = std::min(length, IMAGE_KEY_BYTES);
  // Bytes 0x01, 0xFF give 1, then 1 x 33 - 1 = 32. The sum is unsigned so that its wrap-around is
  // defined.
  for (uint32_t i = 0; i < count; ++i)
    key = key * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(data[i])));
  const int32_t value = static_cast<int32_t>(key);
  return value == -1 ? 1 : value;
}

KRVSTATUS DecodeImageData(const uint8_t* data, uint32_t length, GpImage** image) {
  *image = nullptr;
  if (!data || length == 0) return MSG_UNEXPECTED_DATATYPE;
  IStream* stream = SHCreateMemStream(data, length);
  if (!stream) return MSG_OUT_OF_MEMORY;
  GpImage* decoded = nullptr;
  const GpStatus status = GdipLoadImageFromStream(stream, &decoded);
  // SHCreateMemStream copied the bytes and GDI+ holds its own reference to the stream, so this one
  // can go now.
  stream->Release();
  if (status != Gdiplus::Ok || !decoded) return MSG_UNEXPECTED_DATATYPE;
  int32_t width = 0, height = 0;
  GetImageSize(decoded, &width, &height);
  if (width < 1 || height < 1) {
    // The caller still sees null and could not dispose this image, so it is released here.
    GdipDisposeImage(decoded);
    return MSG_UNEXPECTED_DATATYPE;
  }
  *image = decoded;
  return 0;
}

void GetImageSize(GpImage* image, int32_t* width, int32_t* height) {
  UINT w = 0, h = 0;
  if (image) {
    GdipGetImageWidth(image, &w);
    GdipGetImageHeight(image, &h);
  }
  *width = static_cast<int32_t>(std::min<UINT>(w, INT32_MAX));
  *height = static_cast<int32_t>(std::min<UINT>(h, INT32_MAX));
}

// The image stays the cache's property: callers must not dispose it.
GpImage* CKRVImageCache::Find(const uint8_t* data, uint32_t length) const {
  auto it = m_images.find(ImageDataKey(data, length));
  return it == m_images.end() ? nullptr : it->second;
}

KRVSTATUS CKRVImageCache::Load(const uint8_t* data, uint32_t length, GpImage** image) {
  *image = Find(data, length);
  if (*image) return 0;
  // Counted before decoding, so failures count too. A failure is not kept, and the same data is
  // tried again on the next call.
  ++m_decodes;
  GpImage* decoded = nullptr;
  if (KRVSTATUS status = DecodeImageData(data, length, &decoded)) return status;
  // Find has just missed this key, so emplace inserts, and the map owns the image from here on.
  m_images.emplace(ImageDataKey(data, length), decoded);
  *image = decoded;
  return 0;
}

// Pointers handed out by Find and Load are dead after this; the decode count stays.
void CKRVImageCache::Clear() {
  for (auto& [key, image] : m_images) GdipDisposeImage(image);
  m_images.clear();
}

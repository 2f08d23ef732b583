// Image decoding through a memory stream.
#include "render/objects/ImageDecoding.h"

#include <algorithm>
#include <cstdint>

#include "core/messages/FrameworkMessageIds.h"

// The result is null from the first line and set only after the last check, so a failing call
// leaves nothing to dispose.
KRVSTATUS DecodeImageData(const uint8_t* data, uint32_t length, GpImage** image) {
  *image = nullptr;
  if (!data || length == 0) return MSG_UNEXPECTED_DATATYPE;
  IStream* stream = SHCreateMemStream(data, length);
  if (!stream) return MSG_OUT_OF_MEMORY;
  GpImage* decoded = nullptr;
  const GpStatus status = GdipLoadImageFromStream(stream, &decoded);
  // Drops only this function's reference; GDI+ keeps the stream alive for the image.
  stream->Release();
  if (status != Gdiplus::Ok || !decoded) return MSG_UNEXPECTED_DATATYPE;
  int32_t width = 0, height = 0;
  GetImageSize(decoded, &width, &height);
  if (width < 1 || height < 1) {
    GdipDisposeImage(decoded);
    return MSG_UNEXPECTED_DATATYPE;
  }
  *image = decoded;
  return 0;
}

// Sizes are capped at INT32_MAX so that the cast cannot turn negative, which the pixel check in
// DecodeImageData relies on.
void GetImageSize(GpImage* image, int32_t* width, int32_t* height) {
  UINT w = 0, h = 0;
  if (image) {
    GdipGetImageWidth(image, &w);
    GdipGetImageHeight(image, &h);
  }
  *width = static_cast<int32_t>(std::min<UINT>(w, INT32_MAX));
  *height = static_cast<int32_t>(std::min<UINT>(h, INT32_MAX));
}

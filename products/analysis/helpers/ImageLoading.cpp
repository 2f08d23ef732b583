// Decoding image bytes through a read-only memory stream, and the image's stored format.
#include "helpers/ImageLoading.h"

#include "memstream.h"

namespace {

// The platform's status for memory that cannot be had.
constexpr KRVSTATUS kOutOfMemory = 263;

struct FormatCode {
  const GUID* format;
  int32_t code;
};
const FormatCode kFormatCodes[] = {
    {&ImageFormatGIF, QORD_IMAGE_GIF},
    {&ImageFormatJPEG, QORD_IMAGE_JPEG},
    {&ImageFormatPNG, QORD_IMAGE_PNG},
};

}  // namespace

KRVSTATUS LoadImageFromMemory(const uint8_t* bytes, uint32_t length, std::unique_ptr<Gdiplus::Image>* out) {
  IStream* stream = SHCreateMemStream(bytes, length);
  if (!stream) return kOutOfMemory;
  out->reset(Gdiplus::Image::FromStream(stream));
  stream->Release();
  return 0;
}

KRVSTATUS GetImageFormat(Gdiplus::Image& image, int32_t* format) {
  GUID raw{};
  image.GetRawFormat(&raw);
  *format = QORD_IMAGE_OTHER;
  for (const FormatCode& entry : kFormatCodes)
    if (raw == *entry.format) *format = entry.code;
  return 0;
}

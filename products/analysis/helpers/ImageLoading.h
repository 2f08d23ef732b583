// Images of image resources: decoding image bytes held in memory and naming the format
// they were stored in.
#pragma once
#include <cstdint>
#include <memory>

#include "core/messages/MessageTable.h"
#include "gdiplus.h"

// Image formats as the analysis documents store them; any other format is 0.
enum : int32_t { QORD_IMAGE_OTHER = 0, QORD_IMAGE_GIF = 1, QORD_IMAGE_JPEG = 2, QORD_IMAGE_PNG = 3 };

// An image decoded from a copy of the bytes: 0 with the image (whose own status tells
// whether the bytes could be decoded), or 263 when no stream could be made.
KRVSTATUS LoadImageFromMemory(const uint8_t* bytes, uint32_t length, std::unique_ptr<Gdiplus::Image>* out);
// The stored format of the image (QORD_IMAGE_*); always 0.
KRVSTATUS GetImageFormat(Gdiplus::Image& image, int32_t* format);

// Decoding image data of rich text and image resources (PNG, GIF, JPEG, BMP) from its bytes
// through a memory stream, and the pixel size of a decoded image.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "gdiplus.h"

// 0 and a new image the caller disposes, or MSG_UNEXPECTED_DATATYPE when the bytes do not
// decode or give no pixel (MSG_OUT_OF_MEMORY when no stream can be made).
KRVSTATUS DecodeImageData(const uint8_t* data, uint32_t length, GpImage** image);

// The pixel size of a decoded image (0 x 0 for none).
void GetImageSize(GpImage* image, int32_t* width, int32_t* height);

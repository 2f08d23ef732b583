// Device-independent bitmaps read into 32-bit images, and encoded images decoded, with
// every length checked before it is read.
#pragma once
#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <limits>

#include "gdiobject.h"

namespace gdi {

// Length of a buffer whose size the caller did not give (the flat calls trust their caller).
constexpr size_t kUnknownLength = std::numeric_limits<size_t>::max();

// Header, colour table and rows to a top-down RGB32 image; a null image when anything is
// out of range or too short. DIB_PAL_COLORS tables index the given palette.
QImage DibToImage(const BITMAPINFO* info, size_t infoLength, const void* bits, size_t bitsLength, UINT usage,
                  const Palette* palette);

// Bytes taken by the header and colour table of a DIB, or 0 when the header is unusable.
size_t DibHeaderLength(const BITMAPINFOHEADER& header, size_t available, UINT usage);

// Encoded image bytes (PNG, GIF, JPEG, BMP) decoded; the format name ("png", "gif", "jpeg",
// "bmp") is set on success.
QImage DecodeImageBytes(const BYTE* bytes, size_t length, QByteArray* format);

// The mask of a picture with alpha: black where it shows, white where it is transparent.
QImage MaskOf(const QImage& picture);

}  // namespace gdi

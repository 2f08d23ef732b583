// Pictures for the image tests: the records rich texts and image resources keep them in (a
// graphic, an image header, segments) and real GIF, JPEG and PNG pictures to put in them.
#pragma once
#include <QBuffer>
#include <QImage>

#include <cstdint>
#include <optional>
#include <string>

#include "RecordBuilder.h"

namespace qord_test {

// The records: a graphic; an image header (type, width, height, data size); a segment whose
// stated size is its data's unless given.
inline std::string Graphic() { return LongRecord(0x0099, std::string(22, '\0')); }
inline std::string ImageHeader(uint16_t type, uint16_t width, uint16_t height, uint32_t dataSize = 0) {
  return LongRecord(0x007D, RecordBody().Word(type).Word(width).Word(height).Dword(dataSize).Zeros(12).AsText());
}
inline std::string Segment(const std::string& data, std::optional<uint16_t> statedSize = std::nullopt) {
  const auto size = statedSize.value_or(static_cast<uint16_t>(data.size()));
  return LongRecord(0x007C, RecordBody().Word(size).Word(0).Text(data).AsText());
}

// A picture of one colour encoded by the drawing library ("JPEG", "PNG").
inline std::string EncodedPicture(const char* format, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return std::string(bytes.begin(), bytes.end());
}

// A GIF of one colour, which the drawing library does not write: its codes are kept 3 bits
// wide by a clear code before every second pixel.
inline std::string GifPicture(uint16_t width, uint16_t height) {
  constexpr uint32_t kClear = 4, kEnd = 5, kCodeBits = 3;
  std::string codes;
  uint32_t bits = 0, bitCount = 0;
  auto put = [&](uint32_t code) {
    bits |= code << bitCount;
    for (bitCount += kCodeBits; bitCount >= 8; bitCount -= 8, bits >>= 8) codes += static_cast<char>(bits & 0xFF);
  };
  for (uint32_t pixel = 0; pixel < uint32_t{width} * height; ++pixel) {
    if (pixel % 2 == 0) put(kClear);
    put(0);
  }
  put(kEnd);
  if (bitCount) codes += static_cast<char>(bits & 0xFF);
  // Screen and image of the size, a global table of two colours, codes of 2 + 1 bits.
  std::string gif = "GIF89a" + WordBytes(width) + WordBytes(height) + std::string("\x80\x00\x00", 3) +
                    std::string("\x00\x00\xFF\xFF\xFF\xFF", 6) + "," + WordBytes(0) + WordBytes(0) +
                    WordBytes(width) + WordBytes(height) + std::string(1, '\0') + "\x02";
  for (size_t at = 0; at < codes.size(); at += 255) {
    const std::string block = codes.substr(at, 255);
    gif += static_cast<char>(block.size()) + block;
  }
  return gif + std::string(1, '\0') + ";";
}

}  // namespace qord_test

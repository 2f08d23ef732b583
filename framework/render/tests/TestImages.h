// Test images made in code: 24-bit BMP bytes of a given size and colours, the form image
// data of rich text and image resources may take, and GDI+ started for a test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "gdiplus.h"

namespace rendertest {

// BMP bytes of width x height pixels whose colour (0xRRGGBB) `colour(x, y)` gives.
inline std::vector<uint8_t> EncodeBmp(int width, int height, const std::function<uint32_t(int, int)>& colour) {
  const int stride = (width * 3 + 3) & ~3;
  const uint32_t size = 54 + static_cast<uint32_t>(stride * height);
  std::vector<uint8_t> bytes(size, 0);
  auto put = [&](size_t at, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, size, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(width), 4);
  put(22, static_cast<uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t rgb = colour(x, height - 1 - y);  // rows are stored bottom-up
      put(54 + static_cast<size_t>(y) * stride + x * 3, rgb, 3);  // blue, green, red
    }
  return bytes;
}

// GDI+ started for the test's duration.
class GdiplusStarted : public testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&m_token, &input, nullptr), Gdiplus::Ok);
  }
  void TearDown() override { Gdiplus::GdiplusShutdown(m_token); }

 private:
  ULONG_PTR m_token = 0;
};

}  // namespace rendertest

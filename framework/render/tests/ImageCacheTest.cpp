// The document's image cache: keys of the first 256 bytes, one decoding per key, and data
// that does not decode.
#include <gtest/gtest.h>

#include <vector>

#include "core/messages/FrameworkMessageIds.h"
#include "render/objects/ImageCache.h"
#include "TestImages.h"

namespace {

using rendertest::EncodeBmp;

class ImageCacheTest : public rendertest::GdiplusStarted {};

TEST(ImageDataKey, CoversTheFirstBytesAsSignedValues) {
  const uint8_t bytes[] = {1, 2, 0xFF};
  EXPECT_EQ(ImageDataKey(bytes, 3), ((1 * 33) + 2) * 33 - 1);
  EXPECT_EQ(ImageDataKey(bytes, 0), 0);
  const uint8_t minusOne[] = {0xFF};
  EXPECT_EQ(ImageDataKey(minusOne, 1), 1);  // -1 is kept for "none"
  std::vector<uint8_t> a(300, 7), b(300, 7);
  b[299] = 8;
  EXPECT_EQ(ImageDataKey(a.data(), 300), ImageDataKey(b.data(), 300));
  b[255] = 8;
  EXPECT_NE(ImageDataKey(a.data(), 300), ImageDataKey(b.data(), 300));
}

TEST_F(ImageCacheTest, EqualFirstBytesAreDecodedOnce) {
  // 40 x 40 pixels: the first 256 bytes hold the header and the bottom rows, equal in both.
  const auto first = EncodeBmp(40, 40, [](int, int) { return 0xFF0000u; });
  const auto second = EncodeBmp(40, 40, [](int, int y) { return y < 10 ? 0x00FF00u : 0xFF0000u; });
  ASSERT_NE(first, second);
  CKRVImageCache cache;
  GpImage* one = nullptr;
  GpImage* two = nullptr;
  ASSERT_EQ(cache.Load(first.data(), static_cast<uint32_t>(first.size()), &one), 0u);
  ASSERT_EQ(cache.Load(second.data(), static_cast<uint32_t>(second.size()), &two), 0u);
  EXPECT_EQ(one, two);
  EXPECT_EQ(cache.GetDecodeCount(), 1u);
  int32_t width = 0, height = 0;
  GetImageSize(one, &width, &height);
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 40);
  cache.Clear();
  EXPECT_EQ(cache.Find(first.data(), static_cast<uint32_t>(first.size())), nullptr);
}

TEST_F(ImageCacheTest, UndecodableDataIsNotKept) {
  const std::vector<uint8_t> garbage(64, 0x5A);
  CKRVImageCache cache;
  GpImage* image = reinterpret_cast<GpImage*>(1);
  EXPECT_EQ(cache.Load(garbage.data(), 64, &image), MSG_UNEXPECTED_DATATYPE);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(cache.GetSize(), 0u);
  EXPECT_EQ(DecodeImageData(nullptr, 0, &image), MSG_UNEXPECTED_DATATYPE);
}

}  // namespace

// Images decoded from streams: formats, sizes, "no image" for damaged bytes, drawing a
// source rectangle into a device context, and the start-up rule.
#include <gtest/gtest.h>

#include <QImage>
#include <limits>

#include "canvas.h"
#include "gdiplus.h"

using namespace gditest;

namespace {

// The library started for the test's duration.
class GdiplusTest : public testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so the tests in this fixture can count on
  // a started library. The token has to be kept, because TearDown needs it to end the same
  // session.
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
  }
  void TearDown() override { Gdiplus::GdiplusShutdown(token_); }

  // The stream is released as soon as the load returns, so an image that is used later must not
  // depend on the caller's reference. The caller owns the returned image and disposes of it. The
  // release has no null check, so even an empty byte vector relies on SHCreateMemStream giving a
  // stream.
  static GpImage* Load(const std::vector<BYTE>& bytes, GpStatus* status = nullptr) {
    IStream* stream = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
    GpImage* image = nullptr;
    const GpStatus result = GdipLoadImageFromStream(stream, &image);
    if (status) *status = result;
    stream->Release();
    return image;
  }

 private:
  ULONG_PTR token_ = 0;
};

TEST_F(GdiplusTest, DecodesFormatsAndSizes) {
  // Width and height differ in each row, so an implementation that swapped the two would be
  // caught.
  const struct {
    std::vector<BYTE> bytes;
    GUID format;
    UINT width;
    UINT height;
  } cases[] = {
      {EncodeImage(Quadrants(30, 20), "png"), ImageFormatPNG, 30, 20},
      {EncodeImage(Quadrants(32, 16), "jpeg", 95), ImageFormatJPEG, 32, 16},
      {QuadrantGif(12, 10), ImageFormatGIF, 12, 10},
      {EncodeImage(Quadrants(7, 5), "bmp"), ImageFormatBMP, 7, 5},
  };
  for (const auto& c : cases) {
    GpStatus status = Gdiplus::GenericError;
    GpImage* image = Load(c.bytes, &status);
    // Stops here on failure, so that the getters below are not handed a null image.
    ASSERT_EQ(status, Gdiplus::Ok);
    UINT width = 0, height = 0;
    GUID format{};
    EXPECT_EQ(GdipGetImageWidth(image, &width), Gdiplus::Ok);
    EXPECT_EQ(GdipGetImageHeight(image, &height), Gdiplus::Ok);
    EXPECT_EQ(GdipGetImageRawFormat(image, &format), Gdiplus::Ok);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_TRUE(format == c.format);
    EXPECT_EQ(GdipDisposeImage(image), Gdiplus::Ok);
  }
}

TEST_F(GdiplusTest, DamagedBytesGiveNoImageWithoutACrash) {
  const std::vector<BYTE> png = EncodeImage(Quadrants(30, 20), "png");
  const std::vector<BYTE> gif = QuadrantGif(12, 10);
  std::vector<BYTE> scrambled = png;
  // The first 16 bytes stay: the PNG signature, then the length and type of the first chunk. The
  // data is thus still recognised as PNG, but what follows is wrong. Byte 16, for example, becomes
  // 16 * 37 = 592, cut to 80.
  for (size_t i = 16; i < scrambled.size(); ++i) scrambled[i] = static_cast<BYTE>(i * 37);
  // The cuts fall at different depths: 8 bytes are the bare PNG signature, 40 bytes end just after
  // the 33 bytes of signature and header chunk, and 13 bytes of GIF are its header and screen
  // descriptor without a picture.
  const std::vector<std::vector<BYTE>> damaged = {
      {},
      {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
      std::vector<BYTE>(png.begin(), png.begin() + 8),
      std::vector<BYTE>(png.begin(), png.begin() + 40),
      std::vector<BYTE>(gif.begin(), gif.begin() + 13),
      scrambled,
      {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10},
  };
  for (size_t i = 0; i < damaged.size(); ++i) {
    GpStatus status = Gdiplus::Ok;
    EXPECT_EQ(Load(damaged[i], &status), nullptr) << "sample " << i;
    EXPECT_NE(status, Gdiplus::Ok) << "sample " << i;
  }
  // The class form still gives an object, whose status and empty size say "no image".
  IStream* stream = SHCreateMemStream(damaged[3].data(), static_cast<UINT>(damaged[3].size()));
  // The object belongs to the caller even when decoding failed, hence the delete at the end. It is
  // queried after the stream has been released.
  Gdiplus::Image* image = Gdiplus::Image::FromStream(stream);
  stream->Release();
  ASSERT_NE(image, nullptr);
  EXPECT_NE(image->GetLastStatus(), Gdiplus::Ok);
  EXPECT_EQ(image->GetWidth(), 0u);
  EXPECT_EQ(image->GetHeight(), 0u);
  delete image;
}

TEST_F(GdiplusTest, DrawsASourceRectangleAtAPoint) {
  GpImage* image = Load(EncodeImage(Quadrants(20, 20), "png"));
  ASSERT_NE(image, nullptr);
  Canvas canvas(40, 40);
  GpGraphics* graphics = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(canvas.dc(), &graphics), Gdiplus::Ok);
  // The lower left quadrant (blue), in points that are pixels.
  ASSERT_EQ(GdipDrawImagePointRectI(graphics, image, 5, 5, 0, 10, 10, 10, Gdiplus::UnitPoint), Gdiplus::Ok);
  // Source rows 10 to 19 land on canvas rows 5 to 14, so (14, 14) is the last blue pixel and (15,
  // 15) the first untouched one.
  EXPECT_EQ(canvas.At(5, 5), kBlue);
  EXPECT_EQ(canvas.At(14, 14), kBlue);
  EXPECT_EQ(canvas.At(15, 15), kWhite);
  // The upper right quadrant (green); a rectangle running past the image draws its inside part.
  EXPECT_EQ(GdipDrawImagePointRectI(graphics, image, 20, 20, 10, 0, 15, 10, Gdiplus::UnitPixel), Gdiplus::Ok);
  // The source asks for columns 10 to 24, but the image ends at 19. Ten columns remain and land on
  // 20 to 29, which leaves column 30 white.
  EXPECT_EQ(canvas.At(20, 20), kGreen);
  EXPECT_EQ(canvas.At(29, 29), kGreen);
  EXPECT_EQ(canvas.At(30, 25), kWhite);
  // An empty source rectangle is an error, not a drawing of nothing.
  EXPECT_EQ(GdipDrawImagePointRectI(graphics, image, 0, 0, 0, 0, 0, 10, Gdiplus::UnitPixel), Gdiplus::InvalidParameter);
  // The graphics object goes before the canvas, whose destructor runs at the end of the scope.
  EXPECT_EQ(GdipDeleteGraphics(graphics), Gdiplus::Ok);
  GdipDisposeImage(image);
}

TEST_F(GdiplusTest, StreamsCopyTheirBytesAndSeek) {
  std::vector<BYTE> bytes{1, 2, 3, 4};
  IStream* stream = SHCreateMemStream(bytes.data(), 4);
  // Changes the caller's buffer after the stream was made; reading back 1 and not 9 shows that the
  // stream holds its own copy.
  bytes[0] = 9;
  BYTE read[8] = {};
  ULONG count = 0;
  // Asking for 8 bytes when 4 are left is no failure: S_FALSE reports the short read and count
  // says how much arrived.
  EXPECT_EQ(stream->Read(read, 8, &count), S_FALSE);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(read[0], 1);
  ULONGLONG position = 0;
  EXPECT_EQ(stream->Seek(-2, STREAM_SEEK_END, &position), S_OK);
  EXPECT_EQ(position, 2u);
  // From position 2 this would lead to -7, before the start of the stream.
  EXPECT_NE(stream->Seek(-9, STREAM_SEEK_CUR, nullptr), S_OK);
  // Moves that would overflow the position are refused, and the position stays.
  EXPECT_NE(stream->Seek(std::numeric_limits<LONGLONG>::max(), STREAM_SEEK_END, nullptr), S_OK);
  EXPECT_NE(stream->Seek(std::numeric_limits<LONGLONG>::min(), STREAM_SEEK_CUR, nullptr), S_OK);
  // A move by zero from the current position is how the position is queried.
  EXPECT_EQ(stream->Seek(0, STREAM_SEEK_CUR, &position), S_OK);
  EXPECT_EQ(position, 2u);
  stream->Release();
}

// Uses plain TEST and not the fixture, since the library must not be running yet when the first
// load is tried.
TEST(GdiplusStartup, CallsNeedAStartedLibrary) {
  const std::vector<BYTE> png = EncodeImage(Quadrants(4, 4), "png");
  IStream* stream = SHCreateMemStream(png.data(), static_cast<UINT>(png.size()));
  GpImage* image = nullptr;
  EXPECT_EQ(GdipLoadImageFromStream(stream, &image), Gdiplus::GdiplusNotInitialized);
  Gdiplus::GdiplusStartupInput input;
  input.GdiplusVersion = 2;
  ULONG_PTR token = 0;
  // A refused start leaves nothing to shut down, and the following start with version 1 must still
  // succeed.
  EXPECT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::UnsupportedGdiplusVersion);
  input.GdiplusVersion = 1;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
  EXPECT_EQ(GdipLoadImageFromStream(stream, &image), Gdiplus::Ok);
  GdipDisposeImage(image);
  Gdiplus::GdiplusShutdown(token);
  stream->Release();
}

}  // namespace

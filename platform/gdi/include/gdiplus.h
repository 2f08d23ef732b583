// The image half of the second-generation drawing library: start and stop, images decoded
// from streams (PNG, GIF, JPEG, BMP) with their size and format, and drawing a source
// rectangle of an image into a device context. Both the flat calls and the small classes.
#pragma once
#include "memstream.h"
#include "wingdi.h"

#ifndef GUID_DEFINED
#define GUID_DEFINED
typedef struct _GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
} GUID;
inline bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
#endif

namespace Gdiplus {

// Results of every call.
enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20
};

// Units of source rectangles. Pixel-sized rectangles given in points are drawn as pixels:
// the callers measure every rectangle in pixels whatever unit they name.
enum Unit {
  UnitWorld = 0,
  UnitDisplay = 1,
  UnitPixel = 2,
  UnitPoint = 3,
  UnitInch = 4,
  UnitDocument = 5,
  UnitMillimeter = 6
};

// Start-up parameters (version 1 is the only version) and output.
typedef void(WINAPI* DebugEventProc)(int level, char* message);
struct GdiplusStartupInput {
  UINT GdiplusVersion = 1;
  DebugEventProc DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};

// Starts the library for one user; every call below needs a started library.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

// Opaque objects of the flat calls.
struct GpImage;
struct GpGraphics;

}  // namespace Gdiplus

typedef Gdiplus::Status GpStatus;
typedef Gdiplus::Unit GpUnit;
typedef Gdiplus::GpImage GpImage;
typedef Gdiplus::GpGraphics GpGraphics;

// Raw formats of decoded images (compare with ==; the values are this library's own).
extern const GUID ImageFormatUndefined;
extern const GUID ImageFormatMemoryBMP;
extern const GUID ImageFormatBMP;
extern const GUID ImageFormatJPEG;
extern const GUID ImageFormatPNG;
extern const GUID ImageFormatGIF;

// Flat calls: images.
GpStatus GdipLoadImageFromStream(IStream* stream, GpImage** image);
GpStatus GdipCloneImage(GpImage* image, GpImage** clone);
GpStatus GdipDisposeImage(GpImage* image);
GpStatus GdipGetImageWidth(GpImage* image, UINT* width);
GpStatus GdipGetImageHeight(GpImage* image, UINT* height);
GpStatus GdipGetImageRawFormat(GpImage* image, GUID* format);

// Flat calls: graphics on a device context.
GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics);
GpStatus GdipDeleteGraphics(GpGraphics* graphics);
GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y);
GpStatus GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height);
GpStatus GdipDrawImagePointRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT sourceX,
                                 INT sourceY, INT sourceWidth, INT sourceHeight, GpUnit sourceUnit);

namespace Gdiplus {

// An image decoded from a stream; a failed decode still gives an object whose status tells.
class Image {
 public:
  static Image* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  Status GetLastStatus() const { return lastStatus_; }
  UINT GetWidth();
  UINT GetHeight();
  Status GetRawFormat(GUID* format);
  GpImage* nativeImage() const { return image_; }

 private:
  Image(GpImage* image, Status status) : image_(image), lastStatus_(status) {}
  GpImage* image_;
  Status lastStatus_;
};

// Drawing onto a device context.
class Graphics {
 public:
  explicit Graphics(HDC hdc);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  Status GetLastStatus() const { return lastStatus_; }
  Status DrawImage(Image* image, INT x, INT y);
  Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
  Status DrawImage(Image* image, INT x, INT y, INT sourceX, INT sourceY, INT sourceWidth,
                   INT sourceHeight, Unit sourceUnit);

 private:
  Status Remember(Status status) { return lastStatus_ = status; }
  GpGraphics* graphics_ = nullptr;
  Status lastStatus_;
};

}  // namespace Gdiplus

// Surfaces the window layer hands in: a caller's image, a widget inside its paint event and
// other paint devices, whose pixels cannot be read back.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "canvas.h"
#include "gdisurface.h"
#include "userdraw.h"

namespace {

using namespace gditest;


TEST(Surface, ImageDcDrawsIntoTheCallersImage) {
  GdiEnsureApplication();
  QImage image(20, 10, QImage::Format_RGB32);
  image.fill(Qt::white);
  HDC dc = GdiCreateImageDC(&image);
  ASSERT_NE(dc, nullptr);
  HBRUSH red = CreateSolidBrush(kRed);
  const RECT box{2, 2, 6, 6};
  FillRect(dc, &box, red);
  EXPECT_EQ(image.pixelColor(2, 2), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(6, 6), QColor(255, 255, 255));
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 20);
  EXPECT_EQ(SelectObject(dc, CreateCompatibleBitmap(dc, 2, 2)), nullptr);  // only memory DCs take bitmaps
  DeleteDC(dc);
  DeleteObject(red);
}

// A widget that paints itself through a DC made on it during its paint event.
class PaintedWidget : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    HDC dc = GdiCreatePaintDeviceDC(static_cast<QPaintDevice*>(this));
    HBRUSH red = CreateSolidBrush(kRed);
    const RECT box{0, 0, 10, 10};
    FillRect(dc, &box, red);
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 12, 0, u"ok", 2);
    painted = GetPixel(dc, 0, 0);  // widgets cannot be read back
    DeleteObject(red);
    DeleteDC(dc);
  }

 public:
  COLORREF painted = 0;
};

TEST(Surface, WidgetPaintsThroughADcInItsPaintEvent) {
  GdiEnsureApplication();
  PaintedWidget widget;
  widget.resize(40, 20);
  QImage shot(40, 20, QImage::Format_RGB32);
  shot.fill(Qt::white);
  widget.render(&shot);
  EXPECT_EQ(shot.pixelColor(5, 5), QColor(255, 0, 0));
  EXPECT_EQ(widget.painted, CLR_INVALID);
}

TEST(Surface, UnreadableSurfacesAreNoBlitSource) {
  GdiEnsureApplication();
  QPixmap pixmap(10, 10);
  HDC source = GdiCreatePaintDeviceDC(&pixmap);
  QImage image(10, 10, QImage::Format_RGB32);
  HDC dest = GdiCreateImageDC(&image);
  EXPECT_FALSE(BitBlt(dest, 0, 0, 10, 10, source, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(source, 0, 0, 10, 10, dest, 0, 0, SRCCOPY));
  DeleteDC(source);
  DeleteDC(dest);
  EXPECT_EQ(GdiCreateImageDC(nullptr), nullptr);
}

}  // namespace

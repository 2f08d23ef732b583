// The device context behind an HDC: the surface it draws on, the selected objects and the
// drawing attributes, with GDI's save and restore. Every drawing call opens a short-lived
// painter that carries the DC's clip, origin and mix mode.
#pragma once
#include <QPainter>
#include <optional>
#include <vector>
#include "gdiobject.h"

namespace gdi {

// Attributes that SaveDC keeps and RestoreDC brings back.
struct DcState {
  Pen* pen = nullptr;
  Brush* brush = nullptr;
  Font* font = nullptr;
  Bitmap* bitmap = nullptr;  // memory DCs only
  Palette* palette = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF backgroundColor = RGB(255, 255, 255);
  int backgroundMode = OPAQUE;
  int polyFillMode = ALTERNATE;
  int mixMode = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  UINT textAlign = TA_LEFT | TA_TOP;
  POINT position{0, 0};
  POINT viewportOrigin{0, 0};
  POINT windowOrigin{0, 0};
  std::optional<QRegion> clip;  // device units; none means the whole surface
};

class DeviceContext {
 public:
  enum class Kind { Memory, Image, PaintDevice, Information };
  DeviceContext(Kind kind, QPaintDevice* device);

  Kind kind() const { return kind_; }
  DcState& state() { return state_; }
  const DcState& state() const { return state_; }

  // The surface: the memory DC's bitmap or the external paint device; none for screens.
  QPaintDevice* device() const;
  QImage* image() const;  // the surface when its pixels can be read, else null
  bool monochrome() const { return kind_ == Kind::Memory && state_.bitmap && state_.bitmap->monochrome; }
  QRect bounds() const;   // the surface in device units
  Bitmap* ownBitmap() const { return ownBitmap_; }  // a memory DC's initial 1x1 bitmap

  // Coordinates: logical (MM_TEXT with origins) to device and back.
  QPoint ToDevice(int x, int y) const;
  QPoint ToLogical(int x, int y) const;
  QPoint Offset() const;  // device = logical + Offset()

  // Colours resolved through the selected palette.
  QColor Color(COLORREF color) const { return ToQColor(color, state_.palette); }

  // Selection; answers the previous object, or null when refused.
  Object* Select(Object* object);
  bool Holds(const Object* object) const;  // selected now or in a saved state

  int Save();
  bool Restore(int level);

 private:
  Kind kind_;
  QPaintDevice* external_;
  Bitmap* ownBitmap_ = nullptr;
  DcState state_;
  std::vector<DcState> saved_;
};

// Handle table of device contexts.
HDC RegisterDC(std::unique_ptr<DeviceContext> dc);
DeviceContext* LookupDC(HDC hdc);
bool DestroyDC(HDC hdc);
bool AnyDCHolds(const Object* object);

// A painter set up for one drawing call: clip, origin, no smoothing of shapes.
// Inactive (nothing to draw on) for information DCs; callers then only succeed.
class DcPainter {
 public:
  explicit DcPainter(DeviceContext& dc);
  bool active() const { return painter_.isActive(); }
  QPainter& operator*() { return painter_; }
  QPainter* operator->() { return &painter_; }

  // Pens and brushes of the DC as Qt draws them (the mix mode applied).
  bool ApplyMixMode();  // false when the mode draws nothing (R2_NOP)
  QPen LinePen() const;
  QBrush FillBrush() const;
  bool HasPen() const;
  bool HasBrush() const;

  // Draws a path or shape with GDI's fill-then-outline order, opaque style gaps included.
  template <class Draw>
  void FillAndStroke(Draw draw);
  template <class Draw>
  void Stroke(Draw draw);

 private:
  DeviceContext& dc_;
  QPainter painter_;
};

template <class Draw>
void DcPainter::FillAndStroke(Draw draw) {
  if (HasBrush()) {
    const Brush* brush = dc_.state().brush;
    if (brush->log.lbStyle == BS_HATCHED && dc_.state().backgroundMode == OPAQUE) {
      painter_.setPen(Qt::NoPen);
      painter_.setBrush(dc_.Color(dc_.state().backgroundColor));
      draw(painter_);
    }
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(FillBrush());
    draw(painter_);
  }
  painter_.setBrush(Qt::NoBrush);
  Stroke(draw);
}

template <class Draw>
void DcPainter::Stroke(Draw draw) {
  if (!HasPen()) return;
  QPen pen = LinePen();
  if (pen.style() != Qt::SolidLine && dc_.state().backgroundMode == OPAQUE) {
    QPen gaps = pen;
    gaps.setStyle(Qt::SolidLine);
    gaps.setColor(dc_.Color(dc_.state().backgroundColor));
    painter_.setPen(gaps);
    draw(painter_);
  }
  painter_.setPen(pen);
  painter_.setBrush(Qt::NoBrush);
  draw(painter_);
}

}  // namespace gdi

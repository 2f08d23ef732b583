// The STATIC class: labels (left, centred, right), frames and rectangles, icons and
// owner-drawn statics. With SS_NOTIFY a click reaches the parent as STN_CLICKED.
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

#include "icons_cursors.h"
#include "paint_bridge.h"
#include "userdraw.h"
#include "wingdi.h"
#include "window_record.h"

namespace {

// Chooses one of three Qt widgets by the type bits of the window style: an owner-drawn widget, a
// plain frame or a label. Only the label is kept up to date afterwards, when SyncStatic copies the
// record's text or icon, alignment and border into it. StaticProc stores a new icon in the shared
// state and then asks for that sync, so the state is the source and the label its copy. Painting
// goes back to the owner for owner-drawn statics, and for a label's text colour.
struct StaticState : ControlState {
  HICON icon = nullptr;
};

UINT Kind(const WindowRecord& record) { return record.style & SS_TYPEMASK; }

// The range test relies on the three filled kinds and the three outlined kinds having consecutive
// values, 4 to 9; the etched frame lies apart and is tested by itself.
bool IsFrameKind(UINT kind) { return (kind >= SS_BLACKRECT && kind <= SS_WHITEFRAME) || kind == SS_ETCHEDFRAME; }

// An owner-drawn static: painted by its owner through WM_DRAWITEM.
class OwnerDrawStatic : public QWidget {
 public:
  OwnerDrawStatic(HWND hwnd, QWidget* parent) : QWidget(parent), m_hwnd(hwnd) {}

 protected:
  void paintEvent(QPaintEvent*) override { SendDrawWholeItem(this, m_hwnd, ODT_STATIC, 0); }

 private:
  HWND m_hwnd;
};

// A label whose owner may set its text colour through WM_CTLCOLORSTATIC.
class StaticLabel : public QLabel {
 public:
  StaticLabel(HWND hwnd, QWidget* parent) : QLabel(parent), m_hwnd(hwnd) {}

 protected:
  // Asks the parent for a colour at each paint. The display DC is never drawn on: it only carries
  // the colour, preset to the system's window text, so a parent that answers without setting one
  // yields that default. The palette must be set before QLabel paints, as the label draws its text
  // from it.
  void paintEvent(QPaintEvent* e) override {
    HWND parent = GetParent(m_hwnd);
    HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    if (parent && dc && SendMessage(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_hwnd))) {
      COLORREF color = GetTextColor(dc);
      QPalette shown = palette();
      shown.setColor(QPalette::WindowText, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
      setPalette(shown);
    }
    if (dc) DeleteDC(dc);
    QLabel::paintEvent(e);
  }

 private:
  HWND m_hwnd;
};

QWidget* CreateStaticWidget(WindowRecord& record, QWidget* parent) {
  // Made before the kind is examined, because StaticProc reads the icon from the state whatever
  // widget was created.
  record.state = std::make_unique<StaticState>();
  UINT kind = Kind(record);
  if (kind == SS_OWNERDRAW) return new OwnerDrawStatic(record.hwnd, parent);
  if (IsFrameKind(kind)) {
    auto* frame = new QFrame(parent);
    // Within the frame kinds the filled rectangles have the lowest values, so one comparison
    // separates them from the outlines.
    bool filled = kind <= SS_WHITERECT;
    frame->setFrameShape(filled ? QFrame::NoFrame : QFrame::Box);
    if (filled) {
      // Without this Qt would not paint the palette's Window colour behind a plain child frame.
      frame->setAutoFillBackground(true);
      QPalette palette = frame->palette();
      QColor fill = kind == SS_BLACKRECT ? Qt::black : kind == SS_GRAYRECT ? Qt::gray : Qt::white;
      palette.setColor(QPalette::Window, fill);
      frame->setPalette(palette);
    }
    return frame;
  }
  auto* label = new StaticLabel(record.hwnd, parent);
  // Stops QLabel from detecting markup, so a caption containing tags is shown literally.
  label->setTextFormat(Qt::PlainText);
  return label;
}

void SyncStatic(WindowRecord& record) {
  // Frames and owner-drawn widgets are not QLabels, so the cast gives null and they keep the look
  // they were created with.
  auto* label = qobject_cast<QLabel*>(record.widget);
  if (!label) return;
  UINT kind = Kind(record);
  if (kind == SS_ICON) {
    label->setPixmap(PixmapOfIcon(record.State<StaticState>()->icon));
  } else {
    label->setText(MnemonicToQt(record.text, false));
  }
  Qt::Alignment horizontal = kind == SS_CENTER ? Qt::AlignHCenter : kind == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
  Qt::Alignment vertical = (record.style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
  label->setAlignment(horizontal | vertical);
  // Only these three kinds wrap; others, such as SS_LEFTNOWORDWRAP, stay unwrapped.
  label->setWordWrap(kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT);
  label->setFrameShape((record.style & SS_SUNKEN) ? QFrame::Panel : QFrame::NoFrame);
  label->setFrameShadow(QFrame::Sunken);
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  auto* state = record->State<StaticState>();
  switch (message) {
    case STM_SETICON: {
      // The previous handle goes back to the caller and is not destroyed here.
      HICON old = state->icon;
      state->icon = reinterpret_cast<HICON>(wParam);
      SyncWidget(hwnd);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(state->icon);
    case WM_LBUTTONDOWN:
      if (record->style & SS_NOTIFY) NotifyParent(hwnd, STN_CLICKED);
      return 0;
    case WM_NCHITTEST:
      // Without SS_NOTIFY the static lets the mouse through to what lies beneath it, so clicks are
      // not its own.
      return (record->style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

const WindowClass& StaticClass() {
  static const WindowClass cls{u"STATIC", &StaticProc, &CreateStaticWidget, &SyncStatic, 0, 0};
  return cls;
}

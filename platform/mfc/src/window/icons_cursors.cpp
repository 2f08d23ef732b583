// Icons and cursors: resource images of a module (placeholders or image files) and the
// system's standard ones, behind HICON/HCURSOR handles; static controls and window
// captions show them.
#include <QApplication>
#include <QCursor>
#include <QPixmap>
#include <QStyle>
#include <algorithm>
#include <map>
#include <set>

#include "gdiqt.h"
#include "icons_cursors.h"
#include "userdraw.h"
#include "win/resources.h"
#include "window_record.h"

namespace {

// Backs both kinds of handle. An icon loaded here has a default cursor, while a system cursor has
// a null pixmap, which DrawIconEx answers with FALSE.
struct IconObject {
  QPixmap pixmap;
  QCursor cursor;
  bool shared;  // a system icon or cursor: lives for the process
};

// Kept for the whole process: shared system objects must outlive the application, and
// nothing may be destroyed after Qt has gone at exit.
std::set<IconObject*>& Objects() {
  static auto* objects = new std::set<IconObject*>;
  return *objects;
}

// A handle is the object's own address, so it is looked up in the set before it is dereferenced.
// Null or an unregistered value gives nullptr.
IconObject* ObjectOf(HICON handle) {
  auto* object = reinterpret_cast<IconObject*>(handle);
  return Objects().count(object) ? object : nullptr;
}

HICON Register(IconObject* object) {
  Objects().insert(object);
  return reinterpret_cast<HICON>(object);
}

// System cursors by id (the values of the IDC_ names).
struct StandardCursor {
  UINT id;
  Qt::CursorShape shape;
};
constexpr StandardCursor kCursors[] = {
    {32512, Qt::ArrowCursor},   {32513, Qt::IBeamCursor},     {32514, Qt::WaitCursor},
    {32515, Qt::CrossCursor},   {32516, Qt::UpArrowCursor},   {32642, Qt::SizeFDiagCursor},
    {32643, Qt::SizeBDiagCursor}, {32644, Qt::SizeHorCursor}, {32645, Qt::SizeVerCursor},
    {32646, Qt::SizeAllCursor}, {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor},
    {32650, Qt::BusyCursor},
};

// System icons by id (the values of the IDI_ names).
struct StandardIcon {
  UINT id;
  QStyle::StandardPixmap pixmap;
};
constexpr StandardIcon kIcons[] = {
    {32512, QStyle::SP_DesktopIcon},         {32513, QStyle::SP_MessageBoxCritical},
    {32514, QStyle::SP_MessageBoxQuestion},  {32515, QStyle::SP_MessageBoxWarning},
    {32516, QStyle::SP_MessageBoxInformation},
};

// System icon size, as at 96 dpi.
constexpr int kSystemIconSize = 32;

// Icons and cursors share id values (32512 is in both tables), so the cache key carries the kind
// as well. An id found in neither table leaves the slot null, and the next call searches again.
HICON SharedObject(UINT id, bool cursor) {
  static auto* shared = new std::map<std::pair<UINT, bool>, HICON>;
  HICON& slot = (*shared)[{id, cursor}];
  if (slot) return slot;
  // Qt needs the application object before pixmaps, cursors or the style can be used.
  EnsureGuiApplication();
  if (cursor) {
    for (const StandardCursor& c : kCursors) {
      if (c.id == id) slot = Register(new IconObject{QPixmap(), QCursor(c.shape), true});
    }
  } else {
    for (const StandardIcon& i : kIcons) {
      if (i.id == id) {
        QPixmap pixmap = QApplication::style()->standardIcon(i.pixmap).pixmap(kSystemIconSize, kSystemIconSize);
        slot = Register(new IconObject{pixmap, QCursor(), true});
      }
    }
  }
  return slot;
}

// Image file bytes take precedence over placeholder pixels. A null pixmap reports failure, and
// LoadFromModule turns it into a null handle.
QPixmap PixmapOfImage(const win::res::ImageTemplate& image) {
  if (!image.data.empty()) {
    QPixmap pixmap;
    pixmap.loadFromData(image.data.data(), (uint)image.data.size());
    return pixmap;
  }
  std::vector<uint32_t> pixels = win::res::PlaceholderPixels(image);
  // The row copies below read width * height pixels, so a shorter buffer must stop here.
  if (pixels.size() < (size_t)image.width * (size_t)image.height) return QPixmap();
  // The mask colour of a masked image is where the icon is transparent.
  if (image.masked) {
    // A COLORREF holds red in its low byte and ARGB holds it in the third, so the channels are
    // reordered: 0x000000FF (red) becomes 0xFFFF0000. Pixels equal to that opaque value turn into
    // 0, fully transparent.
    const uint32_t mask = 0xFF000000u | qRgb(GetRValue(image.maskColor), GetGValue(image.maskColor), GetBValue(image.maskColor));
    std::replace(pixels.begin(), pixels.end(), mask, 0u);
  }
  QImage picture(image.width, image.height, QImage::Format_ARGB32);
  for (int y = 0; y < image.height; ++y) {
    std::copy_n(pixels.data() + (size_t)y * image.width, image.width, reinterpret_cast<uint32_t*>(picture.scanLine(y)));
  }
  return QPixmap::fromImage(picture);
}

HICON LoadFromModule(HINSTANCE instance, LPCWSTR name, win::res::ImageKind kind) {
  // Only integer ids are supported; a name given as a string finds nothing. Below, the pointer's
  // value is itself the id.
  if (!IS_INTRESOURCE(name)) return nullptr;
  UINT id = (UINT)reinterpret_cast<ULONG_PTR>(name);
  if (!instance) return SharedObject(id, kind == win::res::ImageKind::Cursor);
  const win::res::ImageTemplate* image = win::res::FindImage(instance, kind, id);
  if (!image) return nullptr;
  EnsureGuiApplication();
  QPixmap pixmap = PixmapOfImage(*image);
  if (pixmap.isNull()) return nullptr;
  QCursor cursor = kind == win::res::ImageKind::Cursor ? QCursor(pixmap, image->hotspotX, image->hotspotY) : QCursor();
  // Each load makes a new object, even for the same resource, and the caller ends it with
  // DestroyIcon or DestroyCursor.
  return Register(new IconObject{pixmap, cursor, false});
}

// Either null or a handle that was registered when it was set; DestroyIcon clears it when that
// object goes.
HCURSOR g_current = nullptr;

}  // namespace

QPixmap PixmapOfIcon(HICON icon) {
  IconObject* object = ObjectOf(icon);
  return object ? object->pixmap : QPixmap();
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) { return LoadFromModule(instance, name, win::res::ImageKind::Icon); }

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) { return LoadFromModule(instance, name, win::res::ImageKind::Cursor); }

// The copy is never shared, so even a copy of a system icon can be destroyed.
HICON CopyIcon(HICON icon) {
  IconObject* object = ObjectOf(icon);
  return object ? Register(new IconObject{object->pixmap, object->cursor, false}) : nullptr;
}

// Shared objects are refused because SharedObject's cache keeps handing out their handles. The
// current cursor is cleared before the delete so that GetCursor does not return a dead handle.
BOOL DestroyIcon(HICON icon) {
  IconObject* object = ObjectOf(icon);
  if (!object || object->shared) return FALSE;
  if (g_current == icon) g_current = nullptr;
  Objects().erase(object);
  delete object;
  return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

// An unregistered handle acts like null: the pointer is hidden with a blank cursor. The shape is
// set on the widget under the pointer at this moment; without an application, or with no widget
// there, just the handle is recorded.
HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = g_current;
  IconObject* object = ObjectOf(cursor);
  g_current = object ? cursor : nullptr;
  if (QWidget* under = QApplication::instance() ? QApplication::widgetAt(QCursor::pos()) : nullptr) {
    if (object) under->setCursor(object->cursor); else under->setCursor(Qt::BlankCursor);
  }
  return previous;
}

HCURSOR GetCursor() { return g_current; }

static_assert(DI_MASK == GDI_IMAGE_MASK && DI_IMAGE == GDI_IMAGE_COLOR, "the drawing layer takes the DI_ parts");

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH background, UINT flags) {
  IconObject* object = ObjectOf(icon);
  if (!object || object->pixmap.isNull()) return FALSE;
  // A zero width or height means the system icon size with DI_DEFAULTSIZE, and otherwise the
  // pixmap's own size. Each dimension is decided separately.
  const bool systemSize = flags & DI_DEFAULTSIZE;
  if (width == 0) width = systemSize ? GetSystemMetrics(SM_CXICON) : object->pixmap.width();
  if (height == 0) height = systemSize ? GetSystemMetrics(SM_CYICON) : object->pixmap.height();
  const RECT target{x, y, x + width, y + height};
  // The background has to be painted first, since transparent parts of the icon let it show
  // through.
  if (background) FillRect(hdc, &target, background);
  return GdiDrawImage(hdc, target, object->pixmap.toImage(), flags & DI_NORMAL);
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  // The zero sizes together with DI_DEFAULTSIZE draw at the system icon size, whatever the pixmap
  // measures.
  return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_COMPAT | DI_DEFAULTSIZE);
}

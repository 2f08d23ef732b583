// Where the window layer joins the layers beside it, once per process: the drawing layer
// finds bitmap resources of the module the module-state switch made current, and on a
// display the Windows layer's clipboard and the desktop's exchange text both ways. The
// Windows layer also lists the process's own top-level windows.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <mutex>

#include "gdisurface.h"
#include "win/resources.h"
#include "winbase.h"
#include "winclipboard.h"
#include "window_record.h"

namespace {

// A null instance means the module's own resources, as for dialogs and strings.
const BYTE* FindModuleBitmap(HINSTANCE instance, LPCWSTR name, size_t* length) {
  if (instance) return win::res::FindBitmapDib(instance, name, length);
  for (HMODULE module : ResourceModules()) {
    if (const BYTE* dib = win::res::FindBitmapDib(module, name, length)) return dib;
  }
  return nullptr;
}

// Offscreen runs (tests, server tasks) keep the in-process clipboard to themselves.
bool OnDesktop() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && !IsOffscreen(); }

// Set while text goes to the desktop, so that its change signal is not taken back in.
thread_local bool t_forwarding = false;

void SetDesktopText(const QString& text) {
  QClipboard* desktop = QGuiApplication::clipboard();
  if (desktop->text() == text) return;
  t_forwarding = true;
  desktop->setText(text);
  t_forwarding = false;
}

// The desktop's clipboard is the GUI thread's; text set on another thread is queued there.
void ForwardToDesktop(const std::u16string& text) {
  if (!OnDesktop()) return;
  const QString copied = ToQt(text);
  if (IsGuiThread()) SetDesktopText(copied);
  else QMetaObject::invokeMethod(QCoreApplication::instance(), [copied] { SetDesktopText(copied); }, Qt::QueuedConnection);
}

std::u16string StoredText() {
  HANDLE block = GetClipboardData(CF_UNICODETEXT);
  const auto* chars = block ? static_cast<const char16_t*>(GlobalLock(block)) : nullptr;
  std::u16string text = chars ? chars : u"";
  if (block) GlobalUnlock(block);
  return text;
}

// Another program copied something: its text replaces the store's contents, unless the
// store is busy on another thread or already holds that text (with its other formats).
void ImportFromDesktop() {
  if (t_forwarding) return;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  const bool hasText = data && data->hasText();
  const std::u16string text = hasText ? FromQt(data->text()) : std::u16string();
  if (!OpenClipboard(nullptr)) return;
  if (!hasText || StoredText() != text) {
    EmptyClipboard();
    if (HGLOBAL block = hasText ? NewTextBlock(text) : nullptr) {
      if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
    }
  }
  CloseClipboard();
}

// The hooks live in this module's code, so they go when the module is unloaded. Made on
// first use: start-up may link the layers before this file's globals are constructed.
struct DesktopClipboardLink {
  bool sinkSet = false;
  QMetaObject::Connection changed;
  ~DesktopClipboardLink() {
    QObject::disconnect(changed);
    if (sinkSet) win::SetClipboardTextSink(nullptr);
  }
};
DesktopClipboardLink& TheDesktopLink() {
  static DesktopClipboardLink link;
  return link;
}

}  // namespace

std::vector<HMODULE> ResourceModules() { return {win::res::CurrentResourceModule()}; }

HGLOBAL NewTextBlock(const std::u16string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
  if (!block) return nullptr;
  auto* chars = static_cast<char16_t*>(GlobalLock(block));
  std::copy(text.begin(), text.end(), chars);
  chars[text.size()] = 0;
  GlobalUnlock(block);
  return block;
}

void LinkPlatformLayers() {
  static std::once_flag once;
  std::call_once(once, [] {
    GdiSetBitmapResourceFinder(&FindModuleBitmap);
    win::SetClipboardTextSink(&ForwardToDesktop);
    TheDesktopLink().sinkSet = true;
    ListOwnWindows();
  });
  // The desktop's side needs the GUI application, which may come later than start-up.
  static std::once_flag desktop;
  if (OnDesktop() && IsGuiThread()) {
    std::call_once(desktop, [] {
      TheDesktopLink().changed = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &ImportFromDesktop);
      ImportFromDesktop();
    });
  }
}

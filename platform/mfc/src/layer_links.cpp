// Where the window layer joins the layers beside it, once per module: the drawing layer
// finds bitmap resources among this module's resources.
#include <mutex>

#include "gdisurface.h"
#include "win/resources.h"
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

}  // namespace

void LinkPlatformLayers() {
  static std::once_flag once;
  std::call_once(once, [] {
    GdiSetBitmapResourceFinder(&FindModuleBitmap);
  });
}

// The module's window-to-object maps. The window level hears of them through hooks: it
// offers keys to the objects first and says when a window is gone, so a wrapper never
// outlives its window.
#include "wnd_map.h"

#include <memory>
#include <unordered_map>

#include "window_level.h"

namespace {

struct WndMaps {
  std::unordered_map<HWND, CWnd*> permanent;
  std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
};

// Keys go to the objects of the window and its parents, up to the top-level window,
// until one swallows the key.
bool WalkPreTranslate(MSG* msg);
void ForgetWindow(HWND hwnd);

constexpr WindowObjectHooks kHooks{&WalkPreTranslate, &ForgetWindow};

// Made on first use; the hooks go with the module.
struct HookedMaps {
  WndMaps maps;
  HookedMaps() { AddWindowObjectHooks(&kHooks); }
  ~HookedMaps() { RemoveWindowObjectHooks(&kHooks); }
};

WndMaps& Maps() {
  static HookedMaps hooked;
  return hooked.maps;
}

bool WalkPreTranslate(MSG* msg) {
  for (HWND w = msg->hwnd; w; w = GetParent(w)) {
    CWnd* wnd = PermanentWnd(w);
    if (wnd && wnd->PreTranslateMessage(msg)) return true;
    if (!(GetWindowLongPtr(w, GWL_STYLE) & WS_CHILD)) break;
  }
  return false;
}

void ForgetWindow(HWND hwnd) {
  WndMaps& maps = Maps();
  maps.permanent.erase(hwnd);
  auto it = maps.temporary.find(hwnd);
  if (it == maps.temporary.end()) return;
  it->second->m_hWnd = nullptr;
  maps.temporary.erase(it);
}

}  // namespace

CWnd* PermanentWnd(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto& permanent = Maps().permanent;
  auto it = permanent.find(hwnd);
  return it == permanent.end() ? nullptr : it->second;
}

void SetPermanentWnd(HWND hwnd, CWnd* wnd) {
  if (wnd) Maps().permanent[hwnd] = wnd;
  else Maps().permanent.erase(hwnd);
}

CWnd* TemporaryWnd(HWND hwnd) {
  std::unique_ptr<CWnd>& wrapper = Maps().temporary[hwnd];
  if (!wrapper) {
    wrapper = std::make_unique<CWnd>();
    wrapper->m_hWnd = hwnd;
  }
  return wrapper.get();
}

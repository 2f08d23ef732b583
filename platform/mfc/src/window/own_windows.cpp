// The process's own top-level windows as a source of the Windows layer's window list, so
// that enumerating windows and asking them to close reach ours as they reach others'.
#include "processthreadsapi.h"
#include "win/window_list.h"
#include "window_record.h"

namespace {

// A top-level window of the handle table that is not being destroyed.
bool IsOwnTopLevel(HWND hwnd) {
  const WindowRecord* record = FindWindowRecord(hwnd);
  return record && !record->destroying && !record->IsChild();
}

class OwnWindows : public win::IWindowSource {
 public:
  OwnWindows() { win::AddWindowSource(this); }
  ~OwnWindows() override { win::RemoveWindowSource(this); }

  // Windows live on the GUI thread, so its id is every window's thread.
  std::vector<win::TopLevelWindow> Windows() override {
    std::vector<win::TopLevelWindow> windows;
    RunOnGuiThread([&] {
      const DWORD process = GetCurrentProcessId();
      const DWORD thread = GetCurrentThreadId();
      for (HWND hwnd : AllWindows())
        if (IsOwnTopLevel(hwnd)) windows.push_back({hwnd, process, thread, FindWindowRecord(hwnd)->cls->name});
    });
    return windows;
  }
  bool Exists(HWND hwnd) override {
    bool exists = false;
    RunOnGuiThread([&] { exists = IsOwnTopLevel(hwnd); });
    return exists;
  }
  // The request is posted, as another program's would be, so the caller never runs the
  // window's closing code itself.
  bool Close(HWND hwnd) override { return Exists(hwnd) && PostMessageW(hwnd, WM_CLOSE, 0, 0); }
};

}  // namespace

void ListOwnWindows() {
  // Made on first use and removed when the module goes, like the other links.
  static OwnWindows source;
}

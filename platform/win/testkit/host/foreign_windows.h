// A test double for top-level windows of other processes: windows are added with their
// process and class name, record the close requests they get, and go away once asked to
// close (at once, after a number of existence checks, or never).
#pragma once
#include <mutex>
#include <vector>

#include "win/window_list.h"

class ForeignWindows : public win::IWindowSource {
 public:
  // Never: the window ignores close requests.
  static constexpr int kNeverCloses = -1;

  ForeignWindows() { win::AddWindowSource(this); }
  ~ForeignWindows() override { win::RemoveWindowSource(this); }

  // A window that disappears `checksAfterClose` existence checks after its first close
  // request (0: at once).
  HWND Add(DWORD processId, std::u16string className, int checksAfterClose = 0) {
    std::lock_guard guard(lock_);
    const HWND handle = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7F000000 + windows_.size() * 4));
    windows_.push_back({{handle, processId, processId, std::move(className)}, checksAfterClose, 0, false});
    return handle;
  }
  // Close requests received per window, in order.
  std::vector<HWND> CloseRequests() const {
    std::lock_guard guard(lock_);
    return closeRequests_;
  }

  std::vector<win::TopLevelWindow> Windows() override {
    std::lock_guard guard(lock_);
    std::vector<win::TopLevelWindow> open;
    for (const auto& window : windows_)
      if (!window.gone) open.push_back(window.info);
    return open;
  }
  bool Exists(HWND handle) override {
    std::lock_guard guard(lock_);
    Window* window = Find(handle);
    if (!window || window->gone) return false;
    if (window->closeRequested && window->checksAfterClose != kNeverCloses && window->checks++ >= window->checksAfterClose)
      window->gone = true;
    return !window->gone;
  }
  bool Close(HWND handle) override {
    std::lock_guard guard(lock_);
    Window* window = Find(handle);
    if (!window || window->gone) return false;
    closeRequests_.push_back(handle);
    window->closeRequested = true;
    if (window->checksAfterClose == 0) window->gone = true;
    return true;
  }

 private:
  struct Window {
    win::TopLevelWindow info;
    int checksAfterClose;
    int checks;
    bool gone;
    bool closeRequested = false;
  };
  Window* Find(HWND handle) {
    for (auto& window : windows_)
      if (window.info.handle == handle) return &window;
    return nullptr;
  }
  mutable std::mutex lock_;
  std::vector<Window> windows_;
  std::vector<HWND> closeRequests_;
};

// The handle table: window handles are small numbers issued in order and never reused
// while the process runs, so a stale handle is never mistaken for a new window.
#include <algorithm>
#include <map>

#include "window_record.h"

namespace {

std::map<uintptr_t, std::unique_ptr<WindowRecord>>& Table() {
  static std::map<uintptr_t, std::unique_ptr<WindowRecord>> table;
  return table;
}

// Handle values start above the special values HWND_BOTTOM and HWND_TOPMOST use.
constexpr uintptr_t kFirstHandle = 0x10010;
constexpr uintptr_t kHandleStep = 4;
uintptr_t g_nextHandle = kFirstHandle;
struct PendingCreation {
  CreationHook hook = nullptr;
  void* context = nullptr;
};
thread_local PendingCreation t_pendingCreation;

std::vector<const WindowObjectHooks*>& ObjectHooks() {
  static std::vector<const WindowObjectHooks*> hooks;
  return hooks;
}

}  // namespace

WindowRecord* FindWindowRecord(HWND hwnd) {
  auto it = Table().find(reinterpret_cast<uintptr_t>(hwnd));
  return it == Table().end() ? nullptr : it->second.get();
}

HWND AddWindowRecord(std::unique_ptr<WindowRecord> record) {
  uintptr_t value = g_nextHandle;
  g_nextHandle += kHandleStep;
  HWND hwnd = reinterpret_cast<HWND>(value);
  record->hwnd = hwnd;
  Table()[value] = std::move(record);
  return hwnd;
}

void RemoveWindowRecord(HWND hwnd) { Table().erase(reinterpret_cast<uintptr_t>(hwnd)); }

HWND HwndOfWidget(const QObject* widget) {
  if (!widget) return nullptr;
  QVariant v = widget->property("suite_hwnd");
  if (!v.isValid()) return nullptr;
  HWND hwnd = reinterpret_cast<HWND>(v.value<quintptr>());
  return FindWindowRecord(hwnd) ? hwnd : nullptr;
}

std::vector<HWND> AllWindows() {
  std::vector<HWND> all;
  for (auto& [value, record] : Table()) all.push_back(reinterpret_cast<HWND>(value));
  return all;
}

void SetCreationHook(CreationHook hook, void* context) { t_pendingCreation = PendingCreation{hook, context}; }

// Called by CreateWindowEx once the record exists: the hook is used once, for this window.
void RunCreationHook(HWND hwnd) {
  PendingCreation pending = t_pendingCreation;
  t_pendingCreation = PendingCreation{};
  if (pending.hook) pending.hook(hwnd, pending.context);
}

void AddWindowObjectHooks(const WindowObjectHooks* hooks) {
  auto& all = ObjectHooks();
  if (std::find(all.begin(), all.end(), hooks) == all.end()) all.push_back(hooks);
}

void RemoveWindowObjectHooks(const WindowObjectHooks* hooks) {
  auto& all = ObjectHooks();
  all.erase(std::remove(all.begin(), all.end(), hooks), all.end());
}

bool PreTranslateByObjects(MSG* msg) {
  for (const WindowObjectHooks* hooks : std::vector<const WindowObjectHooks*>(ObjectHooks())) {
    if (hooks->preTranslate && hooks->preTranslate(msg)) return true;
  }
  return false;
}

void ForgetWindowObjects(HWND hwnd) {
  for (const WindowObjectHooks* hooks : std::vector<const WindowObjectHooks*>(ObjectHooks())) {
    if (hooks->windowGone) hooks->windowGone(hwnd);
  }
}

bool IsWindowHandle(HWND hwnd) { return FindWindowRecord(hwnd) != nullptr; }

WNDPROC ClassProcedure(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record ? record->cls->proc : nullptr;
}

// The process's table of kernel-object handles. Handle values are multiples of four, as on
// Windows, and are never reused, so a stale handle is refused instead of reaching a
// newer object.
#include <cstdint>
#include <unordered_map>

#include "host/kernel_object.h"

namespace win::detail {
namespace {

struct HandleTable {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> open;
  uintptr_t next = 4;
};

HandleTable& Table() {
  static auto* table = new HandleTable;  // outlives threads still closing handles at exit
  return *table;
}

}  // namespace

DWORD KernelObject::Wait(DWORD) {
  SetLastError(ERROR_INVALID_HANDLE);
  return WAIT_FAILED;
}

HANDLE NewKernelHandle(std::shared_ptr<KernelObject> object) {
  auto& table = Table();
  std::lock_guard guard(table.lock);
  const uintptr_t value = table.next;
  table.next += 4;
  table.open.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> KernelObjectOf(HANDLE handle) {
  auto& table = Table();
  std::lock_guard guard(table.lock);
  const auto it = table.open.find(reinterpret_cast<uintptr_t>(handle));
  if (it == table.open.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second;
}

}  // namespace win::detail

BOOL CloseHandle(HANDLE handle) {
  std::shared_ptr<win::detail::KernelObject> closing;  // released outside the table's lock
  auto& table = win::detail::Table();
  {
    std::lock_guard guard(table.lock);
    const auto it = table.open.find(reinterpret_cast<uintptr_t>(handle));
    if (it == table.open.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    closing = std::move(it->second);
    table.open.erase(it);
  }
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  const auto object = win::detail::KernelObjectOf(handle);
  return object ? object->Wait(milliseconds) : WAIT_FAILED;
}

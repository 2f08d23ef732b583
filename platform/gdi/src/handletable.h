// A table of live objects handed out as opaque handles. Every call checks its handle
// here first, so a stale or foreign handle is refused instead of being followed.
#pragma once
#include <memory>
#include <mutex>
#include <unordered_map>

namespace gdi {

template <class T>
class HandleTable {
 public:
  void* Add(std::unique_ptr<T> item) {
    if (!item) return nullptr;
    std::lock_guard<std::mutex> guard(lock_);
    T* raw = item.get();
    items_.emplace(raw, std::move(item));
    return raw;
  }

  T* Find(const void* handle) {
    if (!handle) return nullptr;
    std::lock_guard<std::mutex> guard(lock_);
    auto found = items_.find(handle);
    return found == items_.end() ? nullptr : found->second.get();
  }

  // Takes the object out of the table; the caller's pointer destroys it.
  std::unique_ptr<T> Remove(const void* handle) {
    std::lock_guard<std::mutex> guard(lock_);
    auto found = items_.find(handle);
    if (found == items_.end()) return nullptr;
    std::unique_ptr<T> item = std::move(found->second);
    items_.erase(found);
    return item;
  }

  template <class Predicate>
  bool Any(Predicate predicate) {
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& entry : items_)
      if (predicate(*entry.second)) return true;
    return false;
  }

 private:
  std::mutex lock_;
  std::unordered_map<const void*, std::unique_ptr<T>> items_;
};

// The table of one kind of object, alive for the whole process.
template <class T>
HandleTable<T>& TableOf() {
  static auto* table = new HandleTable<T>;
  return *table;
}

}  // namespace gdi

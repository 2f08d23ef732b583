// Process-wide tables mapping handles to platform objects. A table of 32-bit handles
// stamps its kind into the handle's top byte, so a handle of one kind is never taken for
// another; every table is safe to use from any thread.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace rivov {

// Handle kinds: the top byte of every handle a table hands out. Handles live only in
// memory, so nothing stored depends on these values.
enum class HandleKind : uint8_t {
  kMemory = 0x01,
  kIdTable = 0x02,
  kDatabase = 0x10,
  kNote = 0x11,
  kCollection = 0x12,
  kQueue = 0x13,
  kSearch = 0x14,
  kCompoundText = 0x20,
  kComputeContext = 0x21,
  kFormula = 0x22,
  kAcl = 0x23,
};

// Handle widths: 32-bit handles carry their kind in the top byte and a serial in the
// low 24 bits; 16-bit handles (collections) are too narrow for a kind and run 1..0xFFFF.
enum class HandleWidth { k32, k16 };

// An object of a table held under its own `lock` member for as long as this lives;
// false when the handle was not live.
template <class T>
struct LockedObject {
  std::shared_ptr<T> object;
  std::unique_lock<std::remove_reference_t<decltype(std::declval<T&>().lock)>> guard;

  explicit operator bool() const { return object != nullptr; }
  T* operator->() const { return object.get(); }
  T& operator*() const { return *object; }
};

template <class T>
class HandleTable {
 public:
  explicit HandleTable(HandleKind kind, HandleWidth width = HandleWidth::k32)
      : tag_(width == HandleWidth::k32 ? static_cast<uint32_t>(kind) << 24 : 0),
        serial_limit_(width == HandleWidth::k32 ? 0x00FFFFFFu : 0xFFFFu) {}

  // The new handle for `object`, or 0 when the table is full.
  uint32_t Add(std::shared_ptr<T> object) {
    std::lock_guard guard(lock_);
    for (uint32_t tries = 0; tries < serial_limit_; ++tries) {
      next_ = next_ >= serial_limit_ ? 1 : next_ + 1;
      const uint32_t handle = tag_ | next_;
      if (objects_.emplace(handle, object).second) return handle;
    }
    return 0;
  }

  // The object of `handle`, or null when it is not a live handle of this table.
  std::shared_ptr<T> Get(uint32_t handle) const {
    std::lock_guard guard(lock_);
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : it->second;
  }

  // The object of `handle` under its lock (empty when the handle is not live).
  LockedObject<T> Lock(uint32_t handle) const {
    LockedObject<T> locked{Get(handle), {}};
    if (locked.object) locked.guard = std::unique_lock(locked.object->lock);
    return locked;
  }

  // Drops `handle` and answers its object (null when it was not live).
  std::shared_ptr<T> Remove(uint32_t handle) {
    std::lock_guard guard(lock_);
    auto it = objects_.find(handle);
    if (it == objects_.end()) return nullptr;
    std::shared_ptr<T> object = std::move(it->second);
    objects_.erase(it);
    return object;
  }

 private:
  const uint32_t tag_;
  const uint32_t serial_limit_;
  mutable std::mutex lock_;
  uint32_t next_ = 0;
  std::unordered_map<uint32_t, std::shared_ptr<T>> objects_;
};

}  // namespace rivov

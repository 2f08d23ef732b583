// Process-wide tables mapping 32-bit handles to platform objects. Each table stamps its
// kind into the handle's top byte, so a handle of one kind is never taken for another;
// every table is safe to use from any thread.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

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

template <class T>
class HandleTable {
 public:
  explicit HandleTable(HandleKind kind) : tag_(static_cast<uint32_t>(kind) << 24) {}

  // The new handle for `object`, or 0 when the table is full.
  uint32_t Add(std::shared_ptr<T> object) {
    std::lock_guard guard(lock_);
    for (uint32_t tries = 0; tries < kSerialLimit; ++tries) {
      next_ = next_ >= kSerialLimit ? 1 : next_ + 1;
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
  static constexpr uint32_t kSerialLimit = 0x00FFFFFFu;  // the low 24 bits
  const uint32_t tag_;
  mutable std::mutex lock_;
  uint32_t next_ = 0;
  std::unordered_map<uint32_t, std::shared_ptr<T>> objects_;
};

}  // namespace rivov

// The class library's handle maps: the C++ object that owns a handle (permanent), or a
// temporary wrapper made for a foreign handle and kept until the temporary map is cleared.
// Maps are per thread, as the window layer uses its objects on one thread.
#pragma once
#include <memory>
#include <unordered_map>

namespace gdi {

template <class Wrapper, class Handle>
class HandleMap {
 public:
  void SetPermanent(Handle handle, Wrapper* wrapper) {
    if (handle) permanent_[handle] = wrapper;
  }
  void RemovePermanent(Handle handle) { permanent_.erase(handle); }

  // The owner of the handle or a temporary wrapper of the wanted class.
  template <class T>
  T* Find(Handle handle, Handle Wrapper::*field) {
    if (!handle) return nullptr;
    auto owner = permanent_.find(handle);
    if (owner != permanent_.end())
      if (T* typed = dynamic_cast<T*>(owner->second)) return typed;
    std::unique_ptr<Wrapper>& temporary = temporary_[handle];
    T* typed = dynamic_cast<T*>(temporary.get());
    if (!typed) {
      if (temporary) temporary.get()->*field = nullptr;  // a wrapper of another class: replace it
      auto made = std::make_unique<T>();
      made.get()->*field = handle;
      typed = made.get();
      temporary = std::move(made);
    }
    return typed;
  }

  // Temporary wrappers let go of their handles before they are destroyed.
  template <class Field>
  void ClearTemporary(Field field) {
    for (auto& entry : temporary_)
      if (entry.second) entry.second.get()->*field = nullptr;
    temporary_.clear();
  }

 private:
  std::unordered_map<Handle, Wrapper*> permanent_;
  std::unordered_map<Handle, std::unique_ptr<Wrapper>> temporary_;
};

}  // namespace gdi

// Out parameters of the C API calls: a caller may pass NULL for any output it does not
// want, so every call writes its outputs through this one step.
#pragma once

namespace rivov {

// Stores `value` in `*out` unless the caller passed no place for it.
template <class T>
void SetIf(T* out, T value) {
  if (out != nullptr) *out = value;
}

}  // namespace rivov

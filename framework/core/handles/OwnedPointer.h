// One-line ownership helpers: deleting an owned heap object and forgetting it.
#pragma once

// Deletes the object when there is one and leaves the pointer null.
template <typename T>
void DeleteOwnedPointer(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}

// Owners of platform handles: each object holds one handle and an owns flag, and releases
// the handle in its destructor when it owns it, so that a handle is released exactly once
// on every path. Handing a handle on (or releasing it early) means clearing owns.
#pragma once
#include <cstdint>

#include "rivov/types.h"

// The base releases nothing; its fields are public, as holders set them directly.
template <typename T>
class CINAPHandle {
 public:
  CINAPHandle() : owns(false), handle(T()) {}
  CINAPHandle(T value, bool owned) : owns(owned), handle(value) {}
  virtual ~CINAPHandle() = default;
  CINAPHandle(const CINAPHandle&) = delete;
  CINAPHandle& operator=(const CINAPHandle&) = delete;

  bool owns;
  T handle;
};

// An owner that gives its handle to `Release` when it goes; the release's status is
// ignored, as a destructor cannot fail.
template <typename T, void (*Release)(T)>
class CINAPReleasingHandle : public CINAPHandle<T> {
 public:
  using CINAPHandle<T>::CINAPHandle;
  ~CINAPReleasingHandle() override {
    if (this->owns) Release(this->handle);
  }
};

// The release of each kind of handle.
void ReleaseDbHandle(DBHANDLE db);              // DbClose
void ReleaseNoteHandle(NOTEHANDLE note);        // NoteClose
void ReleaseTableHandle(DHANDLE table);         // IdTableDestroy
void ReleaseMemoryHandle(DHANDLE block);        // MemFree
void ReleaseLockedMemoryHandle(DHANDLE block);  // MemUnlock, then MemFree

// Owners of the platform's 32-bit handles, one class per kind of handle.
class CINAPDbHandle : public CINAPReleasingHandle<DBHANDLE, ReleaseDbHandle> {
 public:
  using CINAPReleasingHandle::CINAPReleasingHandle;
};

class CINAPNoteHandle : public CINAPReleasingHandle<NOTEHANDLE, ReleaseNoteHandle> {
 public:
  using CINAPReleasingHandle::CINAPReleasingHandle;
};

class CINAPTableHandle : public CINAPReleasingHandle<DHANDLE, ReleaseTableHandle> {
 public:
  using CINAPReleasingHandle::CINAPReleasingHandle;
};

class CINAPMemoryHandle : public CINAPReleasingHandle<DHANDLE, ReleaseMemoryHandle> {
 public:
  using CINAPReleasingHandle::CINAPReleasingHandle;
};

// A block its holder keeps locked. A block already unlocked by its holder must not be
// given to this class with owns set.
class CINAPLockedMemoryHandle : public CINAPReleasingHandle<DHANDLE, ReleaseLockedMemoryHandle> {
 public:
  using CINAPReleasingHandle::CINAPReleasingHandle;
};

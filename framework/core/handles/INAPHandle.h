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

// Owners of the platform's 32-bit handles, one class per kind of handle.
class CINAPDbHandle : public CINAPHandle<DBHANDLE> {
 public:
  using CINAPHandle::CINAPHandle;
  ~CINAPDbHandle() override { Release(); }

 private:
  void Release();  // DbClose when owned
};

class CINAPNoteHandle : public CINAPHandle<NOTEHANDLE> {
 public:
  using CINAPHandle::CINAPHandle;
  ~CINAPNoteHandle() override { Release(); }

 private:
  void Release();  // NoteClose when owned
};

class CINAPTableHandle : public CINAPHandle<DHANDLE> {
 public:
  using CINAPHandle::CINAPHandle;
  ~CINAPTableHandle() override { Release(); }

 private:
  void Release();  // IdTableDestroy when owned
};

class CINAPMemoryHandle : public CINAPHandle<DHANDLE> {
 public:
  using CINAPHandle::CINAPHandle;
  ~CINAPMemoryHandle() override;  // MemFree when owned
};

// A block its holder keeps locked: unlocked, then freed. A block already unlocked by its
// holder must not be given to this class with owns set.
class CINAPLockedMemoryHandle : public CINAPHandle<DHANDLE> {
 public:
  using CINAPHandle::CINAPHandle;
  ~CINAPLockedMemoryHandle() override { Release(); }

 private:
  void Release();  // MemUnlock, then MemFree, when owned
};

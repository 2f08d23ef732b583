// The memory a script run holds in strings and arrays, counted against its runner's
// bound: a run that builds a string or an array past it stops, as a run past its bound
// of instructions does, before the bytes are taken from the process.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace rivov::script {

// What a charge past the bound throws; the runner stops the run where it was.
struct MemoryBoundPassed {};

class RunMemory {
 public:
  explicit RunMemory(uint64_t bound) : bound_(bound) {}
  RunMemory(const RunMemory&) = delete;
  RunMemory& operator=(const RunMemory&) = delete;

  void SetBound(uint64_t bound) { bound_ = bound; }
  uint64_t bound() const { return bound_; }
  uint64_t used() const { return used_; }
  // What a run past the bound is told.
  std::string BoundText() const;
  // Counts `bytes` more, or throws MemoryBoundPassed when they would pass the bound.
  void Take(size_t bytes);
  void Give(size_t bytes) { used_ -= bytes <= used_ ? bytes : used_; }

 private:
  uint64_t bound_;
  uint64_t used_ = 0;
};

// The account of the run going on in this thread (none outside a run). A run sets it
// for its length; a run inside another (through a hook) sets its own and gives it back.
RunMemory* CurrentRunMemory();
// Throws MemoryBoundPassed when `bytes` more would pass the current run's bound: for a
// text that is built whole before a value takes it.
void CheckRoom(size_t bytes);

class RunMemoryScope {
 public:
  explicit RunMemoryScope(RunMemory* memory);
  ~RunMemoryScope();
  RunMemoryScope(const RunMemoryScope&) = delete;
  RunMemoryScope& operator=(const RunMemoryScope&) = delete;

 private:
  RunMemory* previous_;
};

// Bytes counted against the account current when they were taken, given back to it when
// the charge goes. A copy is a new charge of as many bytes, for the copy of what they hold.
class MemoryCharge {
 public:
  MemoryCharge() : account_(CurrentRunMemory()) {}
  explicit MemoryCharge(size_t bytes) : MemoryCharge() { Resize(bytes); }
  MemoryCharge(const MemoryCharge& other) : MemoryCharge(other.bytes_) {}
  MemoryCharge& operator=(const MemoryCharge& other) {
    Resize(other.bytes_);
    return *this;
  }
  ~MemoryCharge() {
    if (account_) account_->Give(bytes_);
  }

  // Takes the growth before the bytes are allocated (and throws past the bound); gives a
  // shrinking back.
  void Resize(size_t bytes);

 private:
  RunMemory* account_ = nullptr;
  size_t bytes_ = 0;
};

}  // namespace rivov::script

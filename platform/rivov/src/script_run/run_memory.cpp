// The run's memory account and the charges made against it.
#include "script_run/run_memory.h"

namespace rivov::script {
namespace {

// Keeps one current account per thread, which scopes swap in and out and new charges pick up.
thread_local RunMemory* t_current = nullptr;

}  // namespace

void RunMemory::Take(size_t bytes) {
  // The first test keeps the subtraction from wrapping. With a bound of 100 and 70 used, 30 more
  // fit and 31 throw, leaving used_ unchanged.
  if (bytes > bound_ || used_ > bound_ - bytes) throw MemoryBoundPassed{};
  used_ += bytes;
}

std::string RunMemory::BoundText() const {
  return "The run passed its bound of " + std::to_string(bound_) + " bytes of strings and arrays";
}

RunMemory* CurrentRunMemory() { return t_current; }

void CheckRoom(size_t bytes) {
  if (!t_current) return;
  t_current->Take(bytes);
  t_current->Give(bytes);
}

RunMemoryScope::RunMemoryScope(RunMemory* memory) : previous_(t_current) { t_current = memory; }
RunMemoryScope::~RunMemoryScope() { t_current = previous_; }

void MemoryCharge::Resize(size_t bytes) {
  if (account_ && bytes > bytes_) account_->Take(bytes - bytes_);
  else if (account_) account_->Give(bytes_ - bytes);
  // Set last, so a throwing Take leaves the old charge intact.
  bytes_ = bytes;
}

}  // namespace rivov::script

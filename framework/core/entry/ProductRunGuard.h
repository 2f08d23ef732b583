// CProductRunGuard: one run of a library at a time. The callback slots belong to the
// module, so an entry that comes while a run is on (another thread, or a nested call) is
// turned away and the run keeps its slots.
#pragma once

class CProductRunGuard {
 public:
  // Takes the module's run when no run holds it.
  CProductRunGuard();
  ~CProductRunGuard();
  CProductRunGuard(const CProductRunGuard&) = delete;
  CProductRunGuard& operator=(const CProductRunGuard&) = delete;

  // False when another run held the module: the caller must not touch the slots.
  bool Acquired() const { return m_acquired; }

 private:
  bool m_acquired;
};

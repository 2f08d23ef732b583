// The bisection of the line difference: Myers' O(ND) search for the middle snake of two
// ranges of class values, applied recursively, marking the lines that are not part of
// the common subsequence it finds. A search that grows past the cost bound is cut at the
// furthest point it reached, so that the run ends in about (n + m) x bound steps.
#pragma once
#include <cstdint>
#include <memory>

#include "compare/diff/DiffSide.h"
#include "compare/diff/LineDiff.h"

class CLineBisection {
 public:
  CLineBisection(DiffSide& a, DiffSide& b, DiffWork& work);
  CLineBisection(const CLineBisection&) = delete;
  CLineBisection& operator=(const CLineBisection&) = delete;

  // Marks the changed lines among those taking part on both sides.
  void Run();

 private:
  // A point of the edit graph: x lines of A and y lines of B before it.
  struct Point {
    int32_t x;
    int32_t y;
  };

  void CompareRanges(int32_t xoff, int32_t xlim, int32_t yoff, int32_t ylim);
  Point FindMiddleSnake(int32_t xoff, int32_t xlim, int32_t yoff, int32_t ylim);
  Point FurthestPoint(int32_t xoff, int32_t xlim, int32_t yoff, int32_t ylim, int32_t fmin, int32_t fmax,
                      int32_t bmin, int32_t bmax) const;

  DiffSide& m_a;
  DiffSide& m_b;
  DiffWork& m_work;
  const int32_t* m_xv;  // class values of the lines taking part
  const int32_t* m_yv;
  int64_t m_bound;
  std::unique_ptr<int32_t[]> m_diagonals;  // forward then backward vector, one allocation
  int32_t* m_forward;                // indexed by diagonal x - y
  int32_t* m_backward;
};

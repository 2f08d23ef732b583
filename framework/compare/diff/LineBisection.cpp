#include "compare/diff/LineBisection.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace {

// Diagonals not reached yet: below every forward reach, above every backward one.
constexpr int32_t FORWARD_UNSET = -1;
constexpr int32_t BACKWARD_UNSET = std::numeric_limits<int32_t>::max();

// The cost bound for ranges of `diagonals` diagonals: a power of two about their square
// root, never below DIFF_COST_BOUND_MIN.
int64_t CostBound(int64_t diagonals) {
  int64_t bound = 1;
  for (; diagonals != 0; diagonals >>= 2) bound <<= 1;
  return bound > DIFF_COST_BOUND_MIN ? bound : DIFF_COST_BOUND_MIN;
}

}  // namespace

CLineBisection::CLineBisection(DiffSide& a, DiffSide& b, DiffWork& work)
    : m_a(a), m_b(b), m_work(work), m_xv(a.values.data()), m_yv(b.values.data()) {
  const int64_t diagonals = int64_t{a.TakingPart()} + b.TakingPart() + 3;
  m_bound = CostBound(diagonals);
  // Diagonals run from -(m' + 1) to n' + 1; each search sets what it reads before reading.
  m_diagonals.reset(new int32_t[static_cast<size_t>(2 * diagonals)]);
  m_forward = m_diagonals.get() + b.TakingPart() + 1;
  m_backward = m_forward + diagonals;
}

void CLineBisection::Run() { CompareRanges(0, m_a.TakingPart(), 0, m_b.TakingPart()); }

void CLineBisection::CompareRanges(int32_t xoff, int32_t xlim, int32_t yoff, int32_t ylim) {
  for (;;) {
    while (xoff < xlim && yoff < ylim && m_xv[xoff] == m_yv[yoff]) ++xoff, ++yoff;
    while (xoff < xlim && yoff < ylim && m_xv[xlim - 1] == m_yv[ylim - 1]) --xlim, --ylim;
    if (xoff == xlim) {
      for (int32_t y = yoff; y < ylim; ++y) m_b.changed[m_b.realIndex[y]] = 1;
      return;
    }
    if (yoff == ylim) {
      for (int32_t x = xoff; x < xlim; ++x) m_a.changed[m_a.realIndex[x]] = 1;
      return;
    }
    // Both ranges are non-empty and differ at both ends, so the cost is at least 2 (a cost
    // of 1, one line more on one side, would have left that side's range empty) and the
    // middle point lies strictly inside.
    const Point middle = FindMiddleSnake(xoff, xlim, yoff, ylim);
    CompareRanges(xoff, middle.x, yoff, middle.y);
    xoff = middle.x;
    yoff = middle.y;
  }
}

CLineBisection::Point CLineBisection::FindMiddleSnake(int32_t xoff, int32_t xlim, int32_t yoff, int32_t ylim) {
  int32_t* const fd = m_forward;
  int32_t* const bd = m_backward;
  const int32_t* const xv = m_xv;
  const int32_t* const yv = m_yv;
  const int32_t dmin = xoff - ylim;
  const int32_t dmax = xlim - yoff;
  const int32_t fmid = xoff - yoff;
  const int32_t bmid = xlim - ylim;
  const bool odd = ((fmid - bmid) & 1) != 0;
  int32_t fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
  int64_t visited = 0;
  fd[fmid] = xoff;
  bd[bmid] = xlim;
  for (int64_t c = 1;; ++c) {
    // Forward: one diagonal further on each side while the range allows. On equal reach
    // the step is over a line of A: max(low + 1, high) is low + 1 exactly when low >= high.
    if (fmin > dmin) fd[--fmin - 1] = FORWARD_UNSET; else ++fmin;
    if (fmax < dmax) fd[++fmax + 1] = FORWARD_UNSET; else --fmax;
    visited += (fmax - fmin) / 2 + 1;
    for (int32_t d = fmax; d >= fmin; d -= 2) {
      int32_t x = std::max(fd[d - 1] + 1, fd[d + 1]);
      int32_t y = x - d;
      while (x < xlim && y < ylim && xv[x] == yv[y]) ++x, ++y;
      fd[d] = x;
      if (odd && bmin <= d && d <= bmax && bd[d] <= x) {
        m_work.diagonals += visited;
        return {x, y};
      }
    }
    // Backward, the same from the ends: min(low, high - 1) is low exactly when low < high.
    if (bmin > dmin) bd[--bmin - 1] = BACKWARD_UNSET; else ++bmin;
    if (bmax < dmax) bd[++bmax + 1] = BACKWARD_UNSET; else --bmax;
    visited += (bmax - bmin) / 2 + 1;
    for (int32_t d = bmax; d >= bmin; d -= 2) {
      int32_t x = std::min(bd[d - 1], bd[d + 1] - 1);
      int32_t y = x - d;
      while (x > xoff && y > yoff && xv[x - 1] == yv[y - 1]) --x, --y;
      bd[d] = x;
      if (!odd && fmin <= d && d <= fmax && x <= fd[d]) {
        m_work.diagonals += visited;
        return {x, y};
      }
    }
    if (c >= m_bound) {
      m_work.diagonals += visited;
      ++m_work.cutSearches;
      return FurthestPoint(xoff, xlim, yoff, ylim, fmin, fmax, bmin, bmax);
    }
  }
}

// The point furthest from its start that either search reached, kept inside the ranges.
CLineBisection::Point CLineBisection::FurthestPoint(int32_t xoff, int32_t xlim, int32_t yoff, int32_t ylim,
                                                    int32_t fmin, int32_t fmax, int32_t bmin, int32_t bmax) const {
  Point forward{xoff, yoff};
  for (int32_t d = fmax; d >= fmin; d -= 2) {
    int32_t x = m_forward[d] < xlim ? m_forward[d] : xlim;
    int32_t y = x - d;
    if (y > ylim) x = ylim + d, y = ylim;
    if (x + y > forward.x + forward.y) forward = {x, y};
  }
  Point backward{xlim, ylim};
  for (int32_t d = bmax; d >= bmin; d -= 2) {
    int32_t x = m_backward[d] > xoff ? m_backward[d] : xoff;
    int32_t y = x - d;
    if (y < yoff) x = yoff + d, y = yoff;
    if (x + y < backward.x + backward.y) backward = {x, y};
  }
  const int64_t forwardReach = int64_t{forward.x} + forward.y - xoff - yoff;
  const int64_t backwardReach = int64_t{xlim} + ylim - backward.x - backward.y;
  return forwardReach > backwardReach ? forward : backward;
}

// The engine's one line difference: the matching blocks of two arrays of NUL-terminated
// LMBCS lines. Lines without partner and very frequent lines are set aside first; the rest
// are matched by Myers' O(ND) bisection, minimal below a cost bound.
#pragma once
#include <cstdint>
#include <vector>

// One run of matching lines: A[startA + k] matches B[startB + k] for k < length.
struct MatchingBlock {
  int32_t startA;
  int32_t startB;
  int32_t length;
  bool operator==(const MatchingBlock&) const = default;
};

// White-space modes of the comparison (the compare options map their setting onto these).
enum : int { WHITESPACE_EXACT = 0, WHITESPACE_TRIM = 1, WHITESPACE_COLLAPSE = 2 };

// Least cost at which one middle-snake search stops and splits at the furthest point it
// reached; larger inputs raise it to about the square root of their line count.
constexpr int64_t DIFF_COST_BOUND_MIN = 4096;

// What one run cost: diagonals visited by its middle-snake searches, and how many of the
// searches were cut at the cost bound (0 means the result is a minimal edit script).
struct DiffWork {
  int64_t diagonals = 0;
  int32_t cutSearches = 0;
};

// Appends the blocks of A and B in increasing order of both starts, none empty, no two
// consecutive ones touching on both sides. Callers append the closing block
// {countA, countB, 0} themselves. Counts may be 0.
void DiffLines(const char* const* linesA, int32_t countA, const char* const* linesB, int32_t countB,
               std::vector<MatchingBlock>& blocks, int whitespaceMode, DiffWork* work = nullptr);

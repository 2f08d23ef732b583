// The working state of one side of a line difference: the class of each line, which lines
// take part in the bisection, and which lines end up unmatched. Released with the run.
#pragma once
#include <cstdint>
#include <vector>

struct DiffSide {
  int32_t count = 0;              // lines of the side
  std::vector<int32_t> classes;   // equivalence class of each line
  std::vector<uint8_t> changed;   // count + 2 flags; 1 = not part of any match
  std::vector<int32_t> realIndex; // line of the k-th line taking part
  std::vector<int32_t> values;    // class of the k-th line taking part

  int32_t TakingPart() const { return static_cast<int32_t>(realIndex.size()); }
};

// Gives every distinct line (normalised by the white-space mode) a class number in order of
// first appearance, A before B; answers the number of classes.
int32_t AssignLineClasses(const char* const* linesA, const char* const* linesB, int whitespaceMode,
                          DiffSide& a, DiffSide& b);

// Marks the lines of `side` that cannot or should not anchor a match, from the number of
// lines of the other side in each class, and lists the lines that take part.
void DiscardUnanchoredLines(DiffSide& side, const std::vector<int32_t>& otherClassCounts);

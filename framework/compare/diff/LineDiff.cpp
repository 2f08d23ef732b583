// DiffLines: classes, the pre-pass of each side, the bisection over the lines that take
// part, then the blocks read off the two sides' changed flags.
#include "compare/diff/LineDiff.h"

#include "compare/diff/DiffSide.h"
#include "compare/diff/LineBisection.h"

namespace {

std::vector<int32_t> ClassCounts(const DiffSide& side, int32_t classCount) {
  std::vector<int32_t> counts(classCount, 0);
  for (int32_t lineClass : side.classes) ++counts[lineClass];
  return counts;
}

// Unchanged lines of A and B pair up in order; each stretch of such pairs is one block.
// The two spare flags after each side's last line are 0 and end every skip.
void AppendBlocks(const DiffSide& a, const DiffSide& b, std::vector<MatchingBlock>& blocks) {
  int32_t x = 0, y = 0, startA = 0, startB = 0;
  while ((x <= a.count || y <= b.count) && x <= a.count + 1 && y <= b.count + 1) {
    if (a.changed[x] || b.changed[y]) {
      if (startA < x) blocks.push_back({startA, startB, x - startA});
      while (a.changed[x]) ++x;
      while (b.changed[y]) ++y;
      startA = x;
      startB = y;
    }
    ++x;
    ++y;
  }
  if (startA < x - 1) blocks.push_back({startA, startB, x - startA - 1});
}

}  // namespace

void DiffLines(const char* const* linesA, int32_t countA, const char* const* linesB, int32_t countB,
               std::vector<MatchingBlock>& blocks, int whitespaceMode, DiffWork* work) {
  DiffWork ownWork;
  DiffSide a, b;
  a.count = countA > 0 ? countA : 0;
  b.count = countB > 0 ? countB : 0;
  const int32_t classCount = AssignLineClasses(linesA, linesB, whitespaceMode, a, b);
  DiscardUnanchoredLines(a, ClassCounts(b, classCount));
  DiscardUnanchoredLines(b, ClassCounts(a, classCount));
  CLineBisection(a, b, work ? *work : ownWork).Run();
  AppendBlocks(a, b, blocks);
}

/*
 * Folds the results of position-matched pairs into two running states, where the significant one
 * also decides when to stop.
 */
#include "compare/nodes/ChildComparison.h"

namespace {

// A same child leaves the state alone; otherwise the latest child wins, so different followed by
// not compared ends as not compared.
void FoldState(int32_t child, int32_t* state) {
  if (child == COMPARE_STATE_NOT_COMPARED)
    *state = COMPARE_STATE_NOT_COMPARED;
  else if (child != COMPARE_STATE_SAME)
    *state = COMPARE_STATE_DIFFERENT;
}

}  // namespace

void CompareChildrenByPosition(const NodeDataList& mine, const NodeDataList& theirs, int32_t* exact,
                               int32_t* significant) {
  *exact = *significant = COMPARE_STATE_SAME;
  if (mine.size() != theirs.size()) {
    *exact = *significant = COMPARE_STATE_DIFFERENT;
    return;
  }
  for (size_t k = 0; k < mine.size() && *significant != COMPARE_STATE_DIFFERENT; ++k) {
    int32_t childExact = 0, childSignificant = 0;
    mine[k]->Compare(theirs[k].get(), &childExact, &childSignificant, 0);
    FoldState(childExact, exact);
    if (mine[k]->PassesFilter() || theirs[k]->PassesFilter()) FoldState(childSignificant, significant);
  }
}

// Two sides' children compared pair by pair in order (records of an item, children of a
// composite object), not aligned by the line difference.
#pragma once
#include <cstdint>

#include "compare/nodes/DIFFNodeData.h"

// Both states start at 3; lists of different lengths give 4. Otherwise each pair is
// compared while the significant state is not 4: a child state 0 makes a state 0, any
// other state but 3 makes it 4; the significant state follows only pairs of which one
// side passes the filter.
void CompareChildrenByPosition(const NodeDataList& mine, const NodeDataList& theirs, int32_t* exact,
                               int32_t* significant);

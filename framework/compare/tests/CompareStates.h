// The two states a comparison answers, as one value tests can check in a table.
#pragma once
#include <cstdint>

#include "compare/nodes/DIFFNodeData.h"

struct States {
  int32_t exact;
  int32_t significant;
  bool operator==(const States&) const = default;
};

inline States CompareNodes(CDIFFNodeData& left, CDIFFNodeData& right, uint32_t flags = 0) {
  States states{-1, -1};
  left.Compare(&right, &states.exact, &states.significant, flags);
  return states;
}

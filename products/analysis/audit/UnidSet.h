// Sets of universal ids in ascending byte order, as the audit visits child documents.
#pragma once
#include <cstring>
#include <set>

#include "rivov/types.h"

struct UnidBytesLess {
  bool operator()(const UNID& left, const UNID& right) const { return std::memcmp(&left, &right, sizeof left) < 0; }
};
using UnidSet = std::set<UNID, UnidBytesLess>;

inline bool SameUnid(const UNID& left, const UNID& right) { return std::memcmp(&left, &right, sizeof left) == 0; }

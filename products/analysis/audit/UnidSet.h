// The audit's sets of universal ids are the selection's (ascending byte order, as the audit
// visits child documents), with the two helpers the audit's walks need.
#pragma once
#include <cstring>

#include "design/dialogs/DesignTypeSelection.h"
#include "rivov/types.h"

inline bool SameUnid(const UNID& left, const UNID& right) { return std::memcmp(&left, &right, sizeof left) == 0; }

inline UNID UnidOfKey(const UnidSet::Key& key) {
  UNID unid;
  std::memcpy(&unid, key.data(), sizeof unid);
  return unid;
}

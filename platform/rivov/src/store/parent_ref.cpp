#include "store/parent_ref.h"

#include <cstring>

#include "bytes/little_endian.h"

namespace rivov {

bool ParentFromRef(std::span<const uint8_t> value, UNID* parent) {
  constexpr size_t kIdsAt = 4;  // after the type word and the count
  if (value.size() < kIdsAt + sizeof(UNID)) return false;
  if (ReadU16(value.data()) != TYPE_NOTEREF_LIST || ReadU16(value.data() + 2) == 0) return false;
  std::memcpy(parent, value.data() + kIdsAt, sizeof(UNID));
  return true;
}

}  // namespace rivov

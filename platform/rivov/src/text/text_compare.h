// Collation keys of LMBCS texts: compared bytewise, two keys order as TextCompare orders
// their texts with the same flags (without the exact comparison's last levels), so a sort
// converts each text once instead of at every comparison.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace rivov {

// The collation key of `text` under TextCompare's `flags`.
std::string TextSortKey(std::string_view text, uint16_t flags);
// The same key written into `key` when it fits in `key_size` bytes; answers its length.
uint32_t WriteSortKey(std::string_view text, uint16_t flags, char* key, uint32_t key_size);
// Below, equal to or above 0 as the keys of `a` and `b` compare, without making them: a
// search that meets each text once compares faster so.
int TextCollate(std::string_view a, std::string_view b, uint16_t flags);

}  // namespace rivov

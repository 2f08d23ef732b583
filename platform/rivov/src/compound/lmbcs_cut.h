// Where a long LMBCS text may be cut into pieces without splitting a character.
#pragma once
#include <cstddef>
#include <string_view>

namespace rivov {

// The longest prefix of `text` of at most `limit` bytes that ends on a character
// boundary (at least one character when `limit` allows; `limit` itself when the text
// is not valid LMBCS there).
size_t LmbcsCutBefore(std::string_view text, size_t limit);

}  // namespace rivov

// Handing text back through a caller's fixed buffer, the way every text-returning call
// of the platform does it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace rivov {

// Copies `text` into `buffer` of `size` bytes, cut to fit and NUL-terminated; answers the
// number of bytes copied (0 when there is no room at all).
inline size_t CopyTextOut(std::string_view text, char* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  const size_t length = std::min(text.size(), size - 1);
  if (length) std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return length;
}

}  // namespace rivov

// Copying a text into a caller's buffer: cut to fit, always NUL-terminated.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace rivov {

// Answers the number of bytes copied (without the NUL); nothing when `size` is 0.
inline size_t CopyOut(std::string_view text, char* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  size_t length = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return length;
}

}  // namespace rivov

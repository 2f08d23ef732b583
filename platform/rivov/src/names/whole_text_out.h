// Handing a name or path back whole: a text that does not fit the caller's buffer is not
// cut (a cut name names someone else) but refused.
#pragma once
#include <cstddef>
#include <string_view>

#include "rivov/status.h"
#include "runtime/text_out.h"

namespace rivov {

// Copies `text` with its NUL into `buffer`; STATUS_BUFFER_TOO_SMALL and "" when it does
// not fit, STATUS_ARGUMENT_INVALID without a buffer.
inline STATUS CopyWholeTextOut(std::string_view text, char* buffer, size_t size) {
  if (!buffer || size == 0) return STATUS_ARGUMENT_INVALID;
  if (text.size() >= size) {
    buffer[0] = '\0';
    return STATUS_BUFFER_TOO_SMALL;
  }
  CopyTextOut(text, buffer, size);
  return NOERROR;
}

}  // namespace rivov

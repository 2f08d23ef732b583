// Reads a text of unknown length through a call that cuts it to a buffer: the buffer
// grows until the text fits (a cut text fills size - 1 units).
#pragma once
#include <algorithm>

#include "afxstr.h"

// `read(buffer, size)` fills the buffer and answers the units it wrote.
template <class Read>
CString ReadGrowingText(Read read) {
  for (int size = 256;; size *= 4) {
    CString text;
    int length = std::clamp(read(text.GetBufferSetLength(size), size), 0, size - 1);
    text.ReleaseBuffer(length);
    if (length < size - 1 || size >= (1 << 20)) return text;
  }
}

// FindTextNode: the first node of a range whose text equals a text without regard to case.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/string/LmbcsText.h"

// `first` to `end` over nodes that convert to their text (const char*); `end` when none does.
template <class Iterator>
Iterator FindTextNode(const char* text, Iterator first, Iterator end) {
  const auto length = static_cast<uint32_t>(std::strlen(text));
  for (; first != end; ++first) {
    const char* nodeText = *first;
    if (SameText(nodeText, static_cast<uint32_t>(std::strlen(nodeText)), text, length, COMPARE_TEXT_NOCASE)) break;
  }
  return first;
}

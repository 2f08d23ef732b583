// The text a link found in a text item keeps beside it: a short text whole, and from a long
// one (a page of links) the link with some text before and after it, so that neither the
// links nor the report documents of a page each carry the whole page.
#pragma once
#include <cstdint>

#include "core/string/KRVString.h"

// Texts up to this many bytes are kept whole; from a longer one each link keeps at most
// this many bytes on either side of it, cut at whole characters and marked "...".
constexpr uint32_t NEARBY_TEXT_WHOLE_MAX = 1024;
constexpr uint32_t NEARBY_TEXT_CONTEXT = 160;

class NearbyText {
 public:
  explicit NearbyText(const CKRVString& text);
  // The text beside `url`, looked for at or after the previous URL asked for: ask in the
  // order the URLs stand in the text, and the whole text is walked once.
  CKRVString Around(const CKRVString& url);

 private:
  // Moves the window's start over whole characters until it lies at most
  // NEARBY_TEXT_CONTEXT bytes before `urlStart`.
  void AdvanceStart(uint32_t urlStart);

  const CKRVString& m_text;
  const uint32_t m_length;
  uint32_t m_next = 0;   // where the next URL is looked for, a character boundary
  uint32_t m_start = 0;  // the window's start, a character boundary
};

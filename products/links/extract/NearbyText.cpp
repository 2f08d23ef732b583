// Excerpts of a long text around the URLs found in it. Every position kept is a character
// boundary: URLs are found at one, and the window's start only moves character by character.
#include "extract/NearbyText.h"

#include <algorithm>
#include <string>

#include "core/string/LmbcsText.h"

namespace {

constexpr char kCutMark[] = "...";

}  // namespace

NearbyText::NearbyText(const CKRVString& text) : m_text(text), m_length(static_cast<uint32_t>(text.GetLength())) {}

void NearbyText::AdvanceStart(uint32_t urlStart) {
  const char* const text = m_text.GetText();
  while (urlStart - m_start > NEARBY_TEXT_CONTEXT) {
    const char* at = text + m_start;
    const uint16_t step = CharNext(&at, CharCallRemaining(at, text + urlStart), NativeCharSetInfo());
    if (step == 0) break;
    m_start += step;
  }
}

CKRVString NearbyText::Around(const CKRVString& url) {
  if (m_length <= NEARBY_TEXT_WHOLE_MAX) return m_text;
  const char* const text = m_text.GetText();
  const char* found = text + m_next;
  const auto urlBytes = static_cast<uint32_t>(url.GetLength());
  uint32_t urlStart = m_next, urlEnd = m_next;
  if (FindTextBytes(&found, m_length - m_next, url, urlBytes, NativeCharSetInfo()) == 0) {
    urlStart = static_cast<uint32_t>(found - text);
    urlEnd = urlStart + urlBytes;
    m_next = urlEnd;
  }
  AdvanceStart(urlStart);
  const uint32_t end = urlEnd + WholeCharBytes(text + urlEnd, std::min(NEARBY_TEXT_CONTEXT, m_length - urlEnd),
                                              NativeCharSetInfo());
  std::string excerpt = m_start > 0 ? kCutMark : "";
  excerpt.append(text + m_start, end - m_start);
  if (end < m_length) excerpt += kCutMark;
  return CKRVString(excerpt.data(), excerpt.size());
}

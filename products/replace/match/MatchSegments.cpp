// Matches found by character position and turned into byte ranges by stepping the
// platform's characters.
#include "match/MatchSegments.h"

#include "core/string/LmbcsText.h"
#include "language/formularefs/TextPattern.h"
#include "run/SearchRun.h"

namespace {

// A walk over the text that turns character positions into byte offsets, moving forward only.
class CharCursor {
 public:
  // The place reached is kept between calls, so the matches of a chunk cost one walk in total. The
  // indexes asked for must therefore not decrease: a smaller one gets the current offset, not its
  // own. With a two-byte character followed by one-byte ones, index 2 gives byte offset 3. An
  // index past the last character stops at the end of the text.
  CharCursor(const char* text, uint16_t length) : m_text(text), m_end(text + length) {}
  uint16_t ByteOffsetOf(uint32_t charIndex) {
    while (m_chars < charIndex && m_at < m_end) {
      const uint16_t step = CharNext(&m_at, CharCallRemaining(m_at, m_end), NativeCharSetInfo());
      // A step of 0 moves nothing, so going on would loop forever.
      if (step == 0) break;
      m_at += step;
      ++m_chars;
    }
    return static_cast<uint16_t>(m_at - m_text);
  }

 private:
  const char* m_text;
  const char* m_end;
  const char* m_at = m_text;
  uint32_t m_chars = 0;
};

void AddSegment(MatchSegmentList* list, const char* text, uint16_t length, bool isMatch) {
  if (length == 0) return;
  MatchSegment segment;
  segment.text = text;
  segment.length = length;
  segment.isMatch = isMatch ? 1 : 0;
  list->segments.push_back(segment);
  if (isMatch) ++list->matchCount;
}

}  // namespace

KRVSTATUS ForEachPatternMatch(const CKRVTextPattern& pattern, const char* text, uint16_t length,
                              const MatchRangeHandler& onMatch) {
  CharCursor cursor(text, length);
  uint32_t position = 0;
  uint32_t matchStart = 0;
  uint32_t matchEnd = 0;
  while (pattern.Find(text, length, &position, &matchStart, &matchEnd) == 0) {
    if (matchEnd == matchStart) continue;  // Find has moved one character on
    // The start must be asked for before the end, since the cursor cannot go back.
    const uint16_t start = cursor.ByteOffsetOf(matchStart);
    const uint16_t end = cursor.ByteOffsetOf(matchEnd);
    if (KRVSTATUS status = onMatch(start, end)) return status;
  }
  return 0;
}

void BuildMatchSegments(MatchSegmentList* list, const char* chunk, uint16_t length, const SearchRun& run) {
  list->segments.clear();
  list->matchCount = 0;
  // Without a pattern the list stays empty: not even the chunk's own text is stored as a segment.
  if (!run.pattern) return;
  uint16_t previousEnd = 0;
  ForEachPatternMatch(*run.pattern, chunk, length, [&](uint16_t start, uint16_t end) -> KRVSTATUS {
    AddSegment(list, chunk + previousEnd, static_cast<uint16_t>(start - previousEnd), false);
    AddSegment(list, chunk + start, static_cast<uint16_t>(end - start), true);
    previousEnd = end;
    return 0;
  });
  // The text after the last match. Cutting "abcabc" at each "b" gives "a", "b", "ca", "b" and this
  // last "c", with a matchCount of 2. Without a match previousEnd is still 0, so the whole chunk
  // becomes one segment.
  AddSegment(list, chunk + previousEnd, static_cast<uint16_t>(length - previousEnd), false);
}

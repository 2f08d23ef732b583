// Match segments: a chunk of working text cut into the text between matches and the
// matches of the run's pattern, each segment pointing into the chunk (nothing is copied).
// The decision function marks the matches it replaces.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/messages/MessageTable.h"

class CKRVTextPattern;
struct SearchRun;

// The editor length of a segment the replace window has not measured yet. Editor lengths
// are UTF-8 bytes: up to three per character of a 65535-byte chunk, so they take 32 bits.
constexpr uint32_t SEGMENT_EDITOR_LENGTH_UNSET = 0xFFFFFFFF;

struct MatchSegment {
  const char* text = nullptr;  // inside the chunk
  uint16_t length = 0;         // bytes
  uint32_t editorLength = SEGMENT_EDITOR_LENGTH_UNSET;
  int32_t isMatch = 0;
  int32_t marked = 0;          // a match the decision function replaces
};

// The segments of one chunk in order, and how many of them are matches.
struct MatchSegmentList {
  std::vector<MatchSegment> segments;
  int32_t matchCount = 0;
};

// Byte ranges of the non-empty matches of `pattern` in the text, in order. An empty match
// is no match: the search moves one character on, so a pattern that can only match the
// empty text finds nothing. The callback's non-zero answer stops the walk and is returned.
using MatchRangeHandler = std::function<KRVSTATUS(uint16_t start, uint16_t end)>;
KRVSTATUS ForEachPatternMatch(const CKRVTextPattern& pattern, const char* text, uint16_t length,
                              const MatchRangeHandler& onMatch);

// Empties the list and fills it with the segments of the chunk for the run's pattern;
// empty segments are not stored.
void BuildMatchSegments(MatchSegmentList* list, const char* chunk, uint16_t length, const SearchRun& run);

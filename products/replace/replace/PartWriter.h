// Writing a searched part back: the segments assembled with the replacement in place of the
// marked matches, then put into the form the part kind stores (a compiled formula, a text
// list, NUL-separated lines, or the text itself). The Replace All mode and the replace
// window write through the same two calls.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"

class CKRVGrowBuffer;
class CKRVLocationPath;
struct MatchSegmentList;
struct SearchRun;

// The size of the scratch buffers a part is assembled in before it is converted; they never grow.
constexpr uint16_t PART_SCRATCH_SIZE = 65406;
// The framework's message for a field-name part that came out empty.
constexpr KRVSTATUS MSG_NOT_A_FIELD_NAME = 67691;  // "Not a valid field or variable name"

// The part in hand, as the engine hands it to the decision function.
struct ReplacePart {
  int32_t kind;
  uint32_t flags;  // the part's rewrite flags; REWRITE_FIND_ONLY writes nothing
  const MatchSegmentList* segments;
  SearchRun* run;
  CKRVGrowBuffer* out;
  CKRVLocationPath* location;  // may be null
};

// What writing gave: the result and, for a formula that does not compile, the compiler's
// error status and the error's range as UTF-8 byte positions of the assembled text (32-bit:
// a chunk's UTF-8 form can be three times its own length).
struct PartWriteOutcome {
  KRVSTATUS result = 0;
  KRVSTATUS errorCode = 0;
  uint32_t errorStart = 0;
  uint32_t errorLength = 0;
  int32_t replacementsMade = 0;
};

// Appends every segment, the run's replace text in place of a marked match, counting those;
// the first growth failure.
KRVSTATUS AssembleText(const MatchSegmentList& segments, const SearchRun& run, CKRVGrowBuffer* buffer,
                       int32_t* replacements);
// Writes the part into its out buffer by kind. With result 0 the run's replaced-in-chunk
// count grows by the replacements made and its hand-edited flag becomes `handEdited`.
PartWriteOutcome WriteResult(const ReplacePart& part, bool handEdited);

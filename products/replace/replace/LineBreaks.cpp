// The CR LF pattern and the two writers built on it.
#include "replace/LineBreaks.h"

#include "language/formularefs/TextPattern.h"
#include "match/MatchSegments.h"
#include "richtext/buffer/GrowBuffer.h"

namespace {

// Splits text at its CR LF pairs and writes the pieces with zero bytes between them. The pattern
// is built on first use and then shared by all calls.
const CKRVTextPattern& LineBreakPattern() {
  static const std::unique_ptr<CKRVTextPattern> pattern =
      WildcardToRegex("\r\n", 2, TEXT_PATTERN_MATCH_CASE | TEXT_PATTERN_KEEP_ACCENTS);
  return *pattern;
}

}  // namespace

KRVSTATUS ForEachLine(const char* text, uint16_t length, const LinePieceHandler& onPiece) {
  uint16_t pieceStart = 0;
  // For "a", CR LF, "b" the handler gets "a" with last false here, and "b" with last true from the
  // final call.
  const KRVSTATUS status = ForEachPatternMatch(LineBreakPattern(), text, length, [&](uint16_t start, uint16_t end) {
    const KRVSTATUS answer = onPiece(text + pieceStart, static_cast<uint16_t>(start - pieceStart), false);
    pieceStart = end;
    return answer;
  });
  // After a failure the rest is not handed over.
  if (status) return status;
  return onPiece(text + pieceStart, static_cast<uint16_t>(length - pieceStart), true);
}

KRVSTATUS WriteNulSeparatedLines(const char* text, uint16_t length, CKRVGrowBuffer* out) {
  return ForEachLine(text, length, [out](const char* piece, uint16_t pieceLength, bool last) -> KRVSTATUS {
    if (KRVSTATUS status = out->AppendBytes(piece, pieceLength)) return status;
    return last ? 0 : out->AppendZeros(1);
  });
}

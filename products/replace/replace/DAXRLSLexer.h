// CDAXRLSLexer: colours RivovScript a line at a time: keywords, apostrophe comments,
// %REM blocks and the {...} and |...| strings, which may go on over several lines.
#pragma once
#include "replace/DAXRLexer.h"

class CDAXRLSLexer : public CDAXRLexer {
 public:
  void ColourLine(int64_t lineStart, const char* line, uint32_t length, IStyleSink* editor) const override;
};

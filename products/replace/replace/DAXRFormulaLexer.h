// CDAXRFormulaLexer: colours formula text a line at a time: keywords, @-names, numbers and
// the "..." and {...} strings. Every line starts afresh.
#pragma once
#include "replace/DAXRLexer.h"

class CDAXRFormulaLexer : public CDAXRLexer {
 public:
  void ColourLine(int64_t lineStart, const char* line, uint32_t length, IStyleSink* editor) const override;
};

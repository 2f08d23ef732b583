// Merged colour runs: the tokenizer's runs, neighbours of one category joined in place.
#include "language/colour/ColorParser.h"

#include <cstddef>

bool CColorParser::TokenizeMerged(const char* text, CColorTokenList& runs) {
  if (text[0] == '\0') return true;
  const size_t first = runs.size();
  if (!Tokenize(text, runs)) {
    runs.resize(first);
    return false;
  }
  size_t last = first;  // the run the next one may join
  for (size_t next = first + 1; next < runs.size(); ++next) {
    if (runs[next].category == runs[last].category) runs[last].length += runs[next].length;
    else runs[++last] = runs[next];
  }
  if (runs.size() > first) runs.resize(last + 1);
  return true;
}

// CKRVTextMatcher: finds a search word in a text as a person searching means it, with the
// options the products' search dialogs offer: whole words only, matching case, matching
// accents. Texts are compared by collation (so "cafe" finds "Café" unless case or accents
// are to match) and words are bounded where a word break falls.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/messages/MessageTable.h"

// Options of a matcher, with the values of the search options word of the products'
// search dialogs (its other bits are not the matcher's and are ignored); without any, case
// and accents are ignored and a match may stand inside a word.
enum : uint32_t {
  TEXT_MATCH_WHOLE_WORDS = 0x04,  // a match begins and ends at word boundaries
  TEXT_MATCH_CASE = 0x08,         // letters match only in the same case
  TEXT_MATCH_ACCENTS = 0x10,      // letters match only with the same accents
};

// One match in UTF-16 units: the first unit and the one just after it.
struct TextMatch {
  int32_t start;
  int32_t end;
  bool operator==(const TextMatch&) const = default;
};

class CKRVTextMatcher {
 public:
  // A matcher of `pattern`; STATUS_PATTERN_WITHOUT_EXPRESSION for an empty pattern, or one
  // that collation ignores altogether (nothing could be found with it).
  static KRVSTATUS Create(const std::u16string& pattern, uint32_t options, std::unique_ptr<CKRVTextMatcher>* out);
  struct Engine;  // the collators, the word breaks and the pattern
  ~CKRVTextMatcher();
  CKRVTextMatcher(const CKRVTextMatcher&) = delete;
  CKRVTextMatcher& operator=(const CKRVTextMatcher&) = delete;

  // Searching; one thread at a time. Find: the first match starting at or after `from`.
  bool Find(const std::u16string& text, int32_t from, TextMatch* match) const;
  std::vector<TextMatch> FindAll(const std::u16string& text) const;

 private:
  explicit CKRVTextMatcher(std::unique_ptr<Engine> engine);
  std::unique_ptr<Engine> m_engine;
};

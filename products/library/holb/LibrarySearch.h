// LibrarySearch: what the Filter dialog asks the Library pane to find, and the matching of
// one design element's text parts against it: any term, or every term, found with the
// framework's text matcher under the dialog's options.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/string/TextMatcher.h"
#include "rivov/rivov.h"

// Terms the Filter dialog offers, and its match modes.
constexpr size_t HOLB_SEARCH_TERMS = 8;
enum HolbSearchMode : int { HOLB_SEARCH_ANY = 0, HOLB_SEARCH_ALL = 1 };

struct HolbSearch {
  std::vector<std::u16string> terms;  // empty terms are ignored
  HolbSearchMode mode = HOLB_SEARCH_ANY;
  uint32_t options = 0;  // TEXT_MATCH_* of the dialog's check boxes
};

class LibrarySearch {
 public:
  explicit LibrarySearch(const HolbSearch& search);

  // Whether the note's design element matches; false for a note whose design-note object
  // cannot be made.
  bool Matches(NOTEHANDLE note) const;
  bool HasTerms() const { return !m_matchers.empty(); }

 private:
  struct Pass;
  static KRVSTATUS OfferPart(int32_t kind, const void* text, uint16_t length, uint32_t flags, class CKRVGrowBuffer* out,
                             class CKRVLocationPath* path, void* userData);

  std::vector<std::unique_ptr<CKRVTextMatcher>> m_matchers;
  HolbSearchMode m_mode;
};

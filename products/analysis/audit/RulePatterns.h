// The text search of the custom rule functions: a call's search options mapped onto the
// text-pattern options, the patterns a run compiled kept per {options, text}, and the
// text-part callback that looks for a match while leaving every part as it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "language/formularefs/TextPattern.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/rewrite/TextRewrite.h"

// The options number of a rule call: bits a rule author combines.
enum : int32_t {
  RULE_SEARCH_WHOLE_WORD = 1,
  RULE_SEARCH_MATCH_CASE = 2,
  RULE_SEARCH_MATCH_ACCENTS = 4,
  RULE_SEARCH_WILDCARDS = 8,
  RULE_SEARCH_EXPRESSION = 16,  // wins over wildcards
};

// The rewrite flags the searches read items with: text parts offered, find only, text
// records merged.
constexpr uint32_t RULE_SEARCH_REWRITE_FLAGS = REWRITE_OFFER_TEXT | REWRITE_FIND_ONLY | REWRITE_MERGE_TEXT_RECORDS;

// The text-pattern options of a rule call's options.
int32_t RuleSearchPatternOptions(int32_t ruleOptions);

class RulePatternCache {
 public:
  // The pattern of the text under the pattern options, compiled on its first use; null when
  // it does not compile.
  const CKRVTextPattern* Find(const std::string& text, int32_t options);
  size_t GetCompileCount() const { return m_compiles; }

 private:
  // Options first, then the text compared exactly.
  using Key = std::pair<int32_t, std::string>;
  std::map<Key, std::unique_ptr<CKRVTextPattern>> m_patterns;
  size_t m_compiles = 0;
};

// What MatchTextPart looks for and whether it was met.
struct TextMatchState {
  const CKRVTextPattern* pattern = nullptr;
  bool found = false;
  std::unique_ptr<CKRVGrowBuffer> lines;  // a part as CR LF lines, made on first use
};

// Text-part callback: a plain-text part is searched until a match is found; every part goes
// to `out` unchanged.
KRVSTATUS MatchTextPart(int32_t kind, const void* text, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                        CKRVLocationPath* path, void* userData);

// Rule search options, the run's compiled patterns and the matching text-part callback.
#include "audit/RulePatterns.h"

namespace {

// Lines of one part are searched within this many bytes.
constexpr uint16_t kPartLinesBytes = 65406;

// Rule option bits and the pattern option each gives.
constexpr std::pair<int32_t, int32_t> kOptionMap[] = {
    {RULE_SEARCH_WHOLE_WORD, TEXT_PATTERN_WHOLE_WORDS},
    {RULE_SEARCH_MATCH_CASE, TEXT_PATTERN_MATCH_CASE},
    {RULE_SEARCH_MATCH_ACCENTS, TEXT_PATTERN_KEEP_ACCENTS},
    {RULE_SEARCH_EXPRESSION, TEXT_PATTERN_EXPRESSION},
};

bool Matches(TextMatchState& state, const void* text, uint16_t length) {
  if (!state.lines) {
    state.lines = std::make_unique<CKRVGrowBuffer>();
    if (state.lines->InitFixed(kPartLinesBytes)) return false;
  }
  state.lines->SetUsed(0);
  // A part longer than the buffer is searched in the lines that fit.
  AppendLinesToBuffer(text, length, state.lines.get());
  uint32_t start = 0, matchStart = 0, matchEnd = 0;
  return state.pattern->Find(reinterpret_cast<const char*>(state.lines->GetData()), state.lines->GetUsed(), &start,
                             &matchStart, &matchEnd) == 0;
}

}  // namespace

int32_t RuleSearchPatternOptions(int32_t ruleOptions) {
  int32_t options = 0;
  for (const auto& [rule, pattern] : kOptionMap)
    if (ruleOptions & rule) options |= pattern;
  if ((ruleOptions & RULE_SEARCH_WILDCARDS) && !(ruleOptions & RULE_SEARCH_EXPRESSION))
    options |= TEXT_PATTERN_WILDCARDS;
  return options;
}

const CKRVTextPattern* RulePatternCache::Find(const std::string& text, int32_t options) {
  auto [entry, added] = m_patterns.try_emplace(Key{options, text});
  if (added) {
    entry->second = WildcardToRegex(text.c_str(), TEXT_PATTERN_NUL_TERMINATED, options);
    ++m_compiles;
  }
  return entry->second && entry->second->HasExpression() ? entry->second.get() : nullptr;
}

KRVSTATUS MatchTextPart(int32_t kind, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out,
                        CKRVLocationPath*, void* userData) {
  auto& state = *static_cast<TextMatchState*>(userData);
  if (kind == TEXT_PART_TEXT && length > 0 && !state.found && state.pattern)
    state.found = Matches(state, text, length);
  return out->AppendBytes(text, length);
}

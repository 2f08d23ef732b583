// The settings lines a run logs before it searches: the action, the match options, what is
// searched and by what the documents are chosen.
#include <string>

#include "core/hostui/Reporting.h"
#include "run/SearchRun.h"

namespace {

// The words of the match options, in the order the line lists them.
struct OptionWord {
  int32_t bit;
  const char* word;
};
constexpr OptionWord kMatchWords[] = {
    {MATCH_WHOLE_WORD, "Whole word"},
    {MATCH_ACCENTS, "Accent"},
    {MATCH_CASE, "Case"},
    {MATCH_WILDCARDS, "Wild cards"},
};
constexpr OptionWord kScopeWords[] = {
    {SEARCH_SCOPE_DESIGN, "Design"},
    {SEARCH_SCOPE_VIEW | SEARCH_SCOPE_FORMULA, "Data"},
};
// The actions of the modes, by mode.
constexpr const char* kActions[] = {"Find", "Replace All", "Find All"};

template <size_t N>
std::string JoinWords(const OptionWord (&words)[N], int32_t bits) {
  std::string line;
  for (const OptionWord& w : words) {
    if (!(bits & w.bit)) continue;
    if (!line.empty()) line += ", ";
    line += w.word;
  }
  return line;
}

}  // namespace

void SearchRun::LogSettings() {
  const char* action = mode >= 0 && mode < 3 ? kActions[mode] : "";
  HostLogPrintf(HUI_LEVEL_INFO, "Action performed: %s", action);
  HostLogPrintf(HUI_LEVEL_INFO, "Matching: %s", matchOptions ? JoinWords(kMatchWords, matchOptions).c_str() : "All");
  HostLogPrintf(HUI_LEVEL_INFO, "Searching: %s", JoinWords(kScopeWords, scope).c_str());
  if (scope & SEARCH_SCOPE_VIEW) {
    HostLogPrintf(HUI_LEVEL_INFO, "Searching data by: View ( %s )", viewName);
  } else if (scope & SEARCH_SCOPE_FORMULA) {
    HostLogPrintf(HUI_LEVEL_INFO, "Searching data by: Formula ( %s )", dataSelectionText.GetText());
  }
}

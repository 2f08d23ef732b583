// The run record's construction, its texts and pattern, and its release.
#include "run/SearchRun.h"

#include <cstring>

#include "messages/DaxrMessageIds.h"
#include "replace/RunReplaceDialog.h"
#include "rivov/memory.h"

namespace {

void FreeFormula(DHANDLE* formula) {
  // A null handle is skipped and a freed one is reset to null, so a second Release frees nothing
  // twice.
  if (*formula) MemFree(*formula);
  *formula = NULLHANDLE;
}

}  // namespace

SearchRun::SearchRun() : decision(RunReplaceDialog) {}

void SearchRun::Release() {
  FreeFormula(&dataFormula);
  FreeFormula(&designFormula);
  pattern.reset();
  // Swapping with an empty vector gives the storage back at once; clear() would keep the capacity.
  std::vector<CKRVString>().swap(itemFilter);
  dataSelectionText.Release();
  designSelectionText.Release();
}

uint16_t PlatformUserBreak() { return static_cast<uint16_t>(DefaultHostUICallback(HUI_CHECK_BREAK, 0, 0)); }

KRVSTATUS SetSearchTexts(SearchRun* run, const char* findText, const char* replaceText, int32_t matchOptions) {
  const size_t findLength = std::strlen(findText);
  const size_t replaceLength = std::strlen(replaceText);
  // A text of 1023 bytes passes and one of 1024 is refused, because the copies below also need
  // room for the terminating NUL. The same bound keeps the casts to uint16_t lossless.
  if (findLength >= SEARCH_TEXT_LIMIT) return MSG_DAXR_FIND_TOO_LONG;
  if (replaceLength >= SEARCH_TEXT_LIMIT) return MSG_DAXR_REPLACE_TOO_LONG;
  // Built into a local first, so a refused expression leaves the run's previous pattern and texts
  // in place. The run is written only after the last check.
  std::unique_ptr<CKRVTextPattern> pattern =
      WildcardToRegex(findText, static_cast<uint16_t>(findLength), matchOptions);
  if (!pattern->HasExpression()) return MSG_DAXR_BAD_EXPRESSION;

  run->pattern = std::move(pattern);
  run->patternOptions = matchOptions;
  std::memcpy(run->findText, findText, findLength + 1);
  std::memcpy(run->replaceText, replaceText, replaceLength + 1);
  run->findLength = static_cast<uint16_t>(findLength);
  run->replaceLength = static_cast<uint16_t>(replaceLength);
  run->matchOptions = matchOptions;
  return 0;
}

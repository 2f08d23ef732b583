// The option words of the report's "frptLinkOptions" list.

#include "records/LinkCheckKinds.h"
#include "report/LinkReportWriter.h"

namespace {

struct OptionWord {
  uint32_t bit;
  const char* word;
};
// Lowest bit first; bits not listed have no word.
const OptionWord kOptionWords[] = {
    {CHECK_LOCAL_REPLICAS, "LocalReps"}, {CHECK_NO_EXTERNAL, "NoExtern"},  {CHECK_NO_URLS, "NoURLs"},
    {CHECK_REPORT_ALL, "ReportAll"},     {CHECK_NO_WARNING, "NoWarning"},  {CHECK_NO_FIELDS, "NoFields"},
    {CHECK_NO_EMPTY_FIELDS, "NoEmptyFields"}, {CHECK_NO_CONFLICTS, "NoConflicts"},
};

}  // namespace

std::vector<CKRVString> ListOptionWords(uint32_t options) {
  if (options == 0) return {CKRVString("Default")};
  std::vector<CKRVString> words;
  for (const OptionWord& option : kOptionWords)
    if (options & option.bit) words.emplace_back(option.word);
  return words;
}

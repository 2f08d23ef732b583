// Option and hide names of design elements: flag letters compared case-sensitively.
#include "items/ElementFlagNames.h"

#include <cstring>

#include "rivov/note.h"
#include "writers/KeywordTables.h"

namespace {

// Note classes whose elements never refresh from a template unless $Flags says "R": the
// help-about, database icon and help-using notes.
constexpr uint16_t kNoRefreshClasses = NOTE_CLASS_INFO | NOTE_CLASS_ICON | NOTE_CLASS_HELP;
// The run of $Flags that hides an element from the menu.
constexpr char kNoMenuRun[] = "456789";
// Hide characters listed as themselves: "0" and "3" to "9".
constexpr char kHideDigits[] = "03456789";

constexpr FlagKeyword kHideKeywords[] = {{'w', "Web"}, {'n', "Rivov"}, {'1', "Mobile"}};

bool Has(const CKRVString& flags, char flag) { return std::strchr(flags.GetText(), flag) != nullptr; }

}  // namespace

std::vector<CKRVString> ElementOptionNames(const CKRVString& flags, uint16_t noteClass,
                                           const CKRVString& publicAccess) {
  std::vector<CKRVString> names;
  if (!Has(flags, 'R') && ((noteClass & kNoRefreshClasses) || Has(flags, 'P'))) names.emplace_back("NoRefreshModify");
  if (Has(flags, 'r')) names.emplace_back("PropagateNoChange");
  if (std::strstr(flags.GetText(), kNoMenuRun)) names.emplace_back("NoMenu");
  if (publicAccess.GetText()[0] == '1') names.emplace_back("Public_Access");
  return names;
}

std::vector<CKRVString> ElementHideNames(const CKRVString& flags) {
  std::vector<CKRVString> names;
  for (const char* at = flags.GetText(); *at; ++at)
    if (std::strchr(kHideDigits, *at)) names.emplace_back(CKRVString(at, 1));
  AddFlagKeywords(flags.GetText(), kHideKeywords, &names);
  return names;
}

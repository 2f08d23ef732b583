// The search window's choices in the settings file.
#include "dialogs/SearchChoices.h"

#include "core/settings/SuiteSettings.h"
#include "core/string/LmbcsText.h"
#include "replace/DAXRNReplaceDialog.h"

namespace {

// The options, each under its own key.
struct OptionKey {
  const char* key;
  // A pointer to member lets one loop read or write each option without naming it.
  int SearchChoices::*member;
};
// Loading and saving both walk this table, so an option added here is kept and read back without
// further code.
constexpr OptionKey kOptionKeys[] = {
    {WHOLE_WORD_KEY, &SearchChoices::wholeWord},
    {ACCENT_KEY, &SearchChoices::accent},
    {MATCH_CASE_KEY, &SearchChoices::matchCase},
    {REGULAR_EXPRESSION_KEY, &SearchChoices::regularExpression},
    {WILDCARDS_KEY, &SearchChoices::wildcards},
    {"DAXRSearchData", &SearchChoices::documents},
    {"DAXRSearchDesign", &SearchChoices::design},
    {RECOMPILE_KEY, &SearchChoices::recompile},
    {"DAXRSelectType", &SearchChoices::selectBy},
};
// The texts, each under its own key.
struct TextKey {
  const char* key;
  CKRVString SearchChoices::*member;
};
constexpr TextKey kFindKey = {LAST_FIND_KEY, &SearchChoices::findText};
constexpr TextKey kReplaceKey = {LAST_REPLACE_KEY, &SearchChoices::replaceText};
constexpr TextKey kFormulaKey = {"DAXRDataFormula", &SearchChoices::dataFormula};
// This text is saved with the others but left out of LoadLastChoices; it is read back through
// LastViewName.
constexpr TextKey kViewKey = {"DAXRViewName", &SearchChoices::viewName};
constexpr char kLastFileKey[] = "DAXRLastFile";

void LoadText(const TextKey& text, SearchChoices* choices) {
  CKRVString value;
  // The choice is replaced only when the key reads. Otherwise the value already there stays, such
  // as the formula "@ALL" of a new SearchChoices.
  if (ReadIniString(DAXR_SETTINGS_SECTION, text.key, &value)) choices->*text.member = value;
}

void SaveText(const TextKey& text, const SearchChoices& choices) {
  WriteIniString(DAXR_SETTINGS_SECTION, text.key, choices.*text.member);
}

}  // namespace

bool IsLastSearchedDatabase(const CKRVString& databasePath) {
  CKRVString last;
  // Without a kept path no database counts as the last one searched.
  if (!ReadIniString(DAXR_SETTINGS_SECTION, kLastFileKey, &last)) return false;
  return CompareText(last, static_cast<uint32_t>(last.GetLength()), databasePath,
                     static_cast<uint32_t>(databasePath.GetLength()), COMPARE_TEXT_NOCASE) == 0;
}

void LoadLastChoices(SearchChoices* choices) {
  for (const OptionKey& option : kOptionKeys) {
    // Every option is on or off (a view or a formula); any other number reads as on.
    const int32_t value = ReadIniInt(DAXR_SETTINGS_SECTION, option.key);
    // A missing key leaves the option as it was, so design and recompile stay 1 in a fresh record.
    // A kept 5 becomes 1.
    if (value != INI_MISSING_INT) choices->*option.member = value != 0 ? 1 : 0;
  }
  // The view name is not among these, so viewName is unchanged after loading.
  for (const TextKey& text : {kFindKey, kReplaceKey, kFormulaKey}) LoadText(text, choices);
}

void SaveChoices(const SearchChoices& choices, const CKRVString& databasePath) {
  // The path is kept together with the choices, so that IsLastSearchedDatabase can later tell
  // which database they belong to.
  WriteIniString(DAXR_SETTINGS_SECTION, kLastFileKey, databasePath);
  SaveText(kFormulaKey, choices);
  SaveText(kViewKey, choices);
  // The numbers are written as they stand; the reduction to 0 or 1 happens on loading.
  for (const OptionKey& option : kOptionKeys) WriteIniInt(DAXR_SETTINGS_SECTION, option.key, choices.*option.member);
  SaveText(kFindKey, choices);
  SaveText(kReplaceKey, choices);
}

CKRVString LastViewName() {
  CKRVString name;
  // The result of the read is not needed: a key that does not read leaves the name empty.
  ReadIniString(DAXR_SETTINGS_SECTION, kViewKey.key, &name);
  return name;
}

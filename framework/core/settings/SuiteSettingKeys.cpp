// Add a key here when a product starts reading it from the suite's ini file.
#include "core/settings/SuiteSettingKeys.h"

#include <cstring>
#include <string_view>

namespace {

// One setting the products know. Section and key have to match within the same entry: "WindowInfo"
// is known under "NOLVA" but not under "Quessel", whose entries do not list it.
struct SuiteSettingKey {
  const char* section;
  const char* key;
  // When true, key holds just the fixed beginning of the name, and a setting with nothing after
  // that beginning is not a match.
  bool prefix;  // the key is followed by a number or a location name
};

// Every key the products read, by product section.
constexpr SuiteSettingKey kSuiteSettingKeys[] = {
    // Source control and its database hook.
    {"NOLVA", "WindowInfo", false},
    {"NOLVA", "ColumnWidths", false},
    {"NOLVA", "NOLVAColumnOrder", false},
    {"NOLVA", "NOLVAHiddenColumns", false},
    {"NOLVA", "NOLVAUIFonts", false},
    {"NOLVA", "NOLVAEnableToolTips", false},
    {"NOLVA", "NOLVAHideLinked", false},
    {"NOLVA", "NOLVAIgnoreAccents", false},
    {"NOLVA", "NOLVAIgnoreCase", false},
    {"NOLVA", "NOLVAUseTitleNoAlias", false},
    {"NOLVA", "EnableRemoveNOLVAItems", false},
    {"NOLVA", "NOLVATreeUI", false},
    {"NOLVA", "ForceConfigLocation", false},
    {"NOLVA", "NOLVAConfigDb", true},
    {"NOLVA", "NOLVALocationDisabled", false},
    {"NOLVA", "NOLVAConfigTemplateName", false},
    {"NOLVA", "NOLVAUpgradeConfigWarned", false},
    {"NOLVA", "NOLVAUpgradeLogWarned", false},
    {"NOLVA", "NOLVAReportFile", false},
    {"NOLVA", "UnwatchedFiles", false},
    {"NOLVA", "ExcludeTasks", false},
    {"NOLVA", "NO_Logging_All", false},
    {"NOLVA", "No_Startup_Logging", false},
    // Design compare.
    {"Varix", "VarixOptions", false},
    {"Varix", "VarixFonts", false},
    {"Varix", "VarixWhitespace", false},
    {"Varix", "VarixToolTips", false},
    {"Varix", "VarixUIFonts", false},
    {"Varix", "DIFFHelpDatabase", false},
    {"Varix", "DIFFExpertMode", false},
    {"Varix", "DIFFLastUsed1", false},
    {"Varix", "DIFFLastUsed2", false},
    {"Varix", "DIFFLastView", false},
    // Template library manager.
    {"Holbrine", "Options", false},
    {"Holbrine", "WindowInfo", false},
    {"Holbrine", "LibHistoryLog", false},
    {"Holbrine", "HolbrineLib", true},
    {"Holbrine", "HolbrineDb", true},
    // Design search and replace.
    {"Pendax", "WindowInfo", false},
    {"Pendax", "DAXRFindText", true},
    {"Pendax", "DAXRReplaceText", true},
    {"Pendax", "DAXRLastFile", false},
    {"Pendax", "DAXRLastFind", false},
    {"Pendax", "DAXRLastReplace", false},
    {"Pendax", "DAXRDataFormula", false},
    {"Pendax", "DAXRViewName", false},
    {"Pendax", "DAXRWholeWord", false},
    {"Pendax", "DAXRAccentSensitive", false},
    {"Pendax", "DAXRCaseSensitive", false},
    {"Pendax", "DAXRRegExp", false},
    {"Pendax", "DAXRWildCard", false},
    {"Pendax", "DAXRSearchData", false},
    {"Pendax", "DAXRSearchDesign", false},
    {"Pendax", "DAXRCompileDesign", false},
    {"Pendax", "DAXRSelectType", false},
    {"Pendax", "DAXRReportLogEnabled", false},
    {"Pendax", "DAXRReportLastUsed", false},
    {"Pendax", "DAXRReportLastTitle", false},
    {"Pendax", "DAXRReportMultiDocs", false},
    // Design analysis.
    {"Orimex", "QORDLastUsed", false},
    {"Orimex", "QORDVerifyFilters", false},
    {"Orimex", "QORDLastFiltersIn", false},
    {"Orimex", "QORDLastFiltersOut", false},
    {"Orimex", "QORDLastFilterClass", false},
    {"Orimex", "QORDTemplate", false},
    {"Orimex", "QordRecursiveDep", false},
    // Profiling hook and profile viewer.
    {"Samrel", "ProfileTasks", false},
    {"Samrel", "ProfileServerConfig", false},
    {"Samrel", "ProfileServerWorkingDir", false},
    {"Samrel", "LogPath", false},
    {"Samrel", "ReportPath", false},
    {"Samrel", "FilterBindEvents", false},
    {"Samrel", "ProfileDebug_EnableServerLogging", false},
    {"Samrel", "DisplayUnits", false},
    {"Samrel", "TreeVisible", false},
    {"Samrel", "TreeCombineChildCalls", false},
    {"Samrel", "WindowInfo", false},
    {"Samrel", "TREE_WindowInfo", false},
    // Link validation.
    {"Quessel", "LastReport", false},
    {"Quessel", "LastFormula", false},
    {"Quessel", "URLTimeOut", false},
    {"Quessel", "URLConcurrency", false},
    // Snapshot hook and browser.
    {"Tolmek", "IncludeFiles", false},
    {"Tolmek", "ExcludeFiles", false},
    {"Tolmek", "BufferDepth", false},
    {"Tolmek", "WindowInfo", false},
};

// Folds A to Z by arithmetic, independent of the C locale, so a name compares the same under every
// regional setting; other bytes, accented letters included, pass unchanged.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Equality without regard to ASCII case. The length test comes first because the loop indexes both
// views by the size of a; without it a shorter b would be read past its end.
bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

// Compares the section first, then the key as the entry demands: whole for an ordinary entry, by
// its beginning for a prefix entry. Both comparisons ignore ASCII case, so "nolva" and
// "windowinfo" find the entry "NOLVA", "WindowInfo".
bool Matches(const SuiteSettingKey& entry, std::string_view section, std::string_view key) {
  if (!SameAscii(entry.section, section)) return false;
  const std::string_view known(entry.key);
  if (!entry.prefix) return SameAscii(known, key);
  // The strict comparison is what demands a suffix. The known "HolbrineLib" has 11 characters:
  // "HolbrineLib2" has 12, its first 11 agree and it matches, while "HolbrineLib" alone fails. The
  // suffix itself is not examined, so any text after the prefix is accepted.
  return key.size() > known.size() && SameAscii(known, key.substr(0, known.size()));
}

}  // namespace

// Scans the whole table in order and stops at the first match. As the answer is just yes or no,
// the order of the entries does not affect it, and a new key can go beside the others of its
// product.
bool IsSuiteSettingKey(const char* section, const char* key) {
  // Null has to be turned away before the loop: Matches takes string views, and building one from
  // a null pointer is undefined behaviour.
  if (!section || !key) return false;
  for (const SuiteSettingKey& entry : kSuiteSettingKeys)
    if (Matches(entry, section, key)) return true;
  return false;
}

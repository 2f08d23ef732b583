// Reading and writing the last-used choice.
#include "dialogs/CompareSettings.h"

#include "compare/options/CompareOptions.h"
#include "core/databases/DbPaths.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/LmbcsText.h"
#include "rivov/names.h"

namespace {

// CompareText flags: case and accents ignored.
constexpr uint16_t COMPARE_IGNORING_CASE = 3;
constexpr uint16_t ABBREVIATED_NAME_SIZE = 256;

// Writes `out` only on success; AbbreviatedPath and SaveLastUsedCompareSettings rely on a failure
// leaving it alone.
bool NetworkPath(const CKRVString& server, const CKRVString& file, CKRVString* out) {
  char path[DB_PATH_PART_BUFFER] = {};
  if (PathBuildNetwork(nullptr, server.GetText(), file.GetText(), path, sizeof path) != NOERROR) return false;
  out->SetCString(path);
  return true;
}

// The current path with its server name abbreviated (the full name when that fails).
CKRVString AbbreviatedPath(const char* currentPath) {
  // `path` starts as the unchanged input, which is what the caller gets when the split or the
  // rebuilding below fails.
  CKRVString server, file, path(currentPath);
  if (SplitNetPath(currentPath, &server, &file) != 0) return path;
  char abbreviated[ABBREVIATED_NAME_SIZE] = {};
  // An empty server is this machine and has no name to abbreviate.
  if (!server.IsEmpty() && NameAbbreviate(server.GetText(), abbreviated, sizeof abbreviated) == NOERROR)
    server.SetCString(abbreviated);
  NetworkPath(server, file, &path);
  return path;
}

}  // namespace

CompareChoice LoadLastUsedCompareSettings(const char* currentPath) {
  CKRVString first, second;
  CompareChoice choice;
  ReadIniString(COMPARE_SETTINGS_SECTION, LAST_USED_FIRST_KEY, &first);
  ReadIniString(COMPARE_SETTINGS_SECTION, LAST_USED_SECOND_KEY, &second);
  ReadIniString(COMPARE_SETTINGS_SECTION, LAST_VIEW_KEY, &choice.viewName);
  if (currentPath && *currentPath) {
    // Shortened before the comparison, so that a full and an abbreviated form of the same server
    // name do not count as two databases.
    const CKRVString current = AbbreviatedPath(currentPath);
    // Only the first stored database is compared. A current path equal to just the second still
    // replaces both and drops the view, which belonged to the old pair.
    if (CompareText(current.GetText(), current.GetLength(), first.GetText(), first.GetLength(),
                    COMPARE_IGNORING_CASE) != 0) {
      first = current;
      second = current;
      choice.viewName = CKRVString();
    }
  }
  SplitNetPath(first.GetText(), &choice.firstServer, &choice.firstFile);
  SplitNetPath(second.GetText(), &choice.secondServer, &choice.secondFile);
  return choice;
}

// The sides are written independently, so one that cannot be built does not hold back the other.
// The view name is written in any case, and an empty one replaces the stored name.
void SaveLastUsedCompareSettings(const CompareChoice& choice) {
  CKRVString path;
  if (NetworkPath(choice.firstServer, choice.firstFile, &path))
    WriteIniString(COMPARE_SETTINGS_SECTION, LAST_USED_FIRST_KEY, path);
  if (NetworkPath(choice.secondServer, choice.secondFile, &path))
    WriteIniString(COMPARE_SETTINGS_SECTION, LAST_USED_SECOND_KEY, path);
  WriteIniString(COMPARE_SETTINGS_SECTION, LAST_VIEW_KEY, choice.viewName);
}

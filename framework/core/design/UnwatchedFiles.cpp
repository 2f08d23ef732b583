// The file resources that source control leaves alone: project and build files of the
// designer, compiled classes, service descriptions, and the entries the user lists.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/design/DesignElementKind.h"
#include "core/settings/CommaList.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/LmbcsText.h"

namespace {

bool BeginsWith(const CKRVString& name, const char* prefix) {
  return std::strncmp(name.GetText(), prefix, std::strlen(prefix)) == 0;
}

bool Contains(const CKRVString& name, const char* part) { return std::strstr(name.GetText(), part) != nullptr; }

bool EqualsNoCase(const CKRVString& name, const char* other) {
  return CompareText(name.GetText(), static_cast<uint32_t>(name.GetLength()), other,
                     static_cast<uint32_t>(std::strlen(other)), COMPARE_TEXT_NOCASE) == 0;
}

bool IsBuiltInUnwatched(const CKRVString& name) {
  return BeginsWith(name, ".settings") || EqualsNoCase(name, ".project") || Contains(name, ".class") ||
         EqualsNoCase(name, "build.properties") || EqualsNoCase(name, "plugin.xml") || Contains(name, ".wsdl");
}

// "*text" matches a name containing text; any other entry matches a name beginning with it.
bool MatchesEntry(const CKRVString& name, const CKRVString& entry) {
  if (entry.GetText()[0] == '*') return Contains(name, entry.GetText() + 1);
  return BeginsWith(name, entry.GetText());
}

bool IsListedUnwatched(const CKRVString& name) {
  CKRVString setting;
  if (!ReadIniString("NOLVA", "UnwatchedFiles", &setting)) return false;
  std::vector<CKRVString> entries;
  SplitCommaList(setting.GetText(), entries);
  return std::any_of(entries.begin(), entries.end(),
                     [&](const CKRVString& entry) { return MatchesEntry(name, entry.TrimLeft().TrimRight()); });
}

}  // namespace

bool IsUnwatchedFileResource(DesignElementKind kind, const CKRVString& name) {
  if (kind != DESIGN_KIND_FILE_RESOURCE) return false;
  return IsBuiltInUnwatched(name) || IsListedUnwatched(name);
}

// The report folder and the test of a snapshot path against it.
#include "hook/ReportPathCheck.h"

#include <cstring>
#include <string>

#include "core/settings/SuiteSettings.h"
#include "core/string/LmbcsText.h"
#include "rivov/environment.h"

namespace {

// The setting naming the folder, and the snapshot's extension.
constexpr char kSamrelSection[] = "Samrel";
// An empty value counts as not set, see ReportFolder.
constexpr char kReportPathKey[] = "ReportPath";
constexpr char kSnapshotExtension[] = ".qvf";
constexpr uint16_t DATA_DIR_BUFFER = 1024;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Stops at one character, so the root "/" stays "/" instead of becoming empty.
std::string WithoutTrailingSeparators(std::string folder) {
  while (folder.size() > 1 && IsSeparator(folder.back())) folder.pop_back();
  return folder;
}

}  // namespace

CKRVString ReportFolder() {
  CKRVString folder;
  if (ReadIniString(kSamrelSection, kReportPathKey, &folder) && !folder.IsEmpty()) return folder;
  char data[DATA_DIR_BUFFER] = {};
  DataDirGet(data, sizeof data);
  return CKRVString(data);
}

// The folder parts are compared as text, case included, and nothing is resolved: with folder
// "/data", "/data/sub/../r.qvf" leaves "/data/sub/.." and is refused. A path without a separator
// is refused too. `path` must not be null.
bool IsAcceptedReportPath(const char* path, const CKRVString& folder) {
  const std::string text(path);
  const size_t last = text.find_last_of("\\/");
  if (last == std::string::npos || folder.IsEmpty()) return false;
  const std::string name = text.substr(last + 1);
  const size_t extension = std::strlen(kSnapshotExtension);
  // The length test comes first, as the subtraction below would wrap for a shorter name; a bare
  // ".qvf" is refused by it.
  if (name.size() <= extension || name == ".." ||
      !SameText(name.c_str() + name.size() - extension, static_cast<uint32_t>(extension), kSnapshotExtension,
                static_cast<uint32_t>(extension), COMPARE_TEXT_NOCASE))
    return false;
  return WithoutTrailingSeparators(text.substr(0, last)) == WithoutTrailingSeparators(folder.GetText());
}

// The template look-up: the data directory, then the suite's templates folder beside the
// platform library's folder. A name the look-up does not find is kept per thread with the
// folders searched, so that whoever reports the failure can name both.
#include <strings.h>
#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "db/db_path.h"
#include "environment/data_dir.h"
#include "extension/suite_library.h"
#include "rivov/status.h"
#include "rivov/templates.h"
#include "rivov/test_controls.h"
#include "runtime/text_out.h"

namespace rivov {
namespace {

namespace fs = std::filesystem;

// The templates folders below the parent of the platform library's folder: the installed
// one first, then a build tree's.
constexpr const char* kTemplateFolders[] = {"share/korvane/templates", "templates"};

struct MissingTemplate {
  bool missing = false;
  std::string name;
  std::string folders;
};

thread_local MissingTemplate last_missing;

struct TemplatesFolderSwitch {
  std::mutex lock;
  std::optional<std::string> folder;  // a test's folder in place of the suite's
};

TemplatesFolderSwitch& TheSwitch() {
  static TemplatesFolderSwitch folderSwitch;
  return folderSwitch;
}

bool IsFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A name with a folder or a server names its file itself.
bool IsBareName(const std::string& name) {
  return name.find_first_of("/\\") == std::string::npos && name.find(kNetworkSeparator) == std::string::npos;
}

// The file of `folder` named `name`, without regard to case; empty when there is none.
std::string FileInFolder(const std::string& folder, const std::string& name) {
  if (IsFile(folder + "/" + name)) return folder + "/" + name;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string file = entry.path().filename().string();
    if (strcasecmp(file.c_str(), name.c_str()) == 0 && IsFile(entry.path().string())) return entry.path().string();
  }
  return {};
}

// The suite's templates folders that exist; the installed one when none does, so that a
// failure still says where the templates belong.
std::vector<std::string> TemplateFolders() {
  {
    TemplatesFolderSwitch& folderSwitch = TheSwitch();
    std::lock_guard guard(folderSwitch.lock);
    if (folderSwitch.folder) return {*folderSwitch.folder};
  }
  const std::string library = PlatformLibraryFolder();
  if (library.empty()) return {};
  std::error_code error;
  const std::string base = fs::weakly_canonical(library, error).parent_path().string();
  std::vector<std::string> folders;
  for (const char* below : kTemplateFolders)
    if (IsFolder(base + "/" + below)) folders.push_back(base + "/" + below);
  if (folders.empty()) folders.push_back(base + "/" + kTemplateFolders[0]);
  return folders;
}

bool InDataDirectory(const std::string& name) {
  DbLocation location;
  return ResolveDbPath(name.c_str(), &location) == NOERROR && IsFile(location.absolute);
}

STATUS Found(const std::string& path, char* out, uint16_t size) {
  last_missing = {};
  if (path.size() >= size) return STATUS_PATH_TOO_LONG;
  CopyTextOut(path, out, size);
  return NOERROR;
}

}  // namespace
}  // namespace rivov

RIVOV_API STATUS DbTemplateFind(const char* name, char* path, uint16_t size) {
  using namespace rivov;
  if (!name || !*name || !path) return STATUS_ARGUMENT_INVALID;
  const std::string given(name);
  if (!IsBareName(given) || InDataDirectory(given)) return Found(given, path, size);
  const std::vector<std::string> folders = TemplateFolders();
  for (const std::string& folder : folders) {
    const std::string file = FileInFolder(folder, given);
    if (!file.empty()) return Found(file, path, size);
  }
  std::string searched = DataDir();
  for (const std::string& folder : folders) searched += ", " + folder;
  last_missing = {true, given, searched};
  return STATUS_FILE_NOT_FOUND;
}

RIVOV_API int DbTemplateMissingWhere(char* name, uint16_t name_size, char* folders, uint16_t folders_size) {
  const rivov::MissingTemplate& missing = rivov::last_missing;
  if (!missing.missing) return 0;
  rivov::CopyTextOut(missing.name, name, name_size);
  rivov::CopyTextOut(missing.folders, folders, folders_size);
  return 1;
}

RIVOV_API void RivovTestSetTemplatesFolder(const char* folder) {
  rivov::TemplatesFolderSwitch& folderSwitch = rivov::TheSwitch();
  std::lock_guard guard(folderSwitch.lock);
  folderSwitch.folder = folder ? std::optional<std::string>(folder) : std::nullopt;
}

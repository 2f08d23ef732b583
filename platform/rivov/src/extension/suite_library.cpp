/*
 * Turns a bare library name into a file name and loads that file from a short list of folders.
 * LoadSuiteLibrary gets the file name from SuiteLibraryFile, then tries the folders of
 * SearchFolders in order until one load succeeds. On success the caller owns the handle and has to
 * close it.
 */
#include "extension/suite_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "rivov/hosts.h"
#include "status/status_registry.h"

namespace rivov {
namespace {

const StatusText kHostStatuses[] = {
    {STATUS_HOST_NAME_INVALID, "A library must be named without a path"},
    {STATUS_HOST_LIBRARY_MISSING, "The library cannot be loaded"},
    {STATUS_HOST_ENTRY_MISSING, "The library lacks an entry point the platform calls"},
};
RIVOV_STATUS_TABLE(kHostStatuses);

std::string FolderOf(const std::string& file) { return std::filesystem::path(file).parent_path().string(); }

// The program's folder, then the platform library's.
std::vector<std::string> SearchFolders() {
  std::vector<std::string> folders;
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) folders.push_back(FolderOf(program.string()));
  const std::string folder = PlatformLibraryFolder();
  // When the program sits beside the platform library both folders are the same, and a second
  // entry would only repeat the attempt.
  if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  return folders;
}

}  // namespace

std::string PlatformLibraryFolder() {
  // Asking about a function defined here makes the loader report the file that holds this code.
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&SuiteLibraryFile), &info) || !info.dli_fname) return {};
  std::error_code error;
  return FolderOf(std::filesystem::absolute(info.dli_fname, error).string());
}

std::string SuiteLibraryFile(const std::string& name) {
  if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..") return {};
  std::string base = name;
  // Lower case comes first so the endings below match in any case: "NHKFOO.DLL" becomes
  // "libnhkfoo.so", while "Foo.so" becomes "foo.so" and gets no prefix.
  std::transform(base.begin(), base.end(), base.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto ends_with = [&](std::string_view tail) {
    return base.size() > tail.size() && base.compare(base.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (ends_with(".so")) return base;
  if (ends_with(".dll")) base.resize(base.size() - 4);
  return "lib" + base + ".so";
}

STATUS LoadSuiteLibrary(const std::string& name, void** module) {
  *module = nullptr;
  const std::string file = SuiteLibraryFile(name);
  if (file.empty()) return STATUS_HOST_NAME_INVALID;
  for (const std::string& folder : SearchFolders()) {
    const std::string path = folder + "/" + file;
    if (access(path.c_str(), R_OK) != 0) continue;
    // A file that is there but does not load is passed over, and the next folder is tried.
    // RTLD_NOW makes unresolved functions fail here, not at a later call; RTLD_LOCAL keeps the
    // library's symbols from resolving references in libraries loaded later.
    if ((*module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))) return NOERROR;
  }
  return STATUS_HOST_LIBRARY_MISSING;
}

}  // namespace rivov

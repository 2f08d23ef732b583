#include "db/db_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "db/server_resolver.h"
#include "rivov/status.h"
#include "text/path_text.h"

namespace rivov {

namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// The entry of `directory` whose name equals `name` without regard to case, or `name`.
std::string MatchCase(const std::string& directory, const std::string& name) {
  if (Exists(directory + "/" + name)) return name;
  DIR* dir = opendir(directory.c_str());
  if (!dir) return name;
  std::string match = name;
  while (dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      match = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return match;
}

// Splits a relative path into its parts, resolving "." and ".."; false when ".."
// climbs above the start.
bool NormalParts(const std::string& path, std::vector<std::string>* parts) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (parts->empty()) return false;
      parts->pop_back();
    } else if (!part.empty() && part != ".") {
      parts->push_back(part);
    }
    start = end + 1;
  }
  return true;
}

// 274 when a name the path adds below its root, or the whole path, is longer on disk than
// the file system takes with room for the names made beside a file.
STATUS CheckLengthOnDisk(const DbLocation& location) {
  if (location.absolute.size() > kMaxAbsolutePathBytes) return STATUS_PATH_TOO_LONG;
  const std::string& names = location.relative;
  const size_t last = names.rfind('/') + 1;  // npos + 1 = 0 for a name without folders
  if (names.size() - last > kMaxFileNameBytes) return STATUS_PATH_TOO_LONG;
  for (size_t start = 0; start < last;) {
    const size_t end = names.find('/', start);
    if (end - start > kMaxFolderNameBytes) return STATUS_PATH_TOO_LONG;
    start = end + 1;
  }
  return NOERROR;
}

}  // namespace

STATUS ResolveDbPath(const char* path, DbLocation* location) {
  if (!path) return STATUS_PATH_INVALID;
  const std::string_view text(path);
  if (text.size() > kMaxPathLength) return STATUS_PATH_TOO_LONG;

  // "!!" never occurs inside an LMBCS character; a backslash may, so the file part is
  // converted to the file system's text before separators are read.
  std::string_view file_text = text;
  location->server.clear();
  const size_t separator = text.find(kNetworkSeparator);
  if (separator != std::string_view::npos) {
    location->server = text.substr(0, separator);
    file_text = text.substr(separator + 2);
  }
  std::string file = NativePath(file_text);
  if (file.empty() && !file_text.empty()) return STATUS_PATH_INVALID;
  if (HoldsControlCharacter(file)) return STATUS_PATH_CONTROL_CHARACTER;
  std::replace(file.begin(), file.end(), '\\', '/');
  if (STATUS status = ResolveServer(location->server, &location->root)) return status;

  // A full local path names its file directly; it keeps its relative form when it lies
  // inside the data root.
  if (!file.empty() && file[0] == '/') {
    if (!location->server.empty()) return STATUS_PATH_INVALID;
    const std::string prefix = location->root + "/";
    if (file.compare(0, prefix.size(), prefix) != 0) {
      location->relative = file;
      location->absolute = file;
      return CheckLengthOnDisk(*location);
    }
    file = file.substr(prefix.size());
  }

  std::vector<std::string> parts;
  if (!NormalParts(file, &parts)) return STATUS_PATH_INVALID;
  location->relative.clear();
  location->absolute = location->root;
  for (const std::string& part : parts) {
    std::string matched = MatchCase(location->absolute, part);
    location->absolute += "/" + matched;
    location->relative += (location->relative.empty() ? "" : "/") + matched;
  }
  return CheckLengthOnDisk(*location);
}

std::string CanonicalPath(const DbLocation& location) {
  const std::string relative = PlatformPath(location.relative);
  if (location.server.empty()) return relative;
  return location.server + kNetworkSeparator + relative;
}

}  // namespace rivov

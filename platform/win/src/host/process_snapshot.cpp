// Process snapshots from /proc. The executable's name is the name it was started by (the
// kernel's 15-character command name, completed from the first argument when that starts
// with it), as a program started through a link is known by the link's name.
#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/kernel_object.h"
#include "tlhelp32.h"
#include "win/text.h"

namespace {

class SnapshotObject : public win::detail::KernelObject {
 public:
  std::vector<PROCESSENTRY32W> entries;
  size_t next = 0;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ExecutableName(const std::string& folder, const std::string& command) {
  const std::string arguments = ReadFile(folder + "/cmdline");
  std::string first = arguments.substr(0, arguments.find('\0'));
  first = first.substr(first.find_last_of('/') + 1);
  return first.size() > command.size() && first.rfind(command, 0) == 0 ? first : command;
}

// "pid (command) state ppid ... num_threads ...": the command may hold ")" itself, so the
// fields after it are found from the last one.
bool ReadEntry(DWORD pid, PROCESSENTRY32W& entry) {
  const std::string folder = "/proc/" + std::to_string(pid);
  const std::string stat = ReadFile(folder + "/stat");
  const size_t open = stat.find('('), close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  std::istringstream fields(stat.substr(close + 1));
  std::string state, skip;
  long parent = 0, threads = 0;
  fields >> state >> parent;
  for (int field = 5; field < 20 && fields; ++field) fields >> skip;  // up to num_threads (field 20)
  fields >> threads;
  if (!fields) return false;
  entry = {};
  entry.dwSize = sizeof entry;
  entry.th32ProcessID = pid;
  entry.th32ParentProcessID = static_cast<DWORD>(parent);
  entry.cntThreads = static_cast<DWORD>(threads);
  const std::u16string name = win::ToUtf16(ExecutableName(folder, stat.substr(open + 1, close - open - 1)));
  std::copy_n(name.begin(), std::min(name.size(), static_cast<size_t>(MAX_PATH - 1)), entry.szExeFile);
  return true;
}

BOOL Step(HANDLE snapshot, LPPROCESSENTRY32W entry, bool first) {
  const auto object = win::detail::KernelObjectAs<SnapshotObject>(snapshot);
  if (!object) return FALSE;
  if (!entry || entry->dwSize < sizeof(PROCESSENTRY32W)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (first) object->next = 0;
  if (object->next >= object->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *entry = object->entries[object->next++];
  return TRUE;
}

}  // namespace

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
  if (!(flags & TH32CS_SNAPPROCESS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto snapshot = std::make_shared<SnapshotObject>();
  if (DIR* proc = opendir("/proc")) {
    while (const dirent* item = readdir(proc)) {
      const std::string name = item->d_name;
      if (name.empty() || !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
        continue;
      PROCESSENTRY32W entry;
      if (name.size() < 10 && ReadEntry(static_cast<DWORD>(std::stoul(name)), entry)) snapshot->entries.push_back(entry);
    }
    closedir(proc);
  }
  return win::detail::NewKernelHandle(std::move(snapshot));
}

BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry) { return Step(snapshot, entry, true); }

BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry) { return Step(snapshot, entry, false); }

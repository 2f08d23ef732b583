// FindFirstFile / FindNextFile over a folder listing filtered by a wildcard pattern.
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

#include "fileapi.h"
#include "files/locked_file.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

// One search: the matching paths are collected once at the start, and next indexes the one to hand
// out next. Files created later do not show up.
struct FindState {
  std::vector<fs::path> matches;
  size_t next = 0;
};

// The live searches. A HANDLE is the FindState pointer itself, so membership in this set is what
// tells a valid handle from another value, without dereferencing it. The lock guards the set and
// the states in it.
struct FindHandles {
  std::mutex lock;
  std::set<FindState*> open;
};

FindHandles& Handles() {
  // Never destroyed, so it stays usable while other static objects are torn down at exit.
  static auto* handles = new FindHandles;
  return *handles;
}

// Windows compares names without case; "*.*" matches names without a dot as well.
bool Matches(const std::string& pattern, const std::string& name) {
  if (pattern == "*.*" || pattern == "*") return true;
  // FNM_PERIOD makes a leading dot match only a literal dot: "*.txt" skips ".txt", while "*"
  // returned above and lists dot names too.
  return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0;
}

void Fill(const fs::path& path, LPWIN32_FIND_DATAW data) {
  // Zeroing terminates the shortened name below and leaves attributes, size and time at 0 when
  // stat fails, as for a file removed since the listing.
  std::memset(data, 0, sizeof *data);
  struct stat info;
  if (stat(path.c_str(), &info) == 0) {
    data->dwFileAttributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(info.st_mode & S_IWUSR)) data->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    const auto size = static_cast<uint64_t>(info.st_size);
    data->nFileSizeLow = static_cast<DWORD>(size);
    // A 5 GiB file, 0x140000000 bytes, gives high 1 and low 0x40000000.
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    // Windows file times: 100 ns units since 1601-01-01.
    const uint64_t ticks = (static_cast<uint64_t>(info.st_mtim.tv_sec) + 11644473600ull) * 10000000ull +
                           static_cast<uint64_t>(info.st_mtim.tv_nsec) / 100u;
    // The first cast keeps the low 32 bits. 1970-01-01 is 0x019DB1DED53E8000 ticks: low
    // 0xD53E8000, high 0x019DB1DE.
    data->ftLastWriteTime = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  }
  const std::u16string name = win::ToUtf16(path.filename().string());
  // Longer names are cut so that the last element stays the terminator.
  const size_t n = std::min(name.size(), static_cast<size_t>(MAX_PATH - 1));
  std::memcpy(data->cFileName, name.data(), n * sizeof(char16_t));
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  if (!pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const fs::path full = win::NativePath(win::WideView(pattern));
  // A bare pattern such as "*.txt" searches the current folder.
  const fs::path folder = full.has_parent_path() ? full.parent_path() : fs::path(".");
  const std::string filter = full.filename().string();
  auto state = std::make_unique<FindState>();
  std::error_code error;
  // The error_code forms report failure without throwing. The iterator does not yield "." or "..".
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (Matches(filter, it->path().filename().string())) state->matches.push_back(it->path());
  // Covers both a folder that could not be opened and a listing that broke off midway; matches
  // found so far are dropped.
  if (error) {
    SetLastError(error.value() == ENOENT ? ERROR_PATH_NOT_FOUND : win::detail::ErrorFromErrno(error.value()));
    return INVALID_HANDLE_VALUE;
  }
  if (state->matches.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // Directory order is unspecified; sorting makes the sequence repeatable.
  std::sort(state->matches.begin(), state->matches.end());
  Fill(state->matches[state->next++], data);
  auto& handles = Handles();
  std::lock_guard guard(handles.lock);
  // Inserted while the unique_ptr still owns the state, so it is freed if the insert throws. After
  // release, FindClose is what deletes it.
  handles.open.insert(state.get());
  return state.release();
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
  auto& handles = Handles();
  std::lock_guard guard(handles.lock);
  auto* state = static_cast<FindState*>(find);
  // The pointer is looked up before it is used, and the lock is held through Fill, so a concurrent
  // FindClose cannot delete the state meanwhile.
  if (!handles.open.count(state) || !data) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (state->next >= state->matches.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  Fill(state->matches[state->next++], data);
  return TRUE;
}

BOOL FindClose(HANDLE find) {
  auto& handles = Handles();
  std::lock_guard guard(handles.lock);
  auto* state = static_cast<FindState*>(find);
  // erase returns 0 for a pointer not in the set, so delete runs only on a registered state.
  if (!handles.open.erase(state)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  delete state;
  return TRUE;
}

// GetPrivateProfileString, GetPrivateProfileInt and WritePrivateProfileString. The files
// read are kept in memory: a file is read again only once it changed (its inode, size or
// modification time), so other processes' writes are seen too.
#include <sys/stat.h>
#include <time.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "files/locked_file.h"
#include "profile/profile_text.h"
#include "sysinfoapi.h"
#include "win/text.h"
#include "winbase.h"

namespace {

using win::detail::ProfileText;

std::string ProfilePath(LPCWSTR fileName) {
  const std::string path = win::NativePath(win::WideView(fileName ? fileName : u"win.ini"));
  if (path.find('/') != std::string::npos) return path;
  return win::WindowsFolder() + "/" + path;
}

// Copies a text, cut to size - 1 characters.
DWORD CopyValue(std::u16string_view text, LPWSTR out, DWORD size) {
  const size_t n = text.size() < size ? text.size() : size - 1;
  std::memcpy(out, text.data(), n * sizeof(char16_t));
  out[n] = 0;
  return static_cast<DWORD>(n);
}

// Copies a list of names as NUL-separated texts with a final NUL; when it does not fit,
// the list is cut and the result is size - 2.
DWORD CopyList(const std::vector<std::string>& names, LPWSTR out, DWORD size) {
  std::u16string list;
  for (const auto& name : names) list += win::ToUtf16(name) + u'\0';
  if (size < 2) {
    if (size == 1) out[0] = 0;
    return 0;
  }
  if (list.size() + 1 > size) {
    std::memcpy(out, list.data(), (size - 2) * sizeof(char16_t));
    out[size - 2] = 0;
    out[size - 1] = 0;
    return size - 2;
  }
  std::memcpy(out, list.data(), list.size() * sizeof(char16_t));
  out[list.size()] = 0;
  if (list.empty()) out[1 < size ? 1 : 0] = 0;
  return static_cast<DWORD>(list.size());
}

// A file read, with the status that identified its version.
struct KeptProfile {
  struct stat version {};
  std::optional<ProfileText> text;
};

bool SameVersion(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

std::mutex kept_lock;
std::map<std::string, KeptProfile> kept_profiles;

// A file changed this recently may change again under the same time stamp (file system
// clocks are coarse), so it is read again until it is older.
constexpr int64_t SETTLE_NANOSECONDS = 100'000'000;

bool Settled(const struct stat& version) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const int64_t age = (static_cast<int64_t>(now.tv_sec) - version.st_mtim.tv_sec) * 1'000'000'000LL +
                      (static_cast<int64_t>(now.tv_nsec) - version.st_mtim.tv_nsec);
  return age >= SETTLE_NANOSECONDS;
}

std::optional<ProfileText> ReadProfile(LPCWSTR fileName) {
  const std::string path = ProfilePath(fileName);
  struct stat version {};
  if (stat(path.c_str(), &version) != 0) {
    std::string content;
    win::detail::ReadLocked(path, content);  // for the last error it sets
    return std::nullopt;
  }
  std::lock_guard hold(kept_lock);
  auto kept = kept_profiles.find(path);
  if (kept != kept_profiles.end() && SameVersion(kept->second.version, version)) return kept->second.text;
  // Read after the status was taken: a change in between only costs another read.
  std::string content;
  if (!win::detail::ReadLocked(path, content)) return std::nullopt;
  if (!Settled(version)) {
    kept_profiles.erase(path);
    return ProfileText(content);
  }
  KeptProfile& entry = kept_profiles[path];
  entry.version = version;
  entry.text.emplace(content);
  return entry.text;
}

void ForgetProfile(LPCWSTR fileName) {
  std::lock_guard hold(kept_lock);
  kept_profiles.erase(ProfilePath(fileName));
}

// A value never spans lines: a line break would start keys of its own.
std::string SingleLine(std::u16string_view value) {
  std::string text = win::ToUtf8(value);
  const auto cut = text.find_first_of("\r\n");
  if (cut != std::string::npos) text.resize(cut);
  return text;
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR out, DWORD size,
                               LPCWSTR fileName) {
  if (!out || size == 0) return 0;
  const auto profile = ReadProfile(fileName);
  if (!section) return CopyList(profile ? profile->SectionNames() : std::vector<std::string>{}, out, size);
  const std::string sectionName = win::ToUtf8(win::WideView(section));
  if (!key) return CopyList(profile ? profile->KeyNames(sectionName) : std::vector<std::string>{}, out, size);
  if (profile) {
    if (const auto value = profile->Value(sectionName, win::ToUtf8(win::WideView(key)))) {
      SetLastError(ERROR_SUCCESS);
      return CopyValue(win::ToUtf16(*value), out, size);
    }
  }
  // The default without its trailing blanks.
  std::u16string_view fallback = win::WideView(defaultValue);
  while (!fallback.empty() && fallback.back() == u' ') fallback.remove_suffix(1);
  SetLastError(ERROR_FILE_NOT_FOUND);
  return CopyValue(fallback, out, size);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName) {
  if (!section || !key) return static_cast<UINT>(defaultValue);
  const auto profile = ReadProfile(fileName);
  const auto value = profile ? profile->Value(win::ToUtf8(win::WideView(section)), win::ToUtf8(win::WideView(key)))
                             : std::nullopt;
  if (!value) return static_cast<UINT>(defaultValue);
  // A leading sign, then decimal digits or "0x" and hexadecimal digits; no digits give 0.
  const char* p = value->c_str();
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  unsigned base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  }
  uint32_t result = 0;
  for (;; ++p) {
    unsigned digit;
    if (*p >= '0' && *p <= '9') digit = static_cast<unsigned>(*p - '0');
    else if (base == 16 && *p >= 'a' && *p <= 'f') digit = static_cast<unsigned>(*p - 'a' + 10);
    else if (base == 16 && *p >= 'A' && *p <= 'F') digit = static_cast<unsigned>(*p - 'A' + 10);
    else break;
    result = result * base + digit;
  }
  return negative ? 0u - result : result;
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName) {
  if (!section) {
    // Windows flushes its cache for an all-null call.
    if (!key && !value) {
      ForgetProfile(fileName);
      return TRUE;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string sectionName = win::ToUtf8(win::WideView(section));
  const std::string keyName = key ? win::ToUtf8(win::WideView(key)) : std::string();
  const std::string text = value ? SingleLine(win::WideView(value)) : std::string();
  const DWORD error = win::detail::UpdateLocked(ProfilePath(fileName), [&](std::string& content, bool) {
    ProfileText profile(content);
    const bool changed = !key     ? profile.DeleteSection(sectionName)
                         : !value ? profile.DeleteKey(sectionName, keyName)
                                  : profile.SetValue(sectionName, keyName, text);
    if (changed) content = profile.Text();
    return changed;
  });
  ForgetProfile(fileName);
  SetLastError(error);
  return error == ERROR_SUCCESS;
}

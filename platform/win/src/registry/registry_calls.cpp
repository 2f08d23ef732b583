// The Reg* calls: key handles over paths in the registry file.
#include <cstring>
#include <mutex>
#include <set>

#include "registry/registry_store.h"
#include "shell/desktop_file_types.h"
#include "win/text.h"
#include "winreg.h"

namespace {

using win::detail::RegistryValue;

// Turns registry calls into operations on key paths, which the store functions carry out. KeyPath
// resolves a root or an open handle to its path and SubKeyPath appends the subkey; the value calls
// need KeyPath alone. A handle given out is a pointer to an OpenKey, listed in one locked set from
// RegCreateKeyExW or RegOpenKeyExW until RegCloseKey frees it. It holds just a path, so the key
// behind it is looked up again on use.
struct OpenKey {
  std::string path;
};

struct Handles {
  std::mutex lock;
  std::set<const OpenKey*> open;
};

Handles& TheHandles() {
  static auto* handles = new Handles;
  return *handles;
}

// The root's path; the classes root is the user's classes key, as for a per-user install.
std::optional<std::string> RootPath(HKEY key) {
  if (key == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (key == HKEY_CLASSES_ROOT) return "HKEY_CURRENT_USER\\Software\\Classes";
  if (key == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (key == HKEY_USERS) return "HKEY_USERS";
  return std::nullopt;
}

std::optional<std::string> KeyPath(HKEY key) {
  if (auto root = RootPath(key)) return root;
  auto& handles = TheHandles();
  std::lock_guard guard(handles.lock);
  const auto* open = reinterpret_cast<const OpenKey*>(key);
  // Until the set confirms it, the caller's handle is only compared, not read, so a closed one
  // gives nullopt. The path is then copied under the lock, because RegCloseKey may free the key
  // right after.
  if (!handles.open.count(open)) return std::nullopt;
  return open->path;
}

// The full path of a subkey: separators doubled or at the ends are dropped.
std::optional<std::string> SubKeyPath(HKEY key, LPCWSTR subKey) {
  auto path = KeyPath(key);
  if (!path) return std::nullopt;
  const std::string sub = win::ToUtf8(win::WideView(subKey));
  size_t start = 0;
  while (start < sub.size()) {
    size_t end = sub.find('\\', start);
    if (end == std::string::npos) end = sub.size();
    if (end > start) *path += "\\" + sub.substr(start, end - start);
    start = end + 1;
  }
  return path;
}

HKEY NewHandle(std::string path) {
  auto* open = new OpenKey{std::move(path)};
  auto& handles = TheHandles();
  std::lock_guard guard(handles.lock);
  handles.open.insert(open);
  return reinterpret_cast<HKEY>(open);
}

std::string ValueName(LPCWSTR name) { return win::ToUtf8(win::WideView(name)); }

}  // namespace

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY result,
                        LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  const auto path = SubKeyPath(key, subKey);
  if (!path) return ERROR_INVALID_HANDLE;
  bool created = false;
  // The handle is made only after the store has succeeded, so a failed call leaves nothing to
  // close.
  if (const DWORD error = win::detail::RegistryCreateKey(*path, created); error != ERROR_SUCCESS) return static_cast<LSTATUS>(error);
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = NewHandle(*path);
  return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  const auto path = SubKeyPath(key, subKey);
  if (!path) return ERROR_INVALID_HANDLE;
  // A root opened without a subkey needs no entry in the store; any other path has to exist there.
  if (!RootPath(key) || win::WideLength(subKey) > 0) {
    if (!win::detail::RegistryKeyExists(*path)) return ERROR_FILE_NOT_FOUND;
  }
  *result = NewHandle(*path);
  return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) {
  if (RootPath(key)) return ERROR_SUCCESS;
  auto& handles = TheHandles();
  std::lock_guard guard(handles.lock);
  auto* open = reinterpret_cast<const OpenKey*>(key);
  // Erasing decides who frees the key: a second close finds nothing in the set and returns before
  // the delete.
  if (!handles.open.erase(open)) return ERROR_INVALID_HANDLE;
  delete open;
  return ERROR_SUCCESS;
}

// Handles already open on the deleted path stay listed and still have to be closed.
LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
  if (win::WideLength(subKey) == 0) return ERROR_INVALID_PARAMETER;  // a key never deletes itself
  const auto path = SubKeyPath(key, subKey);
  if (!path) return ERROR_INVALID_HANDLE;
  return static_cast<LSTATUS>(win::detail::RegistryDeleteKey(*path));
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  const auto path = KeyPath(key);
  if (!path) return ERROR_INVALID_HANDLE;
  if (size && !data) return ERROR_INVALID_PARAMETER;
  RegistryValue value{type, std::vector<BYTE>(data, data + size)};
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    // Texts are kept with exactly one terminating NUL, however the caller counted.
    value.data.resize(value.data.size() & ~size_t{1});
    // The letter A with three NULs comes in as 8 bytes, is stripped to 2 and stored as 4; without
    // a NUL it comes in as 2 and is stored as 4 too. An odd last byte, half a character, was cut
    // off above.
    while (value.data.size() >= 2 && value.data[value.data.size() - 1] == 0 && value.data[value.data.size() - 2] == 0)
      value.data.resize(value.data.size() - 2);
    value.data.insert(value.data.end(), {0, 0});
  }
  const DWORD written = win::detail::RegistryWrite(*path, ValueName(name), value);
  if (written == ERROR_SUCCESS && type == REG_SZ && ValueName(name).empty()) {
    // The terminator added above keeps this from going below zero: 4 bytes give 4 / 2 - 1 = 1
    // character.
    std::u16string text(value.data.size() / 2 - 1, u'\0');  // without the terminating NUL
    std::memcpy(text.data(), value.data.data(), text.size() * 2);
    win::detail::OnRegistryDefaultValue(*path, text);
  }
  return static_cast<LSTATUS>(written);
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  const auto path = KeyPath(key);
  if (!path) return ERROR_INVALID_HANDLE;
  if (data && !size) return ERROR_INVALID_PARAMETER;
  const auto value = win::detail::RegistryRead(*path, ValueName(name));
  if (!value) return ERROR_FILE_NOT_FOUND;
  if (type) *type = value->type;
  const auto needed = static_cast<DWORD>(value->data.size());
  if (!size) return ERROR_SUCCESS;
  // With null data the call only reports the size: a caller learns that a two-letter text needs 6
  // bytes, then calls again with that much room. When the buffer is too small, type and size are
  // still filled in.
  if (data && *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (data && needed) std::memcpy(data, value->data.data(), needed);  // an empty value has no bytes at all
  *size = needed;
  return ERROR_SUCCESS;
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name) {
  const auto path = KeyPath(key);
  if (!path) return ERROR_INVALID_HANDLE;
  // An empty name means the key's default value, as in RegSetValueExW.
  return static_cast<LSTATUS>(win::detail::RegistryDeleteValue(*path, ValueName(name)));
}

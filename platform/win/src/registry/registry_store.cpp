// The registry file on the locked ini-file store.
#include "registry/registry_store.h"

#include <sys/stat.h>

#include <filesystem>

#include "errhandlingapi.h"
#include "files/locked_file.h"
#include "profile/profile_text.h"
#include "sysinfoapi.h"

namespace win::detail {
namespace {

// Characters that would change the meaning of an ini line are written as %XX.
std::string EscapeName(const std::string& name) {
  // Each byte is tested on its own, and a backslash is not escaped, so a key path keeps its
  // separators. That is what lets HasSubKeys match by prefix.
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    // As an unsigned value, a byte of 0x80 or more is not taken for a control character and passes
    // through unchanged.
    const auto c = static_cast<unsigned char>(name[i]);
    // A blank counts only at either end: " a b" becomes "%20a b".
    const bool edgeBlank = (c == ' ' || c == '\t') && (i == 0 || i + 1 == name.size());
    // The percent sign is escaped too, so a name that literally holds "%3D" is stored as "%253D"
    // and stays distinct from "=".
    if (c < 0x20 || c == '=' || c == '[' || c == ']' || c == ';' || c == '%' || c == '"' || edgeBlank) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out.empty() ? "@" : out;  // "@" is the default value
}

// The digits must stay lower case, because Decode accepts no upper-case ones. The bytes 0F A0 give
// "0fa0".
std::string HexBytes(const std::vector<BYTE>& data) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (BYTE b : data) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// "type:hex" inside quotes, so blanks at either end survive.
std::string Encode(const RegistryValue& value) { return "\"" + std::to_string(value.type) + ":" + HexBytes(value.data) + "\""; }

// Reverses Encode on text without its quotes: "4:01000000" gives type 4 and the bytes 01 00 00 00.
// "1:" is valid and gives empty data.
std::optional<RegistryValue> Decode(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos || (text.size() - colon - 1) % 2 != 0) return std::nullopt;
  RegistryValue value{0, {}};
  try {
    // stoul throws when no number stands before the colon or when it is out of range; either way
    // the value counts as unreadable.
    value.type = static_cast<DWORD>(std::stoul(text.substr(0, colon)));
  } catch (...) {
    return std::nullopt;
  }
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (size_t i = colon + 1; i + 1 < text.size(); i += 2) {
    const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
    // One bad digit rejects the whole value, so a caller never gets part of the data.
    if (hi < 0 || lo < 0) return std::nullopt;
    value.data.push_back(static_cast<BYTE>(hi * 16 + lo));
  }
  return value;
}

// A failed read gives nullopt, which the readers below report in the same way as a missing key or
// value.
std::optional<ProfileText> ReadStore() {
  std::string content;
  if (!ReadLocked(RegistryFile(), content)) return std::nullopt;
  return ProfileText(content);
}

// Runs edit on the parsed store inside UpdateLocked's callback. The new text replaces the content
// only when edit returns true.
DWORD Update(const std::function<bool(ProfileText&)>& edit) {
  std::error_code ignored;
  // The folder has to exist before the file can be created in it. An error here is dropped, and
  // callers see only UpdateLocked's result.
  std::filesystem::create_directories(std::filesystem::path(RegistryFile()).parent_path(), ignored);
  return UpdateLocked(RegistryFile(), [&](std::string& content, bool) {
    ProfileText store(content);
    if (!edit(store)) return false;
    content = store.Text();
    return true;
  });
}

bool HasSubKeys(const ProfileText& store, const std::string& keyPath) {
  // The closing backslash keeps siblings apart: "A\B\" matches "A\B\C" but not "A\BC".
  const std::string prefix = EscapeName(keyPath) + "\\";
  for (const auto& section : store.SectionNames())
    if (section.size() > prefix.size() && StartsWithName(section, prefix)) return true;
  return false;
}

}  // namespace

std::string RegistryFile() { return UserConfigFolder() + "/registry.ini"; }

// A key also exists through its subkeys: a section "A\B" makes "A" exist without a section of its
// own.
bool RegistryKeyExists(const std::string& keyPath) {
  const auto store = ReadStore();
  return store && (store->HasSection(EscapeName(keyPath)) || HasSubKeys(*store, keyPath));
}

std::optional<RegistryValue> RegistryRead(const std::string& keyPath, const std::string& name) {
  const auto store = ReadStore();
  if (!store) return std::nullopt;
  const auto text = store->Value(EscapeName(keyPath), EscapeName(name));
  return text ? Decode(*text) : std::nullopt;
}

DWORD RegistryCreateKey(const std::string& keyPath, bool& created) {
  created = !RegistryKeyExists(keyPath);
  if (!created) return ERROR_SUCCESS;
  return Update([&](ProfileText& store) { return store.AddSection(EscapeName(keyPath)); });
}

DWORD RegistryWrite(const std::string& keyPath, const std::string& name, const RegistryValue& value) {
  return Update([&](ProfileText& store) { return store.SetValue(EscapeName(keyPath), EscapeName(name), Encode(value)); });
}

DWORD RegistryDeleteValue(const std::string& keyPath, const std::string& name) {
  if (!RegistryRead(keyPath, name)) return ERROR_FILE_NOT_FOUND;
  return Update([&](ProfileText& store) { return store.DeleteKey(EscapeName(keyPath), EscapeName(name)); });
}

DWORD RegistryDeleteKey(const std::string& keyPath) {
  if (!RegistryKeyExists(keyPath)) return ERROR_FILE_NOT_FOUND;
  DWORD result = ERROR_SUCCESS;
  // The subkey test runs on the same text that is being edited, and its refusal leaves the
  // callback through result.
  const DWORD error = Update([&](ProfileText& store) {
    if (HasSubKeys(store, keyPath)) {
      result = ERROR_ACCESS_DENIED;  // as Windows: subkeys go first
      return false;
    }
    return store.DeleteSection(EscapeName(keyPath));
  });
  // An error from the file update takes precedence over the refusal.
  return error != ERROR_SUCCESS ? error : result;
}

}  // namespace win::detail

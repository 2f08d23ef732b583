// The registry file: each key is a section named by its full path, as in
// "HKEY_CURRENT_USER\SOFTWARE\classes", each value a line "name=type:hex bytes".
// Names compare without ASCII case.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "minwindef.h"

namespace win::detail {

struct RegistryValue {
  DWORD type;
  std::vector<BYTE> data;
};

std::string RegistryFile();

// Reads; nullopt when the key or value is absent.
bool RegistryKeyExists(const std::string& keyPath);
std::optional<RegistryValue> RegistryRead(const std::string& keyPath, const std::string& name);

// Writes, each one locked read-modify-write of the file; Windows error codes.
DWORD RegistryCreateKey(const std::string& keyPath, bool& created);
DWORD RegistryWrite(const std::string& keyPath, const std::string& name, const RegistryValue& value);
DWORD RegistryDeleteValue(const std::string& keyPath, const std::string& name);
DWORD RegistryDeleteKey(const std::string& keyPath);

}  // namespace win::detail

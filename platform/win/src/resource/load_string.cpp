// LoadString over the module string tables.
#include <algorithm>
#include <cstring>
#include <string>

#include "libloaderapi.h"
#include "win/resources.h"
#include "winnls.h"

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size) {
  const auto* entry = win::res::FindString(instance, id);
  if (!buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (size == 0) {  // the caller receives a pointer to the table's text
    *reinterpret_cast<LPCWSTR*>(buffer) = entry ? entry->text : nullptr;
    if (!entry) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return entry ? static_cast<int>(entry->length) : 0;
  }
  if (size < 0 || !entry) {
    buffer[0] = 0;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  const int n = std::min<int>(static_cast<int>(entry->length), size - 1);
  std::memcpy(buffer, entry->text, static_cast<size_t>(n) * sizeof(WCHAR));
  buffer[n] = 0;
  return n;
}

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  const auto* entry = win::res::FindString(instance, id);
  if (!buffer || size <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!entry) {
    buffer[0] = 0;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  // Converted to the machine's ANSI code page, character by character, so that a cut
  // never splits a multi-byte character.
  std::string out;
  const std::u16string_view text(entry->text, entry->length);
  for (size_t i = 0; i < text.size();) {
    const size_t units = (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size()) ? 2 : 1;
    const std::string bytes = win::FromWide(CP_ACP, text.substr(i, units));
    if (out.size() + bytes.size() > static_cast<size_t>(size - 1)) break;
    out += bytes;
    i += units;
  }
  std::memcpy(buffer, out.data(), out.size());
  buffer[out.size()] = 0;
  return static_cast<int>(out.size());
}

// The desktop side of file-type registration, called by the registry when a key's
// default value is written.
#pragma once
#include <string>

namespace win::detail {

// When desktop file types are on and the key is an extension's open command in the
// user's classes key, writes the extension's MIME type and desktop entry.
void OnRegistryDefaultValue(const std::string& keyPath, const std::u16string& text);

}  // namespace win::detail

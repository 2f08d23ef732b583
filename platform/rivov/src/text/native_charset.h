// The machine's native character set: an ICU converter name from the environment
// (rivov.ini "NativeCharSet"), Windows-1252 when unset or unknown to ICU.
#pragma once
#include <string>

namespace rivov {

inline constexpr const char* kNativeCharSetVariable = "NativeCharSet";
inline constexpr const char* kDefaultNativeCharSet = "windows-1252";

// The converter name the environment gives for the native set, or the default.
std::string NativeCharSetName();

}  // namespace rivov

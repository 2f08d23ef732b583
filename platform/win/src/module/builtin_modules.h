// The built-in modules behind LoadLibrary: lookups by name and handle, reference counts.
#pragma once
#include <string>
#include <string_view>

#include "libloaderapi.h"

namespace win::detail {

// The built-in module of that name (any folder, any case), or null.
HMODULE FindBuiltin(std::u16string_view moduleName);
bool IsBuiltin(HMODULE module);

// Loading counts references; a module is "loaded" while its count is above zero.
void AddBuiltinReference(HMODULE module);
bool ReleaseBuiltinReference(HMODULE module);
bool BuiltinLoaded(HMODULE module);

FARPROC BuiltinExport(HMODULE module, std::string_view name);
std::string BuiltinFilePath(HMODULE module);

}  // namespace win::detail

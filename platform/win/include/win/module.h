// The module layer behind LoadLibrary: which module holds an address, which module the
// calling code lives in, where libraries are searched, and switches for tests.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "minwindef.h"
#include "win/api.h"

namespace win {

// The module (shared library or program) whose image contains the address; NULL if none.
WIN_EXPORT HMODULE ModuleFromAddress(const void* address);

namespace detail {
// One anchor per translation unit, so its address lies in the module that includes this.
[[maybe_unused]] static const char kModuleAnchor = 0;
}  // namespace detail

// The module that the calling code is compiled into (internal linkage, so no other
// module's copy can ever answer).
static inline HMODULE ThisModule() { return ModuleFromAddress(&detail::kModuleAnchor); }

// The shared-library file name that a Windows module name loads ("ndbvarix.dll" ->
// "libndbvarix.so"); names in the override table win over the rule.
WIN_EXPORT std::string SharedLibraryName(std::u16string_view moduleName);
WIN_EXPORT void SetSharedLibraryName(std::u16string_view moduleName, std::string_view fileName);

// Folders searched for bare names, in order: the program's folder, then the suite's
// library folder (where this substitute lives). Tests may replace the list.
WIN_EXPORT std::vector<std::string> ModuleSearchFolders();
WIN_EXPORT void SetModuleSearchFolders(std::vector<std::string> folders);

// GetModuleHandle answers from this table first (a handle: loaded as that module; NULL:
// not loaded), for tests that need a library present or absent without loading it.
WIN_EXPORT void SetLoadedOverride(std::u16string_view moduleName, HMODULE answer);
WIN_EXPORT void ResetLoadedOverrides();

// The process command line reported by GetCommandLine; the real one unless injected.
WIN_EXPORT void SetCommandLine(std::u16string_view commandLine);
// The command line after the program name (quoted or not) and the blanks behind it: what
// a wide-character program entry receives as its command line.
WIN_EXPORT std::u16string CommandLineArguments();

// The full path of the module's file (the program for NULL); empty if unknown.
WIN_EXPORT std::string ModuleFilePath(HMODULE module);

// Built-in modules live only inside the process: LoadLibrary finds one by name when no
// library file of that name exists. They carry strings and exports given at run time,
// e.g. the platform's string library with its release text as string 1. "winhlp32.exe"
// is built in, with the hand cursor 106.
WIN_EXPORT HMODULE DefineBuiltinModule(std::u16string_view moduleName);
WIN_EXPORT void SetBuiltinString(HMODULE module, UINT id, std::u16string_view text);
WIN_EXPORT void SetBuiltinExport(HMODULE module, std::string_view name, void (*entry)());

}  // namespace win

// Exports a function under a stdcall-decorated name ("_Name@bytes"). ELF names cannot hold
// "@", so the decorated name is spelt with "$" in the image; GetProcAddress knows the rule.
#define WIN_DECORATED_EXPORT(name, bytes) __asm__("_" #name "$" #bytes)

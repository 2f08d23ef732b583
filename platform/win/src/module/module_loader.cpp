// LoadLibrary, FreeLibrary, GetProcAddress and GetModuleHandle on the dynamic loader.
// Bare names are searched only in the module search folders, so neither the current
// folder nor the loader's own search path can supply a library.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>

#include "libloaderapi.h"
#include "module/builtin_modules.h"
#include "win/module.h"
#include "win/text.h"

namespace {

// The test switch of a module that can hide some of its by-name entry points.
constexpr const char* kHiddenExportQuery = "SubstituteExportHidden";
using HiddenExportQuery = int (*)(const char*);

struct LoadedOverrides {
  std::mutex lock;
  std::map<std::u16string, HMODULE> answers;  // lower-case .so file name -> answer
};

LoadedOverrides& Overrides() {
  static auto* overrides = new LoadedOverrides;
  return *overrides;
}

bool HasFolder(const std::string& path) { return path.find('/') != std::string::npos; }

std::string Folder(const std::string& path) { return path.substr(0, path.find_last_of('/')); }

// The files a name may load, in order. A path names its folder; a relative path is
// refused, since it would resolve against the current folder.
std::vector<std::string> Candidates(std::u16string_view name) {
  const std::string native = win::NativePath(name);
  const std::string file = win::SharedLibraryName(name);
  if (HasFolder(native)) {
    if (native.front() != '/') return {};
    return {Folder(native) + "/" + file, native};
  }
  std::vector<std::string> candidates;
  for (const auto& folder : win::ModuleSearchFolders()) candidates.push_back(folder + "/" + file);
  return candidates;
}

HMODULE Open(const std::string& path, int mode) {
  return reinterpret_cast<HMODULE>(dlopen(path.c_str(), mode));
}

// The symbol only when the module itself defines it (dlsym also searches dependencies).
void* OwnSymbol(HMODULE module, const std::string& name) {
  void* address = dlsym(module, name.c_str());
  if (!address || win::ModuleFromAddress(address) != module) return nullptr;
  return address;
}

bool IsHidden(HMODULE module, const std::string& name) {
  auto query = reinterpret_cast<HiddenExportQuery>(OwnSymbol(module, kHiddenExportQuery));
  return query && query(name.c_str()) != 0;
}

// "_Name@8" -> "Name"; empty when the name is not stdcall-decorated.
std::string PlainName(const std::string& name) {
  const auto at = name.rfind('@');
  if (name.size() < 3 || name[0] != '_' || at == std::string::npos || at < 2 || at + 1 == name.size()) return {};
  for (size_t i = at + 1; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return {};
  return name.substr(1, at - 1);
}

// The names an export may carry in the image, in lookup order: as asked, the decorated
// name in its image spelling, then the plain name.
std::vector<std::string> ImageNames(const std::string& name) {
  std::vector<std::string> names{name};
  const std::string plain = PlainName(name);
  if (!plain.empty()) {
    std::string spelt = name;
    spelt[spelt.rfind('@')] = '$';
    names.push_back(spelt);
    names.push_back(plain);
  }
  return names;
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR fileName) {
  const std::u16string_view name = win::WideView(fileName);
  if (name.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  for (const auto& path : Candidates(name)) {
    if (access(path.c_str(), R_OK) != 0) continue;
    if (HMODULE module = Open(path, RTLD_NOW | RTLD_LOCAL)) {
      SetLastError(ERROR_SUCCESS);
      return module;
    }
  }
  if (HMODULE builtin = win::detail::FindBuiltin(name)) {
    win::detail::AddBuiltinReference(builtin);
    SetLastError(ERROR_SUCCESS);
    return builtin;
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

HMODULE LoadLibraryA(LPCSTR fileName) {
  const std::u16string wide = win::ToUtf16(fileName ? fileName : "");
  return LoadLibraryW(wide.c_str());
}

BOOL FreeLibrary(HMODULE module) {
  if (win::detail::IsBuiltin(module)) {
    if (win::detail::ReleaseBuiltinReference(module)) return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!module || module == GetModuleHandleW(nullptr) || dlclose(module) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  if (!module) module = GetModuleHandleW(nullptr);
  if (!procName || IS_INTRESOURCE(procName)) {  // exports by ordinal are not served
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  if (win::detail::IsBuiltin(module)) {
    FARPROC entry = win::detail::BuiltinExport(module, procName);
    SetLastError(entry ? ERROR_SUCCESS : ERROR_PROC_NOT_FOUND);
    return entry;
  }
  for (const auto& name : ImageNames(procName)) {
    void* address = OwnSymbol(module, name);
    if (!address) continue;
    if (IsHidden(module, procName) || IsHidden(module, name)) break;
    SetLastError(ERROR_SUCCESS);
    return reinterpret_cast<FARPROC>(address);
  }
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
  if (!moduleName) {
    static HMODULE program = reinterpret_cast<HMODULE>(dlopen(nullptr, RTLD_LAZY));
    return program;
  }
  const std::u16string_view name = win::WideView(moduleName);
  const std::u16string file = win::ToUtf16(win::SharedLibraryName(name));
  {
    auto& overrides = Overrides();
    std::lock_guard guard(overrides.lock);
    if (auto it = overrides.answers.find(file); it != overrides.answers.end()) {
      SetLastError(it->second ? ERROR_SUCCESS : ERROR_MOD_NOT_FOUND);
      return it->second;
    }
  }
  std::vector<std::string> candidates = Candidates(name);
  candidates.push_back(win::ToUtf8(file));  // a library the loader brought in as a dependency
  for (const auto& path : candidates) {
    // RTLD_NOLOAD never maps a file; it only counts a reference, which is given back.
    if (HMODULE module = Open(path, RTLD_LAZY | RTLD_NOLOAD)) {
      dlclose(module);
      SetLastError(ERROR_SUCCESS);
      return module;
    }
  }
  if (HMODULE builtin = win::detail::FindBuiltin(name); builtin && win::detail::BuiltinLoaded(builtin)) {
    SetLastError(ERROR_SUCCESS);
    return builtin;
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (!moduleName) return GetModuleHandleW(nullptr);
  const std::u16string wide = win::ToUtf16(moduleName);
  return GetModuleHandleW(wide.c_str());
}

namespace win {

void SetLoadedOverride(std::u16string_view moduleName, HMODULE answer) {
  auto& overrides = Overrides();
  std::lock_guard guard(overrides.lock);
  overrides.answers[ToUtf16(SharedLibraryName(moduleName))] = answer;
}

void ResetLoadedOverrides() {
  auto& overrides = Overrides();
  std::lock_guard guard(overrides.lock);
  overrides.answers.clear();
}

}  // namespace win

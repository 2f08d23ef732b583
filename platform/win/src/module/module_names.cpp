// Which file a Windows module name loads, and which folders are searched for it.
#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

#include "win/module.h"
#include "win/text.h"

namespace win {
namespace {

// Maps a Windows module name to the file name of a shared library and keeps the folders to search
// for it. SharedLibraryName and SetSharedLibraryName reduce a name to its lower-case base name in
// the same way, so an override matches whatever folder or case the caller writes. Overrides and
// folders share one record and one lock.
struct NameTables {
  std::mutex lock;
  std::map<std::u16string, std::string> overrides;  // lower-case module name -> file name
  std::vector<std::string> folders;                  // empty: the default folders
};

NameTables& Tables() {
  static auto* tables = new NameTables;  // never destroyed: modules unload after exit handlers
  return *tables;
}

std::u16string BaseName(std::u16string_view name) {
  const auto slash = name.find_last_of(u"\\/");
  return std::u16string(slash == std::u16string_view::npos ? name : name.substr(slash + 1));
}

bool EndsWith(std::u16string_view text, std::u16string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::vector<std::string> DefaultFolders() {
  std::vector<std::string> folders;
  // Null stands for the program, so its folder comes first, and LoadLibraryW tries the folders in
  // this order.
  for (HMODULE module : {HMODULE(nullptr), ThisModule()}) {
    const std::string file = ModuleFilePath(module);
    if (file.empty()) continue;
    const std::string folder = std::filesystem::path(file).parent_path().string();
    if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  return folders;
}

}  // namespace

std::string SharedLibraryName(std::u16string_view moduleName) {
  std::u16string base = LowerAscii(BaseName(moduleName));
  {
    auto& tables = Tables();
    std::lock_guard guard(tables.lock);
    // Looked up before the extension is cut, so foo and foo.dll are separate overrides.
    if (auto it = tables.overrides.find(base); it != tables.overrides.end()) return it->second;
  }
  if (EndsWith(base, u".so")) return ToUtf8(base);
  if (EndsWith(base, u".dll") || EndsWith(base, u".exe")) base.resize(base.size() - 4);
  // C:\App\Foo.DLL is reduced to foo.dll, then to foo, and gives libfoo.so.
  return "lib" + ToUtf8(base) + ".so";
}

void SetSharedLibraryName(std::u16string_view moduleName, std::string_view fileName) {
  auto& tables = Tables();
  std::lock_guard guard(tables.lock);
  tables.overrides[LowerAscii(BaseName(moduleName))] = std::string(fileName);
}

std::vector<std::string> ModuleSearchFolders() {
  auto& tables = Tables();
  std::lock_guard guard(tables.lock);
  // DefaultFolders runs with the lock held, and the lock is not recursive, so nothing it calls may
  // come back here or to SharedLibraryName.
  if (tables.folders.empty()) tables.folders = DefaultFolders();
  return tables.folders;
}

void SetModuleSearchFolders(std::vector<std::string> folders) {
  auto& tables = Tables();
  std::lock_guard guard(tables.lock);
  // An empty list brings the default folders back at the next ModuleSearchFolders.
  tables.folders = std::move(folders);
}

}  // namespace win

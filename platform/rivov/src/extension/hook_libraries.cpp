// Loading and unloading the hook libraries. A name maps to the suite's shared library of
// that name, looked up in the program's folder and then in the platform library's
// folder, never in the current folder; a name that is a path, a library that does not
// load and one without MainEntryPoint are skipped with a console line.
#include "extension/hook_libraries.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>

#include "environment/data_dir.h"
#include "rivov/environment.h"
#include "rivov/runtime.h"

namespace rivov {
namespace {

enum class LoadState { kNone, kLoading, kLoaded };

struct Registry {
  std::recursive_mutex load_lock;  // held while libraries load or unload
  std::atomic<LoadState> state{LoadState::kNone};
  std::mutex list_lock;  // guards `libraries` only, never held during a callback
  HookSnapshot libraries;
};

Registry& TheRegistry() {
  static auto* registry = new Registry;  // never destroyed: hooks may run during exit
  return *registry;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> ConfiguredNames() {
  char list[1024] = {};
  EnvironmentGetText(EXTMGR_ADDINS_VARIABLE, list, sizeof list);
  std::vector<std::string> names;
  std::string text = list;
  for (size_t start = 0; start <= text.size();) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string name = Trimmed(text.substr(start, comma - start));
    if (!name.empty()) names.push_back(name);
    start = comma + 1;
  }
  return names;
}

std::string FolderOf(const std::string& file) { return std::filesystem::path(file).parent_path().string(); }

// The program's folder, then the platform library's.
std::vector<std::string> SearchFolders() {
  std::vector<std::string> folders;
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) folders.push_back(FolderOf(program.string()));
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&HookLibraryFile), &info) && info.dli_fname) {
    std::string folder = FolderOf(std::filesystem::absolute(info.dli_fname, error).string());
    if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  }
  return folders;
}

void Skip(const std::string& name, const char* why) {
  ConsoleLogLine(("Extension manager: " + name + " not loaded: " + why).c_str());
}

void* OpenLibrary(const std::string& file) {
  for (const std::string& folder : SearchFolders()) {
    const std::string path = folder + "/" + file;
    if (access(path.c_str(), R_OK) != 0) continue;
    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
  }
  return nullptr;
}

// Loads one library and runs its MainEntryPoint; null when it was skipped.
std::shared_ptr<HookLibrary> Load(const std::string& name, uint32_t place) {
  const std::string file = HookLibraryFile(name);
  if (file.empty()) {
    Skip(name, "a hook library is named without a path");
    return nullptr;
  }
  void* module = OpenLibrary(file);
  if (!module) {
    Skip(name, "the library cannot be loaded");
    return nullptr;
  }
  auto entry = reinterpret_cast<EMMAINENTRYPROC>(dlsym(module, EXTMGR_ENTRY_POINT));
  if (!entry) {
    Skip(name, "the library has no MainEntryPoint");
    dlclose(module);
    return nullptr;
  }
  auto library = std::make_shared<HookLibrary>();
  library->name = name;
  library->module = module;
  library->vector.size = sizeof(EMHOOKVECTOR);
  library->vector.library = place;
  if (STATUS status = entry(&library->vector)) {
    // The library keeps whatever slots it filled: it stays loaded, as its hooks may be
    // half installed; a console line says so.
    ConsoleLogLine(("Extension manager: " + name + " answered status " + std::to_string(status)).c_str());
  }
  return library;
}

}  // namespace

std::string HookLibraryFile(const std::string& name) {
  if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..") return {};
  std::string base = name;
  std::transform(base.begin(), base.end(), base.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto ends_with = [&](std::string_view tail) {
    return base.size() > tail.size() && base.compare(base.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (ends_with(".so")) return base;
  if (ends_with(".dll")) base.resize(base.size() - 4);
  return "lib" + base + ".so";
}

void LoadHookLibraries() {
  Registry& registry = TheRegistry();
  if (registry.state.load() == LoadState::kLoaded) return;
  std::lock_guard guard(registry.load_lock);
  if (registry.state.load() != LoadState::kNone) return;  // loaded meanwhile, or a MainEntryPoint calling back
  registry.state = LoadState::kLoading;
  uint32_t place = 0;
  for (const std::string& name : ConfiguredNames()) {
    std::shared_ptr<HookLibrary> library = Load(name, place + 1);
    if (!library) continue;
    ++place;
    std::lock_guard list_guard(registry.list_lock);
    registry.libraries.push_back(std::move(library));
  }
  registry.state = LoadState::kLoaded;
}

void UnloadHookLibraries() {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.load_lock);
  HookSnapshot libraries;
  {
    std::lock_guard list_guard(registry.list_lock);
    libraries.swap(registry.libraries);
  }
  for (const auto& library : libraries) {
    if (library->vector.termination) library->vector.termination(&library->vector);
  }
  for (const auto& library : libraries) dlclose(library->module);
  registry.state = LoadState::kNone;
}

HookSnapshot LoadedHooks() {
  Registry& registry = TheRegistry();
  std::lock_guard list_guard(registry.list_lock);
  return registry.libraries;
}

}  // namespace rivov

// Loading and unloading the hook libraries: a name that is a path, a library that does
// not load and one without MainEntryPoint are skipped with a console line.
#include "extension/hook_libraries.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

#include "extension/suite_library.h"
#include "rivov/environment.h"
#include "rivov/hosts.h"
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

void Skip(const std::string& name, const char* why) {
  ConsoleLogLine(("Extension manager: " + name + " not loaded: " + why).c_str());
}

// Loads one library and runs its MainEntryPoint; null when it was skipped.
std::shared_ptr<HookLibrary> Load(const std::string& name, uint32_t place) {
  void* module = nullptr;
  if (STATUS status = LoadSuiteLibrary(name, &module)) {
    Skip(name, status == STATUS_HOST_NAME_INVALID ? "the name holds a path" : "the library cannot be loaded");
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

// Declared externals: finding the library and calling through a function type with the
// number of arguments the declaration gives.
#include "script_run/external_call.h"

#include <dlfcn.h>

#include <array>
#include <map>
#include <mutex>
#include <utility>

#include "extension/hook_libraries.h"
#include "extension/suite_library.h"
#include "rivov/agent.h"

namespace rivov::script {
namespace {

// The hook library of that name when the extension manager loaded one, else the library
// loaded here (kept loaded for the process).
void* LibraryModule(const std::string& library) {
  const std::string file = SuiteLibraryFile(library);
  if (file.empty()) return nullptr;
  for (const auto& hook : LoadedHooks())
    if (SuiteLibraryFile(hook->name) == file) return hook->module;
  static std::mutex lock;
  static std::map<std::string, void*> loaded;
  std::lock_guard<std::mutex> guard(lock);
  auto found = loaded.find(file);
  if (found != loaded.end()) return found->second;
  void* module = nullptr;
  if (LoadSuiteLibrary(library, &module)) return nullptr;
  return loaded.emplace(file, module).first->second;
}

// The call with N arguments: `entry` taken as a C function of N uint32_t parameters.
template <size_t... I>
uint32_t CallWith(void* entry, const uint32_t* arguments, std::index_sequence<I...>) {
  using Function = uint32_t (*)(decltype(I, uint32_t{})...);
  return reinterpret_cast<Function>(entry)(arguments[I]...);
}

using Caller = uint32_t (*)(void*, const uint32_t*);
template <size_t... N>
constexpr std::array<Caller, sizeof...(N)> Callers(std::index_sequence<N...>) {
  return {[](void* entry, const uint32_t* arguments) {
    return CallWith(entry, arguments, std::make_index_sequence<N>());
  }...};
}
constexpr auto kCallers = Callers(std::make_index_sequence<kMaxExternalArguments + 1>());

}  // namespace

STATUS CallExternal(const std::string& library, const std::string& entry, const std::vector<uint32_t>& arguments,
                    uint32_t* result) {
  if (arguments.size() > kMaxExternalArguments) return STATUS_SCRIPT_EXTERNAL;
  void* module = LibraryModule(library);
  void* function = module ? dlsym(module, entry.c_str()) : nullptr;
  if (!function) return STATUS_SCRIPT_EXTERNAL;
  const uint32_t answer = kCallers[arguments.size()](function, arguments.data());
  if (result) *result = answer;
  return NOERROR;
}

}  // namespace rivov::script

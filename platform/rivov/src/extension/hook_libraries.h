// The hook libraries of the process: loaded from rivov.ini's list at the first start of
// the runtime, each with its vector, and unloaded at RuntimeTerminate. Callers take a
// snapshot and call the slots without any lock of the platform held.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "rivov/extension.h"

namespace rivov {

struct HookLibrary {
  std::string name;
  void* module = nullptr;  // dlopen handle
  EMHOOKVECTOR vector{};
};

using HookSnapshot = std::vector<std::shared_ptr<HookLibrary>>;

// Loads the libraries once per process (until UnloadHookLibraries); a call made while
// the loading runs (from a MainEntryPoint) returns at once.
void LoadHookLibraries();
// Calls every termination slot and unloads the libraries.
void UnloadHookLibraries();
// The loaded libraries in load order (empty before loading).
HookSnapshot LoadedHooks();

}  // namespace rivov

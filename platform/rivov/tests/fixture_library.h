// The fixture libraries as the tests see them: loaded from the test program's folder as
// the platform loads them (so the same instance), with what their entries saw.
#pragma once
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "entry_fixtures.h"
#include "hook_fixture.h"

// The folder of the running test program, where the fixture libraries are built.
inline std::string ProgramFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// `file` loaded, and the record of what it saw through its export `seen_entry`.
template <class Seen>
class FixtureLibrary {
 public:
  FixtureLibrary(const char* file, const char* seen_entry) {
    module_ = dlopen((ProgramFolder() + "/" + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(module_, nullptr) << dlerror();
    if (!module_) return;
    seen_ = reinterpret_cast<Seen* (*)()>(dlsym(module_, seen_entry))();
  }
  ~FixtureLibrary() {
    if (module_) dlclose(module_);
  }
  FixtureLibrary(const FixtureLibrary&) = delete;
  FixtureLibrary& operator=(const FixtureLibrary&) = delete;

  const Seen& seen() const { return *seen_; }
  void* module() const { return module_; }

 private:
  void* module_ = nullptr;
  Seen* seen_ = nullptr;
};

// The hook library, with its record cleared.
class FixtureHookLibrary : public FixtureLibrary<HookFixtureSeen> {
 public:
  FixtureHookLibrary() : FixtureLibrary("libnhkrvfix.so", "HookFixtureSeenGet") {
    if (module()) reinterpret_cast<HookFixtureResetProc>(dlsym(module(), "HookFixtureReset"))();
  }
};

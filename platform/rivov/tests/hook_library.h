// The fixture hook library as the tests see it: loaded by name as the platform loads it
// (the same instance), with what its callbacks saw.
#pragma once
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hook_fixture.h"

// The folder of the running test program, where the fixture libraries are built.
inline std::string ProgramFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

class FixtureHookLibrary {
 public:
  FixtureHookLibrary() {
    module_ = dlopen((ProgramFolder() + "/libnhkrvfix.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(module_, nullptr) << dlerror();
    if (!module_) return;
    seen_ = reinterpret_cast<HookFixtureSeenProc>(dlsym(module_, "HookFixtureSeenGet"))();
    reinterpret_cast<HookFixtureResetProc>(dlsym(module_, "HookFixtureReset"))();
  }
  ~FixtureHookLibrary() {
    if (module_) dlclose(module_);
  }
  FixtureHookLibrary(const FixtureHookLibrary&) = delete;
  FixtureHookLibrary& operator=(const FixtureHookLibrary&) = delete;

  const HookFixtureSeen& seen() const { return *seen_; }

 private:
  void* module_ = nullptr;
  HookFixtureSeen* seen_ = nullptr;
};

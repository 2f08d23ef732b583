// The scripted driver of a program that has none of its own: a library the environment
// names, loaded once at the first modal loop, installs it.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "dialog_window.h"

void StartDriverScript() {
  static bool tried = false;
  if (tried) return;
  tried = true;
  const char* path = std::getenv(DRIVER_SCRIPT_VARIABLE);
  if (!path || !*path) return;
  void* script = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  auto start = script ? reinterpret_cast<void (*)()>(dlsym(script, DRIVER_SCRIPT_ENTRY)) : nullptr;
  if (!start) {
    std::fprintf(stderr, "%s: cannot start the driver script %s\n", DRIVER_SCRIPT_VARIABLE, path);
    return;
  }
  start();  // the library stays loaded: its driver runs until the program ends
}

// The scripted driver of a program that has none of its own: a library the environment
// names, loaded once at the first modal loop, box or common dialog, installs it. A script
// named but not found ends the program: its windows would otherwise wait for a driver that
// never comes.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "afxdriver.h"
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
    const char* why = dlerror();
    std::fprintf(stderr, "%s: cannot start the driver script %s: %s\n", DRIVER_SCRIPT_VARIABLE, path,
                 why ? why : "no entry");
    std::exit(EXIT_FAILURE);
  }
  start();  // the library stays loaded: its driver runs until the program ends
}

std::string DriverScriptSetting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A second process for the hook's tests: starts the platform as the process it was run as
// (the task comes from its first argument, the kit and the hooks from rivov.ini in
// $RIVOV_DATA) and ends it again. Exits 0, or 1 with the status on standard error.
#include <cstdio>

#include "rivov/runtime.h"

int main() {
  if (const STATUS status = RivovInit()) {
    std::fprintf(stderr, "init: %u\n", status);
    return 1;
  }
  RuntimeTerminate();
  return 0;
}

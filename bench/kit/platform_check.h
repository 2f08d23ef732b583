// Benchmarks build their data through the platform: a step that fails ends the run, since
// what would follow measures nothing.
#pragma once
#include <cstdlib>

#include "rivov/status.h"

namespace bench {

inline void Check(STATUS status) {
  if (status != NOERROR) std::abort();
}

}  // namespace bench

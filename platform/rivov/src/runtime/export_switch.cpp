// Exports the suite finds by name, hidden on a test's request so the callers' fallback
// paths can be exercised; the module loader asks SubstituteExportHidden.
#include <mutex>
#include <set>
#include <string>

#include "rivov/runtime.h"
#include "rivov/test_controls.h"

namespace {

std::mutex lock;
std::set<std::string>& Hidden() {
  static std::set<std::string> names;
  return names;
}

}  // namespace

RIVOV_API int SubstituteExportHidden(const char* name) {
  if (!name) return 0;
  std::lock_guard guard(lock);
  return Hidden().count(name) ? 1 : 0;
}

RIVOV_API void RivovTestHideExport(const char* name, int hidden) {
  if (!name) return;
  std::lock_guard guard(lock);
  if (hidden)
    Hidden().insert(name);
  else
    Hidden().erase(name);
}

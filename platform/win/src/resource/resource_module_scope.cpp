// The thread's current resource module (the module-state switch).
#include "win/resources.h"

namespace win::res {
namespace {
thread_local HMODULE t_current = nullptr;
}

HMODULE CurrentResourceModule() { return t_current; }

ResourceModuleScope::ResourceModuleScope(HMODULE module) : previous_(t_current) { t_current = module; }
ResourceModuleScope::~ResourceModuleScope() { t_current = previous_; }

}  // namespace win::res

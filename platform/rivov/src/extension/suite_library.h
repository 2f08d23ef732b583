// Loading the suite's shared libraries by bare name, for the hook libraries and the hosts
// of the product entry interfaces: "nhkfoo" is "libnhkfoo.so", looked up in the
// program's folder and then in the platform library's folder, never in the current one.
#pragma once
#include <string>

#include "rivov/types.h"

namespace rivov {

// The folder of the platform library itself; empty when the loader cannot tell.
std::string PlatformLibraryFolder();

// The file a bare library name loads; empty for a name holding a path or nothing usable.
std::string SuiteLibraryFile(const std::string& name);

// Loads the library named `name` (dlopen handle in `*module`): STATUS_HOST_NAME_INVALID
// for a name with a path, STATUS_HOST_LIBRARY_MISSING when it is not there or does not load.
STATUS LoadSuiteLibrary(const std::string& name, void** module);

}  // namespace rivov

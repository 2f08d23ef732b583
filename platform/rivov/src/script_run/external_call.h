// Calling a declared external: the export of a suite library, found under the rule of the
// hook libraries (the instance the extension manager loaded, else the library of that
// bare name beside the program or the platform), with 32-bit C arguments.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rivov/types.h"

namespace rivov::script {

// The most arguments an external is called with.
inline constexpr size_t kMaxExternalArguments = 16;

// Calls `entry` of `library` with `arguments`, its 32-bit answer in `*result` when given;
// STATUS_SCRIPT_EXTERNAL when the library or the export is missing, or there are more
// than kMaxExternalArguments.
STATUS CallExternal(const std::string& library, const std::string& entry, const std::vector<uint32_t>& arguments,
                    uint32_t* result = nullptr);

}  // namespace rivov::script

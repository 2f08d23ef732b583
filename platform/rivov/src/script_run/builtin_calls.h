// The built-in functions of kOpBuiltin, by their codes (script/builtins.h).
#pragma once
#include <cstdint>
#include <vector>

#include "script_run/script_value.h"

namespace rivov::script {

// The number of arguments builtin `code` takes; -1 for a code this runner does not know.
int BuiltinArguments(uint8_t code);
// Runs builtin `code` on its arguments (dereferenced values); throws RunError.
Value RunBuiltin(uint8_t code, const std::vector<Value>& arguments);

}  // namespace rivov::script

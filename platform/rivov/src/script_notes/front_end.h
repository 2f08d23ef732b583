// The script front end named in rivov.ini, when there is one, checks each module's
// syntax before the platform's compiler translates it; its error is the compile's
// answer. Without one the compiler's own checks stand alone.
#pragma once
#include <string_view>

#include "rivov/types.h"
#include "script/syntax_tree.h"

namespace rivov::script {

// `*failed` is set when the front end reported a syntax error (in `*error`); a non-zero
// status is a front end that could not be loaded or answered what does not read.
STATUS CheckWithFrontEnd(std::string_view source, uint16_t firstLine, CompileError* error, bool* failed);

}  // namespace rivov::script

// The outline of one module's source: from the script front end named in rivov.ini when
// there is one, else from the procedure and class headers.
#pragma once
#include <string_view>

#include "rivov/types.h"
#include "script/outline_text.h"

namespace rivov::script {

// `*failed` is set when the front end reported a syntax error (in `*error`); a non-zero
// status is a front end that could not be loaded or answered what does not parse.
STATUS OutlineModule(std::string_view source, uint16_t firstLine, ModuleOutline* outline, SyntaxError* error,
                     bool* failed);

}  // namespace rivov::script

// The parser of RivovScript: tokens to the syntax tree of a module. Statements the
// language refuses (Next without For, Else outside an If, an executable statement among
// the declarations) and constructs this compiler does not translate are errors naming
// their line and what was found there.
#pragma once
#include <string_view>

#include "script/syntax_tree.h"

namespace rivov::script {

// Parses `source`, whose first line is numbered `firstLine`, into `*module` (declarations
// are added to what it holds, so the sections of one module parse into one tree); false
// with `*error` on the first error.
bool ParseModule(std::string_view source, uint16_t firstLine, ModuleDecl* module, CompileError* error);

}  // namespace rivov::script

// Compiles the syntax tree of a module into object code: the tables naming its
// procedures, classes with their members, module variables, used modules and declared
// externals, the byte code of every procedure, its line numbers and its label offsets.
#pragma once
#include <memory>

#include "script/compile_context.h"
#include "script/script_module.h"
#include "script/syntax_tree.h"

namespace rivov::script {

// Builds the module; false with `*error` (its line and what is wrong) for a statement
// that does not compile or tables that outgrow 16-bit identifiers.
bool CompileModule(const ModuleDecl& tree, const UsedProcedures& used, std::unique_ptr<ScriptModule>* module,
                   CompileError* error);

}  // namespace rivov::script

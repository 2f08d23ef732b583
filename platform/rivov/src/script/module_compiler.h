// Compiles a module outline into minimal object code: the tables naming its procedures,
// classes, used modules and declared externals, and per procedure its line markers, the
// calls each statement makes, statement separators and the end of the procedure.
#pragma once
#include <memory>

#include "script/module_outline.h"
#include "script/object_code.h"
#include "script/script_module.h"

namespace rivov::script {

// Builds the module; STATUS_ARGUMENT_INVALID when its tables outgrow 16-bit identifiers.
STATUS CompileModule(const ModuleOutline& outline, const UsedProcedures& used,
                     std::unique_ptr<ScriptModule>* module);

}  // namespace rivov::script

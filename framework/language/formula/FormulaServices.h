// The formula half of the language services of a module: installs the compiled-formula
// rewriter and the formula reference finder into the rich-text rewrite's slots.
#pragma once

// Keeps the slots the module filled before (the RivovScript reference finder).
void InstallFormulaServices();

// The modules whose resource scripts the class library searches for a template, menu or
// toolbar: the module state's resource module, then the scope's current one.
#pragma once
#include <vector>

#include "win/resources.h"

std::vector<HMODULE> TemplateModules();

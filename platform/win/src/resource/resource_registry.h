// Registration of resource tables for a module known by its handle (the built-in
// modules, which have no image to hold an anchor address).
#pragma once
#include "win/resources.h"

namespace win::res {

void RegisterResourcesFor(HMODULE module, const ModuleResources* tables);

// Drops the packed DIBs made from a script's images, before its module goes away.
void ForgetBitmapDibs(const ModuleResources* tables);

}  // namespace win::res

// The fixture framework: code and resources linked into each module that uses it.
#pragma once
#include "win/resources.h"

// The message-box template of the module this code is linked into.
const win::res::DialogTemplate* FrameworkBoxTemplate();

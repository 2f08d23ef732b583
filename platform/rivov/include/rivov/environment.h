// The platform's environment: variables of rivov.ini in the process's data directory.
// The data directory is $RIVOV_DATA, else $HOME/rivov/data; tests may set another.
#pragma once
#include "types.h"

// The data directory (no trailing slash) into `buffer`; answers its length, 0 when it
// does not fit.
RIVOV_API uint16_t DataDirGet(char* buffer, uint16_t size);

// Variables. GetText answers 1 and the value (cut to fit, NUL-terminated) when the
// variable is set, even to "", and 0 with "" when it is absent; GetInt answers 0 for an
// absent or non-numeric variable. Names are compared without regard to case.
RIVOV_API int EnvironmentGetText(const char* name, char* buffer, uint16_t size);
RIVOV_API int32_t EnvironmentGetInt(const char* name);
RIVOV_API STATUS EnvironmentSetText(const char* name, const char* value);
RIVOV_API STATUS EnvironmentSetInt(const char* name, int32_t value);

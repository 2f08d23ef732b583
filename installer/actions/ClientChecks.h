// The checks the package's conditions rest on: the Rivov folders made to end in a
// backslash, and what sits in the Rivov program folder (the client framework, the
// platform library's word size, product libraries of older versions). They never fail:
// what cannot be found gives the empty text or no change.
#pragma once
#include "msiquery.h"

namespace instova {

// Appends "\" to the property unless it is empty, already ends in one or fills the
// property buffer (1023 characters or more).
void AppendBackslashToProperty(MSIHANDLE install, const char16_t* name);

UINT FormatRivovPaths(MSIHANDLE install);
UINT SetRivovExeDirHasFramework(MSIHANDLE install);
UINT SetNRivovDllBits(MSIHANDLE install);
UINT SetPre32ProductsInstalled(MSIHANDLE install);

}  // namespace instova

// The custom actions instova exports to the installer package: each takes the install's
// handle and answers the installer's error code.
#include "ClientChecks.h"
#include "ExecuteAndWait.h"
#include "ShutdownRivov.h"
#include "win/api.h"

extern "C" {

WIN_EXPORT UINT FormatRivovPaths(MSIHANDLE install) { return instova::FormatRivovPaths(install); }
WIN_EXPORT UINT SetRivovExeDirHasFramework(MSIHANDLE install) { return instova::SetRivovExeDirHasFramework(install); }
WIN_EXPORT UINT SetNRivovDllBits(MSIHANDLE install) { return instova::SetNRivovDllBits(install); }
WIN_EXPORT UINT SetPre32ProductsInstalled(MSIHANDLE install) { return instova::SetPre32ProductsInstalled(install); }
WIN_EXPORT UINT ShutdownRivov(MSIHANDLE install) { return instova::ShutdownRivov(install); }
WIN_EXPORT UINT ExecuteAndWait(MSIHANDLE install) { return instova::ExecuteAndWait(install); }

}  // extern "C"

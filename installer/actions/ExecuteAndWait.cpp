#include "ExecuteAndWait.h"

#include <optional>
#include <string>

#include "InstallerSession.h"
#include "win/jobs.h"

namespace instova {

UINT ExecuteAndWait(MSIHANDLE install) {
  // A command line cut to the property buffer is never run.
  const std::optional<std::u16string> commandLine = ReadProperty(install, u"CustomActionData");
  DWORD exitCode = 0;
  const DWORD error = commandLine ? win::ExecuteAndWait(*commandLine, exitCode) : ERROR_MORE_DATA;
  if (error != ERROR_SUCCESS) {
    LogInstallerMessage(install, u"ExecuteAndWait: CreateProcess failed (" + DecimalText(error) + u")");
    return ERROR_INSTALL_FAILURE;
  }
  // A helper that fails must not pass for a successful step of the install.
  if (exitCode != 0) {
    LogInstallerMessage(install, u"ExecuteAndWait: the program exited with code " + DecimalText(exitCode));
    return ERROR_INSTALL_FAILURE;
  }
  return ERROR_SUCCESS;
}

}  // namespace instova

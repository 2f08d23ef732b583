// ndbnolva's descriptor: the main window over the session is its work, an empty path is
// refused, and log lines from warnings up become boxes.
#include "language/services/RewriteServices.h"
#include "nolva/exports/NolvaProduct.h"

#include "core/about/SuiteLibraryProtocol.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/FrameworkMessageIds.h"
#include "nolva/mainwindow/CNOLVANMainDialog.h"

namespace {

constexpr ProductHook kSourceControlHook{HOOK_MARKER_SOURCE_CONTROL, MSG_SOURCE_CONTROL_HOOK_NOT_RUNNING};

}  // namespace

const ProductEntryDescriptor kNolvaProduct{"Korvane Nolva!",   &kSourceControlHook, MSG_SOURCE_CONTROL_NO_DATABASE,
                                           HUI_LEVEL_WARNING,  RunNolvaMainWindow,  InstallRewriteServices};

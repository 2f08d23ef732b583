// ndbnolva's descriptor. The session is its work once the main window exists.
#include "nolva/exports/NolvaProduct.h"

#include "core/about/SuiteLibraryProtocol.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/FrameworkMessageIds.h"

namespace {

constexpr ProductHook kSourceControlHook{HOOK_MARKER_SOURCE_CONTROL, MSG_SOURCE_CONTROL_HOOK_NOT_RUNNING};

}  // namespace

const ProductEntryDescriptor kNolvaProduct{"Korvane Nolva!", &kSourceControlHook, 0, HUI_LEVEL_WARNING, nullptr,
                                           nullptr};

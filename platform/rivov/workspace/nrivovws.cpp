// The client's workspace library (libnrivovws.so). The desktop client's programs (the
// launchers, krvrun) load it after the runtime starts; that it is loaded is what makes a
// process the client's, one whose questions a user answers (WorkspaceLibraryLoaded asks the
// loader). Its only code tells the platform, as it is loaded, so that hooks watching for the
// desktop client learn of it.
#include "rivov/runtime.h"

namespace {

__attribute__((constructor)) void AnnounceWorkspace() { WorkspaceLibraryStarted(); }

}  // namespace

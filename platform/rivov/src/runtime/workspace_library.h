// The client's workspace library in this process: loaded by the desktop client's programs,
// unloaded when the runtime ends.
#pragma once

namespace rivov {

// Gives back the library WorkspaceLibraryLoad loaded, if it did.
void UnloadWorkspaceLibrary();

}  // namespace rivov

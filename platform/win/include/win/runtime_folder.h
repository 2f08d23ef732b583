// The user's runtime folder: where files that live only while the user's processes run
// are kept (named-object files, the user-interface toolkit's own). The session's
// $XDG_RUNTIME_DIR when it gives one, else a folder of the suite's in /tmp for the user
// alone, so every process of the user finds the same folder either way.
#pragma once
#include <optional>
#include <string>

#include "win/api.h"

namespace win {

// The folder, the one in /tmp made when missing; nullopt when that one is not the user's
// own or others may enter it.
WIN_EXPORT std::optional<std::string> UserRuntimeFolder();
// Gives the process the folder as $XDG_RUNTIME_DIR when the session set none, so the
// libraries that look for it find a private one; false when it could not be made.
WIN_EXPORT bool ProvideRuntimeFolder();

}  // namespace win

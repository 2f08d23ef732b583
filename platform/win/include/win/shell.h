// The recorder behind ShellExecute: what was asked to open, and whether to really open it
// (through xdg-open) as well; and whether file types registered for the shell reach the
// desktop too.
#pragma once
#include <string>
#include <vector>

#include "win/api.h"

namespace win::shell {

struct Request {
  std::u16string verb;  // "" for the default verb
  std::u16string file;
  std::u16string parameters;
  std::u16string directory;
  int show;
};

WIN_EXPORT std::vector<Request> Requests();
WIN_EXPORT void ClearRequests();

// Off by default (tests and scripted runs only record); the programs turn it on.
WIN_EXPORT void SetRealOpen(bool enabled);

// File types on the desktop: when on, registering an extension's open command in the
// user's classes key ("Software\Classes\.ext\shell\open\command") also writes a MIME
// type for the extension ("mime/packages/korvane-ext.xml") and a desktop entry that opens
// it with the command ("applications/korvane-ext.desktop") in the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share). Off by default; the programs turn it on.
WIN_EXPORT void SetDesktopFileTypes(bool enabled);

}  // namespace win::shell

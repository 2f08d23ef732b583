// The recorder behind ShellExecute: what was asked to open, and whether to really open it
// (through xdg-open) as well.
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

}  // namespace win::shell

// The box service: every message box and common dialog request goes through one
// replaceable service, so tests answer them from a script and record what was asked.
#pragma once
#include <string>
#include "winuser.h"

// What a message box was asked to show.
struct BoxRequest {
  HWND owner;
  std::u16string text;
  std::u16string caption;
  UINT type;  // MB_* buttons, icon, default button and modality flags
};

class IBoxService {
 public:
  virtual ~IBoxService() = default;
  // Returns IDOK, IDCANCEL, IDYES, IDNO, IDRETRY, IDABORT or IDIGNORE.
  virtual int ShowMessageBox(const BoxRequest& request) = 0;
};

// Installs a service; nullptr restores the built-in one (a real box on the GUI thread,
// or, with no display, the default button written to standard error).
void AfxSetBoxService(IBoxService* service);
IBoxService* AfxGetBoxService();

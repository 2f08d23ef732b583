// The box service: every message box and common dialog request goes through one
// replaceable service, so tests answer them from a script and record what was asked.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "wingdi.h"
#include "winuser.h"

// What a message box was asked to show.
struct BoxRequest {
  HWND owner;
  std::u16string text;
  std::u16string caption;
  UINT type;  // MB_* buttons, icon, default button and modality flags
};

// What a file dialog was asked for.
struct FileDialogRequest {
  HWND owner;
  bool open;  // an open dialog, else a save-as dialog
  std::u16string title;
  std::vector<std::pair<std::u16string, std::u16string>> filters;  // description, patterns
  int filterIndex;  // the filter shown first (0-based)
  std::u16string defaultExtension;
  std::u16string initialName;
  std::u16string initialFolder;
  DWORD flags;  // OFN_*
};

// What a font dialog was asked for, and what the user chose in it.
struct FontDialogRequest {
  HWND owner;
  LOGFONTW font;
  COLORREF color;
  DWORD flags;  // CF_*
  int sizeMin;  // points, with CF_LIMITSIZE
  int sizeMax;
};
struct FontChoice {
  LOGFONTW font;
  COLORREF color;
};

class IBoxService {
 public:
  virtual ~IBoxService() = default;
  // Returns IDOK, IDCANCEL, IDYES, IDNO, IDRETRY, IDABORT or IDIGNORE.
  virtual int ShowMessageBox(const BoxRequest& request) = 0;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<std::u16string> ShowFileDialog(const FileDialogRequest& request) = 0;
  // The chosen font and colour, or nothing when the user cancelled.
  virtual std::optional<FontChoice> ShowFontDialog(const FontDialogRequest& request) = 0;
};

// Installs a service; nullptr restores the built-in one (a real box or dialog on the GUI
// thread, or, with no display, the request written to standard error and answered with
// the box's default button or Cancel).
void AfxSetBoxService(IBoxService* service);
IBoxService* AfxGetBoxService();

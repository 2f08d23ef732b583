// Top-level windows of the machine as the installer sees them: each with its process and
// thread, its class name, and a close request. The user-interface layer adds the
// process's own windows as a source; tests add a double for windows of other processes.
#pragma once
#include <string>
#include <vector>

#include "minwindef.h"
#include "win/api.h"

namespace win {

struct TopLevelWindow {
  HWND handle;
  DWORD processId;
  DWORD threadId;
  std::u16string className;
};

// A source of top-level windows.
class IWindowSource {
 public:
  virtual ~IWindowSource() = default;
  virtual std::vector<TopLevelWindow> Windows() = 0;
  // Whether the window still exists.
  virtual bool Exists(HWND window) = 0;
  // Asks the window to close (WM_CLOSE); false when it is not one of this source's.
  virtual bool Close(HWND window) = 0;
};

// Sources are asked in the order added; a source stays until removed.
WIN_EXPORT void AddWindowSource(IWindowSource* source);
WIN_EXPORT void RemoveWindowSource(IWindowSource* source);

// Every source's windows, and the calls on one window through the source that has it.
WIN_EXPORT std::vector<TopLevelWindow> TopLevelWindows();
WIN_EXPORT bool WindowExists(HWND window);
WIN_EXPORT bool RequestWindowClose(HWND window);

}  // namespace win

// The Windows calls over the same list.
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND window, LPARAM parameter);
WINBASEAPI BOOL EnumWindows(WNDENUMPROC callback, LPARAM parameter);
WINBASEAPI DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId);

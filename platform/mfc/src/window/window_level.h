// What the window level offers the class library above it: binding objects to windows,
// the class procedure under a subclassed window, dialogs from templates and the modal
// loop. Nothing here names the class library's types; it installs hooks instead.
#pragma once
#include <string>

#include "afxrestables.h"
#include "commctrl.h"
#include "winuser.h"

// The class library binds its object to the next window this thread creates before any
// message reaches it (the hook is used once, and cleared by a null hook).
using CreationHook = void (*)(HWND hwnd, void* context);
void SetCreationHook(CreationHook hook, void* context);

// Hooks of one module's class library: keys are offered to its objects before the window
// sees them (true swallows the key), and it hears when a window is gone, after its last
// message (WM_NCDESTROY).
struct WindowObjectHooks {
  bool (*preTranslate)(MSG* msg);
  void (*windowGone)(HWND hwnd);
};
void AddWindowObjectHooks(const WindowObjectHooks* hooks);
void RemoveWindowObjectHooks(const WindowObjectHooks* hooks);

// A window of the handle table, also while it is being destroyed.
bool IsWindowHandle(HWND hwnd);
// The procedure of the window's class (what a subclassing object falls back to).
WNDPROC ClassProcedure(HWND hwnd);

// Whether the owner asks for the ANSI form of a control's notifications (WM_NOTIFYFORMAT).
bool OwnerWantsAnsi(HWND control, HWND owner);

// The process's tooltip window (made on first need), and showing its text below a screen
// point once its delay has passed (then hiding it after the auto-pop delay), or hiding it;
// whether a tip still waits for its delay.
HWND ProcessToolTip();
void ShowToolTip(const std::u16string& text, POINT screen);
bool ToolTipPending();
void HideToolTip();
// The text the tooltip shows now (empty when hidden).
std::u16string ShownToolTipText();

// The primary screen's area for windows (without task bars), on the screen.
RECT ScreenWorkArea();

// Creates the dialog window with its menu bar (when given) and its controls, then sends
// WM_INITDIALOG. A creation hook set before the call binds the dialog window itself.
HWND CreateDialogWindow(const DLGTEMPLATEDEF* dialogTemplate, HWND parent, HMENU menu, LPARAM initParam);
// Shows the dialog and runs its modal loop until EndDialog; returns the result.
INT_PTR RunModalLoop(HWND dialog);

// The Qt application (made on first need) and the links to the layers beside this one.
void EnsureGuiApplication();
void LinkPlatformLayers();

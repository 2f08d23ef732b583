// The scripted driver on panes: tabs, toolbar buttons, the menu bar of a dialog, and
// mouse buttons pressed and released apart, each through the path a user's mouse takes.
#include <utility>
#include <vector>

#include "afxdriver.h"
#include "commctrl.h"
#include "window_record.h"

namespace {

POINT Middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace

bool CDialogHandle::ClickTab(UINT id, int index) {
  HWND tab = Item(id);
  RECT item{};
  if (!tab || !SendMessage(tab, TCM_GETITEMRECT, (WPARAM)index, reinterpret_cast<LPARAM>(&item))) {
    Fail("tab control " + std::to_string(id) + " has no tab " + std::to_string(index));
    return false;
  }
  return ClickAt(tab, Middle(item), WM_LBUTTONDOWN, WM_LBUTTONUP, 0);
}

bool CDialogHandle::PressMouse(HWND window, POINT client, bool right) {
  if (!IsWindow(window)) return false;
  DeliverMouse(window, WM_MOUSEMOVE, 0, client);
  if (IsWindow(window)) DeliverMouse(window, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, client);
  return true;
}

bool CDialogHandle::ReleaseMouse(HWND window, POINT client, bool right) {
  if (!IsWindow(window)) return false;
  ClientToScreen(window, &client);
  DeliverMouseAt(client, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0);
  return true;
}

namespace {

// The popups from a menu down to the one holding a command, with each one's position in
// the menu above it; false when the menu has no such command.
bool CommandPath(HMENU menu, UINT command, std::vector<std::pair<HMENU, int>>& path) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (HMENU popup = GetSubMenu(menu, i)) {
      path.emplace_back(popup, i);
      if (CommandPath(popup, command, path)) return true;
      path.pop_back();
    } else if (GetMenuItemID(menu, i) == command) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool CDialogHandle::ChooseMenuCommand(UINT command) {
  HMENU bar = GetMenu(m_hWnd);
  std::vector<std::pair<HMENU, int>> path;
  if (!bar || !CommandPath(bar, command, path)) {
    Fail("the menu bar has no command " + std::to_string(command));
    return false;
  }
  for (const auto& [popup, index] : path) OpenMenuBarPopup(m_hWnd, popup, index);
  if (GetMenuState(bar, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) {
    Fail("menu command " + std::to_string(command) + " is grey");
    return false;
  }
  SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  return true;
}

namespace {

bool ToolButtonRect(HWND bar, UINT command, RECT& rect) {
  int index = bar ? (int)SendMessage(bar, TB_COMMANDTOINDEX, command, 0) : -1;
  return index >= 0 && SendMessage(bar, TB_GETITEMRECT, (WPARAM)index, reinterpret_cast<LPARAM>(&rect));
}

}  // namespace

bool CDialogHandle::ClickToolButton(UINT toolbarId, UINT command) {
  HWND bar = Item(toolbarId);
  RECT button{};
  if (!ToolButtonRect(bar, command, button)) {
    Fail("toolbar " + std::to_string(toolbarId) + " has no button " + std::to_string(command));
    return false;
  }
  return ClickAt(bar, Middle(button), WM_LBUTTONDOWN, WM_LBUTTONUP, 0);
}

std::u16string CDialogHandle::ToolButtonTip(UINT toolbarId, UINT command) {
  HWND bar = Item(toolbarId);
  RECT button{};
  if (!ToolButtonRect(bar, command, button)) {
    Fail("toolbar " + std::to_string(toolbarId) + " has no button " + std::to_string(command));
    return u"";
  }
  return ToolTipAt(bar, Middle(button));
}

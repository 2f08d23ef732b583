// Applying the panes' menu states to a loaded popup.
#include "holb/PaneMenus.h"

namespace {

// Separators report id 0.
bool IsSeparator(const CMenu* menu, int position) { return menu->GetMenuItemID(position) == 0; }

// Runs from the end so that a removal shifts only positions already visited. In item, separator,
// separator, the last one goes first; the count is read again, so the other is then last and goes
// too.
void DropLooseSeparators(CMenu* menu) {
  for (int position = menu->GetMenuItemCount() - 1; position >= 0; --position) {
    const int count = menu->GetMenuItemCount();
    if (!IsSeparator(menu, position)) continue;
    const bool loose = position == 0 || position == count - 1 || IsSeparator(menu, position + 1);
    if (loose) menu->RemoveMenu(static_cast<UINT>(position), MF_BYPOSITION);
  }
  if (menu->GetMenuItemCount() > 0 && IsSeparator(menu, 0)) menu->RemoveMenu(0, MF_BYPOSITION);
}

}  // namespace

void ApplyMenuStates(CMenu* menu, const std::vector<HolbMenuItemState>& states) {
  for (const HolbMenuItemState& item : states) {
    if (item.state == HOLB_MENU_REMOVED) menu->RemoveMenu(item.command, MF_BYCOMMAND);
    else menu->EnableMenuItem(item.command, MF_BYCOMMAND | (item.state == HOLB_MENU_GREYED ? MF_GRAYED : MF_ENABLED));
  }
  // Comes after all the removals, since only then is it known which separators have lost their
  // neighbours.
  DropLooseSeparators(menu);
}

void TrackPaneMenu(CWnd* pane, UINT menuId, const std::vector<HolbMenuItemState>& states, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(menuId)) return;
  // The popup belongs to the local menu, which must outlive the tracking. TrackPopupMenu returns
  // once the menu is closed, so it does.
  CMenu* popup = menu.GetSubMenu(0);
  ApplyMenuStates(popup, states);
  pane->ClientToScreen(&point);
  popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, pane);
}

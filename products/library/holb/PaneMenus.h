// The panes' context menus: what each command is in the menu about to show (enabled,
// greyed or removed), applied to the menu with the separators left around nothing dropped.
#pragma once
#include <vector>

#include "afxwin.h"

// Menu templates of the panes' context menus (first popup of each).
enum : UINT { HOLB_MENU_DATABASE_PANE = 105, HOLB_MENU_LIBRARY_PANE = 111 };

// Commands of the panes' menus.
enum : UINT {
  HOLB_CMD_SELECT_DEPENDENCIES = 40008,
  HOLB_CMD_EDIT_GROUP_OBJECT = 40024,
  HOLB_CMD_OPEN_INHERITED_DATABASES = 40027,
  HOLB_CMD_OPEN_INHERITED_ELEMENTS = 40028,
  HOLB_CMD_EXPAND_ALL = 40029,
  HOLB_CMD_COLLAPSE_ALL = 40030,
  HOLB_CMD_PROPERTIES = 40101,
  HOLB_CMD_UNLINK_ELEMENTS = 40102,
  HOLB_CMD_DESELECT_DEPENDENCIES = 40104,
  HOLB_CMD_MOVE_TO_OTHER_PANE = 40130,
  HOLB_CMD_SELECT_CHILDREN = 40131,
  HOLB_CMD_SELECT_ALL = 40135,
  HOLB_CMD_UNSHARE_ACTIONS = 40142,
  HOLB_CMD_SHARE_ACTIONS = 40143,
  HOLB_CMD_SELECT_REFERENCES = 40144,
  HOLB_CMD_MOVE_ACTION_UP = 40145,
  HOLB_CMD_MOVE_ACTION_DOWN = 40146,
};

enum HolbMenuState { HOLB_MENU_ENABLED, HOLB_MENU_GREYED, HOLB_MENU_REMOVED };

struct HolbMenuItemState {
  UINT command;
  HolbMenuState state;
  bool operator==(const HolbMenuItemState&) const = default;
};

// Greys and removes the items as the states say; a separator left first, last or after
// another separator goes too.
void ApplyMenuStates(CMenu* menu, const std::vector<HolbMenuItemState>& states);

// Shows the first popup of the menu template at a point of the pane, with the states
// applied; the chosen command goes to the pane.
void TrackPaneMenu(CWnd* pane, UINT menuId, const std::vector<HolbMenuItemState>& states, CPoint point);

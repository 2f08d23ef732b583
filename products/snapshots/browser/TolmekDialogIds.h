// Resources of the snapshot browser (resources/TolmekDialogs.wrc): the main window and its
// controls, the tree's context menu and commands, the pictures and the icon.
#pragma once
#include "winuser.h"

// The main window and its controls.
enum : UINT {
  IDD_TOLMEK_MAIN = 1012,
  IDC_TOLMEK_TREE = 1001,
  IDC_TOLMEK_CAPTION = 1002,
  IDC_TOLMEK_ABOUT = 1016,
  IDC_TOLMEK_HELP = 1018,
  IDC_TOLMEK_ROLLBACK = 1024,
  IDC_TOLMEK_COMPARE = 1026,
};

// The tree's context menu and its commands.
enum : UINT {
  IDM_TOLMEK_TREE_CONTEXT = 1007,
  ID_TOLMEK_ROLLBACK = 32771,
  ID_TOLMEK_CLOSE = 32774,
  ID_TOLMEK_REFRESH = 32775,
};

// Pictures: the tree's state pictures and the two buttons'; the window's icon.
enum : UINT {
  IDB_TOLMEK_STATES = 1005,
  IDB_TOLMEK_ROLLBACK = 1025,
  IDB_TOLMEK_COMPARE = 1034,
  IDI_TOLMEK = 3,
};

// Messages the buttons send to the tree.
enum : UINT { WM_TOLMEK_ROLLBACK = 0x500, WM_TOLMEK_COMPARE = 0x505 };

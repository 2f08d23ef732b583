// Resource, control and command ids of the source-control main window. The numbers are the
// product's own; stored files never hold them.
#pragma once
#include "nolva/elements/ElementViewIds.h"
#include "winuser.h"

// The template, its menu bar, the element and column-header popups and the icon.
enum : UINT {
  IDD_NOLVA_MAIN = 104,
  IDR_NOLVA_MAIN_MENU = 114,
  IDR_NOLVA_ELEMENT_POPUP = 115,
  IDR_NOLVA_HEADER_POPUP = 223,
  IDI_NOLVA_MAIN = 641,
};

// Controls: the database caption and its frame, and the tree made at run time (the list is
// IDC_NOLVA_ELEMENT_LIST).
enum : UINT {
  IDC_NOLVA_CAPTION = 1022,
  IDC_NOLVA_DATABASE_FRAME = 1023,
  IDC_NOLVA_ELEMENT_TREE = 1019,
};

// Commands of the menu bar and the popups.
enum : UINT {
  ID_NOLVA_CLIENT_INFO = 180,
  ID_NOLVA_CHECK_IN = 181,
  ID_NOLVA_CHECK_OUT = 182,
  ID_NOLVA_DELETE = 183,
  ID_NOLVA_GRAB = 184,
  ID_NOLVA_RECOVER = 185,
  ID_NOLVA_UNDO_CHECK_OUT = 186,
  ID_NOLVA_SELECT_ALL = 187,
  ID_NOLVA_SELECT_DEPENDENCIES = 188,
  ID_NOLVA_CHECKOUT_REPORT = 189,
  ID_NOLVA_EXIT = 191,
  ID_NOLVA_MAKE_VERSION = 193,
  ID_NOLVA_REMOVE_ITEMS = 194,
  ID_NOLVA_ABOUT = 200,
  ID_NOLVA_HELP_TOPICS = 201,
  ID_NOLVA_CHECK_OUT_COMMENT = 202,
  // ID_NOLVA_HISTORY = 203 (ElementViewIds.h)
  ID_NOLVA_REFRESH = 204,
  ID_NOLVA_CATEGORIZED_VIEW = 205,
  ID_NOLVA_RESTORE_FONTS = 209,
  ID_NOLVA_LINKED_FONT = 210,
  ID_NOLVA_MODIFIED_FONT = 211,
  ID_NOLVA_NORMAL_FONT = 212,
  ID_NOLVA_COMPARE_PREVIOUS = 227,
  ID_NOLVA_TOOLTIPS = 40000,
  ID_NOLVA_CHANGE_REPORT = 40001,
  ID_NOLVA_IGNORE_CASE = 40009,
  ID_NOLVA_HIDE_LINKED = 40010,
  ID_NOLVA_HIDE_COLUMN = 40017,
};

// The Columns menu's commands, in list column order (Name to Language).
constexpr UINT NOLVA_COLUMN_COMMANDS[] = {40014, 40003, 40012, 40013, 40005, 40008, 40006, 40007, 40016};

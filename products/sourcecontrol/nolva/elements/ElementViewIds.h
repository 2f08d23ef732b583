// Resource and command ids the element views share with the main window. The numbers are
// the product's own; stored files never hold them.
#pragma once
#include "winuser.h"

enum : UINT {
  IDC_NOLVA_ELEMENT_LIST = 1017,
  IDB_NOLVA_LIST_KINDS = 208,  // the list's element-kind pictures
  IDB_NOLVA_TREE_KINDS = 608,  // the tree's: the same pictures
  IDB_NOLVA_TREE_CHECKS = 609, // the tree's check boxes
  ID_NOLVA_HISTORY = 203,      // the main window's History command
};

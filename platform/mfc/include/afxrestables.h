// Dialog and menu templates as tables in code: what a module's resource script compiles
// to, registered per module and found by id when a dialog or menu is created.
#pragma once
#include "winuser.h"

// One control of a dialog template; the rectangle is in dialog units.
struct DLGITEMDEF {
  UINT id;
  LPCWSTR className;  // u"BUTTON", u"EDIT", u"STATIC", u"COMBOBOX", u"LISTBOX", PROGRESS_CLASS, ...
  LPCWSTR text;
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
};

// A dialog template: frame, caption, font and controls (rectangle in dialog units).
struct DLGTEMPLATEDEF {
  UINT id;
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
  LPCWSTR caption;
  WORD pointSize;    // with DS_SETFONT
  LPCWSTR faceName;  // with DS_SETFONT
  UINT menuId;       // 0 = none
  const DLGITEMDEF* items;
  int itemCount;
};

// One menu line, flattened: depth 0 is the bar or popup itself; an MF_POPUP line opens
// the next deeper level for the lines that follow it.
struct MENUITEMDEF {
  int depth;
  UINT flags;  // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MFT_RADIOCHECK
  UINT id;
  LPCWSTR text;
};

struct MENUTEMPLATEDEF {
  UINT id;
  const MENUITEMDEF* items;
  int itemCount;
};

// This module's template tables. Registering an id again replaces the earlier table.
void AfxRegisterDialogTemplate(const DLGTEMPLATEDEF* dialogTemplate);
const DLGTEMPLATEDEF* AfxFindDialogTemplate(UINT id);
void AfxRegisterMenuTemplate(const MENUTEMPLATEDEF* menuTemplate);
const MENUTEMPLATEDEF* AfxFindMenuTemplate(UINT id);
// Builds a menu (bar when asBar, else popup) from a registered template; nullptr if unknown.
HMENU AfxLoadMenuTemplate(UINT id, bool asBar);

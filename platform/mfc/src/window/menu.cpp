// Menus: a model of items (text, id, flags, popups) behind HMENU handles, the Win32 menu
// calls over it, and popup tracking through Qt (or the scripted driver's choice).
#include <QCursor>
#include <QMenu>
#include <functional>
#include <set>

#include "winuser.h"
#include "window_record.h"

namespace {

// Keeps menus as plain lists of items and answers the Win32 menu calls from them. A handle is the
// address of a Menu, and the set behind Menus() decides which addresses are live, so handles are
// checked through MenuOf before use. FindItem resolves a position or command id for the insert,
// modify, remove, check, enable and query calls. Qt objects exist only for display: FillQMenu
// copies the current items into a QMenu, and the chosen action gives its id back to
// TrackPopupMenu.
struct MenuItem {
  UINT flags;  // MF_* state and type bits, without MF_BYPOSITION
  UINT id;
  std::u16string text;
  // Null unless the item was made with MF_POPUP. DestroyMenu and DeleteMenu destroy the popup
  // along with the item, RemoveMenu does not.
  HMENU popup;
};

struct Menu {
  bool bar;
  std::vector<MenuItem> items;
};

std::set<Menu*>& Menus() {
  static std::set<Menu*> menus;
  return menus;
}

// The address is only compared with the set, not followed, so a destroyed or foreign handle gives
// null instead of a bad read.
Menu* MenuOf(HMENU handle) {
  auto* menu = reinterpret_cast<Menu*>(handle);
  return Menus().count(menu) ? menu : nullptr;
}

// Finds an item by position or (searching popups too) by command id.
MenuItem* FindItem(HMENU handle, UINT item, UINT flags, Menu** owner = nullptr, size_t* index = nullptr) {
  Menu* menu = MenuOf(handle);
  if (!menu) return nullptr;
  // A position counts within this menu alone; popups are not entered.
  if (flags & MF_BYPOSITION) {
    if (item >= menu->items.size()) return nullptr;
    if (owner) *owner = menu;
    if (index) *index = item;
    // Points into the items vector, so it is valid only until an item is added to or removed from
    // that menu.
    return &menu->items[item];
  }
  for (size_t i = 0; i < menu->items.size(); ++i) {
    MenuItem& it = menu->items[i];
    // A popup item is not matched by id itself; its contents are searched in its place. The first
    // match in depth-first order wins, and owner and index then describe the nested menu that
    // holds it.
    if (it.popup) {
      if (MenuItem* found = FindItem(it.popup, item, flags, owner, index)) return found;
    } else if (it.id == item && !(it.flags & MF_SEPARATOR)) {
      if (owner) *owner = menu;
      if (index) *index = i;
      return &it;
    }
  }
  return nullptr;
}

MenuItem MakeItem(UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  // MF_BYPOSITION says how the caller named the place, not what the item is, so it is not stored.
  // Null text becomes empty, and a separator drops its text.
  MenuItem item{flags & ~(UINT)MF_BYPOSITION, 0, text && !(flags & MF_SEPARATOR) ? text : u"", nullptr};
  if (flags & MF_POPUP) {
    item.popup = reinterpret_cast<HMENU>(idOrPopup);
  } else {
    item.id = (UINT)idOrPopup;
  }
  return item;
}

std::function<UINT(HMENU, HWND)> g_popupHook;

}  // namespace

// Builds a QMenu for a real display; the chosen action carries the command id.
void FillQMenu(QMenu& qmenu, HMENU handle) {
  Menu* menu = MenuOf(handle);
  if (!menu) return;
  for (const MenuItem& item : menu->items) {
    if (item.flags & MF_SEPARATOR) {
      qmenu.addSeparator();
      continue;
    }
    if (item.popup) {
      FillQMenu(*qmenu.addMenu(MnemonicToQt(item.text, true)), item.popup);
      continue;
    }
    QAction* action = qmenu.addAction(MnemonicToQt(item.text, true));
    action->setData(item.id);
    // Either bit disables the entry, as Qt has a single disabled state.
    action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    // Only a checked item becomes checkable. A toggle made by Qt does not reach the model's flags.
    action->setCheckable((item.flags & MF_CHECKED) != 0);
    action->setChecked((item.flags & MF_CHECKED) != 0);
  }
}

// Lets the scripted driver answer popups: the hook returns the chosen command (0: none).
void SetPopupMenuHook(std::function<UINT(HMENU, HWND)> hook) { g_popupHook = std::move(hook); }

HMENU CreateMenu() {
  auto* menu = new Menu{true, {}};
  Menus().insert(menu);
  return reinterpret_cast<HMENU>(menu);
}

HMENU CreatePopupMenu() {
  auto* menu = new Menu{false, {}};
  Menus().insert(menu);
  return reinterpret_cast<HMENU>(menu);
}

BOOL IsMenu(HMENU handle) { return MenuOf(handle) != nullptr; }

BOOL DestroyMenu(HMENU handle) {
  Menu* menu = MenuOf(handle);
  if (!menu) return FALSE;
  // The handle leaves the set before the popups are visited, so a popup that leads back to this
  // menu finds it gone and the recursion ends.
  Menus().erase(menu);
  for (MenuItem& item : menu->items) {
    if (item.popup) DestroyMenu(item.popup);
  }
  delete menu;
  return TRUE;
}

BOOL AppendMenuW(HMENU handle, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  Menu* menu = MenuOf(handle);
  if (!menu) return FALSE;
  menu->items.push_back(MakeItem(flags, idOrPopup, text));
  return TRUE;
}

BOOL InsertMenuW(HMENU handle, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  Menu* owner = MenuOf(handle);
  size_t index = owner ? owner->items.size() : 0;
  if (!owner) return FALSE;
  // (UINT)-1 keeps the end of this menu as the place. Otherwise FindItem may redirect owner as
  // well as index: an id found inside a popup puts the new item in that popup, before the found
  // one.
  if (position != (UINT)-1 && !FindItem(handle, position, flags, &owner, &index)) {
    // A position past the end appends, so position 9 in a menu of 3 items gives index 3; an
    // unknown command id fails.
    if (flags & MF_BYPOSITION) index = owner->items.size(); else return FALSE;
  }
  owner->items.insert(owner->items.begin() + (long)index, MakeItem(flags, idOrPopup, text));
  return TRUE;
}

// The item is rebuilt whole, so a check mark or grayed state lasts only if the new flags carry it.
BOOL ModifyMenuW(HMENU handle, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  MenuItem* item = FindItem(handle, position, flags);
  if (!item) return FALSE;
  *item = MakeItem(flags, idOrPopup, text);
  return TRUE;
}

// Takes the item out but leaves its popup alive under its own handle, unlike DeleteMenu.
BOOL RemoveMenu(HMENU handle, UINT position, UINT flags) {
  Menu* owner = nullptr;
  size_t index = 0;
  if (!FindItem(handle, position, flags, &owner, &index)) return FALSE;
  owner->items.erase(owner->items.begin() + (long)index);
  return TRUE;
}

BOOL DeleteMenu(HMENU handle, UINT position, UINT flags) {
  Menu* owner = nullptr;
  size_t index = 0;
  MenuItem* item = FindItem(handle, position, flags, &owner, &index);
  if (!item) return FALSE;
  // The handle is copied first because the erase invalidates item.
  HMENU popup = item->popup;
  owner->items.erase(owner->items.begin() + (long)index);
  if (popup) DestroyMenu(popup);
  return TRUE;
}

DWORD CheckMenuItem(HMENU handle, UINT item, UINT check) {
  // The check argument serves twice: its MF_BYPOSITION bit steers the search, its MF_CHECKED bit
  // is the new state.
  MenuItem* it = FindItem(handle, item, check);
  if (!it) return (DWORD)-1;
  DWORD old = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return old;
}

BOOL CheckMenuRadioItem(HMENU handle, UINT first, UINT last, UINT check, UINT flags) {
  Menu* menu = MenuOf(handle);
  if (!menu) return FALSE;
  bool found = false;
  for (size_t i = 0; i < menu->items.size(); ++i) {
    MenuItem& item = menu->items[i];
    // Only this menu's own items are compared. With first 100, last 102 and check 101, item 101
    // gets the mark, 100 and 102 lose theirs, and ids outside the range stay as they were.
    UINT key = (flags & MF_BYPOSITION) ? (UINT)i : item.id;
    if (key < first || key > last || (item.flags & MF_SEPARATOR)) continue;
    bool on = key == check;
    found |= on;
    item.flags = (item.flags & ~MF_CHECKED) | (on ? MF_CHECKED | MFT_RADIOCHECK : 0);
  }
  return found;
}

BOOL EnableMenuItem(HMENU handle, UINT item, UINT enable) {
  MenuItem* it = FindItem(handle, item, enable);
  if (!it) return -1;
  BOOL old = (BOOL)(it->flags & (MF_GRAYED | MF_DISABLED));
  // Both bits are replaced together, so passing neither enables the item.
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return old;
}

UINT GetMenuState(HMENU handle, UINT item, UINT flags) {
  MenuItem* it = FindItem(handle, item, flags);
  if (!it) return (UINT)-1;
  // A popup reports its item count above the low flag byte: 3 items with only MF_POPUP (0x10) set
  // give 0x0310.
  if (it->popup) return (it->flags & 0xFF) | ((UINT)MenuOf(it->popup)->items.size() << 8);
  return it->flags;
}

int GetMenuItemCount(HMENU handle) {
  Menu* menu = MenuOf(handle);
  return menu ? (int)menu->items.size() : -1;
}

UINT GetMenuItemID(HMENU handle, int position) {
  Menu* menu = MenuOf(handle);
  if (!menu || position < 0 || position >= (int)menu->items.size()) return (UINT)-1;
  const MenuItem& item = menu->items[position];
  return item.popup ? (UINT)-1 : item.id;
}

HMENU GetSubMenu(HMENU handle, int position) {
  Menu* menu = MenuOf(handle);
  if (!menu || position < 0 || position >= (int)menu->items.size()) return nullptr;
  return menu->items[position].popup;
}

int GetMenuStringW(HMENU handle, UINT item, LPWSTR buffer, int size, UINT flags) {
  MenuItem* it = FindItem(handle, item, flags);
  if (!it) return 0;
  // Without a usable buffer the call answers the text length, so a caller can size one.
  if (!buffer || size <= 0) return (int)it->text.size();
  return CopyText(it->text, buffer, size);
}

HMENU GetMenu(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record ? record->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || record->IsChild()) return FALSE;
  // Taken before the menu changes, so that swapping one menu for another, which keeps the height,
  // moves nothing.
  bool hadBar = MenuBarHeight(*record) != 0;
  record->menu = menu;
  RefillMenuBar(hwnd);
  // The client area gains or loses the bar's height: children move with it.
  if (hadBar != (MenuBarHeight(*record) != 0)) {
    for (HWND child : record->children) {
      if (WindowRecord* c = FindWindowRecord(child)) PlaceWidget(*c);
    }
    SendSizeMessages(*record, false, true);
  }
  return TRUE;
}

BOOL TrackPopupMenu(HMENU handle, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!MenuOf(handle)) return FALSE;
  // Sent before the items are read, so changes the owner makes in its handler show in the popup.
  if (owner) SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(handle), MAKELPARAM(0, FALSE));
  UINT chosen = 0;
  // A hook decides even when there is a display; offscreen without a hook nothing is chosen.
  if (g_popupHook) {
    chosen = g_popupHook(handle, owner);
  } else if (!IsOffscreen()) {
    QMenu qmenu;
    FillQMenu(qmenu, handle);
    if (QAction* action = qmenu.exec(QPoint(x, y))) chosen = action->data().toUInt();
  }
  if (flags & TPM_RETURNCMD) return (BOOL)chosen;
  // Posted, not sent, so the command runs after this call has returned. Id 0 cannot be told from
  // no choice.
  if (chosen && owner && !(flags & TPM_NONOTIFY)) PostMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return chosen != 0;
}

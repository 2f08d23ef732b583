// Dialog and menu templates by id: the tables registered here first, then the resource
// tables of the module whose resources are current (converted once and kept).
#include <map>
#include <memory>
#include <vector>

#include "afxwin.h"
#include "template_modules.h"
#include "win/resources.h"

namespace {

// Finds dialog and menu templates by id and builds menus from them. Tables registered at run time
// take precedence; otherwise the modules from TemplateModules are searched in order. A dialog
// found there is converted to the registered layout and cached, while a menu is built anew on each
// load. The maps are static locals, so registration works even during static initialization.
std::map<UINT, const DLGTEMPLATEDEF*>& Dialogs() {
  static std::map<UINT, const DLGTEMPLATEDEF*> dialogs;
  return dialogs;
}

std::map<UINT, const MENUTEMPLATEDEF*>& Menus() {
  static std::map<UINT, const MENUTEMPLATEDEF*> menus;
  return menus;
}

}  // namespace

void AfxRegisterDialogTemplate(const DLGTEMPLATEDEF* dialogTemplate) {
  // Only the pointer is kept, so the template must outlive its use here. A second one with the
  // same id replaces the first.
  if (dialogTemplate) Dialogs()[dialogTemplate->id] = dialogTemplate;
}

namespace {

// A module's dialog template in the layout the dialog code reads.
struct ConvertedDialog {
  // The dialog record points into this vector, so it must not grow once the record is filled.
  std::vector<DLGITEMDEF> items;
  DLGTEMPLATEDEF dialog;
};

const DLGTEMPLATEDEF* Convert(const win::res::DialogTemplate& t) {
  // Keyed by the source template's address. Each result has its own allocation, so pointers given
  // out stay valid as the map grows.
  static std::map<const win::res::DialogTemplate*, std::unique_ptr<ConvertedDialog>> converted;
  auto& slot = converted[&t];
  if (!slot) {
    slot = std::make_unique<ConvertedDialog>();
    for (const win::res::DialogItem& item : t.items) {
      slot->items.push_back(DLGITEMDEF{(UINT)item.id, item.className, item.text, item.style, item.exStyle,
                                       (short)item.x, (short)item.y, (short)item.cx, (short)item.cy});
    }
    // A font size in the resource implies DS_SETFONT, the style that says a template carries a
    // font.
    DWORD style = t.style | (t.fontSize ? DS_SETFONT : 0);
    slot->dialog = DLGTEMPLATEDEF{t.id, style, t.exStyle, (short)t.x, (short)t.y, (short)t.cx, (short)t.cy, t.caption,
                                  (WORD)t.fontSize, t.fontFace, t.menuId, slot->items.data(), (int)slot->items.size()};
  }
  return &slot->dialog;
}

void AppendMenuItems(HMENU into, std::span<const win::res::MenuItem> items) {
  for (const win::res::MenuItem& item : items) {
    if (item.flags & MF_POPUP) {
      HMENU popup = CreatePopupMenu();
      AppendMenuItems(popup, item.items);
      // With MF_POPUP the id argument carries the submenu's handle. The parent menu then owns it
      // and destroys it along with itself.
      AppendMenuW(into, item.flags, reinterpret_cast<UINT_PTR>(popup), item.text);
    } else {
      AppendMenuW(into, item.flags, item.id, item.text);
    }
  }
}

}  // namespace

std::vector<HMODULE> TemplateModules() { return {AfxGetResourceHandle(), win::res::CurrentResourceModule()}; }

const DLGTEMPLATEDEF* AfxFindDialogTemplate(UINT id) {
  auto it = Dialogs().find(id);
  if (it != Dialogs().end()) return it->second;
  for (HMODULE module : TemplateModules()) {
    if (const win::res::DialogTemplate* t = win::res::FindDialog(module, id)) return Convert(*t);
  }
  return nullptr;
}

void AfxRegisterMenuTemplate(const MENUTEMPLATEDEF* menuTemplate) {
  if (menuTemplate) Menus()[menuTemplate->id] = menuTemplate;
}

// Sees registered menus only; AfxLoadMenuTemplate goes on to the modules when this gives null.
const MENUTEMPLATEDEF* AfxFindMenuTemplate(UINT id) {
  auto it = Menus().find(id);
  return it == Menus().end() ? nullptr : it->second;
}

// The caller receives a new menu on each call, or null when the id is unknown.
HMENU AfxLoadMenuTemplate(UINT id, bool asBar) {
  const MENUTEMPLATEDEF* t = AfxFindMenuTemplate(id);
  if (!t) {
    for (HMODULE module : TemplateModules()) {
      if (const win::res::MenuTemplate* menu = win::res::FindMenu(module, id)) {
        HMENU root = asBar ? CreateMenu() : CreatePopupMenu();
        AppendMenuItems(root, menu->items);
        return root;
      }
    }
    return nullptr;
  }
  HMENU root = asBar ? CreateMenu() : CreatePopupMenu();
  // levels[d] is the menu that lines of depth d are appended to.
  std::vector<HMENU> levels{root};
  for (int i = 0; i < t->itemCount; ++i) {
    const MENUITEMDEF& item = t->items[i];
    // A line deeper than the menus now open has no parent and is skipped.
    if (item.depth < 0 || item.depth >= (int)levels.size()) continue;
    // Closes the deeper menus. After a popup at depth 0 the levels are root and popup, so a line
    // at depth 1 goes into the popup; the next line at depth 0 cuts back to root.
    levels.resize(item.depth + 1);
    HMENU into = levels[item.depth];
    if (item.flags & MF_POPUP) {
      HMENU popup = CreatePopupMenu();
      // Attached while still empty; the lines that follow fill it through the same handle.
      AppendMenuW(into, item.flags, reinterpret_cast<UINT_PTR>(popup), item.text);
      levels.push_back(popup);
    } else {
      AppendMenuW(into, item.flags, item.id, item.text);
    }
  }
  return root;
}

// This module's dialog and menu templates, registered by id.
#include <map>
#include <vector>

#include "afxrestables.h"

namespace {

// Each map is built on first use, so templates can be registered from static initializers in
// whatever order these run. The maps hold the caller's pointers, not copies: a template must
// outlive its registration, and a second one with the same id replaces the first.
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
  if (dialogTemplate) Dialogs()[dialogTemplate->id] = dialogTemplate;
}

const DLGTEMPLATEDEF* AfxFindDialogTemplate(UINT id) {
  auto it = Dialogs().find(id);
  return it == Dialogs().end() ? nullptr : it->second;
}

void AfxRegisterMenuTemplate(const MENUTEMPLATEDEF* menuTemplate) {
  if (menuTemplate) Menus()[menuTemplate->id] = menuTemplate;
}

const MENUTEMPLATEDEF* AfxFindMenuTemplate(UINT id) {
  auto it = Menus().find(id);
  return it == Menus().end() ? nullptr : it->second;
}

HMENU AfxLoadMenuTemplate(UINT id, bool asBar) {
  const MENUTEMPLATEDEF* t = AfxFindMenuTemplate(id);
  if (!t) return nullptr;
  HMENU root = asBar ? CreateMenu() : CreatePopupMenu();
  // levels[d] is the menu that lines of depth d are appended to.
  std::vector<HMENU> levels{root};
  for (int i = 0; i < t->itemCount; ++i) {
    const MENUITEMDEF& item = t->items[i];
    if (item.depth < 0 || item.depth >= (int)levels.size()) continue;
    // Drops the popups deeper than this line. With levels {root, File}, a line of depth 1 goes
    // into File; a following line of depth 0 cuts levels to {root}, after which depth 1 is skipped
    // until another popup opens.
    levels.resize(item.depth + 1);
    HMENU into = levels[item.depth];
    if (item.flags & MF_POPUP) {
      HMENU popup = CreatePopupMenu();
      AppendMenuW(into, item.flags, reinterpret_cast<UINT_PTR>(popup), item.text);
      levels.push_back(popup);
    } else {
      AppendMenuW(into, item.flags, item.id, item.text);
    }
  }
  return root;
}

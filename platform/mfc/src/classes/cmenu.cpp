// CMenu over menu handles, and CCmdUI, which sets a menu item's (or a control's)
// state from the command-update handlers.
#include <map>

#include "afxwin.h"

namespace {

// Temporary wrappers for handles no CMenu owns, kept for the life of the process
// (menus are few and small). A wrapper never destroys the menu it wraps.
struct DetachAndDelete {
  // The handle is cleared first because ~CMenu calls DestroyMenu, which would otherwise destroy a
  // menu the wrapper does not own.
  void operator()(CMenu* menu) const {
    menu->m_hMenu = nullptr;
    delete menu;
  }
};
using TempMenu = std::unique_ptr<CMenu, DetachAndDelete>;

std::map<HMENU, TempMenu>& TempMenus() {
  static std::map<HMENU, TempMenu> menus;
  return menus;
}

std::map<HMENU, CMenu*>& PermanentMenus() {
  static std::map<HMENU, CMenu*> menus;
  return menus;
}

}  // namespace

CMenu::~CMenu() { DestroyMenu(); }

// Answers the attached CMenu if there is one, else a wrapper made once per handle, so repeated
// calls give the same pointer. The map owns that wrapper, and callers must not delete it.
CMenu* CMenu::FromHandle(HMENU menu) {
  if (!menu) return nullptr;
  if (auto it = PermanentMenus().find(menu); it != PermanentMenus().end()) return it->second;
  auto& temp = TempMenus()[menu];
  if (!temp) {
    temp.reset(new CMenu);
    temp->m_hMenu = menu;
  }
  return temp.get();
}

BOOL CMenu::Attach(HMENU menu) {
  // Attaching over a held menu is refused, as the old handle would be lost.
  if (m_hMenu || !menu) return FALSE;
  m_hMenu = menu;
  PermanentMenus()[menu] = this;
  // From here FromHandle must answer this object, so the temporary wrapper goes; pointers to it
  // obtained earlier become invalid.
  if (auto it = TempMenus().find(menu); it != TempMenus().end()) {
    it->second->m_hMenu = nullptr;
    TempMenus().erase(it);
  }
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  if (menu) PermanentMenus().erase(menu);
  m_hMenu = nullptr;
  return menu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT id) { return Attach(AfxLoadMenuTemplate(id, true)); }

BOOL CMenu::DestroyMenu() {
  // Detaching first clears both the map entry and m_hMenu, so no lookup finds this object under a
  // destroyed handle and a second call returns FALSE.
  HMENU menu = Detach();
  if (!menu) return FALSE;
  // Wrappers of the destroyed menu's popups would point at freed menus.
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    if (HMENU sub = ::GetSubMenu(menu, i); sub) {
      if (auto it = TempMenus().find(sub); it != TempMenus().end()) {
        it->second->m_hMenu = nullptr;
        TempMenus().erase(it);
      }
    }
  }
  return ::DestroyMenu(menu);
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, LPCWSTR text) { return AppendMenuW(m_hMenu, flags, idOrPopup, text); }
BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  return InsertMenuW(m_hMenu, position, flags, idOrPopup, text);
}
BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  return ModifyMenuW(m_hMenu, position, flags, idOrPopup, text);
}
BOOL CMenu::DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
BOOL CMenu::RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
UINT CMenu::CheckMenuItem(UINT item, UINT check) { return ::CheckMenuItem(m_hMenu, item, check); }
BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags) {
  return ::CheckMenuRadioItem(m_hMenu, first, last, item, flags);
}
UINT CMenu::EnableMenuItem(UINT item, UINT enable) { return ::EnableMenuItem(m_hMenu, item, enable); }
UINT CMenu::GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  // The first call only asks for the length; the buffer then gets one more place for the
  // terminator.
  int length = ::GetMenuStringW(m_hMenu, item, nullptr, 0, flags);
  ::GetMenuStringW(m_hMenu, item, text.GetBufferSetLength(length + 1), length + 1, flags);
  text.ReleaseBuffer();
  return text.GetLength();
}
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->GetSafeHwnd() : nullptr, rect);
}

void CCmdUI::Enable(BOOL on) {
  if (m_pMenu) {
    m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
  } else if (m_pOther) {
    m_pOther->EnableWindow(on);
  }
  // Set even when neither a menu nor a window was changed: DoUpdate reads it to learn that a
  // handler decided the state itself.
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check) {
  if (m_pMenu) {
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
  } else if (m_pOther) {
    m_pOther->SendMessage(BM_SETCHECK, (WPARAM)check);
  }
}

void CCmdUI::SetRadio(BOOL on) {
  if (m_pMenu) {
    // The range is this one item, so only its own bullet is set; the other items of a group are
    // cleared by their own SetRadio(FALSE).
    if (on) m_pMenu->CheckMenuRadioItem(m_nIndex, m_nIndex, m_nIndex, MF_BYPOSITION);
    else m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | MF_UNCHECKED);
    return;
  }
  SetCheck(on ? 1 : 0);
}

void CCmdUI::SetText(LPCWSTR text) {
  if (m_pMenu) {
    // ModifyMenu replaces the flags along with the text, so the grayed and checked state is read
    // first and passed back in.
    UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MFT_RADIOCHECK);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
  } else if (m_pOther) {
    m_pOther->SetWindowText(text);
  }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  m_bEnableChanged = FALSE;
  m_bContinueRouting = FALSE;
  // A handler that sets m_bContinueRouting counts as not having handled the update.
  BOOL handled = target->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr) && !m_bContinueRouting;
  if (!handled && disableIfNoHandler && !m_bEnableChanged) {
    // When no update handler has decided, the item is enabled exactly when the target's own maps,
    // bases included, hold a WM_COMMAND entry for its ID. An item with ID 100 and no such entry is
    // grayed.
    Enable(target->FindMessageEntry(WM_COMMAND, CN_COMMAND, m_nID) != nullptr);
  }
  return handled;
}

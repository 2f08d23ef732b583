// Menu bars of top-level windows: a QMenuBar across the top of the window's widget, above
// its client area. A popup of the bar updates its items through WM_INITMENUPOPUP (command
// UI) before it shows; a chosen item reaches the window as WM_COMMAND.
#include <QMenu>
#include <QMenuBar>

#include "window_record.h"

namespace {

// The bar is as high as the system's (SM_CYMENU at 96 dpi).
constexpr int kBarHeight = 20;
const char* const kBarName = "suite_menubar";

QMenuBar* BarOf(const WindowRecord& record) {
  return record.widget ? record.widget->findChild<QMenuBar*>(kBarName, Qt::FindDirectChildrenOnly) : nullptr;
}

void SendCommand(HWND hwnd, QAction* action) {
  if (action && IsWindow(hwnd)) SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(action->data().toUInt(), 0), 0);
}

// One popup of the bar: refilled from the menu each time it opens, after command UI.
QMenu* AddBarPopup(QMenuBar& bar, HWND hwnd, HMENU popup, int index, const std::u16string& text) {
  QMenu* menu = bar.addMenu(MnemonicToQt(text, true));
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, hwnd, popup, index] {
    OpenMenuBarPopup(hwnd, popup, index);
    menu->clear();
    FillQMenu(*menu, popup);
  });
  QObject::connect(menu, &QMenu::triggered, menu, [hwnd](QAction* action) { SendCommand(hwnd, action); });
  return menu;
}

std::u16string ItemText(HMENU menu, int position) {
  char16_t text[256]{};
  GetMenuStringW(menu, (UINT)position, text, 256, MF_BYPOSITION);
  return text;
}

}  // namespace

int MenuBarHeight(const WindowRecord& record) { return record.menu && !record.IsChild() ? kBarHeight : 0; }

int ParentClientTop(const WindowRecord& child) {
  WindowRecord* parent = child.IsChild() ? FindWindowRecord(child.parent) : nullptr;
  return parent ? MenuBarHeight(*parent) : 0;
}

void PlaceMenuBar(WindowRecord& record) {
  if (QMenuBar* bar = BarOf(record)) bar->setGeometry(0, 0, std::max(0, record.Width()), kBarHeight);
}

void RefillMenuBar(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !record->widget) return;
  QMenuBar* bar = BarOf(*record);
  if (!MenuBarHeight(*record)) {
    delete bar;
    return;
  }
  if (!bar) {
    bar = new QMenuBar(record->widget);
    bar->setObjectName(kBarName);
    bar->setNativeMenuBar(false);
    QObject::connect(bar, &QMenuBar::triggered, bar, [hwnd](QAction* action) {
      if (!action->menu()) SendCommand(hwnd, action);
    });
  }
  bar->clear();
  HMENU menu = record->menu;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    UINT state = GetMenuState(menu, (UINT)i, MF_BYPOSITION);
    HMENU popup = GetSubMenu(menu, i);
    // A popup's state carries its item count in the high byte, which may set the separator bit.
    if (!popup && (state & MF_SEPARATOR)) continue;
    bool enabled = !(state & (MF_GRAYED | MF_DISABLED));
    if (popup) {
      AddBarPopup(*bar, hwnd, popup, i, ItemText(menu, i))->setEnabled(enabled);
    } else {
      QAction* action = bar->addAction(MnemonicToQt(ItemText(menu, i), true));
      action->setData(GetMenuItemID(menu, i));
      action->setEnabled(enabled);
    }
  }
  PlaceMenuBar(*record);
  bar->show();
}

void OpenMenuBarPopup(HWND hwnd, HMENU popup, int index) {
  SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(index, FALSE));
}

BOOL DrawMenuBar(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !MenuBarHeight(*record)) return FALSE;
  RefillMenuBar(hwnd);
  return TRUE;
}

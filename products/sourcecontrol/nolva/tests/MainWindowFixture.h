// The main window under the scripted driver: a session over the controlled database of the
// operations fixture, the window made by the product's own window procedure and run with a
// script, left through Exit; and the window's rows, menu states and settings read back.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/settings/SuiteSettings.h"
#include "core/string/WideText.h"
#include "engine/config/ConfigLocation.h"
#include "nolva/mainwindow/CNOLVANMainDialog.h"
#include "nolva/mainwindow/MainWindowIds.h"
#include "nolva/dialogs/NOLVANVersionDialog.h"
#include "SessionFixture.h"
#include "screenshots.h"

class MainWindowFixture : public SessionFixture {
 protected:

  using Script = std::function<void(CDialogHandle&, CNOLVANMainDialog&)>;

  // One session whose window runs `script` on each opening; the window is left through Exit
  // when the script leaves it open. The number of openings.
  int Open(const Script& script, NOTEID select = 0) {
    int openings = 0;
    Engine().SetVersionDialog(RunVersionDialog);
    Session("orders.nsf", select)->Run([&](SourceControlSession& session) -> INT_PTR {
      ++openings;
      CNOLVANMainDialog window(session);
      m_driver.ExpectDialog(IDD_NOLVA_MAIN, [&](CDialogHandle& d) {
        script(d, window);
        if (::IsWindow(d.Hwnd())) {
          EXPECT_TRUE(d.ChooseMenuCommand(ID_NOLVA_EXIT));
        }
      });
      return window.DoModal();
    });
    return openings;
  }

  // A menu command's state: -1 when the menu bar lacks it, else its check and grey bits.
  static int MenuState(CDialogHandle& d, UINT command) {
    const UINT state = GetMenuState(GetMenu(d.Hwnd()), command, MF_BYCOMMAND);
    return state == static_cast<UINT>(-1) ? -1 : static_cast<int>(state & (MF_CHECKED | MF_GRAYED));
  }
  static bool Checked(CDialogHandle& d, UINT command) {
    return MenuState(d, command) > 0 && (MenuState(d, command) & MF_CHECKED);
  }
  static int RowCount(CDialogHandle& d) {
    return static_cast<int>(SendMessage(d.Item(IDC_NOLVA_ELEMENT_LIST), LVM_GETITEMCOUNT, 0, 0));
  }

  // The list's names in row order (the modified mark kept), and the rows' selection.
  static std::vector<std::string> Names(CDialogHandle& d) {
    std::vector<std::string> names;
    for (int row = 0; row < RowCount(d); ++row)
      names.push_back(FromWideString(d.CellText(IDC_NOLVA_ELEMENT_LIST, row, ELEMENT_COLUMN_NAME)).GetText());
    return names;
  }
  static int RowOf(CDialogHandle& d, const std::string& name) {
    const std::vector<std::string> names = Names(d);
    for (size_t row = 0; row < names.size(); ++row)
      if (names[row] == name || names[row] == name + " *") return static_cast<int>(row);
    return -1;
  }
  // Selects exactly the rows of these names (clicks, Ctrl from the second on).
  static void SelectNames(CDialogHandle& d, const std::vector<std::string>& names) {
    if (names.empty()) {
      SendMessage(d.Item(IDC_NOLVA_ELEMENT_LIST), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                  reinterpret_cast<LPARAM>(&kNoSelection));
      return;
    }
    for (size_t at = 0; at < names.size(); ++at) {
      const int row = RowOf(d, names[at]);
      ASSERT_GE(row, 0) << names[at];
      d.ClickCell(IDC_NOLVA_ELEMENT_LIST, row, ELEMENT_COLUMN_NAME, at > 0);
    }
  }
  static std::vector<std::string> SelectedNames(CDialogHandle& d) {
    std::vector<std::string> names;
    const std::vector<std::string> all = Names(d);
    for (int row : d.SelectedRows(IDC_NOLVA_ELEMENT_LIST)) names.push_back(all[static_cast<size_t>(row)]);
    return names;
  }

  static std::string Setting(const char* key) {
    CKRVString value;
    if (!ReadIniString(NOLVA_SETTINGS_SECTION, key, &value)) return "<none>";
    return value.GetText();
  }
  static void Set(const char* key, const char* value) {
    ASSERT_EQ(WriteIniString(NOLVA_SETTINGS_SECTION, key, CKRVString(value)), 0u);
  }

  static std::string Shot(const char* name) { return ScreenshotPath(name); }

  static inline LVITEMW kNoSelection = [] {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    return item;
  }();
};

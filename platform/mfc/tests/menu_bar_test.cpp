// A dialog's menu bar: the client area lies below the bar, a popup's items take their
// command-UI state as it opens, a chosen command reaches the dialog, a grey one cannot be
// chosen, a menu handle made by a loaded library is enabled by command like any other, and
// the bar goes with the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <filesystem>

#include "afxdriver.h"
#include "afxwin.h"

namespace {

constexpr UINT kDialog = 330;
constexpr UINT kEdit = 1401;
constexpr UINT kOpen = 40001;
constexpr UINT kSave = 40002;
constexpr UINT kRecent = 40109;
constexpr UINT kColumns = 40014;
constexpr UINT kProbeCommand = 41;  // the probe library's menu item

// The titles the dialog's bar shows, the mnemonic marks left out.
std::vector<std::string> BarTitles(HWND dialog) {
  std::vector<std::string> titles;
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* bar = qobject_cast<QMenuBar*>(widget);
    if (!bar || !bar->parentWidget() ||
        bar->parentWidget()->property("suite_hwnd").value<quintptr>() != reinterpret_cast<quintptr>(dialog))
      continue;
    for (QAction* action : bar->actions()) titles.push_back(action->text().remove('&').toStdString());
  }
  return titles;
}

// Columns is a check item following m_columns; Save is enabled while something changed.
class CBarDialog : public CDialog {
 public:
  CBarDialog() : CDialog(kDialog) {}
  bool m_columns = true;
  bool m_dirty = false;
  std::vector<UINT> m_commands;
  UINT m_columnsStateSeen = 0;

 protected:
  void OnUpdateColumns(CCmdUI* ui) { ui->SetCheck(m_columns ? 1 : 0); }
  void OnUpdateSave(CCmdUI* ui) { ui->Enable(m_dirty); }
  void OnColumns() {
    m_columnsStateSeen = GetMenu()->GetMenuState(kColumns, MF_BYCOMMAND) & MF_CHECKED;
    m_columns = !m_columns;
    m_commands.push_back(kColumns);
  }
  void OnCommandId(UINT id) { m_commands.push_back(id); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarDialog, CDialog)
  ON_UPDATE_COMMAND_UI(kColumns, &CBarDialog::OnUpdateColumns)
  ON_UPDATE_COMMAND_UI(kSave, &CBarDialog::OnUpdateSave)
  ON_COMMAND(kColumns, &CBarDialog::OnColumns)
  ON_COMMAND_RANGE(kOpen, kSave, &CBarDialog::OnCommandId)
  ON_COMMAND_RANGE(kRecent, kRecent, &CBarDialog::OnCommandId)
  ON_COMMAND_RANGE(kProbeCommand, kProbeCommand, &CBarDialog::OnCommandId)
END_MESSAGE_MAP()

TEST(MenuBarTest, ClientAreaBelowTheBarAndCommandsWithTheirState) {
  HMODULE probe = LoadLibraryW(u"mfcprobe.dll");
  ASSERT_NE(probe, nullptr);
  auto makeMenu = reinterpret_cast<HMENU (*)()>(GetProcAddress(probe, "ProbeMakeMenu"));
  ASSERT_NE(makeMenu, nullptr);

  std::filesystem::path dir = MFC_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  std::string shot = (dir / "menu_bar.png").string();
  CScriptedDriver driver;
  CBarDialog dialog;
  RECT client{}, window{}, edit{};
  HMENU fromLibrary = nullptr, barHandle = nullptr;
  driver.ExpectDialog(kDialog, [&](CDialogHandle& d) {
    ::GetClientRect(d.Hwnd(), &client);
    ::GetWindowRect(d.Hwnd(), &window);
    ::GetWindowRect(d.Item(kEdit), &edit);
    RECT units{0, 0, 160, 80};
    ::MapDialogRect(d.Hwnd(), &units);
    EXPECT_EQ(client.bottom, units.bottom);  // the template is the client area
    EXPECT_EQ(window.bottom - window.top, client.bottom + GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(edit.top, window.top + GetSystemMetrics(SM_CYMENU));  // the edit at client 0 sits below the bar
    EXPECT_TRUE(d.Screenshot(shot));

    // The check state the update handler gives is there when the command arrives.
    EXPECT_TRUE(d.ChooseMenuCommand(kColumns));
    EXPECT_EQ(dialog.m_columnsStateSeen, (UINT)MF_CHECKED);
    EXPECT_TRUE(d.ChooseMenuCommand(kColumns));
    EXPECT_EQ(dialog.m_columnsStateSeen, 0u);

    // Save is grey until something changed; a nested popup's command is reached too.
    EXPECT_FALSE(d.ChooseMenuCommand(kSave));
    dialog.m_dirty = true;
    EXPECT_TRUE(d.ChooseMenuCommand(kSave));
    EXPECT_TRUE(d.ChooseMenuCommand(kRecent));

    // A popup made by another library, greyed here by command.
    fromLibrary = makeMenu();
    CMenu* bar = dialog.GetMenu();
    barHandle = bar->m_hMenu;
    bar->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(fromLibrary), u"&Probe");
    ::DrawMenuBar(d.Hwnd());
    EXPECT_EQ(::EnableMenuItem(fromLibrary, kProbeCommand, MF_BYCOMMAND | MF_GRAYED), 0);
    EXPECT_FALSE(d.ChooseMenuCommand(kProbeCommand));
    ::EnableMenuItem(fromLibrary, kProbeCommand, MF_BYCOMMAND | MF_ENABLED);
    EXPECT_TRUE(d.ChooseMenuCommand(kProbeCommand));

    // A popup of eight items or more is shown too (its state carries the count).
    CMenu eight;
    eight.CreatePopupMenu();
    for (UINT item = 0; item < 8; ++item) eight.AppendMenu(MF_STRING, 42 + item, u"Item");
    bar->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(eight.Detach()), u"&Eight");
    ::DrawMenuBar(d.Hwnd());
    EXPECT_EQ(BarTitles(d.Hwnd()), (std::vector<std::string>{"File", "View", "Probe", "Eight"}));
    d.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  std::string failures = driver.Finish();
  EXPECT_NE(failures.find("menu command 40002 is grey"), std::string::npos) << failures;
  EXPECT_NE(failures.find("menu command 41 is grey"), std::string::npos) << failures;
  EXPECT_EQ(dialog.m_commands, (std::vector<UINT>{kColumns, kColumns, kSave, kRecent, kProbeCommand}));
  // The bar and every popup in it, the other library's too, went with the window.
  EXPECT_FALSE(::IsMenu(barHandle));
  EXPECT_FALSE(::IsMenu(fromLibrary));

  // The bar is drawn above the client area: the edit's white field begins below it.
  QImage image(QString::fromStdString(shot));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixelColor(20, GetSystemMetrics(SM_CYMENU) + 5), QColor(Qt::white));
}

}  // namespace

// One window layer per process: a library loaded at run time shows its dialog and box
// through the same handle table, box service and scripted driver as the test program,
// its menus are good in the program, and its module state still picks its own resources
// and application object.
#include <gtest/gtest.h>

#include "afxdriver.h"
#include "afxwin.h"

namespace {

struct ProbeModule {
  HMODULE module = LoadLibraryW(u"mfcprobe.dll");
  template <class F>
  F Entry(const char* name) const {
    return module ? reinterpret_cast<F>(GetProcAddress(module, name)) : nullptr;
  }
};

using ShowDialog = INT_PTR (*)();
using LastText = LPCWSTR (*)();
using AskToSave = int (*)();
using MakeMenu = HMENU (*)();
using MenuItemCount = int (*)(HMENU);

TEST(ModuleSharingTest, TheProgramsDriverScriptsTheDialogAndBoxOfALoadedLibrary) {
  ProbeModule probe;
  ASSERT_NE(probe.module, nullptr);
  auto show = probe.Entry<ShowDialog>("ProbeShowDialog");
  auto lastText = probe.Entry<LastText>("ProbeLastText");
  auto ask = probe.Entry<AskToSave>("ProbeAskToSave");
  ASSERT_TRUE(show && lastText && ask);

  CScriptedDriver driver;
  // The program has a dialog 300 of its own ("Rename"): the library's state picks its own.
  driver.ExpectDialog(300, [](CDialogHandle& d) {
    EXPECT_EQ(d.Text(0), u"Probe");
    d.Type(1200, u"from the program");
    d.Click(IDOK);
  });
  driver.ExpectBox(IDYES, u"Save the probe?");
  EXPECT_EQ(show(), IDOK);
  EXPECT_EQ(std::u16string(lastText()), u"from the program");
  EXPECT_EQ(ask(), IDYES);
  EXPECT_EQ(driver.Finish(), "");
  ASSERT_EQ(driver.Boxes().size(), 1u);
  EXPECT_EQ(driver.Boxes()[0].caption, u"Probe module");
}

TEST(ModuleSharingTest, MenuHandlesAreGoodInEveryModule) {
  ProbeModule probe;
  auto make = probe.Entry<MakeMenu>("ProbeMakeMenu");
  auto count = probe.Entry<MenuItemCount>("ProbeMenuItemCount");
  ASSERT_TRUE(make && count);

  HMENU fromLibrary = make();
  ASSERT_NE(fromLibrary, nullptr);
  EXPECT_EQ(GetMenuItemCount(fromLibrary), 1);
  char16_t text[32] = {};
  GetMenuStringW(fromLibrary, 0, text, 32, MF_BYPOSITION);
  EXPECT_EQ(std::u16string(text), u"&Probe item");

  HMENU fromProgram = CreatePopupMenu();
  AppendMenuW(fromProgram, MF_STRING, 1, u"One");
  AppendMenuW(fromProgram, MF_STRING, 2, u"Two");
  EXPECT_EQ(count(fromProgram), 2);

  CScriptedDriver driver;
  driver.ExpectMenu(41);
  HWND owner = CreateWindowExW(0, u"ProbeOwner", u"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(TrackPopupMenu(fromLibrary, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 41);
  EXPECT_EQ(driver.Finish(), "");
  DestroyWindow(owner);
  DestroyMenu(fromLibrary);
  DestroyMenu(fromProgram);
}

}  // namespace

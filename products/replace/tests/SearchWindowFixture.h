// The search window under the scripted driver: its first page and "Output" page in the
// tabbed window over the test's database, boxes answered by the driver, the settings
// section read and written key by key.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DaxrFixture.h"
#include "afxdriver.h"
#include "compare/tests/DialogTestSupport.h"
#include "core/messages/MessageText.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/WideText.h"
#include "design/dialogs/CTabbedMainEx.h"
#include "design/dialogs/DesignTypeSelection.h"
#include "dialogs/DAXRNMainDialog.h"
#include "dialogs/SearchHostUICallback.h"
#include "replace/DAXRNReplaceDialog.h"

class SearchWindowFixture : public DaxrFixture {
 protected:
  void SetUp() override {
    DaxrFixture::SetUp();
    InstallHostUICallback(Host);
    m_selection.SetDefaults();
  }
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    m_page.reset();
    DaxrFixture::TearDown();
  }

  // A first page on the database of `path` (the test's own when it is the test's).
  CDAXRNMainDialog& MakePage(const char* path = "search.nsf", DBHANDLE db = NULLHANDLE) {
    m_page = std::make_unique<CDAXRNMainDialog>(db ? db : m_db, nullptr, path);
    m_page->m_caption = m_page->m_tabLabel = CKRVString("Korvane Pendax");
    m_page->m_icon = IDI_DAXR_REPLACE;
    m_page->m_userValue = reinterpret_cast<intptr_t>(&m_selection);
    m_page->m_focusControl = IDC_DAXR_FIND_TEXT;
    m_page->m_defaultButton = IDC_DAXR_FIND;
    return *m_page;
  }
  // Shows the window; `script` gets the first page, then `output` (when given) the
  // "Output" page, its tab clicked. A script that leaves the window open has it cancelled. Boxes are expected from
  // inside the script (the window comes first). The window's result.
  INT_PTR ShowWindow(const std::function<void(CDialogHandle&)>& script,
                     const std::function<void(CDialogHandle&)>& output = nullptr) {
    CTabbedMainEx window;
    CKRVDialogEx* pages[] = {m_page.get(), &m_page->OutputPage()};
    window.SetPages(pages, 2);
    window.m_flags = TABBED_NO_DESIGN_PAGE;
    m_driver.ExpectDialog(IDD_TABBED_MAIN, [&](CDialogHandle&) {
      CDialogHandle page(m_page->GetSafeHwnd());
      script(page);
      if (output) {
        CDialogHandle(window.GetSafeHwnd()).ClickTab(IDC_TABBED_TABS, 1);
        CDialogHandle second(m_page->OutputPage().GetSafeHwnd());
        output(second);
      }
      window.PostMessage(WM_COMMAND, IDCANCEL, 0);
    });
    return window.DoModal();
  }

  // The settings section, key by key ("" for a key that is missing).
  static void SetKey(const std::string& key, const char* value) {
    WriteIniString(DAXR_SETTINGS_SECTION, key.c_str(), CKRVString(value ? value : ""));
  }
  static std::string Key(const std::string& key) {
    CKRVString value;
    return ReadIniString(DAXR_SETTINGS_SECTION, key.c_str(), &value) ? value.GetText() : "";
  }
  static int IntKey(const std::string& key) { return ReadIniInt(DAXR_SETTINGS_SECTION, key.c_str()); }
  static void SetKeys(const std::string& prefix, const std::vector<const char*>& values) {
    for (size_t i = 0; i < values.size(); ++i) SetKey(prefix + std::to_string(i + 1), values[i]);
  }
  static std::vector<std::string> Keys(const std::string& prefix) {
    std::vector<std::string> values;
    for (int i = 1; i <= 6; ++i) values.push_back(Key(prefix + std::to_string(i)));
    return values;
  }
  static std::vector<std::string> Entries(const CDialogHandle& d, UINT id) {
    std::vector<std::string> entries;
    for (int i = 0; i < d.Count(id); ++i) entries.push_back(FromWideString(d.ItemText(id, i)).GetText());
    return entries;
  }
  static std::u16string MessageText(KRVSTATUS id) { return ToWideString(LoadedMessage(id)); }
  static CKRVString LoadedMessage(KRVSTATUS id) {
    CKRVString text;
    LoadMessageString(id, &text);
    return text;
  }

  // Boxes go to the driver; the rest to the search window's callback.
  static HUIVALUE Host(uint16_t kind, HUIVALUE a, HUIVALUE b) {
    if (kind == HUI_MESSAGE_BOX) return BoxesThroughDriver(kind, a, b);
    if (kind == HUI_LOG) CaptureLog(kind, a, b);
    return SearchHostUICallback(kind, a, b);
  }

  CScriptedDriver m_driver;
  DesignTypeSelection m_selection;
  std::unique_ptr<CDAXRNMainDialog> m_page;
};

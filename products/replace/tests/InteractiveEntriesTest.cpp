// The search window as the library's callers start it: the platform's driver host running
// DBDPerformFunction, and the launcher's RunDAXR. An empty path and a database that does not
// open are refused in a box, the window closes without a run, two actions in a row keep the
// first run's texts, and the frame leaves no callback behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTabbedMainEx.h"
#include "RunFixture.h"
#include "afxdriver.h"
#include "core/entry/ProductEntry.h"
#include "core/opendb/OpenFileDialog.h"
#include "core/string/WideText.h"
#include "dialogs/DAXRNMainDialog.h"
#include "dialogs/DAXRNProgressDialog.h"
#include "libloaderapi.h"
#include "messages/DaxrMessageIds.h"
#include "rivov/hosts.h"
#include "rivov/test_controls.h"
#include "run/InteractiveSearch.h"

namespace {

HMODULE Daxr() {
  static HMODULE module = LoadLibraryW(u"ndbdaxr.dll");
  return module;
}

class InteractiveEntries : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    ASSERT_NE(Daxr(), nullptr);
    RivovTestSetWorkspaceLoaded(1);  // inside the client: the framework shows its own boxes
    AddForm("Zebra One");
    AddForm("Zebra Two");
    AddForm("Other");
  }
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    RivovTestSetWorkspaceLoaded(0);
    RunFixture::TearDown();
  }

  static STATUS Perform(const char* path) {
    DHANDLE result = NULLHANDLE;
    uint32_t length = 0;
    const STATUS status = DriverRun("ndbdaxr", path, &result, &length);
    EXPECT_EQ(result, NULLHANDLE);
    return status;
  }
  // The next search window: `script` gets it; a script that starts no action closes it.
  void ExpectWindow(std::function<void(CDialogHandle&)> script) {
    m_driver.ExpectDialog(IDD_TABBED_MAIN, std::move(script));
  }
  void ExpectWindowClosed() {
    ExpectWindow([](CDialogHandle& d) { d.Close(); });
  }
  // Find All with `text`, then its progress window, whose log ends with the totals.
  void ExpectFindAll(const std::u16string& text, std::vector<std::string>* history, std::string* total) {
    ExpectWindow([=](CDialogHandle& d) {
      for (int i = 0; i < d.Count(IDC_DAXR_FIND_TEXT); ++i)
        history->push_back(FromWideString(d.ItemText(IDC_DAXR_FIND_TEXT, i)).GetText());
      d.Type(IDC_DAXR_FIND_TEXT, text);
      d.Click(IDC_DAXR_FIND_ALL);
    });
    m_driver.ExpectDialog(IDD_DAXR_PROGRESS, [total](CDialogHandle& d) {
      for (int i = 0; i < d.Count(IDC_DAXR_PROGRESS_LOG); ++i) {
        const std::string line = FromWideString(d.ItemText(IDC_DAXR_PROGRESS_LOG, i)).GetText();
        if (line.rfind("Grand total found: ", 0) == 0) *total = line;
      }
      d.Click(IDCANCEL);
    });
  }

  CScriptedDriver m_driver;
};

TEST_F(InteractiveEntries, DriverEntryRefusesOrOpensTheWindow) {
  struct Case {
    const char* name;
    const char* path;
    std::u16string box;  // part of the box shown instead of the window; "" for the window
  };
  const Case cases[] = {
      {"no path", "", u"Pendax: Please select a database first."},
      {"a database that does not open", "missing.nsf", u"opening database 'missing.nsf'."},
      {"the current database, closed at once", "search.nsf", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.box.empty()) {
      ExpectWindowClosed();
    } else {
      m_driver.ExpectBox(IDOK, c.box);
    }
    EXPECT_EQ(Perform(c.path), NOERROR);
    EXPECT_EQ(m_driver.Finish(), "");
  }
}

TEST_F(InteractiveEntries, EveryActionRunsAndTheNextWindowKeepsItsTexts) {
  std::vector<std::string> firstList, secondList, thirdList;
  std::string firstTotal, secondTotal;
  ExpectFindAll(u"Zebra", &firstList, &firstTotal);
  ExpectFindAll(u"Other", &secondList, &secondTotal);
  ExpectWindow([&](CDialogHandle& d) {
    for (int i = 0; i < d.Count(IDC_DAXR_FIND_TEXT); ++i)
      thirdList.push_back(FromWideString(d.ItemText(IDC_DAXR_FIND_TEXT, i)).GetText());
    d.Close();
  });
  EXPECT_EQ(Perform("search.nsf"), NOERROR);
  EXPECT_EQ(firstList, std::vector<std::string>{});
  EXPECT_EQ(secondList, std::vector<std::string>{"Zebra"});
  EXPECT_EQ(thirdList, (std::vector<std::string>{"Other", "Zebra"}));
  EXPECT_EQ(firstTotal, "Grand total found: 2");
  EXPECT_EQ(secondTotal, "Grand total found: 1");
}

TEST_F(InteractiveEntries, LauncherTakesAQuotedPathOrAsks) {
  auto run = reinterpret_cast<void (*)(const char16_t*)>(GetProcAddress(Daxr(), "RunDAXR"));
  ASSERT_NE(run, nullptr);
  ExpectWindow([](CDialogHandle& d) {
    EXPECT_EQ(d.Text(0), u"Korvane Pendax");
    d.Close();
  });
  run(u"\"search.nsf\"");
  m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [](CDialogHandle& d) {
    d.Type(IDC_KRV_OPEN_FILE_NAME, u"search.nsf");
    d.Click(IDOK);
  });
  ExpectWindowClosed();
  run(u"");
}

// The frame's bracket around the work, as the library's entry runs it: the slots the work
// installed are empty afterwards.
KRVSTATUS SearchWork(const char* path, NOTEID, ProductResult*) { return BeginInteractiveSearch(path, NULLHANDLE); }

TEST_F(InteractiveEntries, CallbackSlotsAreEmptyAfterTheRun) {
  const ProductEntryDescriptor product{"Korvane Pendax", nullptr, MSG_DAXR_SELECT_DATABASE_FIRST, HUI_LEVEL_ERROR,
                                       SearchWork, InstallRewriteServices};
  ExpectWindowClosed();
  EXPECT_EQ(RunProductFrame(product, "search.nsf", 0, nullptr), 0u);
  EXPECT_EQ(HostUICallback, nullptr);
  EXPECT_EQ(HostUICallbackWithData, nullptr);
  EXPECT_EQ(HostUIUserData, nullptr);
}

}  // namespace

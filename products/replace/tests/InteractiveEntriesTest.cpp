// The search window as the library's callers start it: the platform's driver host running
// DBDPerformFunction, and the launcher's RunDAXR. An empty path and a database that does not
// open are refused in a box, the window closes without a run, two actions in a row keep the
// first run's texts, and the frame leaves no callback behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "afxdriver.h"
#include "core/entry/ProductEntry.h"
#include "core/opendb/OpenFileDialog.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "core/string/WideText.h"
#include "design/dialogs/CTabbedMainEx.h"
#include "dialogs/DAXRNLogDialog.h"
#include "dialogs/DAXRNMainDialog.h"
#include "dialogs/DAXRNProgressDialog.h"
#include "libloaderapi.h"
#include "messages/DaxrMessageIds.h"
#include "replace/DAXRNReplaceDialog.h"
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

// What the platform's tool prints for a command in the test's data directory.
std::string RivovTool(const std::string& dataDir, const std::string& arguments) {
  const std::string command = "RIVOV_DATA='" + dataDir + "' '" RIVOV_TOOL_PROGRAM "' " + arguments + " 2>&1";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
  }
  return output;
}

// A user's first Find from the driver entry: one match replaced, the next note skipped, the
// run's report written to a report database and read back with the platform's tool.
TEST_F(InteractiveEntries, FindWithReplaceAndSkipNoteWritesItsReport) {
  std::filesystem::copy_file(REPORT_TEMPLATE_FILE, data_dir_.File("vezezed.izi"));
  DBHANDLE reportDb = NULLHANDLE;
  ASSERT_EQ(CreateDatabaseFromTemplate("log.nsf", "Logs", "vezezed.izi", &reportDb), 0u);
  DbClose(reportDb);
  ExpectWindow([](CDialogHandle& d) {
    d.Type(IDC_DAXR_FIND_TEXT, u"Zebra");
    d.Type(IDC_DAXR_REPLACE_TEXT, u"Horse");
    d.ClickTab(IDC_TABBED_TABS, 1);
    d.Check(IDC_DAXR_REPORT_ON, 1);
    d.Type(IDC_DAXR_REPORT_PATH, u"log.nsf");
    d.ClickTab(IDC_TABBED_TABS, 0);
    d.Click(IDC_DAXR_FIND);
  });
  m_driver.ExpectDialog(IDD_DAXR_REPLACE, [](CDialogHandle& d) { d.Click(IDC_DAXR_REPLACE); });
  m_driver.ExpectBox(IDYES, u"Save changes to Form Zebra One?");
  m_driver.ExpectDialog(IDD_DAXR_REPLACE, [](CDialogHandle& d) { d.Click(IDC_DAXR_SKIP_NOTE); });
  m_driver.ExpectDialog(IDD_DAXR_PROGRESS, [](CDialogHandle& d) { d.Click(IDCANCEL); });
  ExpectWindowClosed();
  EXPECT_EQ(Perform("search.nsf"), NOERROR);
  EXPECT_EQ(m_driver.Finish(), "");

  const std::string notes = RivovTool(data_dir_.path(), "list search.nsf");
  EXPECT_NE(notes.find("Horse One"), std::string::npos) << notes;
  EXPECT_NE(notes.find("Zebra Two"), std::string::npos) << notes;
  // Every document of the report database, as the tool dumps it.
  std::string report;
  std::istringstream listed(RivovTool(data_dir_.path(), "list log.nsf"));
  for (std::string line; std::getline(listed, line);) {
    std::istringstream fields(line);
    std::string id, kind;
    if (fields >> id >> kind && kind == "document") report += RivovTool(data_dir_.path(), "dump log.nsf " + id);
  }
  for (const char* part :
       {"frtpTotalSearched  number          summary  4", "frtpTotalFound     number          summary  2",
        "frtpTotalReplaced  number          summary  1", "Action performed: Find", "Found 1.  Replaced 1.",
        "Rest of note was skipped. *Changes abandoned*"})
    EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
}

// The frame's bracket around the work, as the library's entry runs it: the slots the work
// installed are empty afterwards.
KRVSTATUS SearchWork(const char* path, NOTEID, ProductResult*) { return BeginInteractiveSearch(path, NULLHANDLE); }

TEST_F(InteractiveEntries, CallbackSlotsAreEmptyAfterTheRun) {
  const ProductEntryDescriptor product{"Korvane Pendax", nullptr,    MSG_DAXR_SELECT_DATABASE_FIRST,
                                       HUI_LEVEL_ERROR,  SearchWork, InstallRewriteServices};
  ExpectWindowClosed();
  EXPECT_EQ(RunProductFrame(product, "search.nsf", 0, nullptr), 0u);
  EXPECT_EQ(HostUICallback, nullptr);
  EXPECT_EQ(HostUICallbackWithData, nullptr);
  EXPECT_EQ(HostUIUserData, nullptr);
}

}  // namespace

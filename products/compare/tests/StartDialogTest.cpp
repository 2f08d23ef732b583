// The start dialog and the view picker under the scripted driver: refusals of the
// databases, the question when one database is compared with itself, the views offered,
// a view missing on a side, the last-used settings, and the report flow's three endings.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "VarixFixture.h"
#include "afxdriver.h"
#include "compare/dialogs/CompareDialogIds.h"
#include "compare/maindialog/DIFFNMainDialog.h"
#include "compare/maindialog/MainDialogIds.h"
#include "compare/tests/DialogTestSupport.h"
#include "compare/options/CompareOptions.h"
#include "core/about/KRVNDialogsAbout.h"
#include "core/messages/MessageText.h"
#include "core/opendb/OpenFileDialog.h"
#include "core/settings/SuiteSettings.h"
#include "dialogs/DIFFNDialog.h"
#include "dialogs/VarixDialogIds.h"
#include "core/entry/ProgressUICallback.h"
#include "report/ScriptedReport.h"

namespace {

// Widens the message byte by byte, so the result matches the text on screen only while the message
// is plain ASCII.
std::u16string StatusText(STATUS status) {
  char text[256] = {};
  LoadMessageText(status, text, sizeof text);
  return std::u16string(text, text + std::strlen(text));
}

// Expectations on the driver are registered before the click or call that opens the window,
// because the window's script runs inside that click or call.
class StartDialog : public VarixFixture {
 protected:
  void TearDown() override {
    // Finish returns the driver's problems as text, so "" means the script ran as expected. It is
    // asked before the base class closes the two databases.
    EXPECT_EQ(m_driver.Finish(), "");
    VarixFixture::TearDown();
  }

  // Runs the start dialog from `current`; the script sees it, then it is closed.
  void Run(const char* current, std::function<void(CDialogHandle&)> script) {
    SetProgressLogThreshold(VARIX_LOG_THRESHOLD);
    CKRVHostUIScope host(ProgressUICallback);
    // Capturing by reference is enough here: the dialog is over before RunStartDialog returns, so
    // `script` is still alive when it is called.
    m_driver.ExpectDialog(IDD_VARIX_START, [&](CDialogHandle& d) {
      script(d);
      // A click on OK leaves the start dialog open, so this Cancel is what ends RunStartDialog
      // after each script.
      d.Click(IDCANCEL);
    });
    RunStartDialog(current);
  }
  // The comparison window of the two databases, closed at once; `right` is its right caption
  // and `flags` the flags its comparison runs with.
  void ExpectMainDialog(const std::u16string& right, uint32_t flags = 0) {
    // The captures are copies because this lambda runs at the caller's later click on OK, when the
    // parameters are gone.
    m_driver.ExpectDialog(IDD_DIFF_MAIN, [right, flags](CDialogHandle& main) {
      EXPECT_NE(main.Describe().find(std::string(right.begin(), right.end())), std::string::npos);
      // The cast is unchecked and relies on IDD_DIFF_MAIN being the template of CDIFFNMainDialog.
      const auto* dialog = static_cast<CDIFFNMainDialog*>(CWnd::FromHandle(main.Hwnd()));
      // An exact comparison, so the default of 0 also proves that no flag was set.
      EXPECT_EQ(dialog->GetSession().m_sessionFlags, flags);
      main.Click(IDOK);
    });
  }
  static void Name(CDialogHandle& d, const std::u16string& first, const std::u16string& second) {
    d.Type(IDC_VARIX_FIRST_FILE, first);
    d.Type(IDC_VARIX_SECOND_FILE, second);
  }

  CScriptedDriver m_driver;
};

TEST_F(StartDialog, RefusesDatabasesItCannotCompare) {
  std::filesystem::create_directory(data_dir_.File("folder"));
  // A `focus` of 0 skips the focus check, as in the folder case; the other cases name the field
  // that must have the focus after the refusal.
  const struct {
    std::u16string first, second, shown;
    UINT focus;
  } cases[] = {
      {u"", u"right.nsf", u"Please enter a database name first.", IDC_VARIX_FIRST_FILE},
      {u"left.nsf", u"", u"Please enter a database name first.", IDC_VARIX_SECOND_FILE},
      {u"folder", u"right.nsf", StatusText(STATUS_PATH_IS_DIRECTORY), 0},
      {u"left.nsf", u"none.nsf", StatusText(STATUS_FILE_NOT_FOUND), IDC_VARIX_SECOND_FILE},
  };
  Run("left.nsf", [&](CDialogHandle& d) {
    EXPECT_FALSE(d.IsEnabled(IDC_VARIX_SELECT_VIEW));
    EXPECT_FALSE(d.IsEnabled(IDC_VARIX_VIEW_NAME));
    for (const auto& c : cases) {
      // Both names are typed anew for each case, so no case depends on what the one before left in
      // the fields.
      Name(d, c.first, c.second);
      m_driver.ExpectBox(IDOK, c.shown);
      d.Click(IDOK);
      EXPECT_TRUE(IsWindowVisible(d.Hwnd()));
      if (c.focus) {
        EXPECT_EQ(GetFocus(), d.Item(c.focus));
      }
    }
  });
}

TEST_F(StartDialog, AsksBeforeComparingADatabaseWithItselfAndRemembersTheChoice) {
  Run("left.nsf", [&](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_VARIX_FIRST_FILE), u"left.nsf");
    EXPECT_EQ(d.Text(IDC_VARIX_SECOND_FILE), u"left.nsf");
    // No comes first and expects no comparison window; Yes expects one that carries the
    // same-database flag. The start dialog must stay open after both, since the script goes on
    // using it.
    for (int answer : {IDNO, IDYES}) {
      m_driver.ExpectBox(answer, u"You are comparing a database with itself.");
      if (answer == IDYES) ExpectMainDialog(u"Left / Local", VARIX_FLAGS_SAME_DATABASE);
      d.Click(IDOK);
      EXPECT_TRUE(IsWindowVisible(d.Hwnd()));
    }
    // Two different databases bring no question and run with flags 0. Being the last comparison,
    // this pair is what the settings must hold afterwards.
    Name(d, u"left.nsf", u"right.nsf");
    ExpectMainDialog(u"Right / Local");
    d.Click(IDOK);
  });
  CKRVString last;
  ReadIniString(COMPARE_SETTINGS_SECTION, "DIFFLastUsed2", &last);
  EXPECT_EQ(std::string(last.GetText()), "right.nsf");
  // The same database as last time restores both sides; another one fills both.
  Run("LEFT.nsf", [&](CDialogHandle& d) { EXPECT_EQ(d.Text(IDC_VARIX_SECOND_FILE), u"right.nsf"); });
  // The remembered first side is left.nsf, so right.nsf does not count as the same database
  // although it is the remembered second side. LEFT.nsf above does match, so letter case makes no
  // difference.
  Run("right.nsf", [&](CDialogHandle& d) { EXPECT_EQ(d.Text(IDC_VARIX_FIRST_FILE), u"right.nsf"); });
}

TEST_F(StartDialog, OffersOnlyViewsOfBothDatabases) {
  for (DBHANDLE db : {m_left, m_right}) {
    AddDesign(db, NOTE_CLASS_VIEW, "All", "");
    AddDesign(db, NOTE_CLASS_VIEW, "Filed", "F");
    // "Filed" and "Mine" exist on both sides, yet their flags must keep them out of the picker,
    // which leaves "All" as its one row.
    AddDesign(db, NOTE_CLASS_VIEW, "Mine", "p");
  }
  AddDesign(m_left, NOTE_CLASS_VIEW, "Left Only", "");
  AddDesign(m_right, NOTE_CLASS_VIEW, "Right Only", "");
  Run(nullptr, [&](CDialogHandle& d) {
    Name(d, u"left.nsf", u"right.nsf");
    d.Click(IDC_VARIX_COMPARE_DATA);
    EXPECT_TRUE(d.IsEnabled(IDC_VARIX_SELECT_VIEW));
    m_driver.ExpectDialog(IDD_VARIX_PICK_VIEW, [](CDialogHandle& picker) {
      // ASSERT leaves only this lambda, and it does so before row 0 of a list with another count
      // is read.
      ASSERT_EQ(picker.Count(IDC_VARIX_VIEW_LIST), 1);
      EXPECT_EQ(picker.ItemText(IDC_VARIX_VIEW_LIST, 0), u"All");
      picker.Select(IDC_VARIX_VIEW_LIST, 0);
      picker.Click(IDOK);
    });
    d.Click(IDC_VARIX_SELECT_VIEW);
    EXPECT_EQ(d.Text(IDC_VARIX_VIEW_NAME), u"All");
    // Typing goes past the picker, so the name has to be checked when it is used. OK and the
    // report button are two separate ways there, and both must refuse it.
    d.Type(IDC_VARIX_VIEW_NAME, u"Left Only");
    m_driver.ExpectBox(IDOK, u"View Left Only not found");
    d.Click(IDOK);
    m_driver.ExpectBox(IDOK, u"View Left Only not found");
    d.Click(IDC_VARIX_REPORT);
  });
}

TEST_F(StartDialog, ReportsSayWhereTheReportWent) {
  GetCompareOptions().Reset();
  const struct {
    const char* what;
    std::u16string path;
    bool create, vanish;
    std::u16string shown;
  } cases[] = {
      {"made in the sheet", u"reports.nsf", true, false, u"To view the report you must first add the database"},
      {"existing", u"reports.nsf", false, false, u"The report has been successfully created in reports.nsf."},
      {"gone meanwhile", u"reports.nsf", false, true, u"Unable to access the database at this time."},
  };
  // The order of the cases matters: the first creates reports.nsf, the second finds it there
  // without being asked, and the third deletes it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Run(nullptr, [&](CDialogHandle& d) {
      Name(d, u"left.nsf", u"right.nsf");
      m_driver.ExpectDialog(0, [&](CDialogHandle& sheet) {
        sheet.Type(IDC_DIFF_PATH, c.path);
        if (c.create) {
          m_driver.ExpectBox(IDYES, u"create it?");
          m_driver.ExpectDialog(IDD_DIFF_NEW_DATABASE, [](CDialogHandle& title) { title.Click(IDOK); });
        }
        sheet.Click(IDOK);
        // The file goes after the sheet has accepted its path, so the failure comes from the later
        // access and not from the sheet's own check.
        if (c.vanish) std::filesystem::remove(data_dir_.File("reports.nsf"));
        m_driver.ExpectBox(IDOK, c.shown);
      });
      d.Click(IDC_VARIX_REPORT);
    });
  }
}

}  // namespace

TEST_F(StartDialog, ItsDialogsKeepTheirControlsApart) {
  for (DBHANDLE db : {m_left, m_right}) AddDesign(db, NOTE_CLASS_VIEW, "All", "");
  // The picture is saved before the overlap check, so it is there to look at when that check
  // fails.
  const auto apart = [](CDialogHandle& d, const char* name) {
    EXPECT_TRUE(d.Screenshot(ScreenshotPath(name)));
    EXPECT_EQ(d.OverlappingControls(), std::vector<std::string>{}) << name << "\n" << d.Describe();
  };
  Run(nullptr, [&](CDialogHandle& d) {
    Name(d, u"left.nsf", u"right.nsf");
    apart(d, "start.png");
    // The start dialog is checked a second time because comparing data enables the view controls.
    d.Click(IDC_VARIX_COMPARE_DATA);
    apart(d, "start-data.png");
    m_driver.ExpectDialog(IDD_VARIX_PICK_VIEW, [&](CDialogHandle& picker) {
      apart(picker, "view-picker.png");
      picker.Click(IDCANCEL);
    });
    d.Click(IDC_VARIX_SELECT_VIEW);
    m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [&](CDialogHandle& chooser) {
      apart(chooser, "database-chooser.png");
      chooser.Click(IDCANCEL);
    });
    d.Click(IDC_VARIX_SELECT_FIRST);
    m_driver.ExpectDialog(IDD_KRV_ABOUT, [&](CDialogHandle& about) {
      apart(about, "about.png");
      about.Click(IDOK);
    });
    d.Click(IDC_VARIX_ABOUT);
  });
}

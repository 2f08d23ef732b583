// The analysis's dialogs and its database set-up inside the test program: the choosers'
// entry filters, the analysis database opened or made by the platform's version, both
// title dialogs at their limit, and the start window refusing OK while a page refuses its
// data.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ChooserListing.h"
#include "QordInteractiveFixture.h"
#include "core/hostui/HostUICallback.h"
#include "core/opendb/OpenFileDialog.h"
#include "core/string/WideText.h"
#include "design/notesets/NoteSet.h"
#include "dialogs/DBQORDMainDialog.h"
#include "dialogs/DBQORDNNewFileDialog.h"
#include "dialogs/DBQORDRulesDialog.h"
#include "dialogs/QORDNewDbDlg.h"
#include "dialogs/QordChoosers.h"
#include "dialogs/TabbedMainEx2.h"
#include "model/QordMessageIds.h"
#include "progress/AnalysisHostUICallback.h"
#include "setup/AnalysisDatabaseSetup.h"

namespace qord_interactive {
namespace {

// The callback is a member of the fixture, so it is installed after the base fixture is built and
// goes away before the base is torn down. Each test therefore runs with the analysis's own host
// callback in place.
class SetupDialogs : public InteractiveFixture {
 protected:
  CKRVHostUIScope m_host{AnalysisHostUICallback};
};

// No dialog is shown here: ShowEntry is called directly on the three choosers with hand-made
// entries, so a plain TEST without the interactive fixture is enough.
TEST(QordChoosers, ListFoldersAndTheirOwnDesignOnly) {
  CDBQORDOpenAnalysisDialog analysis;
  CDBQORDOpenRulesOutputDialog output;
  CDBQORDNOpenTemplateDialog templates;
  EXPECT_STREQ(analysis.Title.GetText(), "Select Analysis Database");
  EXPECT_STREQ(output.Title.GetText(), "Select audit output database");
  EXPECT_STREQ(templates.Title.GetText(), "Select Template");
  // The columns separate what a file is from what it was made from. An analysis is recognised by
  // its design template or its categories, while a template needs its own template name, so one
  // that merely has QORDTemplate as its design is shown by none of the three. The "krvlogs" row
  // pins the match as case-sensitive.
  const struct {
    const char* name;
    int32_t kind;
    const char *templateName, *designTemplate, *categories;
    bool analysisShown, outputShown, templateShown;
  } cases[] = {
      {"a folder", DB_ENTRY_DIRECTORY, "", "", "", true, true, true},
      {"the parent folder", DB_ENTRY_PARENT, "", "", "", true, true, true},
      {"an analysis", DB_ENTRY_DATABASE, "", "QORDTemplate", "", true, false, false},
      {"an analysis by its categories", DB_ENTRY_DATABASE, "", "", "Design, QORDTemplate", true, false, false},
      {"an analysis template", DB_ENTRY_TEMPLATE, "QORDTemplate", "", "", false, false, true},
      {"a template naming it as its design", DB_ENTRY_TEMPLATE, "", "QORDTemplate", "", false, false, false},
      {"a report database", DB_ENTRY_DATABASE, "", "KRVLogs", "", false, true, false},
      {"a report database in small letters", DB_ENTRY_DATABASE, "", "krvlogs", "", false, false, false},
      {"the report template", DB_ENTRY_TEMPLATE, "KRVLogs", "", "", false, false, false},
      {"any other database", DB_ENTRY_DATABASE, "", "Mail", "", false, false, false},
      {"a full-text index folder", DB_ENTRY_DIRECTORY, "", "", "", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DbDirectoryEntry entry;
    // The index folder differs from the plain folder in its name alone, so that row has to be
    // picked out here; the other rows share a neutral name.
    entry.Name = CKRVString(std::string(c.name) == "a full-text index folder" ? "orders.ft" : "entry");
    entry.Kind = c.kind;
    entry.TemplateName = CKRVString(c.templateName);
    entry.DesignTemplateName = CKRVString(c.designTemplate);
    entry.InfoField1 = CKRVString(c.categories);
    // The base chooser's own answer is combined with each expected flag, so the table states just
    // what the three choosers add. For "orders.ft" the flags are true and the base's answer
    // decides.
    const bool baseShows = CINAPOpenFileDialog().ShowEntry(entry);
    EXPECT_EQ(analysis.ShowEntry(entry), c.analysisShown && baseShows);
    EXPECT_EQ(output.ShowEntry(entry), c.outputShown && baseShows);
    EXPECT_EQ(templates.ShowEntry(entry), c.templateShown && baseShows);
  }
}

// The platform's chooser as each of the three shows it: its caption, the folders and the
// files of its design only; the file picked comes back.
TEST_F(SetupDialogs, ChoosersListTheirDesignOnly) {
  std::filesystem::create_directories(data_dir_.File("archive"));
  MakeDatabaseOfDesignClass("old-analysis.nsf", "Old analysis", "QORDTemplate");
  MakeDatabaseOfDesignClass("reports.nsf", "Reports", "KRVLogs");
  CDBQORDOpenAnalysisDialog analysis;
  CDBQORDOpenRulesOutputDialog output;
  CDBQORDNOpenTemplateDialog templates;
  // The choosers are held through their common base, so one loop can run all three and read File
  // from each. The expected titles must match in order as well as in content.
  const struct {
    CINAPOpenFileDialog* chooser;
    const char16_t* caption;
    std::vector<std::string> listed;
    const char16_t* picked;
  } cases[] = {
      {&analysis, u"Select Analysis Database", {"Old analysis", "archive"}, u"old-analysis.nsf"},
      {&output, u"Select audit output database", {"Reports", "archive"}, u"reports.nsf"},
      {&templates, u"Select Template", {"Orimex Analysis", "archive"}, u"trelqord.ntf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(FromWideString(c.caption).GetText());
    // The script has to be queued before DoModal, which does not return until the dialog has
    // closed. It holds the case by reference, which is valid because the dialog runs within the
    // same loop pass.
    m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [&c](CDialogHandle& d) {
      EXPECT_EQ(d.Text(0), c.caption);
      EXPECT_EQ(ListedDatabaseTitles(d), c.listed);
      d.Type(IDC_KRV_OPEN_FILE_NAME, c.picked);
      d.Click(IDOK);
    });
    ASSERT_TRUE(c.chooser->DoModal());
    EXPECT_STREQ(c.chooser->File.GetText(), FromWideString(c.picked).GetText());
    EXPECT_EQ(m_driver.Finish(), "");
  }
}

// The new analysis file's template: shown by its title when it opens, by its path when it
// does not, and replaced by the one picked.
TEST_F(SetupDialogs, NewFileDialogTakesThePickedTemplate) {
  CDBQORDNNewFileDialog dialog(CKRVString("Analysis"), CKRVString("missing.ntf"), 96);
  m_driver.ExpectDialog(IDD_QORD_NEW_FILE, [this](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_QORD_TEMPLATE_TEXT), u"missing.ntf");
    // The chooser opens from inside the click on the select button, so its script is queued from
    // within the outer script, just before that click.
    m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [](CDialogHandle& chooser) {
      chooser.Type(IDC_KRV_OPEN_FILE_NAME, u"trelqord.ntf");
      chooser.Click(IDOK);
    });
    d.Click(IDC_QORD_SELECT_TEMPLATE);
    EXPECT_EQ(d.Text(IDC_QORD_TEMPLATE_TEXT), u"Orimex Analysis / Local (trelqord.ntf)");
    d.Click(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // The dialog shows the template's title and place, but what it hands back is the bare path.
  EXPECT_STREQ(dialog.m_templatePath.GetText(), "trelqord.ntf");
  EXPECT_STREQ(dialog.m_title.GetText(), "Analysis");
}

// An existing database is used as it stands; a missing one is named in the dialog, whose
// title follows the source's title and the platform's limit.
TEST_F(SetupDialogs, AnalysisDatabaseOpenedOrMade) {
  // The handle is closed at once: the first case needs the file on disk, not an open database.
  DbClose(rivov::testkit::CreateDatabase("existing.nsf", "Existing"));
  // "Analysis of " takes 12 bytes, so these titles would give 12 + 85 = 97 and 12 + 25 = 37 bytes,
  // over the limits of 96 and 32 that TitlesAtTheLimit uses. The fixed title is offered instead.
  // "Analysis of Orders" has 18 bytes and fits both.
  const std::string title85(85, 't');
  const std::string title25(25, 'u');
  const struct {
    const char* name;
    const char* sourceTitle;
    uint16_t platformMajor;
    const char* path;
    const char* storedTemplate;  // null: none stored
    const char16_t* offered;     // null: no dialog
    bool accept;
    KRVSTATUS status;
    const char* templateAfter;
  } cases[] = {
      {"an existing database", "Orders", 9, "existing.nsf", nullptr, nullptr, true, 0, "<none>"},
      {"a title that fits", "Orders", 9, "a1.nsf", nullptr, u"Analysis of Orders", true, 0, "trelqord.ntf"},
      {"85 bytes of title on version 8", title85.c_str(), 8, "a2.nsf", nullptr, u"Korvane Design Analysis", true, 0,
       "trelqord.ntf"},
      {"25 bytes of title on version 4", title25.c_str(), 4, "a3.nsf", nullptr, u"Korvane Design Analysis", true, 0,
       "trelqord.ntf"},
      {"a short title on version 4", "Orders", 4, "a4.nsf", nullptr, u"Analysis of Orders", true, 0, "trelqord.ntf"},
      {"a template that is not there", "Orders", 9, "a5.nsf", "missing.ntf", u"Analysis of Orders", true,
       MSG_QORD_TEMPLATE_MISSING, "missing.ntf"},
      {"the dialog cancelled", "Orders", 9, "a6.nsf", nullptr, u"Analysis of Orders", false, STATUS_STOPPED, "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A successful case stores the template it used, so the settings are wiped first; otherwise
    // the next case would start with that template instead of none.
    std::filesystem::remove(data_dir_.File(SUITE_INI_FILE_NAME));
    if (c.storedTemplate) Store(QORD_KEY_TEMPLATE, c.storedTemplate);
    DBHANDLE source = rivov::testkit::CreateDatabase("source.nsf", c.sourceTitle);
    // No script is queued for the existing database, because it must open without asking for
    // anything.
    if (c.offered) {
      m_driver.ExpectDialog(IDD_QORD_NEW_FILE, [&c](CDialogHandle& d) {
        EXPECT_EQ(d.Text(IDC_QORD_TITLE), c.offered);
        d.Click(c.accept ? IDOK : IDCANCEL);
      });
    }
    // A template found nowhere is named, with the folders searched.
    if (c.status == MSG_QORD_TEMPLATE_MISSING) m_driver.ExpectBox(IDOK, u"The template 'missing.ntf' was not found");
    DBHANDLE analysis = NULLHANDLE;
    EXPECT_EQ(OpenOrCreateAnalysisDatabase(source, c.path, c.platformMajor, &analysis), c.status);
    // A handle comes back exactly when the status is 0, and the caller then has to close it.
    EXPECT_EQ(analysis != NULLHANDLE, c.status == 0);
    if (analysis) DbClose(analysis);
    DbClose(source);
    // Each case makes source.nsf again with another title, so the file is closed and deleted
    // before the next pass.
    DbDelete("source.nsf");
    EXPECT_EQ(m_driver.Finish(), "");
    EXPECT_EQ(Setting(QORD_KEY_TEMPLATE), c.templateAfter);
    // Neither a cancelled dialog nor a missing template may leave a file at the requested path.
    EXPECT_EQ(Exists(c.path), c.status == 0);
  }
  ExpectNothingLeftOpen();
}

// A title of the limit's bytes is taken; one byte more (still within the edit's length in
// characters) is refused and the dialog stays.
TEST_F(SetupDialogs, TitlesAtTheLimit) {
  const std::u16string wide = u"\u65e5";  // more than one byte of the platform's character set
  const size_t wideBytes = FromWideString(wide).GetLength();
  // With a one-byte character the over-limit title would also be too long in characters, and the
  // byte check would not be what is tested.
  ASSERT_GT(wideBytes, 1u);
  for (uint16_t limit : {uint16_t{32}, uint16_t{96}}) {
    for (bool newFile : {true, false}) {
      SCOPED_TRACE(std::to_string(limit) + (newFile ? " analysis file" : " audit database"));
      const std::u16string atLimit(limit, u'a');
      // The title has limit + 1 bytes but fewer characters. With a three-byte character and a
      // limit of 32, that is 30 letters plus one character: 33 bytes in 31 characters.
      const std::u16string overLimit = std::u16string(limit + 1 - wideBytes, u'b') + wide;
      // One script serves both dialogs, as they share the title control's id. Each message box is
      // queued before the click that raises it, and typing again after a refusal shows that the
      // dialog stayed open.
      const auto script = [&](CDialogHandle& d) {
        d.Type(IDC_QORD_TITLE, overLimit);
        m_driver.ExpectBox(IDOK, u"Database title you given is too long, please rename the title.");
        d.Click(IDOK);
        if (!newFile) {
          d.Type(IDC_QORD_TITLE, u"");
          m_driver.ExpectBox(IDOK, u"Please enter a database title.");
          d.Click(IDOK);
        }
        d.Type(IDC_QORD_TITLE, atLimit);
        d.Click(IDOK);
      };
      m_driver.ExpectDialog(newFile ? IDD_QORD_NEW_FILE : IDD_QORD_NEW_AUDIT_DB, script);
      // The title is copied out because each dialog ends with its own branch.
      CKRVString title;
      if (newFile) {
        CDBQORDNNewFileDialog dialog(CKRVString("Analysis"), CKRVString("trelqord.ntf"), limit);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        title = dialog.m_title;
      } else {
        CQORDNewDbDlg dialog(limit);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        title = dialog.m_title;
      }
      // Exactly limit bytes must come back, so a title at the limit is neither refused nor
      // shortened.
      EXPECT_EQ(title.GetLength(), limit);
      EXPECT_EQ(m_driver.Finish(), "");
    }
  }
}

// A main page that refuses its data while told to.
class RefusingMainPage : public CDBQORDMainDialog {
 public:
  using CDBQORDMainDialog::CDBQORDMainDialog;
  // Starts true so that the first OK fails; the test's script clears it while the window is open.
  bool refuse = true;

 protected:
  void DoDataExchange(CDataExchange* exchange) override {
    CDBQORDMainDialog::DoDataExchange(exchange);
    // The flag is set when data moves from the controls to the members. Filling the page on
    // opening is left alone, so the window can appear before OK is refused.
    if (exchange->m_bSaveAndValidate && refuse) exchange->Fail();
  }
};

TEST_F(SetupDialogs, OkRefusedWhileAPageRefusesItsData) {
  DBHANDLE source = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("orders.nsf", &source), NOERROR);
  std::unique_ptr<CKRVNoteSet> notes;
  ASSERT_EQ(CKRVNoteSet::Create(source, 6, &notes), 0u);
  AnalysisSetupChoice choice;
  RefusingMainPage mainPage(choice, CKRVString("Orders"));
  // Both pages are given the same choice object, which is declared before them and so outlives
  // them.
  CDBQORDRulesDialog auditPage(&choice);
  CTabbedMainEx2 window;
  CKRVDialogEx* pages[] = {&mainPage, &auditPage};
  // The window receives raw pointers to pages on the stack. They are declared before it, so they
  // are destroyed after it.
  window.SetPages(pages, 2);
  // The window borrows the note set; the unique_ptr still owns it.
  window.m_noteSet = notes.get();
  m_driver.ExpectDialog(IDD_QORD_TABBED, [&](CDialogHandle& d) {
    d.Click(IDOK);
    EXPECT_TRUE(d.IsVisible(IDOK));  // still open
    mainPage.refuse = false;
    d.Click(IDOK);
  });
  EXPECT_EQ(window.DoModal(), IDOK);
  // The note set was created on the source handle, so it is released by hand before that handle is
  // closed. Left to the end of the scope, it would be destroyed after DbClose.
  notes.reset();
  DbClose(source);
}

}  // namespace
}  // namespace qord_interactive

// The configuration dialog as ConfigureDatabase's step: the known projects offered, an
// empty log path refused, an existing log database taken, a missing one made from the log
// template on Yes (and the dialog kept open on No or without the template), and the
// document written from the choices.
#include <filesystem>
#include <string>

#include "afxdriver.h"
#include "core/opendb/DbDirectoryListBox.h"
#include "core/opendb/OpenFileDialog.h"
#include "DialogTestSupport.h"
#include "engine/config/ConfigWriter.h"
#include "engine/operations/OperationSupport.h"
#include "nolva/dialogs/NOLVANConfigDialog.h"
#include "nolva/dialogs/NolvaDialogIds.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "OperationsFixture.h"
#include "templates_out_of_reach.h"

namespace {

// Drives the configuration dialog through ConfigureDatabase and then checks what was stored and
// what was asked. The dialog is modal, so its handler is queued with ExpectDialog before Configure
// is called and runs while that call is still waiting. A second dialog is queued inside the first
// handler, just before the click that opens it. Questions are answered from m_answers and recorded
// in m_questions, both kept by the base fixture, so a handler can count them right after a click.
// TearDown then demands an empty report from the driver.
class ConfigDialogTest : public OperationsFixture {
 protected:
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    OperationsFixture::TearDown();
  }
  // The dialog over the cached configuration, as the library's callers have it.
  KRVSTATUS Configure() {
    NolvaDbConfigPtr config;
    // The pointer is not passed on; the call matters for the cache, which ConfigureDatabase is
    // given next.
    EXPECT_EQ(Engine().Cache().GetConfig(m_orders, config), 0u);
    return ConfigureDatabase(Engine().Cache(), m_orders, RunConfigDialog);
  }
  std::string ConfiguredLogPath() {
    NolvaDbConfigPtr config;
    // Refreshed first, so that the path comes from the stored document and not from a copy cached
    // before the dialog wrote it.
    EXPECT_EQ(Engine().Cache().RefreshFullNow(m_orders), 0u);
    EXPECT_EQ(Engine().Cache().GetConfig(m_orders, config), 0u);
    return config->GetLogDatabasePath().GetText();
  }
  static std::string Title(const char* path) {
    DBHANDLE db = NULLHANDLE;
    if (DbOpenByPath(path, &db) != NOERROR) return "<none>";
    char info[256] = {}, title[128] = {};
    DbInfoGet(db, info, sizeof info);
    DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
    DbClose(db);
    return title;
  }
  // A prefix test: rfind from position 0 can match nowhere but at the start. It serves messages
  // whose later text the test leaves open.
  bool AskedStartingWith(const std::string& start) const {
    for (const Question& question : m_questions)
      if (question.text.rfind(start, 0) == 0) return true;
    return false;
  }

  CScriptedDriver m_driver;
};

TEST_F(ConfigDialogTest, ProjectsOfferedEmptyPathRefusedAndAnExistingLogTaken) {
  m_driver.ExpectDialog(IDD_NOLVA_CONFIG, [&](CDialogHandle& d) {
    EXPECT_EQ(d.Count(IDC_NOLVA_CONFIG_PROJECT), 1);
    EXPECT_EQ(d.Text(IDC_NOLVA_CONFIG_PROJECT), u"Orders");
    d.Type(IDC_NOLVA_CONFIG_LOG_PATH, u"");
    d.Click(IDOK);
    EXPECT_EQ(Asked(MSG_NOLVA_LOG_PATH_EMPTY), 1);
    m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [&](CDialogHandle& chooser) {
      EXPECT_EQ(chooser.Text(0), u" Select Log Database");
      auto* list = static_cast<CDbDirectoryListBox*>(CWnd::FromHandlePermanent(chooser.Item(IDC_KRV_OPEN_DATABASES)));
      ASSERT_TRUE(list);
      ASSERT_EQ(list->GetCount(), 1);  // the log alone
      chooser.Type(IDC_KRV_OPEN_FILE_NAME, u"log.nsf");
      chooser.Click(IDOK);
    });
    d.Click(IDC_NOLVA_CONFIG_SELECT);
    EXPECT_EQ(d.Text(IDC_NOLVA_CONFIG_LOG_PATH), u"log.nsf");
    d.Type(IDC_NOLVA_CONFIG_DATABASE, u"Orders database");
    EXPECT_TRUE(d.Screenshot(ScreenshotPath("nolva-config.png")));
    d.Click(IDOK);
  });
  EXPECT_EQ(Configure(), 0u);
  EXPECT_EQ(ConfiguredLogPath(), "log.nsf");
  // The one question is the refusal of the empty path. A second would mean that taking the
  // existing log.nsf had asked something too.
  EXPECT_TRUE(m_questions.size() == 1u);
}

TEST_F(ConfigDialogTest, AMissingLogIsMadeOnYesWithTheProposedTitleAndKeptOpenOnNo) {
  // Used in this order: the first OK is answered with No, the second with Yes.
  m_answers = {HUI_RESULT_NO, HUI_RESULT_YES};
  m_driver.ExpectDialog(IDD_NOLVA_CONFIG, [&](CDialogHandle& d) {
    d.Type(IDC_NOLVA_CONFIG_LOG_PATH, u"newlog.nsf");
    d.Click(IDOK);  // No: stays
    EXPECT_EQ(Asked(MSG_NOLVA_CREATE_LOG_DB), 1);
    // Queued after the No has been dealt with, because the title dialog may open on Yes alone.
    m_driver.ExpectDialog(IDD_NOLVA_NEW_DB, [](CDialogHandle& title) {
      EXPECT_EQ(title.Text(IDC_NOLVA_NEW_DB_TITLE), u"Nolva! log");
      EXPECT_TRUE(title.Screenshot(ScreenshotPath("nolva-new-database.png")));
      title.Click(IDOK);
    });
    d.Click(IDOK);
  });
  EXPECT_EQ(Configure(), 0u);
  EXPECT_EQ(Title("newlog.nsf"), "Nolva! log");
  EXPECT_EQ(ConfiguredLogPath(), "newlog.nsf");
}

TEST_F(ConfigDialogTest, WithoutTheLogTemplateTheDialogSaysSoAndStaysOpen) {
  std::filesystem::remove(data_dir_.File("NOLVALogf.ntf"));
  // A named object, so that it lives to the end of the test and still covers the Configure call
  // below.
  const rivov::testkit::TemplatesOutOfReach noTemplates(data_dir_);
  m_driver.ExpectDialog(IDD_NOLVA_CONFIG, [&](CDialogHandle& d) {
    d.Type(IDC_NOLVA_CONFIG_LOG_PATH, u"newlog.nsf");
    m_driver.ExpectDialog(IDD_NOLVA_NEW_DB, [](CDialogHandle& title) { title.Click(IDOK); });
    d.Click(IDOK);
    EXPECT_TRUE(AskedStartingWith("Cannot create the log database.\nMake sure the Nolva! Log template"));
    // The dialog is still open after the failure and has to be closed by hand, which is why
    // Configure reports a cancellation.
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(Configure(), STATUS_OPERATION_CANCELLED);
}

}  // namespace

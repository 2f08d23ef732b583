// The session's flow with scripted answers: the window opened with what the frame gave it
// and again after a restart; a location where source control is disabled; configuration
// failures turned into questions; a database put under control with its baseline version
// (the configuration database itself refused); and the outdated-log warning's rhythm.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/opendb/OpenFileDialog.h"
#include "core/settings/SuiteSettings.h"
#include "directory_fixture.h"
#include "engine/config/ConfigLocation.h"
#include "engine/log/LogItems.h"
#include "nolva/dialogs/NOLVANClientInfoDialog.h"
#include "nolva/dialogs/NolvaDialogIds.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "nolva/session/OutdatedLogWarning.h"
#include "rivov/test_controls.h"
#include "rivov/view.h"
#include "SessionFixture.h"

namespace {

// Runs whole sessions against scripted answers, dialogs and window steps, then judges them by what
// they leave: the window runs that RunSession returns, the questions in m_questions, and the
// settings or databases afterwards. Each test first prepares its state (a location, a setting, a
// fresh database, a damaged log), then loads the answers and expected dialogs, and only then
// starts the session, because the session asks while it runs. Tests built on a table share one
// fixture across their cases, so every round puts its own starting state in place and empties the
// recorded questions.
class SessionFlowTest : public SessionFixture {
 protected:
  // Configuration failures are asked about in two parts: the text of the failure, then this one.
  std::string Question68865() const { return Message(MSG_NOLVA_EDIT_CONFIG_LOCATION); }
  bool AskedText(const std::string& text) const {
    for (const Question& question : m_questions)
      if (question.text == text) return true;
    return false;
  }
  bool AskedStartingWith(const std::string& start) const {
    for (const Question& question : m_questions)
      if (question.text.rfind(start, 0) == 0) return true;
    return false;
  }
  std::string ConsoleLog() const {
    std::stringstream text;
    // Copies the file's buffer with its line ends, which the caller searches for. A missing or
    // empty file gives an empty string.
    text << std::ifstream(data_dir_.File("console.log")).rdbuf();
    return text.str();
  }
  // The current location "Office", named in the address book, with the configuration.
  void AtOffice() {
    // Three places have to agree on the name Office: the Location document, the part of LOCATION
    // before the comma, and the end of the setting's key.
    AddressBookFixture book;
    book.Add("Location", {{"Name", {"Office"}}});
    ASSERT_EQ(EnvironmentSetText("LOCATION", "Office,CN=Ann Lee/O=Acme"), NOERROR);
    ASSERT_EQ(WriteIniString(NOLVA_SETTINGS_SECTION, "NOLVAConfigDbOffice", CKRVString("config.nsf")), 0u);
  }
  // A database of the fixture's data directory that no configuration names.
  void Fresh(const char* designTemplate = "") {
    DBHANDLE db = rivov::testkit::CreateDatabase("fresh.nsf", "Fresh");
    char info[DB_INFO_SIZE] = {};
    // Read, changed in one field and written back, so the rest of the info buffer stays as the
    // database was created with it.
    DbInfoGet(db, info, sizeof info);
    DbInfoFieldSet(info, sizeof info, INFOFIELD_DESIGN_CLASS, designTemplate);
    DbInfoSet(db, info);
    AddDocument(db, {{FIELD_TITLE, std::string("Invoice")}}, NOTE_CLASS_FORM);
    // Closed because the session opens the file by its path with a handle of its own.
    DbClose(db);
  }
};

TEST_F(SessionFlowTest, TheWindowGetsTheDatabaseAndNoteAndOpensAgainOnARestart) {
  // Switched back right after the run, ahead of the ASSERTs, since a failing ASSERT would leave
  // the test with the switch still on.
  RivovTestSetWorkspaceLoaded(1);
  const CKRVNoteSet* loaded = nullptr;
  int opened = 0;
  const auto runs = RunSession("orders.nsf", [&](SourceControlSession& session) {
    EXPECT_NE(session.Elements(), nullptr);
    // Only the first opening asks for a restart. Asking on each one would open the window again
    // and again, and Run would not return.
    if (++opened == 1) {
      loaded = session.Elements();
      session.SetTreeView(true);
      session.RequestRestart();
    } else {
      EXPECT_EQ(session.Elements(), loaded);  // read once, kept over the restart
    }
  }, 0x21A);
  RivovTestSetWorkspaceLoaded(0);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NE(runs[0].database, NULLHANDLE);
  // Checked on the second run, to show that the note to select outlives the restart.
  EXPECT_EQ(runs[1].noteToSelect, 0x21Au);
  EXPECT_EQ(ReadIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_TREE_VIEW), 1);
  EXPECT_TRUE(m_questions.empty());
  // The client's status line named the reading and was cleared after it.
  const std::string console = ConsoleLog();
  const size_t reading = console.find("MESSAGE: Nolva!: Reading database design...\n");
  ASSERT_NE(reading, std::string::npos);
  // Searched from the reading message onwards, so an empty message written earlier does not pass
  // for the clearing.
  EXPECT_NE(console.find("MESSAGE: \n", reading), std::string::npos);
}

TEST_F(SessionFlowTest, ADisabledLocationOpensTheWindowOnlyOnceEnabled) {
  AtOffice();
  struct Case {
    HUIVALUE answer;
    bool apply;  // in the client information: the location's configuration chosen and applied
    size_t runs;
  };
  // No ends the session without a window. Yes leads to the client information, and the window
  // follows only if the location was enabled there: closing it unchanged still gives 0 runs,
  // applying a configuration gives 1.
  const Case cases[] = {{HUI_RESULT_NO, false, 0}, {HUI_RESULT_YES, false, 0}, {HUI_RESULT_YES, true, 1}};
  for (const Case& c : cases) {
    ASSERT_EQ(SetLocationEnabled(nullptr, false), 0u);
    m_questions.clear();
    m_answers = {c.answer};
    if (c.answer == HUI_RESULT_YES) {
      m_driver.ExpectDialog(IDD_NOLVA_CLIENT_INFO, [&](CDialogHandle& d) {
        if (c.apply) {
          // Scripted before the clicks, because choosing entry 2 of the combo below is what brings
          // up the chooser.
          m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [](CDialogHandle& chooser) {
            chooser.Type(IDC_KRV_OPEN_FILE_NAME, u"config.nsf");
            chooser.Click(IDOK);
          });
          d.ClickCell(IDC_NOLVA_CLIENT_LOCATIONS, 0, 1);
          d.Select(IDC_NOLVA_CLIENT_EDIT_COMBO, 2);  // prompt, disabled, choose a database
          d.Click(IDC_NOLVA_CLIENT_APPLY);
        }
        d.Click(IDOK);
      });
    }
    EXPECT_EQ(RunSession().size(), c.runs) << c.answer << c.apply;
    EXPECT_EQ(Asked(MSG_NOLVA_LOCATION_DISABLED_ASK), 1);
    EXPECT_EQ(m_questions.front().style, HUI_BOX_YES_NO);
  }
  // Holds because the case that applies a configuration comes last; each round starts by disabling
  // the location again.
  EXPECT_FALSE(IsLocationDisabled(nullptr));
}

TEST_F(SessionFlowTest, ConfigurationFailuresAskAndNoGoesOnWithoutSourceControl) {
  std::ofstream(data_dir_.File("broken.nsf")) << "not a database";
  struct Case {
    const char* key;  // a setting changed first
    const char* value;
    std::string question;
  };
  const Case cases[] = {
      {NOLVA_KEY_CONFIG_DB, "", Message(MSG_NOLVA_NO_CONFIG_DATABASE, "", Question68865().c_str())},
      {NOLVA_KEY_FORCE_CONFIG_LOCATION, "1", Message(MSG_NOLVA_NO_CONFIG_ON_SERVER, "Local")},
      {NOLVA_KEY_CONFIG_DB, "nothere.nsf",
       "Nolva!: The configuration database nothere.nsf cannot be used: File does not exist\n" + Question68865()},
      {NOLVA_KEY_CONFIG_DB, "broken.nsf", "Nolva!: The configuration database broken.nsf cannot be used: "},
  };
  for (const Case& c : cases) {
    // Both settings go back to working values before one is spoiled, so each case shows a single
    // failure.
    WriteIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_CONFIG_DB, CKRVString("config.nsf"));
    WriteIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_FORCE_CONFIG_LOCATION, CKRVString(""));
    WriteIniString(NOLVA_SETTINGS_SECTION, c.key, CKRVString(c.value));
    // Reopened after the settings are written, so that nothing the context held from the previous
    // case answers for this one.
    m_context.Close();
    m_context.Open();
    m_questions.clear();
    m_answers = {HUI_RESULT_NO};
    // Unlike the question about a disabled location, No here still opens the window.
    EXPECT_EQ(RunSession().size(), 1u) << c.question;
    ASSERT_EQ(m_questions.size(), 1u) << c.question;
    // Compares only as many characters as the case gives, so the broken.nsf case can stop at the
    // colon, before the platform's reason.
    EXPECT_EQ(m_questions[0].text.substr(0, c.question.size()), c.question);
    EXPECT_EQ(m_questions[0].style, HUI_BOX_YES_NO);
  }
  // A database that cannot be read is named with the platform's reason, and the same asked.
  const std::string& error = m_questions[0].text;
  // This is still the last case's question, about broken.nsf. The reference is valid only until
  // m_questions is cleared below.
  EXPECT_NE(error.find("\n" + Question68865()), std::string::npos) << error;

  // Yes inspects the client information; closed without a change, the window opens.
  m_questions.clear();
  m_answers = {HUI_RESULT_YES};
  // The settings still name broken.nsf, so the same question comes up; closing the dialog
  // unchanged does not make the session ask a second time.
  m_driver.ExpectDialog(IDD_NOLVA_CLIENT_INFO, [](CDialogHandle& d) { d.Click(IDOK); });
  EXPECT_EQ(RunSession().size(), 1u);
  EXPECT_EQ(m_questions.size(), 1u);
}

TEST_F(SessionFlowTest, OfferingToWatchRefusesOrMakesTheConfigurationAndABaseline) {
  struct Case {
    const char* path;
    const char* designTemplate;
    std::vector<HUIVALUE> answers;
    std::string lastQuestion;
  };
  // The answers lead up to the last question: for a database with a template, Yes to the offer
  // brings the linked question, and No to that ends the session. The configuration database is
  // refused before anything is offered.
  const Case refusals[] = {
      {"fresh.nsf", "", {HUI_RESULT_NO}, Message(MSG_NOLVA_OFFER_TO_WATCH, "Fresh")},
      {"fresh.nsf", "OrdersTemplate", {HUI_RESULT_YES, HUI_RESULT_NO},
       Message(MSG_NOLVA_WATCH_LINKED, "Fresh", "OrdersTemplate")},
      {"config.nsf", "", {}, Message(MSG_NOLVA_IS_CONFIG_DATABASE, "Nolva! Configuration")},
  };
  for (const Case& c : refusals) {
    std::filesystem::remove(data_dir_.File("fresh.nsf"));
    Fresh(c.designTemplate);
    m_questions.clear();
    m_answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_TRUE(RunSession(c.path).empty()) << c.lastQuestion;
    ASSERT_FALSE(m_questions.empty());
    EXPECT_EQ(m_questions.back().text, c.lastQuestion);
  }

  // Yes: the configuration dialog makes the document, and the baseline follows.
  std::filesystem::remove(data_dir_.File("fresh.nsf"));
  Fresh();
  m_questions.clear();
  m_answers = {HUI_RESULT_YES};
  m_dialogs = {{HUI_RESULT_OK, "Baseline"}};
  m_driver.ExpectDialog(IDD_NOLVA_CONFIG, [](CDialogHandle& d) {
    d.Type(IDC_NOLVA_CONFIG_LOG_PATH, u"log.nsf");
    d.Click(IDOK);
  });
  EXPECT_EQ(RunSession("fresh.nsf").size(), 1u);
  // The session closed its own handle, so what it made is read through a new one.
  DBHANDLE fresh = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("fresh.nsf", &fresh), NOERROR);
  NolvaDbConfigPtr config;
  EXPECT_EQ(Engine().Cache().GetConfig(fresh, config), 0u);
  EXPECT_TRUE(config->IsActive());
  LogDbContext log;
  ASSERT_EQ(Engine().Cache().OpenLog(fresh, log), 0u);
  std::vector<LogLabelEntry> labels;
  ASSERT_EQ(ListLabels(log, labels), 0u);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_STREQ(labels[0].label.GetText(), "BASELINE");
  // The comment is the text scripted in m_dialogs, while the label's own name is BASELINE.
  EXPECT_STREQ(labels[0].comment.GetText(), "Baseline");
  DbClose(fresh);
}

TEST_F(SessionFlowTest, AnOutdatedLogIsNamedOnTheFirstSessionAndEveryThirtieth) {
  NOTEID view = 0;
  ASSERT_EQ(DesignNoteFind(m_log, LOG_VIEW_ISSUES, NOTE_CLASS_VIEW, &view), NOERROR);
  // A log without one of its views is what the session takes for outdated.
  ASSERT_EQ(NoteDelete(m_log, view, 0), NOERROR);
  // A marker for the table only; the loop branches on it and never stores -1.
  const int MISSING = -1;
  struct Case {
    int before;
    bool warned;
    int after;
  };
  // A warning sets the count to 1 and each quiet session adds one. So 29 becomes 30 without a
  // warning, the next session finds 30, warns and writes 1 again, and the warnings fall thirty
  // sessions apart. A count beyond 30, such as 60, warns as well.
  const Case cases[] = {{MISSING, true, 1}, {1, false, 2}, {29, false, 30}, {30, true, 1}, {60, true, 1}};
  const std::string warning = Message(MSG_NOLVA_LOG_OUTDATED, "log.nsf");
  for (const Case& c : cases) {
    if (c.before == MISSING) WriteIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_UPGRADE_LOG_WARNED, CKRVString(""));
    else WriteIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_UPGRADE_LOG_WARNED, c.before);
    m_questions.clear();
    EXPECT_EQ(RunSession().size(), 1u);
    EXPECT_EQ(AskedText(warning), c.warned) << c.before;
    EXPECT_EQ(ReadIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_UPGRADE_LOG_WARNED), c.after) << c.before;
  }
  // A log that does not open is not judged, and the count stays.
  Configure(Configuration({{NOLVA_ITEM_LOG_PATH, std::string("missing-log.nsf")}}));
  // With a readable outdated log this count would go up to 8, so finding 7 afterwards shows that
  // the session left it alone.
  WriteIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_UPGRADE_LOG_WARNED, 7);
  m_questions.clear();
  EXPECT_EQ(RunSession().size(), 1u);
  EXPECT_TRUE(m_questions.empty());
  EXPECT_EQ(ReadIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_UPGRADE_LOG_WARNED), 7);
}

}  // namespace

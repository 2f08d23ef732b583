// Design refresh for the Designer plug-in from templates on a server of the test's data
// directory: the records of the background form and none of the synchronous one, a failing
// refresh, and two background refreshes at once each reporting only on its own queue.
#include <filesystem>

#include "DesignBuildFixture.h"
#include "core/messages/MessageText.h"
#include "directory_fixture.h"

namespace design_build {
namespace {

// Runs the design refresh exports against templates in a server directory of the test's own and
// compares whole record lists and captured output. DatabaseFromTemplate writes a template and
// makes a database from it, RefreshInBackground starts a job on that database, and
// RecordsUntilQuit polls the queue named in the call. The background call returns 0 even for a
// refresh that fails, so the outcome has to be read from the records. Refreshed builds the list
// that a successful job must send.
constexpr char kServer[] = "CN=Tmpl/O=Acme";
constexpr char kOtherQueue[] = "MQ$DESIGNBUILD2";

class DesignRefreshJobs : public DesignBuildFixture {
 protected:
  void SetUp() override {
    DesignBuildFixture::SetUp();
    std::filesystem::create_directories(data_dir_.File("tmpl"));
    // The server name is tied to the directory that DatabaseFromTemplate writes its templates to,
    // so a refresh naming kServer finds them.
    AddressBookFixture().AddServer(kServer, data_dir_.File("tmpl"));
  }
  void TearDown() override {
    for (DBHANDLE db : m_opened) DbClose(db);
    DesignBuildFixture::TearDown();
  }
  // A template on the server with its design notes, and a database made from it.
  DBHANDLE DatabaseFromTemplate(const std::string& name, const std::vector<std::string>& forms) {
    DBHANDLE templ = rivov::testkit::CreateDatabase("tmpl/" + name + ".ntf", name);
    rivov::testkit::AddIconNote(templ, name + " Template\n\n" + name + "\n");
    for (const std::string& form : forms) rivov::testkit::AddDesignNote(templ, NOTE_CLASS_FORM, form);
    DbClose(templ);
    DBHANDLE db = NULLHANDLE;
    EXPECT_EQ(DbCreateFromTemplate(("tmpl/" + name + ".ntf").c_str(), (name + ".nsf").c_str(), NOTE_CLASS_ALLNONDATA, 0,
                                   32, &db),
              NOERROR);
    // TearDown closes the handle, so a test must not close it itself.
    m_opened.push_back(db);
    return db;
  }
  KRVSTATUS RefreshInBackground(DBHANDLE db, const char* queue = kQueue) {
    return BuildExport<RefreshInBgProc>("DllDesignRefreshInBg")(kServer, db, 0, queue);
  }

  std::vector<DBHANDLE> m_opened;
};

// Refreshed({"Only"}) gives three records: the server name, "Refreshing design note 'Only'" and
// QUIT.
std::vector<std::string> Refreshed(const std::vector<std::string>& titles, bool quit = true) {
  std::vector<std::string> records = {std::string("GENERIC^|^") + kServer};
  for (const std::string& title : titles) records.push_back("GENERIC^|^Refreshing design note '" + title + "'");
  if (quit) records.push_back("QUIT^|^...");
  return records;
}

TEST_F(DesignRefreshJobs, BackgroundRecordsAndNoneFromTheSynchronousForm) {
  const DBHANDLE db = DatabaseFromTemplate("Orders", {"Order", "Invoice"});
  EXPECT_EQ(RefreshInBackground(db), 0u);
  EXPECT_EQ(RecordsUntilQuit(), Refreshed({"Order", "Invoice"}));

  // Capturing starts after QUIT has been read, so the text belongs to the synchronous call.
  testing::internal::CaptureStdout();
  EXPECT_EQ(BuildExport<RefreshProc>("DllDesignRefresh")(kServer, db, 0), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("\nINFO: Server: ") + kServer);
  EXPECT_TRUE(Records().empty());
}

TEST_F(DesignRefreshJobs, AFailingRefreshSendsOneError) {
  // Made without a template, so the refresh has none to find.
  NewDatabase("plain.nsf");
  CKRVString text;
  LoadMessageString(STATUS_DESIGN_TEMPLATE_NOT_FOUND, &text);
  EXPECT_EQ(RefreshInBackground(m_db), 0u);
  EXPECT_EQ(RecordsUntilQuit(), (std::vector<std::string>{std::string("GENERIC^|^") + kServer,
                                                          std::string("ERROR^|^") + text.GetText(), "QUIT^|^..."}));

  testing::internal::CaptureStdout();
  EXPECT_EQ(BuildExport<RefreshProc>("DllDesignRefresh")(kServer, m_db, 0),
            static_cast<KRVSTATUS>(STATUS_DESIGN_TEMPLATE_NOT_FOUND));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            std::string("\nINFO: Server: ") + kServer + "\nError:  " + text.GetText());
}

TEST_F(DesignRefreshJobs, TwoAtOnceEachOnItsOwnQueue) {
  ASSERT_EQ(QueueCreate(kOtherQueue, 0, 0, nullptr, 0), NOERROR);
  MQHANDLE other = 0;
  ASSERT_EQ(QueueOpen(kOtherQueue, 0, &other), NOERROR);
  std::vector<std::string> many;
  // Forty forms make it likely that the second job starts while the first is still sending.
  for (int i = 0; i < 40; ++i) many.push_back("Form " + std::to_string(i));
  const DBHANDLE first = DatabaseFromTemplate("First", many);
  const DBHANDLE second = DatabaseFromTemplate("Second", {"Only"});

  EXPECT_EQ(RefreshInBackground(first), 0u);
  EXPECT_EQ(RefreshInBackground(second, kOtherQueue), 0u);
  // A synchronous refresh meanwhile, and the callback called by itself, report on no queue.
  EXPECT_EQ(BuildExport<RefreshProc>("DllDesignRefresh")(kServer, second, 0), 0u);
  // With a null second argument the callback still returns 0, and its text must turn up in neither
  // list below.
  EXPECT_EQ(BuildExport<STATUS (*)(const char*, void*)>("cbMsg")("from elsewhere", nullptr), 0u);
  // Exactly 42 records: the server, 40 titles and QUIT. One stray record from the other job would
  // break the comparison.
  EXPECT_EQ(RecordsUntilQuit(), Refreshed(many));
  EXPECT_EQ(RecordsUntilQuit(other), Refreshed({"Only"}));
  QueueClose(other);
}

}  // namespace
}  // namespace design_build

// Writing a database's configuration document from the dialog's answers: a new document
// found at once, an update that keeps what it does not name, and a cancelled dialog.
#include "NolvaConfigFixture.h"
#include "engine/config/ConfigWriter.h"
#include "engine/messages/NolvaEngineMessageIds.h"

namespace {

// Runs ConfigureDatabase with a scripted dialog answer and checks the document it leaves behind,
// either through DbConfigCache or item by item from the saved note. Answer builds the callback
// that plays the user: it records what the dialog was offered, then fills in project and log path.
// The cache passed to ConfigureDatabase is the one the tests query before or after it, because a
// write has to show in that same cache.
class ConfigWriterTest : public NolvaConfigFixture {
 protected:
  // The callback copies the pointers, not the texts, so the arguments must outlive the
  // ConfigureDatabase call, as literals do. The offered fields are copied before the answers
  // overwrite them, and returning true accepts the dialog.
  static ConfigDialogProc Answer(const char* project, const char* logPath, ConfigDialogFields* offered = nullptr) {
    return [=](ConfigDialogFields& fields) {
      if (offered) *offered = fields;
      fields.project = CKRVString(project);
      fields.logPath = CKRVString(logPath);
      return true;
    };
  }
  // Opens the note again by its id, so the text comes from the stored document. Values of a list
  // are joined with ';'.
  std::string Item(NOTEID id, const char* name) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(m_config, id, 0, &note), NOERROR);
    char text[512] = {};
    ItemConvertToText(note, name, text, sizeof text, ';');
    NoteClose(note);
    return text;
  }

};

TEST_F(ConfigWriterTest, NewDocumentIsFoundAtOnce) {
  DbConfigCache cache;
  NolvaDbConfigPtr config;
  ASSERT_EQ(cache.GetConfig(m_orders, config), NOERROR);
  // This first lookup loads the cache while no document exists. The lookup after the write would
  // still say unconfigured if ConfigureDatabase left the cache as it was.
  ASSERT_FALSE(config->IsConfigured());
  ConfigDialogFields offered;
  ASSERT_EQ(ConfigureDatabase(cache, m_orders, Answer("Orders", "orders-log.nsf", &offered)), NOERROR);
  EXPECT_STREQ(offered.databaseText, "Orders");
  ASSERT_EQ(cache.GetConfig(m_orders, config), NOERROR);  // within five seconds of the last refresh
  ASSERT_TRUE(config->IsConfigured());
  // A cast to a reference throws when the type does not match, so the test cannot go on with
  // another kind of configuration.
  const auto& info = dynamic_cast<const CNOLVAConfigInfo&>(*config);
  EXPECT_TRUE(info.IsActive());
  EXPECT_FALSE(info.WatchesData());
  EXPECT_FALSE(info.WatchesLinked());
  EXPECT_STREQ(info.project, "Orders");
  EXPECT_STREQ(info.GetLogDatabasePath(), "orders-log.nsf");
  EXPECT_EQ(info.replicaId.GetLength(), 16u);
  // The dialog answers give no log key, and the new document's key equals the replica id.
  EXPECT_STREQ(info.replicaId, info.logKey);
  EXPECT_STREQ(info.versions.positions[1].name, "Minor");
  const std::vector<CKRVString> projects = cache.Projects(m_orders);
  ASSERT_EQ(projects.size(), 1u);
  EXPECT_STREQ(projects[0], "Orders");
}

TEST_F(ConfigWriterTest, UpdateKeepsWhatItDoesNotName) {
  struct Case {
    const char* storedWatchLinked;
    const char* writtenWatchLinked;
  } cases[] = {{"No", "No"}, {"no", "Yes"}, {"Yes", "Yes"}};
  // Case matters in the stored value: "No" is kept, while "no" does not count as "No" and is
  // written back as "Yes".
  for (const Case& c : cases) {
    FixtureItems items = ConfigItems("orders.nsf");
    items.push_back({NOLVA_ITEM_WATCH_LINKED, std::string(c.storedWatchLinked)});
    // The dialog fields do not cover this item. It survives because the update changes the stored
    // note, under the same id, instead of replacing it.
    items.push_back({"$NOLVAGrabAuth", std::vector<std::string>{"CN=Ann Lee/O=Org"}});
    items.push_back({NOLVA_ITEM_ISSUE_DB_VIEW, std::string("Issues")});
    const NOTEID id = AddDocument(m_config, items);
    DbConfigCache cache;
    NolvaDbConfigPtr config;
    ASSERT_EQ(cache.GetConfig(m_orders, config), NOERROR);
    ConfigDialogFields offered;
    ASSERT_EQ(ConfigureDatabase(cache, m_orders, Answer("Sales", "", &offered)), NOERROR);
    EXPECT_STREQ(offered.project, "Orders");
    EXPECT_EQ(Item(id, NOLVA_ITEM_WATCH_LINKED), c.writtenWatchLinked) << c.storedWatchLinked;
    EXPECT_EQ(Item(id, "$NOLVAGrabAuth"), "CN=Ann Lee/O=Org");
    EXPECT_EQ(Item(id, NOLVA_ITEM_ISSUE_DB_VIEW), "Issues");
    EXPECT_EQ(Item(id, NOLVA_ITEM_PROJECT), "Sales");
    EXPECT_EQ(Item(id, "$NOLVAVersionIncrement_1"), "1");
    // The next round adds its own document for orders.nsf, so this one must go first or two would
    // match the same database.
    ASSERT_EQ(NoteDelete(m_config, id, 0), NOERROR);
  }
}

TEST_F(ConfigWriterTest, CancelWritesNothing) {
  DbConfigCache cache;
  // Returning false is the cancel. The status comes back with bit 0x8000 set, so comparing it with
  // the bare message id would fail.
  EXPECT_EQ(ConfigureDatabase(cache, m_orders, [](ConfigDialogFields&) { return false; }),
            MSG_NOLVA_CANCELLED | 0x8000);
  NolvaDbConfigPtr config;
  ASSERT_EQ(cache.GetConfig(m_orders, config), NOERROR);
  EXPECT_FALSE(config->IsConfigured());
}

}  // namespace

// The configuration cache on real configuration databases: refresh intervals, changed and
// deleted documents, the configuration database itself, the lookup by view and by formula,
// the outdated-design warning, opening the log, and threads sharing one cache.
#include <atomic>
#include <cstring>
#include <thread>

#include "NolvaConfigFixture.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/NetPath.h"
#include "design/walks/ViewWalk.h"
#include "directory_fixture.h"
#include "engine/config/DbConfigCache.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "rivov/test_controls.h"

namespace {

// Drives one DbConfigCache per test against configuration and controlled databases from the
// fixture, and checks what GetConfig, OpenLog and the entry's own lookup give as documents come,
// change and go. Most tests pass the cache a clock built on m_seconds, so a refresh falls due only
// when the test moves that field on. Order matters: a test writes a document, advances the clock
// beyond the five-second interval, then asks again through Project. Later tests go below GetConfig
// to the lookup and the log opening, and the last one lets threads share a single cache under a
// clock of its own.
class ConfigCacheTest : public NolvaConfigFixture {
 protected:
  // A clock the test turns: seconds from a fixed day.
  DbConfigCache::Clock TestClock() {
    // The lambda reads m_seconds at each call, so changing the field moves the time of a cache
    // that already exists. The factor 100 turns seconds into the hundredths the conversion takes:
    // 6 becomes 600.
    return [this](TIMEDATE* now) { TimeValueConvert(2461000, m_seconds * 100, now); };
  }
  std::string Project(DbConfigCache& cache, DBHANDLE db) {
    NolvaDbConfigPtr config;
    EXPECT_EQ(cache.GetConfig(db, config), NOERROR);
    const auto* info = dynamic_cast<const CNOLVAConfigInfo*>(config.get());
    return info ? info->project.GetText() : "<none>";
  }

  int32_t m_seconds = 0;
};

// The document is added only after the second request has stamped the entry at second 0. At 3 the
// interval is still running and the old answer stands; at 6 more than five seconds have gone and
// the document is read. Without the second request there would be no stamp, and the request at 3
// would already refresh.
TEST_F(ConfigCacheTest, RefreshesAtMostEveryFiveSeconds) {
  DbConfigCache cache(NOLVA_REFRESH_INCREMENTAL, TestClock());
  EXPECT_EQ(Project(cache, m_orders), "<none>");  // a new entry: not stamped
  EXPECT_EQ(Project(cache, m_orders), "<none>");  // its second refresh runs and stamps
  AddDocument(m_config, ConfigItems("orders.nsf"));
  m_seconds = 3;
  EXPECT_EQ(Project(cache, m_orders), "<none>");
  m_seconds = 6;
  EXPECT_EQ(Project(cache, m_orders), "Orders");
}

// TimeNow hands out a later time on each call; a busy process must not make the interval
// pass sooner by asking for the time often.
TEST_F(ConfigCacheTest, DefaultClockCountsRealSeconds) {
  DbConfigCache cache;
  EXPECT_EQ(Project(cache, m_orders), "<none>");
  EXPECT_EQ(Project(cache, m_orders), "<none>");
  AddDocument(m_config, ConfigItems("orders.nsf"));
  TIMEDATE ahead{};
  for (int call = 0; call < 1000; ++call) TimeNow(&ahead);  // ten seconds of distinct times
  // The loop has pushed TimeNow's own count past the five-second interval while hardly any real
  // time went by. A cache measuring with TimeNow would refresh here and answer "Orders".
  EXPECT_EQ(Project(cache, m_orders), "<none>");
}

TEST_F(ConfigCacheTest, ChangedAndDeletedDocumentsFollow) {
  DbConfigCache cache(NOLVA_REFRESH_INCREMENTAL, TestClock());
  const NOTEID id = AddDocument(m_config, ConfigItems("orders.nsf"));
  EXPECT_EQ(Project(cache, m_orders), "Orders");
  // Held across the next refresh to show that a refresh replaces the cached configuration and does
  // not write into the one already handed out.
  NolvaDbConfigPtr before = cache.CachedConfig(m_orders);

  UpdateDocument(m_config, id, {{NOLVA_ITEM_PROJECT, std::string("Sales")}});
  // Ten seconds exceed the refresh interval; without this step the cache would go on answering
  // from its last read.
  m_seconds += 10;
  EXPECT_EQ(Project(cache, m_orders), "Sales");
  EXPECT_STREQ(dynamic_cast<const CNOLVAConfigInfo&>(*before).project, "Orders");  // holders keep their snapshot

  // Damaged, the document no longer stands for a configuration; mended, it does again.
  NolvaDbConfigPtr config;
  // One blank after the form name is enough: the form is compared exactly, so the document stops
  // being a configuration although its other items are intact.
  UpdateDocument(m_config, id, {{NOLVA_ITEM_FORM, std::string("NOLVAConfig ")}});
  m_seconds += 10;
  EXPECT_EQ(cache.GetConfig(m_orders, config), MSG_NOLVA_CONFIG_UNREADABLE | STATUS_REPORTED_BIT);
  UpdateDocument(m_config, id, {{NOLVA_ITEM_FORM, std::string(NOLVA_CONFIG_FORM)}});
  m_seconds += 10;
  EXPECT_EQ(Project(cache, m_orders), "Sales");

  ASSERT_EQ(NoteDelete(m_config, id, 0), NOERROR);
  m_seconds += 10;
  // A deleted document is no error, unlike the damaged one above: the status is NOERROR and the
  // caller gets an object that says it is not configured.
  EXPECT_EQ(cache.GetConfig(m_orders, config), NOERROR);
  EXPECT_FALSE(config->IsConfigured());
}

TEST_F(ConfigCacheTest, UnchangedDatabaseAnswersNotModified) {
  DbConfigCache cache(NOLVA_REFRESH_INCREMENTAL, TestClock());
  AddDocument(m_config, ConfigItems("orders.nsf"));
  EXPECT_EQ(Project(cache, m_orders), "Orders");
  // The entry is reached directly here, not through GetConfig, so the test takes the cache's lock
  // itself before it calls GetEntry.
  std::lock_guard guard(cache.Lock());
  DBHANDLE opened = NULLHANDLE;
  // Nothing was written since the read above, so the conditional open reports this through its
  // status and leaves the handle null; there is nothing to close.
  EXPECT_EQ(cache.GetEntry(m_orders).OpenConfigDatabase(NOLVA_OPEN_IF_CHANGED, &opened), STATUS_NOT_MODIFIED);
  EXPECT_EQ(opened, NULLHANDLE);
}

TEST_F(ConfigCacheTest, ConfigurationDatabaseIsNeverRefreshedAgainstItself) {
  DbConfigCache cache(NOLVA_REFRESH_INCREMENTAL, TestClock());
  // This document makes the configuration database a controlled database too, described by a
  // document inside itself. ConfigItems fills in the project "Orders" whatever path it is given,
  // hence the expected text below.
  const NOTEID id = AddDocument(m_config, ConfigItems("config.nsf"));
  EXPECT_EQ(Project(cache, m_orders), "<none>");  // learns the configuration database
  EXPECT_EQ(Project(cache, m_config), "Orders");
  ASSERT_EQ(NoteDelete(m_config, id, 0), NOERROR);
  m_seconds += 10;
  EXPECT_EQ(Project(cache, m_config), "Orders");  // not refreshed: still the old one
  m_seconds += 10;
  // The answer is the same as at the start; what counts is the refresh this request causes. After
  // it the deletion shows for the configuration database as well, which time alone did not
  // achieve.
  EXPECT_EQ(Project(cache, m_orders), "<none>");
  m_seconds += 10;
  EXPECT_EQ(Project(cache, m_config), "<none>");
}

// The view's key column computes what the suite's path normalisation gives.
TEST_F(ConfigCacheTest, ViewKeyIsTheNormalisedPath) {
  struct Case {
    const char* server;
    // The second path mixes both kinds of slash, and the third shares its file name with the
    // others but lies on a server, so the key has to unify separators and still keep server and
    // folder apart.
    const char* path;
  } cases[] = {{"", "orders.nsf"}, {"", "apps\\sales/orders.nsf"}, {"CN=Alpha/O=Org", "apps\\orders.nsf"}};
  NOTEID view = 0;
  ASSERT_EQ(DesignNoteFind(m_config, "NOLVAConfigByPath", NOTE_CLASS_VIEW, &view), NOERROR);
  // Documents of earlier cases stay in the view, so each key must pick its own note out of
  // several.
  for (const Case& c : cases) {
    const NOTEID id = AddDocument(m_config, ConfigItems(c.path, c.server));
    char network[512] = {};
    PathBuildNetwork(nullptr, c.server, c.path, network, sizeof network);
    CKRVString key;
    GetDbFilePath(key, CKRVString(network));
    // Starts at 0 so that a walk without a match cannot pass for the added note. The callback
    // receives this variable as its out pointer and copies the entry's note id into it.
    NOTEID found = 0;
    EXPECT_EQ(WalkViewEntries(m_config, view, key, NAVIGATE_NEXT, ENTRY_NOTEID, 1,
                              [](DBHANDLE, uint32_t, const void* entry, void* out) -> KRVSTATUS {
                                std::memcpy(out, entry, sizeof(NOTEID));
                                return NOERROR;
                              },
                              &found),
              NOERROR)
        << key.GetText();
    EXPECT_EQ(found, id) << key.GetText();
  }
}

// A server names its own databases with its name, whoever the process acts for; a server
// without a name has none of them named by a configuration.
TEST_F(ConfigCacheTest, OnAServerItsOwnDatabasesAreNamedWithTheServersName) {
  AddDocument(m_config, ConfigItems("orders.nsf", "CN=Shop/O=Acme"));
  ASSERT_EQ(EnvironmentSetInt("KitType", KIT_TYPE_SERVER), NOERROR);
  RivovTestSetUserName("CN=Ann Lee/O=Acme");
  // The document names CN=Shop/O=Acme. The first case matches although the user is Ann Lee, so the
  // server's name decides; the last gives the server the user's name, which no longer matches the
  // document.
  const struct {
    const char* serverName;
    const char* project;
  } cases[] = {{"CN=Shop/O=Acme", "Orders"}, {"", "<none>"}, {"CN=Ann Lee/O=Acme", "<none>"}};
  for (const auto& c : cases) {
    ASSERT_EQ(EnvironmentSetText(SERVER_NAME_VARIABLE, c.serverName), NOERROR);
    // A new cache for each case, built after the variable is set, so that no answer found under
    // the previous server name is carried over.
    DbConfigCache cache(NOLVA_REFRESH_INCREMENTAL, TestClock());
    EXPECT_EQ(Project(cache, m_orders), c.project) << c.serverName;
  }
  // The user name was set for the whole process, not for this fixture, so it is put back for the
  // tests that follow.
  RivovTestSetUserName(nullptr);
}

TEST_F(ConfigCacheTest, ViewAndFormulaFindTheSameDocument) {
  AddDocument(m_config, ConfigItems("other.nsf"));
  const NOTEID id = AddDocument(m_config, ConfigItems("orders.nsf"));
  CNOLVAConfigCache entry(CKRVString("config.nsf"));
  NOTEID byView = 0, byFormula = 0;
  EXPECT_EQ(entry.FindConfigNoteId(m_config, m_orders, &byView), NOERROR);
  NOTEID view = 0;
  ASSERT_EQ(DesignNoteFind(m_config, "NOLVAConfigByPath", NOTE_CLASS_VIEW, &view), NOERROR);
  // With the view gone the same method has to fall back on the formula search, so the two calls
  // can be compared on unchanged documents. The document for other.nsf is there so that taking
  // just any document would fail.
  ASSERT_EQ(NoteDelete(m_config, view, 0), NOERROR);
  EXPECT_EQ(entry.FindConfigNoteId(m_config, m_orders, &byFormula), NOERROR);
  EXPECT_EQ(byView, id);
  EXPECT_EQ(byFormula, id);
  const NOTEID later = AddDocument(m_config, ConfigItems("ORDERS.nsf"));  // case-blind: the last match wins
  EXPECT_EQ(entry.FindConfigNoteId(m_config, m_orders, &byFormula), NOERROR);
  EXPECT_EQ(byFormula, later);
  DBHANDLE unknown = rivov::testkit::CreateDatabase("unknown.nsf");
  EXPECT_EQ(entry.FindConfigNoteId(m_config, unknown, &byFormula), STATUS_NOT_FOUND);
  DbClose(unknown);
}

// Every 20th refresh against an old configuration design shows its path, after the cache's
// lock is released.
TEST_F(ConfigCacheTest, OutdatedDesignWarnedEveryTwentiethTime) {
  NOTEID view = 0;
  ASSERT_EQ(DesignNoteFind(m_config, "NOLVAConfigByPath", NOTE_CLASS_VIEW, &view), NOERROR);
  ASSERT_EQ(NoteDelete(m_config, view, 0), NOERROR);
  // The callback below captures nothing and reaches the cache and the list through these statics.
  // They outlive the test body, so both are set afresh before the callback is installed.
  static DbConfigCache* s_cache;
  static std::vector<std::string> s_boxes;
  DbConfigCache cache(NOLVA_REFRESH_FULL, TestClock());
  s_cache = &cache;
  s_boxes.clear();
  CKRVHostUIScope host([](uint16_t kind, HUIVALUE a, HUIVALUE) -> HUIVALUE {
    if (kind != HUI_MESSAGE_BOX) return 0;
    // Probes whether the lock is free while the box is shown. If the probe gets the lock it gives
    // it back at once; if not, the text is marked, and the last check looks for that mark.
    const bool locked = !s_cache->Lock().try_lock();
    if (!locked) s_cache->Lock().unlock();
    s_boxes.push_back(std::string(reinterpret_cast<const char*>(a)) + (locked ? " (locked)" : ""));
    return HUI_RESULT_OK;
  });
  // Forty refreshes, each ten seconds after the one before, should warn twice: 40 / 20 = 2.
  for (int occasion = 1; occasion <= 40; ++occasion) {
    m_seconds += 10;
    EXPECT_EQ(cache.Refresh(m_orders), NOERROR);
  }
  ASSERT_EQ(s_boxes.size(), 2u);
  EXPECT_NE(s_boxes[0].find("Your configuration: config.nsf does not appear"), std::string::npos) << s_boxes[0];
  EXPECT_NE(s_boxes[0].find("support@"), std::string::npos) << s_boxes[0];
  EXPECT_EQ(s_boxes[0].find("(locked)"), std::string::npos);
}

TEST_F(ConfigCacheTest, LogDatabaseProblemsHaveTheirOwnStatus) {
  rivov::testkit::CreateDatabase("log.nsf");
  std::filesystem::create_directory(data_dir_.File("logs"));
  struct Case {
    std::string path;
    KRVSTATUS status;
  } cases[] = {
      {"log.nsf", NOERROR},
      {"", MSG_NOLVA_LOG_NOT_SPECIFIED},
      {"missing.nsf", MSG_NOLVA_LOG_MISSING},
      {std::string(300, 'x') + ".nsf", MSG_NOLVA_LOG_PATH_INVALID},
      {"CN=Nowhere/O=Org!!log.nsf", MSG_NOLVA_LOG_SERVER_UNREACHABLE},
      {"logs", MSG_NOLVA_LOG_PATH_DIRECTORY},
  };
  for (const Case& c : cases) {
    DBHANDLE log = NULLHANDLE;
    EXPECT_EQ(OpenLogDatabasePath(CKRVString(c.path.c_str()), &log), c.status) << c.path;
    // A handle comes back exactly when the status is NOERROR, and the caller then has to close it.
    EXPECT_EQ(log != NULLHANDLE, c.status == NOERROR) << c.path;
    if (log) DbClose(log);
  }
}

TEST_F(ConfigCacheTest, OpenLogKeepsAnOpenContext) {
  DbConfigCache cache(NOLVA_REFRESH_INCREMENTAL, TestClock());
  {
    // A context of its own for the failing call, so that the one used below starts out empty.
    LogDbContext context;
    EXPECT_EQ(cache.OpenLog(m_orders, context), STATUS_NOT_FOUND);  // no configuration
  }
  DBHANDLE log = rivov::testkit::CreateDatabase("log.nsf");
  DbClose(log);
  FixtureItems items = ConfigItems("orders.nsf");
  items.push_back({NOLVA_ITEM_LOG_PATH, std::string("log.nsf")});
  AddDocument(m_config, items);
  // The earlier failed request has already created the entry, so the clock must pass the interval
  // before the new document is noticed.
  m_seconds += 10;
  LogDbContext context;
  EXPECT_EQ(cache.OpenLog(m_orders, context), NOERROR);
  EXPECT_NE(context.logDatabase, NULLHANDLE);
  EXPECT_EQ(context.database, m_orders);
  const DBHANDLE opened = context.logDatabase;
  // Passing the interval again makes a refresh due, yet the open context must keep the very handle
  // it had.
  m_seconds += 10;
  EXPECT_EQ(cache.OpenLog(m_orders, context), NOERROR);
  EXPECT_EQ(context.logDatabase, opened);
}

// Threads of two servers ask while the documents change: every configuration they get is
// whole (its project and database text were written together).
TEST_F(ConfigCacheTest, ThreadsGetWholeConfigurations) {
  const char* servers[] = {"CN=Alpha/O=Org", "CN=Beta/O=Org"};
  {
    AddressBookFixture book;
    for (const char* server : servers) {
      // Takes four characters after "CN=": "Alph" for the first server and "Beta" for the second.
      // The names only have to differ, since each folder stands for one server's data directory.
      const std::string folder = std::string(server).substr(3, 4);
      std::filesystem::create_directories(data_dir_.File(folder + "/NOLVA"));
      std::filesystem::copy_file(data_dir_.File("NOLVAConfig.ntf"), data_dir_.File(folder + "/NOLVAConfig.ntf"));
      book.AddServer(server, data_dir_.File(folder));
    }
  }
  // Set before the databases are created: each server then has its configuration database under
  // the forced file name, and the cache has to look for it there.
  WriteIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_FORCE_CONFIG_LOCATION, 1);
  DBHANDLE configs[2] = {}, controlled[2] = {};
  NOTEID documents[2] = {};
  for (int s = 0; s < 2; ++s) {
    const std::string prefix = std::string(servers[s]) + "!!";
    ASSERT_EQ(DbCreateFromTemplate((prefix + "NOLVAConfig.ntf").c_str(), (prefix + NOLVA_FORCED_CONFIG_FILE).c_str(),
                                   NOTE_CLASS_ALLNONDATA, 0, 0, &configs[s]),
              NOERROR);
    controlled[s] = rivov::testkit::CreateDatabase(prefix + "app.nsf");
    FixtureItems items = ConfigItems("app.nsf", servers[s]);
    // Equal to the project text ConfigItems supplies, so a reader that comes before the first
    // update does not count a torn configuration.
    items.push_back({NOLVA_ITEM_DATABASE, std::string("Orders")});
    documents[s] = AddDocument(configs[s], items);
  }
  // Each call to the clock moves it six seconds on, past the five-second interval, so refreshes
  // keep coming due while the documents change. It is atomic because reader threads may call the
  // clock at the same time.
  std::atomic<int32_t> seconds{0};
  DbConfigCache cache(NOLVA_REFRESH_INCREMENTAL, [&](TIMEDATE* now) {
    TimeValueConvert(2461000, (seconds += 6) * 100, now);
  });
  std::atomic<bool> done{false};
  std::atomic<int> torn{0}, configured{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 8; ++t)
    readers.emplace_back([&, t] {
      // The library wants every thread that calls it to be initialised first and terminated by
      // that same thread at its end.
      ThreadInit();
      while (!done) {
        NolvaDbConfigPtr config;
        // A failed request is passed over, not counted: the test is about the configurations that
        // are delivered, and a read may collide with an update.
        if (cache.GetConfig(controlled[t % 2], config) != NOERROR) continue;
        const auto* info = dynamic_cast<const CNOLVAConfigInfo*>(config.get());
        if (!info) continue;
        ++configured;
        if (std::strcmp(info->project, info->databaseText) != 0) ++torn;
      }
      ThreadTerminate();
    });
  for (int round = 0; round < 30; ++round)
    for (int s = 0; s < 2; ++s) {
      const std::string name = "Release " + std::to_string(round);
      UpdateDocument(configs[s], documents[s], {{NOLVA_ITEM_PROJECT, name}, {NOLVA_ITEM_DATABASE, name}});
    }
  // Must come before the joins, as the readers loop until they see it. The databases are closed
  // only after the joins because the readers use their handles.
  done = true;
  for (std::thread& reader : readers) reader.join();
  // Guards against an empty success: with no configuration ever delivered, the torn count would be
  // zero as well.
  EXPECT_GT(configured.load(), 0);
  EXPECT_EQ(torn.load(), 0);
  for (int s = 0; s < 2; ++s) {
    DbClose(controlled[s]);
    DbClose(configs[s]);
  }
}

}  // namespace

// The server hook's configuration: what a document's items make of its entry, what a
// refresh drops and when it reads nothing, and the start-up lines naming the configuration.
#include <gtest/gtest.h>

#include <string>

#include "ServerFixture.h"
#include "core/design/DesignElementKind.h"
#include "core/entry/ProductEntry.h"
#include "hook/HKSamrelConfig.h"
#include "hook/HKSamrelSvr.h"

namespace {

using namespace server_test;

// Written as FormatUnid prints a UNID, so the entry's value can be compared with it as text.
constexpr char kUnid[] = "0123456789ABCDEF0123456789ABCDEF";

class ServerConfigTest : public ServerTest {
 protected:
  void SetUp() override {
    StartServer(false);
    MakeDatabases();
  }
  // The agent ids passed in are made up, as no agent is created in these tests. The UNID is set
  // last and replaces one given in `items`. With `runs` left at -1 the entry comes out with a run
  // count of 1.
  NOTEID AddFakeConfig(NOTEID agent, const std::map<std::string, std::string>& items = {}, double runs = -1) {
    std::map<std::string, std::string> all = items;
    all[PROFCONFIG_ITEM_AGENT_UNID] = kUnid;
    return AddConfig(agent, all, runs);
  }
};

TEST_F(ServerConfigTest, EachDocumentGivesItsEntry) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> items;
    double runs;
    // When false the document gives no entry at all, and the run count and flags of the case are
    // not looked at.
    bool kept;
    int32_t runCount;
    int32_t flags;
    bool profiledForMe;
  };
  // Flags fall back to 3 when the item is missing or its text is unknown, and the text is matched
  // in any case. An entry with no runs left, or for another user, is kept but not profiled for
  // this one.
  const Case cases[] = {
      {"usual", {}, -1, true, 1, 3, true},
      {"disabled", {{PROFCONFIG_ITEM_ENABLED, "0"}}, -1, false, 0, 0, false},
      {"no Enabled", {{PROFCONFIG_ITEM_ENABLED, ""}}, -1, false, 0, 0, false},
      {"ENTRY", {{PROFCONFIG_ITEM_FLAGS, "ENTRY"}}, -1, true, 1, 0x80, true},
      {"FUNC_LINE", {{PROFCONFIG_ITEM_FLAGS, "FUNC_LINE"}}, -1, true, 1, 3, true},
      {"FUNC", {{PROFCONFIG_ITEM_FLAGS, "FUNC"}}, -1, true, 1, 1, true},
      {"func", {{PROFCONFIG_ITEM_FLAGS, "func"}}, -1, true, 1, 1, true},
      {"other flags", {{PROFCONFIG_ITEM_FLAGS, "LINES"}}, -1, true, 1, 3, true},
      {"three runs", {}, 3, true, 3, 3, true},
      {"no runs left", {}, 0, true, 0, 3, false},
      {"another user", {{PROFCONFIG_ITEM_USER, "CN=Other/O=Org"}}, -1, true, 1, 3, false},
      {"this user", {{PROFCONFIG_ITEM_USER, "cn=me/o=org"}}, -1, true, 1, 3, true},
  };
  // Each case gets the next id from 0x100 on, in table order, so "another user", the eleventh, is
  // 0x10A. The second loop starts from the same id and walks the table in step.
  NOTEID agent = 0x100;
  for (const Case& c : cases) AddFakeConfig(agent++, c.items, c.runs);
  CHKSamrelConfig config;
  ASSERT_EQ(config.Refresh(), NOERROR);
  agent = 0x100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AgentConfigEntry* entry = config.FindEntry("ORDERS.NSF", agent);
    ASSERT_EQ(entry != nullptr, c.kept);
    // The id moves on here, after FindEntry has used it and before the `continue`, so cases
    // without an entry advance it too. The path is in upper case above and lower case here; both
    // must match.
    EXPECT_EQ(config.IsAgentProfiled("orders.nsf", agent++, "CN=Me/O=Org"), c.profiledForMe);
    if (!entry) continue;
    EXPECT_EQ(entry->runCount, c.runCount);
    EXPECT_EQ(entry->profileFlags, c.flags);
    EXPECT_EQ(entry->hasIdFile, 0);
    EXPECT_STREQ(entry->databaseTitle, "Orders");
    CKRVString unid;
    FormatUnid(unid, entry->agentUnid);
    EXPECT_STREQ(unid, kUnid);
  }
  // An agent id counts only together with its database: 0x100 has an entry, but not under this
  // path.
  EXPECT_EQ(config.FindEntry("other.nsf", 0x100), nullptr);

  // The configuration database has the template's form and view of these documents.
  DBHANDLE db = OpenConfig();
  NOTEID design = 0;
  EXPECT_EQ(DesignNoteFind(db, PROFCONFIG_FORM, NOTE_CLASS_FORM, &design), NOERROR);
  EXPECT_EQ(DesignNoteFind(db, "Agents", NOTE_CLASS_VIEW, &design), NOERROR);
  DbClose(db);
}

TEST_F(ServerConfigTest, ARefreshDropsDisabledAndDeletedDocumentsAndReadsNothingUnchanged) {
  const NOTEID disabled = AddFakeConfig(0x201);
  const NOTEID deleted = AddFakeConfig(0x202);
  AddFakeConfig(0x203);
  CHKSamrelConfig config;
  ASSERT_EQ(config.Refresh(), NOERROR);
  ASSERT_NE(config.FindEntry("orders.nsf", 0x201), nullptr);
  ASSERT_NE(config.FindEntry("orders.nsf", 0x202), nullptr);
  // Nothing was written since the first refresh, which has a status of its own rather than
  // NOERROR.
  EXPECT_EQ(config.Refresh(), STATUS_NOT_MODIFIED);

  DBHANDLE db = OpenConfig();
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db, disabled, 0, &note), NOERROR);
  ASSERT_EQ(ItemSetText(note, PROFCONFIG_ITEM_ENABLED, "0", 1), NOERROR);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  ASSERT_EQ(NoteDelete(db, deleted, 0), NOERROR);
  DbClose(db);
  // The same object is refreshed again, so the entries it already holds for the two documents have
  // to go, while the untouched third one stays.
  ASSERT_EQ(config.Refresh(), NOERROR);
  EXPECT_EQ(config.FindEntry("orders.nsf", 0x201), nullptr);
  EXPECT_EQ(config.FindEntry("orders.nsf", 0x202), nullptr);
  EXPECT_NE(config.FindEntry("orders.nsf", 0x203), nullptr);
}

TEST_F(ServerConfigTest, TheHookNamesItsConfigurationWhenItStarts) {
  const std::string started =
      "(namgr) - Samrel Server Hook started. (HKSAMREL " + std::string(SUITE_EDITION_TEXT) + ")";
  struct Case {
    const char* samrel;
    std::string line;
  };
  // With no setting the default path is used. A missing file and a bare name are both looked up in
  // the data directory and reported with that full path.
  const Case cases[] = {
      {"", "Samrel Server Hook: Using Configuration File: " + data_dir_.File(kConfigPath)},
      {"ProfileServerConfig=missing.nsf\n",
       "Samrel Server Hook: Configuration File: '" + data_dir_.File("missing.nsf") + "' is invalid"},
      {"ProfileServerConfig=Korvane\n",
       "Samrel Server Hook: Configuration File: '" + data_dir_.File("Korvane") + "' is invalid"},
  };
  // The database is closed before the server is started again, and the handle is cleared so that
  // nothing uses it afterwards.
  DbClose(m_db);
  m_db = NULLHANDLE;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samrel);
    // Each case compares the whole log, so the lines of the start before it must be gone.
    std::filesystem::remove(data_dir_.File("console.log"));
    StartServer(true, c.samrel);
    EXPECT_EQ(Console(), started + "\n" + c.line + "\n");
  }
}

// A thread's runs: a web service or the current agent opened again push nothing; popping
// an agent takes its runs off the back and counts one run of its entry.
TEST_F(ServerConfigTest, ARunIsPushedOncePerAgentAndPoppedWithItsRunCount) {
  AddFakeConfig(0x301, {}, 5);
  CHKSamrelSvr server;
  ASSERT_EQ(server.Refresh(), NOERROR);
  using Run = CHKSamrelSvr::AgentRun;
  // The kind matters only for a push. Popping passes just the agent's note id, which is why those
  // steps give 0.
  auto run = [](int32_t kind, uint32_t id) {
    return Run{CKRVString("orders.nsf"), CKRVString("CN=Me"), kind, id, CKRVString()};
  };
  struct Step {
    const char* what;
    bool push;
    Run run;
    size_t depth;
  };
  // Only the run at the back counts as current: 0x301 pushed twice in a row stays at depth 1, but
  // with 0x303 on top it is pushed again and the depth becomes 3.
  const Step steps[] = {
      {"the agent", true, run(DESIGN_KIND_AGENT, 0x301), 1},
      {"the agent again", true, run(DESIGN_KIND_AGENT, 0x301), 1},
      {"a web service", true, run(DESIGN_KIND_WEB_SERVICE, 0x302), 1},
      {"another agent", true, run(DESIGN_KIND_AGENT, 0x303), 2},
      {"the agent above it", true, run(DESIGN_KIND_AGENT, 0x301), 3},
      {"pop the agent above", false, run(0, 0x301), 2},
      {"pop the other agent", false, run(0, 0x303), 1},
      {"pop the first agent", false, run(0, 0x301), 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.push)
      server.PushAgentRun(step.run);
    else
      server.PopAgentRun(step.run.agentNoteId);
    EXPECT_EQ(server.RunDepth(), step.depth);
  }
  // Pushing costs nothing. The entry began with 5 runs and 0x301 was popped twice, which leaves 3;
  // the pop of 0x303 does not touch this entry.
  EXPECT_EQ(server.FindEntry("orders.nsf", 0x301)->runCount, 3);
}

}  // namespace

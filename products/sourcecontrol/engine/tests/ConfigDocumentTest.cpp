// The configuration document as read: defaults of every setting, what is not a
// configuration document, authorisation lists, and the version numbering.
#include <functional>

#include "NolvaConfigFixture.h"
#include "engine/config/NOLVAConfigInfo.h"

namespace {

// Writes single documents into the configuration database and reads them straight back with
// ReadConfigDocument, without a cache in between. Read adds extra items to a valid base document
// and returns the parsed CNOLVAConfigInfo, on which the tests then check settings and
// authorisation lists. Notes that must be refused are added by hand, since Read expects success,
// and DescribeConfigDamage is asked for the reason.
class ConfigDocumentTest : public NolvaConfigFixture {
 protected:
  // Each call adds a new document for the same path. Earlier ones do not disturb it, because the
  // document is read by its note id and not looked up by path.
  CNOLVAConfigInfo Read(const FixtureItems& extra) {
    FixtureItems items = ConfigItems("orders.nsf");
    items.insert(items.end(), extra.begin(), extra.end());
    CNOLVAConfigInfo config;
    EXPECT_EQ(ReadConfigDocument(m_config, AddDocument(m_config, items), config), NOERROR);
    return config;
  }
};

TEST_F(ConfigDocumentTest, SettingsReadWithTheirDefaults) {
  using Check = std::function<bool(const CNOLVAConfigInfo&)>;
  // Missing items do not share one default: active and watching linked data are on, watching data
  // is off. Being inactive overrides both watch settings, even an explicit "Yes". Numbers given as
  // text are combined as bits, so "1" and "4" make 5, in which 4 is set and 2 is not; switching
  // comment forcing off leaves 0 whatever the list holds.
  struct Case {
    const char* what;
    FixtureItems items;
    Check check;
  } cases[] = {
      {"no $NOLVAActive: active", {}, [](auto& c) { return c.IsActive(); }},
      {"empty $NOLVAActive: active", {{"$NOLVAActive", std::string("")}}, [](auto& c) { return c.IsActive(); }},
      {"\"No\": inactive", {{"$NOLVAActive", std::string("No")}}, [](auto& c) { return !c.IsActive(); }},
      {"no $NOLVAWatchData: data not watched", {}, [](auto& c) { return !c.WatchesData(); }},
      {"\"Yes\": data watched", {{"$NOLVAWatchData", std::string("Yes")}}, [](auto& c) { return c.WatchesData(); }},
      {"inactive: data not watched",
       {{"$NOLVAWatchData", std::string("Yes")}, {"$NOLVAActive", std::string("No")}},
       [](auto& c) { return !c.WatchesData() && !c.WatchesLinked(); }},
      {"no $NOLVAWatchLinked: linked watched", {}, [](auto& c) { return c.WatchesLinked(); }},
      {"\"yes\" is not \"Yes\"", {{"$NOLVANoteComment", std::string("yes")}},
       [](auto& c) { return !c.IsNoteCommentEnabled(); }},
      {"comment mask 1|4",
       {{"$NOLVAForceComments", std::vector<std::string>{"1", "4"}}},
       [](auto& c) { return c.commentMask == 5 && c.IsCommentForced(4) && !c.IsCommentForced(2); }},
      {"comment forcing off",
       {{"$NOLVAfForceComment", std::string("No")}, {"$NOLVAForceComments", std::vector<std::string>{"1", "4"}}},
       [](auto& c) { return c.commentMask == 0; }},
      {"issue flags",
       {{"$NOLVAForceIssue", std::string("2")}, {"$NOLVASelectMethod", std::string("1x")}},
       [](auto& c) { return !c.IsIssueRequired1() && c.IsIssueRequired2() && c.selectMethod; }},
      {"version defaults kept for missing items",
       {{"$NOLVAVersionNumPos_1", std::string("Release")}, {"$NOLVAVersionInitValue_3", 7.0}},
       [](auto& c) {
         // Items numbered from 1 fill positions counted from 0, and each field falls back
         // separately. "Release" replaces the first name but keeps its initial value 1; the third
         // position takes 7 but keeps the name "Point" and increment 1.
         const auto& p = c.versions.positions;
         return std::string(p[0].name) == "Release" && p[0].initialValue == 1 && p[0].increment == 1 &&
                std::string(p[1].name) == "Minor" && p[1].initialValue == 0 && std::string(p[2].name) == "Point" &&
                p[2].initialValue == 7 && p[2].increment == 1;
       }},
      {"paths", {{"$NOLVALogServer", std::string("CN=Alpha/O=Org")}, {"$NOLVALogPath", std::string("nolva\\log.nsf")}},
       [](auto& c) {
         // Server and path are joined by "!!", and the backslash in the path stays as written.
         return std::string(c.GetLogDatabasePath()) == "CN=Alpha/O=Org!!nolva\\log.nsf" &&
                std::string(c.databasePath) == "orders.nsf" && std::string(c.project) == "Orders";
       }},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.check(Read(c.items))) << c.what;
}

// Notes that are not configurations; those that name a database say what is wrong.
TEST_F(ConfigDocumentTest, OtherNotesAreNotConfigurations) {
  FixtureItems trailingBlank = ConfigItems("a.nsf");
  // These edits go by position and rely on the order in which ConfigItems lists its items: the
  // form first, $NOLVADBID second and the database path fourth. A changed order there would damage
  // the wrong item here.
  trailingBlank[0].second = std::string("NOLVAConfig ");
  FixtureItems noId = ConfigItems("a.nsf");
  noId.erase(noId.begin() + 1);
  // Built from the copy with the wrong form, so this note is refused as well; lacking a path, it
  // has no damage to report.
  FixtureItems noDatabase = trailingBlank;
  noDatabase.erase(noDatabase.begin() + 3);
  const struct {
    const char* what;
    FixtureItems items;
    const char* damage;  // null: names no database
  } cases[] = {
      {"trailing blank", trailingBlank, "its Form is \"NOLVAConfig \", not \"NOLVAConfig\""},
      {"no $NOLVADBID", noId, "it has no $NOLVADBID item"},
      {"no database named", noDatabase, nullptr},
  };
  for (const auto& c : cases) {
    const NOTEID id = AddDocument(m_config, c.items);
    CNOLVAConfigInfo config;
    EXPECT_EQ(ReadConfigDocument(m_config, id, config), STATUS_ITEM_NOT_FOUND) << c.what;
    NolvaConfigDamage damage;
    // The refusal status is the same for the three notes; this call tells them apart. It returns
    // true only for a damaged note that names a database, and the fields are checked only then.
    ASSERT_EQ(DescribeConfigDamage(m_config, id, damage), c.damage != nullptr) << c.what;
    if (!c.damage) continue;
    EXPECT_STREQ(damage.reason, c.damage) << c.what;
    EXPECT_STREQ(damage.databasePath, "a.nsf") << c.what;
    EXPECT_EQ(damage.noteId, id) << c.what;
  }
  CNOLVAConfigInfo config;
  EXPECT_NE(ReadConfigDocument(m_config, 0x7FFC, config), NOERROR);  // the open's own status
}

TEST_F(ConfigDocumentTest, AuthorisationNamesCompareExactly) {
  // Only the check-in list is present. An exact comparison means that neither other letter case
  // nor the short form "Ann Lee" matches the entry.
  const CNOLVAConfigInfo config = Read({{"$NOLVACheckinAuth", std::vector<std::string>{"CN=Ann Lee/O=Org"}}});
  EXPECT_TRUE(config.IsAuthorized(NOLVA_ACTION_CHECKOUT, "anyone"));  // no list: everybody
  EXPECT_TRUE(config.IsAuthorized(NOLVA_ACTION_CHECKIN, "CN=Ann Lee/O=Org"));
  EXPECT_FALSE(config.IsAuthorized(NOLVA_ACTION_CHECKIN, "cn=ann lee/o=org"));
  EXPECT_FALSE(config.IsAuthorized(NOLVA_ACTION_CHECKIN, "Ann Lee"));
  // A list field cleared in a form leaves one empty entry: the list is empty, everybody may.
  const CNOLVAConfigInfo cleared = Read({{"$NOLVACheckoutAuth", std::vector<std::string>{""}},
                                         {"$NOLVAGrabAuth", std::vector<std::string>{"", "CN=Ann Lee/O=Org"}}});
  EXPECT_TRUE(cleared.IsAuthorized(NOLVA_ACTION_CHECKOUT, "anyone"));
  // An empty entry beside a real name is ignored and does not open the list to everybody; the name
  // still counts.
  EXPECT_FALSE(cleared.IsAuthorized(NOLVA_ACTION_GRAB, "anyone"));
  EXPECT_TRUE(cleared.IsAuthorized(NOLVA_ACTION_GRAB, "CN=Ann Lee/O=Org"));
  // The object for a database without a configuration refuses, whereas a configuration without a
  // list lets everybody through.
  const CNolvaNullDbConfig none;
  EXPECT_FALSE(none.IsAuthorized(NOLVA_ACTION_CHECKOUT, "anyone"));
  EXPECT_FALSE(none.IsConfigured());
}

}  // namespace

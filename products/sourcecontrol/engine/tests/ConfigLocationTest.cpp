// Where the configuration database is: forced to the database's server, per location, or
// disabled for the location; and the list of disabled locations kept as whole names.
#include "NolvaConfigFixture.h"
#include "engine/config/DbConfigCache.h"
#include "engine/messages/NolvaEngineMessageIds.h"

namespace {

// Checks how the configuration database's path is picked from the ini settings: by the current
// location's name, from the database itself when that is forced, or not at all once the location
// is on the disabled list. A test first puts the location and the settings in place, then calls
// the path functions, or a fresh DbConfigCache, and compares status and path. The settings section
// is the state its steps share, so a later write changes what the next call answers.
class ConfigLocationTest : public NolvaConfigFixture {
 protected:
  // The variable holds more than the name: "Office" is stored as "Office,1F2", and the part before
  // the comma is what has to select the setting.
  void SetLocation(const char* name) { EnvironmentSetText("Location", (std::string(name) + ",1F2").c_str()); }
  static std::string Disabled() {
    CKRVString text;
    return ReadIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_LOCATION_DISABLED, &text) ? text.GetText() : "<none>";
  }
};

TEST_F(ConfigLocationTest, PathByLocation) {
  SetLocation("Office");
  // The key ends in the location's name, so "Office" leads to NOLVAConfigDbOffice.
  WriteIniString(NOLVA_SETTINGS_SECTION, "NOLVAConfigDbOffice", CKRVString("office-config.nsf"));
  CKRVString path;
  EXPECT_EQ(GetConfigDbPathFromIni(nullptr, path), NOERROR);
  EXPECT_STREQ(path, "office-config.nsf");
  EXPECT_STREQ(GetConfigDatabasePath(m_config), "office-config.nsf");
  // A name passed in replaces the current location. "Home" has no key, and the setting for
  // "Office" does not stand in for it.
  EXPECT_EQ(GetConfigDbPathFromIni("Home", path), MSG_NOLVA_CONFIG_DB_UNAVAILABLE);

  WriteIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_LOCATION_DISABLED, CKRVString("Office"));
  EXPECT_EQ(GetConfigDbPathFromIni(nullptr, path), MSG_NOLVA_LOCATION_DISABLED);
  // The path function returns text without a status, so a disabled location shows up as an empty
  // path.
  EXPECT_STREQ(GetConfigDatabasePath(m_config), "");
}

TEST_F(ConfigLocationTest, ForcedLocationIsTheDatabasesServer) {
  WriteIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_FORCE_CONFIG_LOCATION, 1);
  CKRVString path;
  EXPECT_EQ(GetConfigDbPathFromIni(nullptr, path), MSG_NOLVA_CONFIG_LOCATION_FORCED);
  EXPECT_STREQ(GetConfigDatabasePath(m_config), NOLVA_FORCED_CONFIG_FILE);
  // Without a database handle there is no server to go by, and the result is empty rather than the
  // bare forced file name.
  EXPECT_STREQ(GetConfigDatabasePath(NULLHANDLE), "");
  DbConfigCache cache;
  EXPECT_EQ(cache.Refresh(m_config), MSG_NOLVA_CONFIG_LOCATION_FORCED);  // no NOLVA/NOLVAConfig.nsf here
}

TEST_F(ConfigLocationTest, NoSettingForTheLocation) {
  SetLocation("Travel");
  DbConfigCache cache;
  EXPECT_EQ(cache.Refresh(m_config), MSG_NOLVA_CONFIG_DB_UNAVAILABLE);
  NolvaDbConfigPtr config;
  // After a failed refresh GetConfig answers with the same status, not with an unconfigured entry.
  EXPECT_EQ(cache.GetConfig(m_config, config), MSG_NOLVA_CONFIG_DB_UNAVAILABLE);
}

// Entries are whole names: "HomeOffice" is not "Home", and nothing is listed twice.
TEST_F(ConfigLocationTest, EnablingAndDisablingLocations) {
  struct Case {
    const char* before;  // nullptr: no key
    const char* location;
    bool enable;
    const char* after;
  } cases[] = {
      {"Office,Home", "Home", true, "Office"},
      {"Office,Home", "Office", true, "Home"},
      {"Home", "Home", true, "<none>"},
      {"HomeOffice,Home", "Home", true, "HomeOffice"},
      {"HomeOffice", "Home", true, "HomeOffice"},
      {"Office", "Home", false, "Office,Home"},
      {"Office,Home", "Home", false, "Office,Home"},
      {nullptr, "Home", false, "Home"},
      {",Home,,", "Home", true, "<none>"},
  };
  for (const Case& c : cases) {
    WriteIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_LOCATION_DISABLED, CKRVString(c.before ? c.before : ""));
    EXPECT_EQ(SetLocationEnabled(c.location, c.enable), NOERROR);
    EXPECT_EQ(Disabled(), c.after) << (c.before ? c.before : "<none>") << " " << c.location << " " << c.enable;
    EXPECT_EQ(IsLocationDisabled(c.location), !c.enable) << c.after;
  }
}

}  // namespace

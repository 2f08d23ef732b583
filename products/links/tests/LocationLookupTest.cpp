// The location lookup: the location document of the "LOCATION" setting's name whose source
// is this user; the name is compared as text, so quotes in it change nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data_dir.h"
#include "fixture_notes.h"
#include "location/LocationLookup.h"
#include "rivov/rivov.h"
#include "rivov/test_controls.h"

namespace {

// A small address book is built with four locations that differ in name and source, and the lookup
// is then run for one user against it. The lookup takes no arguments for its search: it reads the
// current user, the NAMES setting and the LOCATION setting, so SetUp and Find must put these in
// place first. Its return value says whether a search was possible, while the found member says
// whether a location matched, and the tests check the two separately.
class LocationLookupTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    RivovTestSetUserName("CN=Ann Lee/O=Org");
    DBHANDLE names = rivov::testkit::CreateDatabase("names.nsf");
    rivov::testkit::AddSortedView(names, "($Locations)", "Name");
    AddLocation(names, "Office", "CN=Bob Ray/O=Org", "office-bookmarks.nsf");
    AddLocation(names, "Home \"Wi-Fi\"", "CN=Ann Lee/O=Org", "home-bookmarks.nsf");
    AddLocation(names, "Travel", "*", "travel-bookmarks.nsf");
    AddLocation(names, "Nobody", "", "nobody-bookmarks.nsf");
    DbClose(names);
    ASSERT_EQ(EnvironmentSetText("NAMES", "names.nsf"), 0u);
  }
  void TearDown() override { RivovTestSetUserName(nullptr); }

  static void AddLocation(DBHANDLE db, const char* name, const char* source, const char* bookmarks) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteCreate(db, &note), 0u);
    auto set = [&](const char* item, const char* text) {
      ItemSetText(note, item, text, static_cast<uint16_t>(std::strlen(text)));
    };
    set("Form", "Location");
    set("Name", name);
    ItemTextListCreate(note, "Source", source, ITEM_TEXT_NUL_TERMINATED);
    set("BookmarkDb", bookmarks);
    set("HeadlineDb", "headlines.nsf");
    ASSERT_EQ(NoteSave(note, 0), 0u);
    NoteClose(note);
  }
  static LocationLookup Find(const char* location, bool* available) {
    EnvironmentSetText("LOCATION", location);
    LocationLookup lookup;
    *available = FindLocationDatabases(&lookup);
    return lookup;
  }
};

// The location name is the part of the setting before the comma, with its quotes kept as they are.
// The lower-case "travel" still finds "Travel", whose source "*" fits this user too.
TEST_F(LocationLookupTest, FindsTheUsersLocationByName) {
  bool available = false;
  const LocationLookup home = Find("Home \"Wi-Fi\",CN=Ann Lee/O=Org", &available);
  EXPECT_TRUE(available);
  EXPECT_TRUE(home.found);
  EXPECT_STREQ(home.bookmarkPath, "home-bookmarks.nsf");
  EXPECT_STREQ(home.headlinePath, "headlines.nsf");
  EXPECT_STREQ(Find("travel", &available).bookmarkPath, "travel-bookmarks.nsf");
}

// "Office" exists but belongs to another user, and "Nobody" has an empty source, which does not
// count as a match for everyone.
TEST_F(LocationLookupTest, OtherUsersAndFormulaTextFindNothing) {
  bool available = false;
  EXPECT_FALSE(Find("Office", &available).found);
  EXPECT_TRUE(available);
  EXPECT_FALSE(Find("Nobody", &available).found);
  // Text that would have widened a compiled selection to every document.
  EXPECT_FALSE(Find("x\" | @True | \"", &available).found);
  EXPECT_TRUE(available);
}

TEST_F(LocationLookupTest, NeedsBothSettingsAndAnAddressBook) {
  bool available = true;
  EnvironmentSetText("NAMES", "missing.nsf");
  Find("Travel", &available);
  EXPECT_FALSE(available);
  LocationLookup found;
  // A lookup that is already marked as found succeeds although NAMES still points to the missing
  // file, so a finished lookup can be passed in again.
  found.found = true;
  EXPECT_TRUE(FindLocationDatabases(&found));
}

}  // namespace

// The databases of a pane: adding with selection and announcement, the same file twice,
// closing the selected ones, and the saved database lists. (The platform opens no path of
// 256 characters or more, so the list's skipping of such paths is not reached here.)
#include <filesystem>
#include <string>
#include <vector>

#include "PaneFixture.h"
#include "core/settings/SuiteSettings.h"
#include "directory_fixture.h"
#include "engine/options/HolbrineOptions.h"

namespace {

using Lines = std::vector<std::string>;
using PaneDatabasesTest = PaneFixture;

std::string Saved(const char* key) {
  CKRVString value;
  return ReadIniString(HOLB_SETTINGS_SECTION, key, &value) ? value.GetText() : "<none>";
}

TEST_F(PaneDatabasesTest, AddingSelectedAndAnnouncedAndTheSameFileOnce) {
  const DBHANDLE a = MakeDatabase("a.nsf", "A", "");
  const DBHANDLE b = MakeDatabase("b.nsf", "B", "");
  AddNote(b, NOTE_CLASS_FORM, "Form");
  CTestPane pane;
  pane.SetOwner(&m_owner);
  pane.SetRecentFileList(std::make_unique<CRecentFileList>(0, u"Recent", u"file%d", 4));
  // A null handle is ignored even with both flags set: the count stays 0, and the single log line
  // expected further down leaves no room for an announcement.
  pane.AddDatabase(NULLHANDLE, true, true);
  EXPECT_EQ(pane.GetDatabaseCount(), 0u);
  pane.AddDatabase(b, true, true);
  pane.AddDatabase(a, false, false);
  // With select the first database is filled, expanded and selected.
  EXPECT_EQ(pane.Lines(), (Lines{"*B (Local)", "  [1]", "    Form", "A (Local)"}));
  ASSERT_EQ(m_owner.log.size(), 1u);
  // The search at position 0 makes this a starts-with test; the "4 " is the level that
  // CTestOwner::LogLine puts in front. The path is checked only by its end, so the folder does not
  // matter.
  EXPECT_EQ(m_owner.log[0].rfind("4 Added database '", 0), 0u);
  EXPECT_NE(m_owner.log[0].find("b.nsf'."), std::string::npos);

  DBHANDLE again = NULLHANDLE, other = MakeDatabase("c.nsf", "C", "");
  // A second handle on a.nsf, so the pane has to recognise the file and not the handle value it
  // was given.
  ASSERT_EQ(DbOpenByPath("a.nsf", &again), NOERROR);
  EXPECT_TRUE(pane.IsDatabaseOpen(again));
  EXPECT_FALSE(pane.IsDatabaseOpen(other));
  for (DBHANDLE db : {a, b, again, other}) DbClose(db);
}

TEST_F(PaneDatabasesTest, ClosingTheSelectedDatabases) {
  CTestPane pane;
  pane.SetOwner(&m_owner);
  // An empty pane says nothing, whereas the same call below, with databases but none selected,
  // logs a level 3 message.
  pane.CloseSelectedDatabases();
  EXPECT_TRUE(m_owner.log.empty());
  const DBHANDLE a = MakeDatabase("a.nsf", "A", ""), b = MakeDatabase("b.nsf", "B", "");
  Add(pane, a);
  Add(pane, b);
  pane.CloseSelectedDatabases();
  EXPECT_EQ(m_owner.log, Lines{"3 You must select a database to close."});
  pane.SelectOnly({"A (Local)"});
  pane.CloseSelectedDatabases();
  EXPECT_EQ(pane.Lines(), Lines{"B (Local)"});
  EXPECT_EQ(pane.GetDatabaseCount(), 1u);
  // Over the whole test the preview is set once, and to null, so it cannot go on showing a node of
  // the closed database.
  EXPECT_EQ(pane.previews, std::vector<AUINode*>{nullptr});
  DbClose(a);
  DbClose(b);
}

TEST_F(PaneDatabasesTest, SavedListReplacedAndReopenedByServer) {
  std::filesystem::create_directories(data_dir_.File("srv"));
  AddressBookFixture book;
  book.AddServer("CN=Srv/O=Org", "srv");
  const DBHANDLE a = MakeDatabase("a.nsf", "A", ""), b = MakeDatabase("b.nsf", "B", ""),
                 remote = MakeDatabase("srv/r.nsf", "Remote", "");
  {
    CTestPane pane;
    for (DBHANDLE db : {a, b}) Add(pane, db);
    // Three old entries for two databases: the first two must be overwritten and the third
    // removed, or the next load would still see it.
    for (const char* key : {"HolbrineDb1", "HolbrineDb2", "HolbrineDb3"})
      WriteIniString(HOLB_SETTINGS_SECTION, key, CKRVString("stale.nsf"));
    pane.CloseAllDatabases(true);
  }
  EXPECT_EQ(Saved("HolbrineDb1"), "a.nsf");
  EXPECT_EQ(Saved("HolbrineDb2"), "b.nsf");
  EXPECT_EQ(Saved("HolbrineDb3"), "<none>");

  struct Saving {
    const char* value;
    const char* opened;  // nullptr: nothing opened
  };
  // The text after the semicolon is the server; "Local" and nothing at all both mean this machine.
  // The last two entries add no row: one file was never created, and the other is already open
  // through the first entry.
  const Saving values[] = {{"a.nsf;Local", "A (Local)"}, {"b.nsf;", "B (Local)"}, {"r.nsf;CN=Srv/O=Org", "Remote"},
                           {"missing.nsf", nullptr},    {"a.nsf", nullptr}};
  int number = 1;
  for (const Saving& saving : values)
    WriteIniString(HOLB_SETTINGS_SECTION, ("HolbrineDb" + std::to_string(number++)).c_str(), CKRVString(saving.value));
  CTestPane pane;
  pane.LoadDatabaseList();
  const Lines lines = pane.Lines();
  // An assertion that stops the test, since the lines below index up to 2.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "A (Local)");
  EXPECT_EQ(lines[1], "B (Local)");
  EXPECT_EQ(lines[2].rfind("Remote (", 0), 0u);
  for (DBHANDLE db : {a, b, remote}) DbClose(db);
}

TEST_F(PaneDatabasesTest, EachPaneSavesByItsOwnRule) {
  const DBHANDLE a = MakeDatabase("a.nsf", "A", "");
  CTestPane library("HolbrineLib"), database("HolbrineDb");
  Add(library, a);
  Add(database, a);
  // The Library pane always saves; the Database pane only with "Save Db List on Exit".
  library.CloseAllDatabases(true);
  database.CloseAllDatabases(HolbrineOptions::Get().saveDbListOnExit);
  EXPECT_EQ(Saved("HolbrineLib1"), "a.nsf");
  EXPECT_EQ(Saved("HolbrineDb1"), "<none>");
  DbClose(a);
}

}  // namespace

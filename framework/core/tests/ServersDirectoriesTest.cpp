// Database paths and directories, the current location, full names of users and groups,
// and the servers a user knows, all from address books and databases built here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/databases/DbDirectory.h"
#include "core/databases/DbPaths.h"
#include "core/servers/KnownServers.h"
#include "core/servers/Location.h"
#include "core/servers/UserNames.h"
#include "damage_mutator.h"
#include "data_dir.h"
#include "directory_fixture.h"
#include "rivov/rivov.h"

namespace {

std::string Str(const CKRVString& text) { return std::string(text.GetText(), text.GetLength()); }

std::vector<std::string> Strs(const std::vector<CKRVString>& list) {
  std::vector<std::string> out;
  for (const CKRVString& text : list) out.push_back(Str(text));
  return out;
}

std::vector<CKRVString> Names(const std::vector<std::string>& texts) {
  std::vector<CKRVString> out;
  for (const std::string& text : texts) out.emplace_back(text.c_str());
  return out;
}

// A database with the fields of its information text: title, categories, template name,
// design template name.
void MakeDatabase(const std::string& path, const std::vector<std::string>& fields) {
  // The first field is also the title given at creation, so the list must hold at least one entry.
  DBHANDLE db = rivov::testkit::CreateDatabase(path, fields[0]);
  char info[DB_INFO_SIZE] = {};
  // The position in the list is used as the number of the information field. Fields left off the
  // end stay empty, because the buffer starts zeroed.
  for (size_t field = 0; field < fields.size(); ++field)
    EXPECT_EQ(DbInfoFieldSet(info, sizeof info, static_cast<uint16_t>(field), fields[field].c_str()), NOERROR);
  EXPECT_EQ(DbInfoSet(db, info), NOERROR);
  DbClose(db);
}

// Entries as (name, kind, title, template name, directory).
using EntryRow = std::tuple<std::string, int32_t, std::string, std::string, std::string>;
// Flattens the entries so that one comparison covers both their values and their order. The design
// template name and InfoField1 are not part of a row, so tests check those on the entry itself.
std::vector<EntryRow> Rows(const DbDirectoryList& list) {
  std::vector<EntryRow> rows;
  for (const auto& entry : list)
    rows.emplace_back(Str(entry->Name), entry->Kind, Str(entry->Title), Str(entry->TemplateName), Str(entry->Directory));
  return rows;
}

// A summary in the item table layout of file searches, every value a text.
std::vector<uint8_t> Summary(const std::vector<std::pair<std::string, std::string>>& items) {
  // Starts with the fixed part: two bytes for the total length, two for the item count, then four
  // per item for its name and value lengths. The names and values follow in the same order. One
  // item "$Type" = "$DIR" takes 8 + 5 + 2 + 4 = 19 bytes.
  std::vector<uint8_t> out(4 + 4 * items.size());
  // Stores the low byte first and keeps 16 bits, so lengths and counts must stay below 65536.
  auto put16 = [&](size_t at, size_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
  };
  put16(2, items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    put16(4 + 4 * i, items[i].first.size());
    // The value length includes the two type bytes in front of the text, so "$DIR" is entered as
    // 6.
    put16(6 + 4 * i, items[i].second.size() + 2);
  }
  for (const auto& [name, value] : items) {
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(static_cast<uint8_t>(TYPE_TEXT & 0xFF));
    out.push_back(static_cast<uint8_t>(TYPE_TEXT >> 8));
    out.insert(out.end(), value.begin(), value.end());
  }
  // The total is written last, since it is known only after the names and values are appended.
  put16(0, out.size());
  return out;
}

// Passes the real size of the buffer as the summary length, even when the bytes inside claim
// another one. The other fields of the match stay zero.
STATUS AddFromSummary(DbDirectoryList* list, const std::vector<uint8_t>& summary) {
  SEARCH_MATCH match{};
  match.SummaryLength = static_cast<uint32_t>(summary.size());
  return AddDbDirectoryEntry(list, &match, summary.data());
}

class ServersDirectories : public rivov::testkit::PlatformTest {
 protected:
  // Builds one server whose databases cover the special cases of a listing: a template with and
  // without a template name, an empty title, and a directory with a suffix like a file's.
  void SetUp() override {
    // The directories have to exist before MakeDatabase puts files into them.
    std::filesystem::create_directories(data_dir_.File("srv/apps"));
    std::filesystem::create_directories(data_dir_.File("srv/mail.ft"));
    AddressBookFixture book;
    // Ties the server name to the folder "srv", so paths on "Srv/Org" lead to the databases
    // created below.
    book.AddServer("CN=Srv/O=Org", "srv");
    MakeDatabase("srv/sales.nsf", {"Sales", "", "", "Sales Template"});
    MakeDatabase("srv/sales.ntf", {"Sales Template", "Cat", "StdSales"});
    MakeDatabase("srv/apps/plain.ntf", {"Plain"});
    MakeDatabase("srv/apps/deep.nsf", {""});
  }
};

TEST_F(ServersDirectories, ServerDirectoryListsDatabasesTemplatesAndDirectories) {
  DbDirectoryList list;
  ASSERT_EQ(ListDbDirectory(&list, "Srv/Org", "", DB_LIST_ALL), NOERROR);
  // Files come before directories, and a directory has its own name as title. For sales.nsf the
  // template name is empty, because the template it was designed from is kept in a separate field.
  EXPECT_EQ(Rows(list), (std::vector<EntryRow>{
                            {"sales.nsf", DB_ENTRY_DATABASE, "Sales", "", ""},
                            {"sales.ntf", DB_ENTRY_TEMPLATE, "Sales Template", "StdSales", ""},
                            {"apps", DB_ENTRY_DIRECTORY, "apps", "", ""},
                            {"mail.ft", DB_ENTRY_DIRECTORY, "mail.ft", "", ""},
                        }));
  EXPECT_EQ(Str(list[0]->DesignTemplateName), "Sales Template");
  EXPECT_EQ(Str(list[1]->InfoField1), "Cat");

  // A subdirectory: a template without a template name is listed as a database; an empty
  // title falls back to the name.
  ASSERT_EQ(ListDbDirectory(&list, "CN=Srv/O=Org", "apps", DB_LIST_DATABASES | DB_LIST_TEMPLATES), NOERROR);
  // The directory part keeps its closing slash, so directory and name can be joined directly.
  EXPECT_EQ(Rows(list), (std::vector<EntryRow>{
                            {"deep.nsf", DB_ENTRY_DATABASE, "deep.nsf", "", "apps/"},
                            {"plain.ntf", DB_ENTRY_DATABASE, "Plain", "", "apps/"},
                        }));
  // Recursive: the databases of every level.
  ASSERT_EQ(ListDbDirectory(&list, "Srv/Org", "", DB_LIST_DATABASES | DB_LIST_RECURSIVE), NOERROR);
  // The fixture has two .nsf and two .ntf files, and the count is two. So plain.ntf adds no third
  // entry here, although the listing above gave it the kind of a database. The size is asserted
  // before the list is indexed.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(Str(list[0]->Name), "deep.nsf");
  EXPECT_EQ(Str(list[0]->Directory), "apps/");
}

TEST_F(ServersDirectories, LocalDataFolderAndFailures) {
  MakeDatabase("top.nsf", {"Top"});
  DbDirectoryList list;
  ASSERT_EQ(ListDbDirectory(&list, "", "", DB_LIST_ALL), NOERROR);
  std::vector<std::string> names;
  for (const auto& entry : list) names.push_back(Str(entry->Name));
  // An empty server name lists the data folder itself. names.nsf is there because the fixture's
  // address book created it; srv is the server's folder, seen here as an ordinary directory.
  EXPECT_EQ(names, (std::vector<std::string>{"names.nsf", "top.nsf", "srv"}));

  // The list still holds the three entries of the call before, so the next check shows that a
  // failing call empties it.
  EXPECT_EQ(ListDbDirectory(&list, "Nowhere/Org", "", DB_LIST_ALL), STATUS_SERVER_NOT_FOUND);
  EXPECT_TRUE(list.empty());
  EXPECT_NE(ListDbDirectory(&list, "", "missing", DB_LIST_ALL), NOERROR);
}

TEST(DbDirectoryEntries, SummaryItemsApplyInOrder) {
  DbDirectoryList list;
  // ".." in any case is the parent directory; the information text can make a template,
  // and a later $Type overrides it.
  AddFromSummary(&list, Summary({{"$TITLE", ".."}, {"$Type", "$DIR"}, {"$Path", "apps/.."}}));
  // The information text is split at line ends into title, category, template name and design
  // template name. The third part is filled, so the entry turns from a database into a template.
  AddFromSummary(&list, Summary({{"$Type", "$NOTEFILE"}, {"$Path", "a/b.nsf"}, {"$Info", "T\nC\nTpl\nDesign"}}));
  // Here the information text comes first: the later $Type makes the entry a database again but
  // leaves the template name "Tpl", and the later $TITLE replaces the title "T".
  AddFromSummary(&list, Summary({{"$Info", "T\n\nTpl"}, {"$Type", "$OLDNOTEFILE"}, {"$TITLE", "x.ntf"}}));
  // Dropped: no kind, no name.
  AddFromSummary(&list, Summary({{"$TITLE", "odd"}, {"$Type", "$OTHER"}}));
  AddFromSummary(&list, Summary({{"$Type", "$DIR"}}));
  // Without a $TITLE the whole path serves as the name, as in "a/b.nsf". The directory is the part
  // up to the last slash: "a/" there, and "apps/" for "apps/..".
  EXPECT_EQ(Rows(list), (std::vector<EntryRow>{
                            {"..", DB_ENTRY_PARENT, "..", "", "apps/"},
                            {"a/b.nsf", DB_ENTRY_TEMPLATE, "T", "Tpl", "a/"},
                            {"x.ntf", DB_ENTRY_DATABASE, "x.ntf", "Tpl", ""},
                        }));
  EXPECT_EQ(Str(list[1]->DesignTemplateName), "Design");
  EXPECT_EQ(Str(list[1]->InfoField1), "C");
}

TEST(DbDirectoryEntries, DamagedSummariesAreReadWithinTheirLength) {
  const std::vector<uint8_t> valid =
      Summary({{"$TITLE", "db.nsf"}, {"$Type", "$NOTEFILE"}, {"$Path", "dir/db.nsf"}, {"$Info", "Title\n\nTpl\n"}});
  // Damage may change the texts or drop the entry, so only two things are required of each
  // variant: the call answers NOERROR, and whatever was added has a kind.
  damage::ForEachDamage(valid, [](const std::vector<uint8_t>& bytes) {
    DbDirectoryList list;
    EXPECT_EQ(AddFromSummary(&list, bytes), NOERROR);
    for (const auto& entry : list) EXPECT_NE(entry->Kind, DB_ENTRY_NONE);
  });
  DbDirectoryList list;
  // A call without match and summary is accepted and adds nothing.
  EXPECT_EQ(AddDbDirectoryEntry(&list, nullptr, nullptr), NOERROR);
  EXPECT_TRUE(list.empty());
}

TEST_F(ServersDirectories, NetworkPathsSplitAndRebuild) {
  // The starting texts show whether a call really writes its results.
  CKRVString server("untouched"), file("untouched"), expanded;
  ASSERT_EQ(SplitNetPath("Srv/Org!!apps/deep.nsf", &server, &file), NOERROR);
  EXPECT_EQ(Str(server), "Srv/Org");
  EXPECT_EQ(Str(file), "apps/deep.nsf");
  // The file result may be left out by passing null. A path without "!!" sets the server to an
  // empty text, so the earlier "Srv/Org" does not linger.
  ASSERT_EQ(SplitNetPath("local.nsf", &server, nullptr), NOERROR);
  EXPECT_EQ(Str(server), "");

  // Starts as the opposite of the expected answer, so the check fails if the call leaves it alone.
  bool isDirectory = true;
  ASSERT_EQ(GetDbServerAndFileByPath("Srv/Org", "apps/deep.nsf", &isDirectory, &file, &expanded), NOERROR);
  EXPECT_FALSE(isDirectory);
  EXPECT_EQ(Str(file), "apps/deep.nsf");
  // Only the end is compared, because the path begins with the data directory of the test run.
  EXPECT_TRUE(Str(expanded).ends_with("srv/apps/deep.nsf")) << Str(expanded);
  ASSERT_EQ(GetDbServerAndFileByPath("Srv/Org", "apps", &isDirectory, &file, nullptr), NOERROR);
  EXPECT_TRUE(isDirectory);
  EXPECT_EQ(Str(file), "apps");
  // A path that does not exist must leave the caller's text as it was.
  file = CKRVString("kept");
  EXPECT_EQ(GetDbServerAndFileByPath("Srv/Org", "none.nsf", &isDirectory, &file, nullptr), STATUS_FILE_NOT_FOUND);
  EXPECT_EQ(Str(file), "kept");

  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("Srv/Org!!sales.nsf", &db), NOERROR);
  CKRVString canonical;
  // Both queries need the open database, so it is closed only after its path and its parts have
  // been read.
  ASSERT_EQ(GetDbCanonicalPath(db, &canonical), NOERROR);
  ASSERT_EQ(GetDbServerAndFile(db, nullptr, &server, &file, nullptr), NOERROR);
  DbClose(db);
  EXPECT_EQ(Str(file), "sales.nsf");
  // Only the presence of a server is checked, not its spelling; the comparison with the canonical
  // path below covers the exact text.
  EXPECT_FALSE(server.IsEmpty());
  // Rebuilt from its parts, the path opens the same database again.
  char rebuilt[DB_PATH_PART_BUFFER] = {};
  ASSERT_EQ(PathBuildNetwork(nullptr, server, file, rebuilt, sizeof rebuilt), NOERROR);
  EXPECT_EQ(std::string(rebuilt), Str(canonical));
  ASSERT_EQ(DbOpenByPath(rebuilt, &db), NOERROR);
  DbClose(db);
}

TEST(DbPaths, SplitPathDirectoryAtTheLastSeparator) {
  // In each case directory and name joined give the input again, since the separator stays with
  // the directory. A drive colon counts as a separator too. A slash in first place does not:
  // "/top.nsf" has no directory and stays whole.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"a\\b/c.nsf", "a\\b/", "c.nsf"},
      {"a/b\\c.nsf", "a/b\\", "c.nsf"},
      {"C:db.nsf", "C:", "db.nsf"},
      {"plain.nsf", "", "plain.nsf"},
      {"/top.nsf", "", "/top.nsf"},
      {"dir/", "dir/", ""},
      {"", "", ""},
  };
  for (const auto& [path, directory, name] : cases) {
    CKRVString dir, base;
    SplitPathDirectory(path, &dir, &base);
    EXPECT_EQ(Str(dir), directory) << path;
    EXPECT_EQ(Str(base), name) << path;
  }
}

class Locations : public rivov::testkit::PlatformTest {};

TEST_F(Locations, MailFileAndAddressBookOfTheLocation) {
  std::filesystem::create_directories(data_dir_.File("books"));
  // Kept apart from the default address book, so that the test can tell which of the two was read.
  AddressBookFixture book("books/private.nsf");
  const NOTEID id = book.Add("Location", {{"Name", {"Office"}},
                                          {"MailServer", {"CN=Mail/O=Acme"}},
                                          {"MailFile", {"mail/anna.nsf"}},
                                          {"DirectoryServer", {"CN=Dir/O=Acme"}},
                                          {"HeadlineDb", {"headline.nsf"}},
                                          {"LocationType", {"2"}}});
  LocationRecord record;
  // Filled beforehand, to show that the name is emptied when no location is set.
  CKRVString name("x");
  EXPECT_FALSE(ReadLocationDocument(&record));
  EXPECT_EQ(Str(GetCurrentLocationName(&name)), "");

  char setting[64];
  // The setting is the location's name, a comma and the note ID in hexadecimal: an ID of 2298
  // gives "Office,8FA,". GetCurrentLocationName returns the part before the first comma, and the
  // record is read by the ID.
  snprintf(setting, sizeof setting, "Office,%X,", id);
  ASSERT_EQ(EnvironmentSetText("Location", setting), NOERROR);
  // The list of address books is separated by commas, and the record names the one that held the
  // document.
  ASSERT_EQ(EnvironmentSetText("NAMES", "books/private.nsf,names.nsf"), NOERROR);
  EXPECT_EQ(Str(GetCurrentLocationName(&name)), "Office");
  ASSERT_TRUE(ReadLocationDocument(&record));
  EXPECT_EQ(record.NoteId, id);
  // The document stores the type as the text "2"; the record holds it as a number.
  EXPECT_EQ(record.LocationType, 2);
  EXPECT_STREQ(record.NamesPath, "books/private.nsf");
  EXPECT_STREQ(record.MailServer, "CN=Mail/O=Acme");
  EXPECT_STREQ(record.MailFile, "mail/anna.nsf");
  EXPECT_STREQ(record.DirectoryServer, "CN=Dir/O=Acme");
  EXPECT_STREQ(record.HeadlineDb, "headline.nsf");
  // The document has no such item, and the field is then an empty text.
  EXPECT_STREQ(record.BookmarkDb, "");

  // The default address book does not hold that document.
  ASSERT_EQ(EnvironmentSetText("NAMES", ""), NOERROR);
  // The record is still filled from the successful read, so the empty path checked next shows that
  // a failed read clears it.
  EXPECT_FALSE(ReadLocationDocument(&record));
  EXPECT_STREQ(record.NamesPath, "");
}

class FullNames : public rivov::testkit::PlatformTest {
 protected:
  // Team and Loop contain each other, and Loop spells its member "TEAM", so the protection against
  // endless expansion must ignore case. "Outsider" has no document in the book.
  void SetUp() override {
    AddressBookFixture book;
    book.AddPerson({"CN=Anna Admin/O=Acme", "Anna Admin/Acme", "Anna Admin"});
    book.AddPerson({"CN=Bob Builder/O=Acme", "Bob Builder"});
    book.AddGroup("Team", {"Anna Admin/Acme", "Loop"});
    book.AddGroup("Loop", {"TEAM", "Bob Builder", "Outsider"});
  }
};

TEST_F(FullNames, GroupsThatContainEachOtherAreExpandedOnce) {
  std::vector<CKRVString> out;
  ASSERT_EQ(LookupUserFullNames("", Names({"Team", "Carl"}), &out), NOERROR);
  // Team gives the three names of its first member and then opens Loop. There TEAM is already
  // expanded and adds nothing, Bob Builder gives two names, and Outsider is kept as written. Carl
  // is in no document and is kept too, after everything from Team.
  EXPECT_EQ(Strs(out), (std::vector<std::string>{"CN=Anna Admin/O=Acme", "Anna Admin/Acme", "Anna Admin",
                                                  "CN=Bob Builder/O=Acme", "Bob Builder", "Outsider", "Carl"}));
  out.clear();
  ASSERT_EQ(LookupUserFullNames("", Names({"Loop"}), &out), NOERROR);
  // Starting from Loop gives the same order, because TEAM is its first member and is expanded in
  // place; its reference back to Loop adds nothing.
  EXPECT_EQ(Strs(out), (std::vector<std::string>{"CN=Anna Admin/O=Acme", "Anna Admin/Acme", "Anna Admin",
                                                  "CN=Bob Builder/O=Acme", "Bob Builder", "Outsider"}));
}

TEST_F(FullNames, ShortInputAddsNothingAndAFailedLookupCopiesTheNames) {
  std::vector<CKRVString> out;
  EXPECT_EQ(LookupUserFullNames("", {}, &out), NOERROR);
  // A single name of one character adds nothing, not even itself.
  EXPECT_EQ(LookupUserFullNames("", Names({"A"}), &out), NOERROR);
  EXPECT_TRUE(out.empty());
  // The unknown server is not reported as an error. The names come back unchanged, and Team is not
  // expanded although the local address book knows it.
  EXPECT_EQ(LookupUserFullNames("Nowhere/Org", Names({"Anna Admin", "Team"}), &out), NOERROR);
  EXPECT_EQ(Strs(out), (std::vector<std::string>{"Anna Admin", "Team"}));
}

class KnownServers : public rivov::testkit::PlatformTest {
 protected:
  // Two address books play together: the local one with the connections, and the one in the mail
  // server's own folder. Some servers appear in both or more than once, so the lists have to leave
  // out repeats.
  void SetUp() override {
    std::filesystem::create_directories(data_dir_.File("mail"));
    AddressBookFixture book;
    book.AddServer("CN=Mail/O=Acme", "mail");
    book.Add("Connection", {{"Destination", {"CN=Hub/O=Acme"}}, {"ServerName", {"CN=Relay/O=Acme"}}});
    // Points at the mail server itself, which is already the first entry while that server is the
    // current one.
    book.Add("Connection", {{"Destination", {"CN=Mail/O=Acme"}}});
    AddressBookFixture mailBook("mail/names.nsf");
    mailBook.AddServer("CN=Mail/O=Acme", "");
    mailBook.AddServer("CN=Far/O=Acme", "");
    mailBook.AddServer("CN=Hub/O=Acme", "");
  }
};

TEST_F(KnownServers, MailServerConnectionsAndDirectoryServers) {
  std::vector<CKRVString> servers = Names({"stale"});
  // Without a mail server setting the call fails, and it also removes the stale entry.
  EXPECT_EQ(ListMailServerConnections(&servers, false), STATUS_NO_MAIL_SERVER);
  EXPECT_TRUE(servers.empty());

  ASSERT_EQ(EnvironmentSetText("MailServer", "CN=Mail/O=Acme"), NOERROR);
  ASSERT_EQ(ListMailServerConnections(&servers, false), NOERROR);
  // The mail server comes first, then destination and server name of the first connection. The
  // second connection names the mail server again and adds nothing. The names are given in their
  // short form.
  EXPECT_EQ(Strs(servers), (std::vector<std::string>{"Mail/Acme", "Hub/Acme", "Relay/Acme"}));
  ListKnownServers(&servers, true);
  // "Local" leads the list. Of the three servers in the mail server's directory only Far is new,
  // so it is added at the end.
  EXPECT_EQ(Strs(servers), (std::vector<std::string>{"Local", "Mail/Acme", "Hub/Acme", "Relay/Acme", "Far/Acme"}));

  // A mail server without a directory here: the names found so far stay.
  ASSERT_EQ(EnvironmentSetText("MailServer", "CN=Gone/O=Acme"), NOERROR);
  EXPECT_EQ(ListMailServerConnections(&servers, true), STATUS_SERVER_NOT_FOUND);
  // Mail is no longer the mail server, so this time its connection does add it, in last place. Far
  // is missing because it stands only in the directory of Mail, which is not consulted now.
  EXPECT_EQ(Strs(servers), (std::vector<std::string>{"Gone/Acme", "Hub/Acme", "Relay/Acme", "Mail/Acme"}));
}

}  // namespace

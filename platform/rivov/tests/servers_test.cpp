// Servers: names resolve through server documents to data directories of this machine;
// reachability can be switched off for tests.
#include <gtest/gtest.h>

#include <filesystem>

#include "data_dir.h"
#include "directory_fixture.h"
#include "rivov/environment.h"
#include "rivov/servers.h"
#include "rivov/test_controls.h"

namespace {

// Opens databases by paths of the form server!!file and checks which data directory, or which
// error, the server name leads to. SetUp writes an address book where Srv/Org has the directory
// srv and Far/Org has none, and puts one database into srv. The tests go through Open, which
// reports the status and keeps the title, so a test can tell which directory served the file.
class ServersTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    AddressBookFixture book;
    book.AddServer("CN=Srv/O=Org", "srv");
    book.AddServer("Far/Org", "");
    std::filesystem::create_directories(data_dir_.File("srv"));
    DbClose(rivov::testkit::CreateDatabase("srv/db.nsf", "On Srv"));
  }

  // The title is replaced only when the open succeeds, so callers that compare it in a loop clear
  // it first. The handle is closed before returning.
  STATUS Open(const char* path) {
    DBHANDLE db = NULLHANDLE;
    STATUS status = DbOpenByPath(path, &db);
    if (status == NOERROR) {
      char info[DB_INFO_SIZE] = {};
      DbInfoGet(db, info, sizeof info);
      opened_title_ = info;
      DbClose(db);
    }
    return status;
  }

  std::string opened_title_;
};

TEST_F(ServersTest, NetworkPathOpensTheDatabaseOfTheServer) {
  // The short form, the full form and another case all name the same server.
  for (const char* path : {"Srv/Org!!db.nsf", "CN=Srv/O=Org!!db.nsf", "srv/ORG!!db.nsf"}) {
    opened_title_.clear();
    EXPECT_EQ(Open(path), NOERROR) << path;
    EXPECT_EQ(opened_title_, "On Srv") << path;
  }
  DBHANDLE root = NULLHANDLE;
  // With nothing after the "!!" the server's data directory itself is opened.
  ASSERT_EQ(DbOpenByPath("Srv/Org!!", &root), NOERROR);
  uint16_t kind = 0;
  EXPECT_EQ(DbKindGet(root, &kind), NOERROR);
  EXPECT_EQ(kind, DB_KIND_DIRECTORY);
  DbClose(root);
}

TEST_F(ServersTest, UnknownAndUnservedServersAreUnreachable) {
  EXPECT_EQ(Open("Nowhere/Org!!db.nsf"), STATUS_SERVER_NOT_FOUND);
  EXPECT_EQ(Open("Far/Org!!db.nsf"), STATUS_SERVER_NOT_RESPONDING);  // no data directory here
  EXPECT_EQ(Open("db.nsf"), STATUS_FILE_NOT_FOUND);                  // "" is this machine
}

// This machine's own server name is this data directory, with a server document naming
// another or with no address book at all; other names still need their document.
TEST_F(ServersTest, TheOwnServerNameIsThisMachineWithoutADocument) {
  // This file lies in the test's own directory and not in srv, so finding it shows that the own
  // name wins over the server document.
  DbClose(rivov::testkit::CreateDatabase("here.nsf", "Here"));
  ASSERT_EQ(EnvironmentSetText(SERVER_NAME_ENVIRONMENT, "CN=Srv/O=Org"), NOERROR);
  // The round with the book must come first, since the second deletes names.nsf for good.
  for (bool book : {true, false}) {
    SCOPED_TRACE(book ? "with an address book" : "without one");
    if (!book) ASSERT_EQ(DbDelete("names.nsf"), NOERROR);
    for (const char* path : {"Srv/Org!!here.nsf", "CN=Srv/O=Org!!here.nsf"}) {
      opened_title_.clear();
      EXPECT_EQ(Open(path), NOERROR) << path;
      EXPECT_EQ(opened_title_, "Here") << path;
    }
    EXPECT_EQ(Open("Other/Org!!here.nsf"), STATUS_SERVER_NOT_FOUND);
  }
  ASSERT_EQ(EnvironmentSetText(SERVER_NAME_ENVIRONMENT, ""), NOERROR);
  EXPECT_EQ(Open("Srv/Org!!here.nsf"), STATUS_SERVER_NOT_FOUND);
}

TEST_F(ServersTest, ChangedAddressBookIsReadAgain) {
  // This failing open comes first so that the address book has been consulted before the server is
  // added to it.
  EXPECT_EQ(Open("New/Org!!db.nsf"), STATUS_SERVER_NOT_FOUND);
  AddressBookFixture("names.nsf", false).AddServer("New/Org", "srv");
  EXPECT_EQ(Open("New/Org!!db.nsf"), NOERROR);
}

TEST_F(ServersTest, AddressBookOnAServerDoesNotLoop) {
  // The book now lies on a server that only the book could resolve; the open has to end with an
  // error.
  ASSERT_EQ(EnvironmentSetText("NAMES", "Srv/Org!!names.nsf"), NOERROR);
  EXPECT_EQ(Open("Srv/Org!!db.nsf"), STATUS_SERVER_NOT_FOUND);
}

TEST_F(ServersTest, ReachabilitySwitch) {
  ASSERT_EQ(RivovTestSetServerState("Srv/Org", STATUS_SERVER_NOT_RESPONDING), NOERROR);
  EXPECT_EQ(Open("CN=Srv/O=Org!!db.nsf"), STATUS_SERVER_NOT_RESPONDING);
  // Another spelling of the name replaces the state set above, so states are kept per server and
  // not per spelling.
  ASSERT_EQ(RivovTestSetServerState("cn=srv/o=org", STATUS_SERVER_NOT_FOUND), NOERROR);
  EXPECT_EQ(Open("Srv/Org!!db.nsf"), STATUS_SERVER_NOT_FOUND);
  EXPECT_TRUE(STATUS_SERVER_NOT_FOUND & STATUS_SERVER_REACHABILITY_BIT);
  // NOERROR lifts the forced state, and the name resolves through its document again.
  ASSERT_EQ(RivovTestSetServerState("Srv/Org", NOERROR), NOERROR);
  EXPECT_EQ(Open("Srv/Org!!db.nsf"), NOERROR);
  // A status that does not concern reachability is turned down.
  EXPECT_EQ(RivovTestSetServerState("Srv/Org", STATUS_FILE_NOT_FOUND), STATUS_ARGUMENT_INVALID);
}

}  // namespace

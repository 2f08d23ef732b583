// A missing address book is remembered as missing: a book made afterwards is read at the
// next lookup, whatever the case of its name and whether its folder existed before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <string>

#include "data_dir.h"
#include "directory_fixture.h"
#include "rivov/rivov.h"

namespace {

// Looks up the group "Staff" in this machine's book: the status, and whether it was found.
STATUS LookUpStaff(bool* found) {
  *found = false;
  DHANDLE result = NULLHANDLE;
  STATUS status = DirectoryLookup("", 0, "($Groups)", "Staff", 1, "ListName", &result);
  if (status) return status;
  *found = DirectoryMatchNext(MemLock(result), nullptr) != nullptr;
  MemFree(result);
  return NOERROR;
}

// Dates a folder's last change a minute back, so its stamp is trusted at once.
void Age(const std::string& folder) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const timespec times[2] = {{now.tv_sec - 60, 0}, {now.tv_sec - 60, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

struct MissingBookCase {
  const char* names;      // the NAMES setting, "" for none
  const char* existing;   // a folder there before the lookups, "" for none
  const char* made_as;    // the book's path when it is made (its folder made first)
};

class MissingBookTest : public rivov::testkit::PlatformTest,
                        public ::testing::WithParamInterface<MissingBookCase> {};

TEST_P(MissingBookTest, BookMadeLaterIsRead) {
  const MissingBookCase& c = GetParam();
  if (*c.names) {
    ASSERT_EQ(EnvironmentSetText("NAMES", c.names), NOERROR);
  }
  if (*c.existing) {
    std::filesystem::create_directory(data_dir_.File(c.existing));
    Age(data_dir_.File(c.existing));
  }
  Age(data_dir_.path());
  bool found = false;
  EXPECT_EQ(LookUpStaff(&found), STATUS_FILE_NOT_FOUND);
  EXPECT_EQ(LookUpStaff(&found), STATUS_FILE_NOT_FOUND);  // known missing

  std::filesystem::create_directories(std::filesystem::path(data_dir_.File(c.made_as)).parent_path());
  {
    AddressBookFixture book(c.made_as);
    book.AddGroup("Staff", {"CN=Uma User/O=Acme"});
  }
  EXPECT_EQ(LookUpStaff(&found), NOERROR);
  EXPECT_TRUE(found);
}

// A server's book is found through this machine's: its missing state is checked without
// holding what this machine's lookup needs.
TEST_F(MissingBookTest, ServerBookMadeLaterIsRead) {
  std::filesystem::create_directories(data_dir_.File("hub"));
  {
    AddressBookFixture servers;
    servers.AddServer("Hub/Acme", "hub");
  }
  Age(data_dir_.File("hub"));
  Age(data_dir_.path());
  DHANDLE result = NULLHANDLE;
  EXPECT_EQ(DirectoryLookup("Hub/Acme", 0, "($Groups)", "Staff", 1, "ListName", &result), STATUS_FILE_NOT_FOUND);
  EXPECT_EQ(DirectoryLookup("Hub/Acme", 0, "($Groups)", "Staff", 1, "ListName", &result), STATUS_FILE_NOT_FOUND);
  {
    AddressBookFixture hub_book("hub/Names.nsf");
    hub_book.AddGroup("Staff", {"CN=Uma User/O=Acme"});
  }
  ASSERT_EQ(DirectoryLookup("Hub/Acme", 0, "($Groups)", "Staff", 1, "ListName", &result), NOERROR);
  EXPECT_NE(DirectoryMatchNext(MemLock(result), nullptr), nullptr);
  MemFree(result);
}

INSTANTIATE_TEST_SUITE_P(Paths, MissingBookTest,
                         ::testing::Values(MissingBookCase{"", "", "names.nsf"},
                                           MissingBookCase{"", "", "NAMES.NSF"},
                                           MissingBookCase{"books/names.nsf", "", "Books/Names.nsf"},
                                           MissingBookCase{"books/names.nsf,other.nsf", "books", "books/NAMES.NSF"}));

}  // namespace

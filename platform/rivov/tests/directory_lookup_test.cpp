// Directory lookups: persons and groups by name, every entry of a name space, walks over
// the result, nested groups expanded without looping, lookups on a server's book.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data_dir.h"
#include "directory_fixture.h"
#include "rivov/directory.h"
#include "rivov/servers.h"

namespace {

// Every value of item `item` of a match, in order, until 785.
std::vector<std::string> Values(const void* result, const void* match, uint16_t item) {
  // Collects values by counting up from 0 until the lookup reports that there are no more. An item
  // without values gives an empty vector.
  std::vector<std::string> values;
  char text[256];
  for (uint16_t v = 0;; ++v) {
    STATUS status = DirectoryItemTextExt(result, match, item, v, text, sizeof text);
    if (status == STATUS_NO_MORE_DIRECTORY_VALUES) return values;
    EXPECT_EQ(status, NOERROR);
    // EXPECT_EQ only records a failure and goes on, so this return is what ends the loop on an
    // unexpected status.
    if (status) return values;
    values.push_back(text);
  }
}

class DirectoryTest : public rivov::testkit::PlatformTest {
 protected:
  // The two groups name each other, and Anna appears in both under different spellings, so
  // expansion has a cycle and a duplicate to deal with. The second Connection has no ServerName,
  // which gives the listing test an absent item.
  void SetUp() override {
    AddressBookFixture book;
    book.AddPerson({"CN=Anna Admin/O=Acme", "Anna Admin/Acme", "Anna Admin"});
    book.AddPerson({"CN=Bob Builder/O=Acme", "Bob Builder"});
    book.AddGroup("Team", {"Anna Admin/Acme", "Loop"});
    book.AddGroup("Loop", {"Team", "CN=Bob Builder/O=Acme", "anna admin/acme"});
    book.Add("Connection", {{"Destination", {"CN=Hub/O=Acme"}}, {"ServerName", {"CN=Relay/O=Acme"}}});
    book.Add("Connection", {{"Destination", {"CN=Edge/O=Acme"}}});
  }

  // Looks names up in users, then groups, and asks for FullName (item 0) and Members (item 1). The
  // caller gets the result handle and must free it.
  DHANDLE LookUpUsersAndGroups(const std::vector<std::string>& names, uint16_t flags) {
    std::string packed;
    // Each name carries its own terminator: {"Team", "Nobody"} becomes "Team\0Nobody\0". The count
    // passed along tells the lookup how many names to read from the buffer.
    for (const std::string& name : names) packed += name + '\0';
    DHANDLE result = NULLHANDLE;
    EXPECT_EQ(DirectoryLookupExt("", flags, 2, "($Users)\0($Groups)\0", static_cast<uint16_t>(names.size()),
                                 packed.data(), 2, "FullName\0Members\0", &result),
              NOERROR);
    return result;
  }
};

TEST_F(DirectoryTest, PersonsAndGroupsByName) {
  DHANDLE handle = LookUpUsersAndGroups({"Anna Admin/Acme", "Team", "Nobody"}, 0);
  // The name and match pointers below lead into this locked block, so it is freed only after the
  // last read. The outer walk goes over names in the order asked, the inner one over the matches
  // of one name.
  const void* result = MemLock(handle);
  const void* name = DirectoryNameNextExt(result, nullptr);
  const void* match = DirectoryMatchNextExt(result, name, nullptr);
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(Values(result, match, 0),
            (std::vector<std::string>{"CN=Anna Admin/O=Acme", "Anna Admin/Acme", "Anna Admin"}));
  // Anna's document has three names but matches once, so the walk ends after the first match.
  EXPECT_EQ(DirectoryMatchNextExt(result, name, match), nullptr);

  name = DirectoryNameNextExt(result, name);  // "Team": a group, no FullName
  match = DirectoryMatchNextExt(result, name, nullptr);
  ASSERT_NE(match, nullptr);
  char text[256];
  // Both items were asked for in both name spaces, so a group's match still has a slot for
  // FullName. It is empty, and even value 0 reports the end.
  EXPECT_EQ(DirectoryItemTextExt(result, match, 0, 0, text, sizeof text), STATUS_NO_MORE_DIRECTORY_VALUES);
  EXPECT_EQ(Values(result, match, 1), (std::vector<std::string>{"Anna Admin/Acme", "Loop"}));

  name = DirectoryNameNextExt(result, name);  // "Nobody": no match
  // A name without a match still has an entry in the result, so entries stay in step with the
  // names passed in.
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(DirectoryMatchNextExt(result, name, nullptr), nullptr);
  EXPECT_EQ(DirectoryNameNextExt(result, name), nullptr);
  MemFree(handle);
}

TEST_F(DirectoryTest, GroupContainingItselfThroughAnotherIsExpandedOnce) {
  // Team gives Anna and Loop. Loop leads back to Team, which is not expanded again, then adds Bob
  // and a second spelling of Anna, which is dropped.
  DHANDLE handle = LookUpUsersAndGroups({"Team"}, DIRECTORY_EXPAND_GROUPS);
  const void* result = MemLock(handle);
  const void* match = DirectoryMatchNext(result, nullptr);
  ASSERT_NE(match, nullptr);
  // Anna once (two spellings of one person), Bob through "Loop"; no group names.
  EXPECT_EQ(Values(result, match, 1), (std::vector<std::string>{"Anna Admin/Acme", "CN=Bob Builder/O=Acme"}));
  MemFree(handle);
}

TEST_F(DirectoryTest, EmptyNameListsEveryEntry) {
  DHANDLE handle = NULLHANDLE;
  // A null server works like the empty one used elsewhere and means this machine's book. The empty
  // name selects every entry, and the 2 counts the items packed in the list.
  ASSERT_EQ(DirectoryLookup(nullptr, DIRECTORY_LOOKUP_ALL, DIRECTORY_CONNECTIONS, "", 2,
                            "Destination\0ServerName\0", &handle),
            NOERROR);
  const void* result = MemLock(handle);
  std::vector<std::string> seen;
  char text[256];
  // This walk takes no name entry: it goes from match to match and returns null at the end.
  for (const void* match = DirectoryMatchNext(result, nullptr); match; match = DirectoryMatchNext(result, match)) {
    // Two matches with two items make four slots. The second Connection's ServerName has no value
    // and is skipped, which leaves three texts.
    for (uint16_t item = 0; item < 2; ++item)
      if (DirectoryItemText(result, match, item, text, sizeof text) == NOERROR) seen.push_back(text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"CN=Hub/O=Acme", "CN=Relay/O=Acme", "CN=Edge/O=Acme"}));
  MemFree(handle);
}

TEST_F(DirectoryTest, ErrorsAndBadWalks) {
  DHANDLE handle = NULLHANDLE;
  // An unknown name space and an unknown server have statuses of their own, so a caller can tell
  // them from a name that was not found.
  EXPECT_EQ(DirectoryLookup("", 0, "($Nothing)", "x", 1, "A\0", &handle), STATUS_DIRECTORY_NAME_SPACE);
  EXPECT_EQ(DirectoryLookup("Gone/Acme", 0, "($Users)", "x", 1, "A\0", &handle), STATUS_SERVER_NOT_FOUND);
  ASSERT_EQ(DirectoryLookup("", 0, "($Users)", "Bob Builder", 1, "FullName\0", &handle), NOERROR);
  const uint8_t* result = static_cast<const uint8_t*>(MemLock(handle));
  const void* match = DirectoryMatchNext(result, nullptr);
  ASSERT_NE(match, nullptr);
  char text[8];
  // "CN=Bob Builder/O=Acme" has 21 characters and can't fit in 8 bytes.
  EXPECT_EQ(DirectoryItemText(result, match, 0, text, sizeof text), STATUS_BUFFER_TOO_SMALL);
  // One item was asked for, so index 1 is out of range. It ends like an item that has run out of
  // values.
  EXPECT_EQ(DirectoryItemText(result, match, 1, text, sizeof text), STATUS_NO_MORE_DIRECTORY_VALUES);
  // Pointers outside the result, and a result whose size is wrong, walk nowhere.
  EXPECT_EQ(DirectoryMatchNextExt(result, result + MemSize(handle), nullptr), nullptr);
  EXPECT_EQ(DirectoryItemText(result, result + 2, 0, text, sizeof text), STATUS_NO_MORE_DIRECTORY_VALUES);
  // The damage is done to a copy, so the locked block stays as the lookup made it until MemFree.
  std::vector<uint8_t> broken(result, result + MemSize(handle));
  broken[0] = 3;
  EXPECT_EQ(DirectoryNameNextExt(broken.data(), nullptr), nullptr);
  MemFree(handle);
}

TEST_F(DirectoryTest, LookupOnAServerReadsItsAddressBook) {
  {
    // The folder has to exist before the fixture can create a book in it.
    std::filesystem::create_directories(data_dir_.File("hub"));
    AddressBookFixture hub_book("hub/names.nsf");
    hub_book.AddPerson({"CN=Hub Only/O=Acme"});
  }
  AddressBookFixture servers("servers.nsf");
  // NAMES now points at servers.nsf, the book that AddServer fills below. The lookup goes through
  // it to find the server's folder, then reads hub/names.nsf there.
  ASSERT_EQ(EnvironmentSetText("NAMES", "servers.nsf"), NOERROR);
  servers.AddServer("Hub/Acme", "hub");
  DHANDLE handle = NULLHANDLE;
  // The person is stored as "CN=Hub Only/O=Acme" and found by the short form. That entry is only
  // in the hub's book, so a match shows which book was read.
  ASSERT_EQ(DirectoryLookup("Hub/Acme", 0, DIRECTORY_USERS, "Hub Only/Acme", 1, "FullName\0", &handle), NOERROR);
  const void* result = MemLock(handle);
  EXPECT_NE(DirectoryMatchNext(result, nullptr), nullptr);
  MemFree(handle);
}

}  // namespace

// The current location: set and read through rivov.ini, items read from its document.
#include <gtest/gtest.h>

#include <string>

#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/directory.h"
#include "rivov/location.h"

namespace {

// LocationSet stores a name and a note id, and LocationItemGet follows that id into an address
// book. AddLocation makes the document and returns its id for LocationSet.
class LocationTest : public rivov::testkit::PlatformTest {
 protected:
  // A location document in the address book at `book`; its note id.
  NOTEID AddLocation(const char* book, const std::string& name, const std::string& mail_server) {
    DBHANDLE db = rivov::testkit::CreateDatabase(book, "Address book");
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db, &note), NOERROR);
    SetText(note, "Form", "Location");
    SetText(note, LOCATION_ITEM_NAME, name);
    SetText(note, LOCATION_ITEM_MAIL_SERVER, mail_server);
    SetText(note, LOCATION_ITEM_HEADLINE_DB, "headline.nsf");
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    // The id is read after the save because a note that was never stored still has id 0 in its
    // header.
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    DbClose(db);
    return id;
  }

  static void SetText(NOTEHANDLE note, const char* item, const std::string& text) {
    EXPECT_EQ(ItemSetText(note, item, text.data(), static_cast<uint16_t>(text.size())), NOERROR);
  }
};

TEST_F(LocationTest, UnsetLocationIsReported) {
  // Junk in both outputs makes the empty string below prove that the failing call cleared the
  // name.
  char name[64] = "x";
  NOTEID id = 7;
  EXPECT_EQ(LocationGet(name, sizeof name, &id), STATUS_LOCATION_NOT_SET);
  EXPECT_STREQ(name, "");
  ASSERT_EQ(EnvironmentSetText("Location", "Office"), NOERROR);  // no document id
  EXPECT_EQ(LocationGet(name, sizeof name, &id), STATUS_LOCATION_NOT_SET);
  // The variable is matched whatever its case, so this replaces the value above. It now has an id
  // field, but "zz" can't be read as an id, which counts as not set.
  ASSERT_EQ(EnvironmentSetText("LOCATION", "Office,zz,"), NOERROR);
  EXPECT_EQ(LocationItemGet(LOCATION_ITEM_MAIL_SERVER, name, sizeof name), STATUS_LOCATION_NOT_SET);
}

TEST_F(LocationTest, DocumentOfTheCurrentLocationIsRead) {
  const NOTEID id = AddLocation(ADDRESS_BOOK_DEFAULT, "Office", "CN=Mail/O=Acme");
  ASSERT_EQ(LocationSet("Office", id), NOERROR);
  char value[256];
  NOTEID read_id = 0;
  ASSERT_EQ(LocationGet(value, sizeof value, &read_id), NOERROR);
  EXPECT_STREQ(value, "Office");
  EXPECT_EQ(read_id, id);
  ASSERT_EQ(LocationItemGet(LOCATION_ITEM_MAIL_SERVER, value, sizeof value), NOERROR);
  EXPECT_STREQ(value, "CN=Mail/O=Acme");
  // AddLocation doesn't write this item. Absence gives NOERROR and an empty text, not an error.
  ASSERT_EQ(LocationItemGet(LOCATION_ITEM_BOOKMARK_DB, value, sizeof value), NOERROR);
  EXPECT_STREQ(value, "");  // absent item
  // "Office" needs 7 bytes with its terminator, so 3 bytes give a status, not a shortened name.
  EXPECT_EQ(LocationGet(value, 3, &read_id), STATUS_BUFFER_TOO_SMALL);
}

TEST_F(LocationTest, AddressBookComesFromNames) {
  const NOTEID id = AddLocation("books/private.nsf", "Home", "Home/Acme");
  // NAMES is a comma-separated list, and the location's document is in its first book, away from
  // the default one.
  ASSERT_EQ(EnvironmentSetText("NAMES", "books/private.nsf,names.nsf"), NOERROR);
  ASSERT_EQ(LocationSet("Home", id), NOERROR);
  char value[64];
  ASSERT_EQ(LocationItemGet(LOCATION_ITEM_HEADLINE_DB, value, sizeof value), NOERROR);
  EXPECT_STREQ(value, "headline.nsf");
}

}  // namespace

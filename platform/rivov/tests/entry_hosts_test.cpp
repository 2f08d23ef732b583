// The hosts of the product entry interfaces with real fixture libraries: a driver run
// gets its calls in order with the path in its open context and hands its result block
// to the caller; an add-in gets the set-up, update and command requests with their
// records; bad names and missing entries give statuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data_dir.h"
#include "fixture_library.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace {

using rivov::testkit::PlatformTest;

TEST(DriverHostTest, CallsInOrderAndHandsTheResultBlockOver) {
  // The fixture opens the library by its file name, while DriverRun gets the bare "dbdrvfix". The
  // host adds the "lib" prefix and the ".so" suffix.
  FixtureLibrary<DriverFixtureSeen> driver("libdbdrvfix.so", "DriverFixtureSeenGet");
  DHANDLE result = NULLHANDLE;
  uint32_t length = 0;
  ASSERT_EQ(DriverRun("dbdrvfix", "apps/analysis.nsf", &result, &length), NOERROR);
  // The driver appends a word for each call, so this one string checks both that each call came
  // once and in which order.
  EXPECT_STREQ(driver.seen().calls, "init open set perform close term ");
  EXPECT_STREQ(driver.seen().open_path, "apps/analysis.nsf");
  EXPECT_EQ(driver.seen().contexts_matched, 1);
  ASSERT_NE(result, NULLHANDLE);
  // The reported length is the size of the whole block, not of the text in it.
  ASSERT_EQ(length, MemSize(result));
  const char* text = nullptr;
  uint16_t text_length = 0;
  const void* list = MemLock(result);
  // The entry's text is returned as a pointer into the locked block together with a length. It is
  // copied with that length before the unlock ends the pointer's use.
  ASSERT_EQ(ListEntryGet(list, LIST_TYPE_PREFIX, 0, &text, &text_length), NOERROR);
  EXPECT_EQ(std::string(text, text_length), "apps/analysis.nsf");
  MemUnlock(result);
  // The block belongs to the caller once the run is over, so the caller frees it.
  MemFree(result);
}

TEST(DriverHostTest, BadLibrariesGiveStatuses) {
  // Starting at 7 makes the NULLHANDLE below prove that a failed run clears the handle.
  DHANDLE result = 7;
  uint32_t length = 7;
  // A name with a path in it is refused as a name, with a status different from that of a library
  // that can't be found.
  EXPECT_EQ(DriverRun("../dbdrvfix", "a.nsf", &result, &length), STATUS_HOST_NAME_INVALID);
  EXPECT_EQ(result, NULLHANDLE);
  EXPECT_EQ(DriverRun("dbdrvmissing", "a.nsf", &result, &length), STATUS_HOST_LIBRARY_MISSING);
  EXPECT_EQ(DriverRun("nhkrvnoentry", "a.nsf", &result, &length), STATUS_HOST_ENTRY_MISSING);
  ADDINRUN run{};
  // This library loads and works as a driver, but it has no add-in entry, so the host reports the
  // entry and not the library.
  EXPECT_EQ(AddinRun("dbdrvfix", &run), STATUS_HOST_ENTRY_MISSING);
}

class AddinHostTest : public PlatformTest {};

TEST_F(AddinHostTest, AddinGetsTheThreeRequestsWithTheirRecords) {
  FixtureLibrary<AddinFixtureSeen> addin("libnntrvfix.so", "AddinFixtureSeenGet");
  DBHANDLE db = rivov::testkit::CreateDatabase("selection.nsf");
  DHANDLE selection = NULLHANDLE;
  ASSERT_EQ(IdTableCreate(0, &selection), NOERROR);
  IdTableInsert(selection, 4, nullptr);
  IdTableInsert(selection, 8, nullptr);

  // One record serves all three requests: the caller fills the inputs, and the host writes the
  // answers and the menu text back into it.
  ADDINRUN run{};
  run.command_id = 4711;
  run.menu_handle = 0x1234;
  run.context = 0x09;
  run.database = db;
  run.selected_notes = selection;
  ASSERT_EQ(AddinRun("nntrvfix", &run), NOERROR);
  EXPECT_EQ(addin.seen().request_count, 3);
  EXPECT_EQ(addin.seen().requests[0], ADDIN_REQUEST_SETUP);
  EXPECT_EQ(addin.seen().requests[1], ADDIN_REQUEST_UPDATE);
  EXPECT_EQ(addin.seen().requests[2], ADDIN_REQUEST_COMMAND);
  // Answers are indexed by request number, so each request keeps its own.
  EXPECT_EQ(run.answers[ADDIN_REQUEST_SETUP], 2u);
  EXPECT_STREQ(run.menu_text, ADDINFIX_MENU_TEXT);
  EXPECT_EQ(addin.seen().setup_command_id, 4711);
  EXPECT_EQ(addin.seen().update_menu, 0x1234u);
  EXPECT_EQ(addin.seen().update_context, 0x09u);
  // The selection holds the two ids inserted above, 4 and 8.
  EXPECT_EQ(addin.seen().update_selected, 2u);
  EXPECT_EQ(addin.seen().command_database, db);
  EXPECT_EQ(addin.seen().command_selected, 2u);
  // The run only borrows the selection and the database, so both are still the caller's to
  // release.
  IdTableDestroy(selection);
  DbClose(db);
}

}  // namespace

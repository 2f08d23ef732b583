// The record of an open database: its names read at opening, a rewritten information
// field, and a new shared-actions note.
#include "HolbFixture.h"
#include "engine/copy/HOLBDatabase.h"

namespace {

using HOLBDatabaseTest = HolbFixture;

// Covers values read at opening, then a change that must reach several places, then a note created
// through the database.
TEST_F(HOLBDatabaseTest, NamesInformationAndSharedActions) {
  CHOLBDatabase database(MakeDatabase("orders.nsf", "Orders", "OrderLib", "StdLib"));
  EXPECT_STREQ(database.GetTitle(), "Orders");
  EXPECT_STREQ(database.GetTemplateName(), "OrderLib");
  EXPECT_STREQ(database.GetInheritsFrom(), "StdLib");
  EXPECT_STREQ(database.GetServer(), "Local");
  EXPECT_STREQ(database.GetFilePath(), "orders.nsf");

  // Added after opening, so SetInfoField has an icon title to rewrite as well. The checks below
  // look at the value in memory, the information buffer and $TITLE in turn.
  rivov::testkit::AddIconNote(database.GetHandle(), "Orders\n\nOrderLib\nStdLib");
  database.SetInfoField(INFOFIELD_DESIGN_CLASS, CKRVString("NewLib"));
  EXPECT_STREQ(database.GetInheritsFrom(), "NewLib");
  CKRVString field;
  EXPECT_EQ(ReadDbInfoField(database.GetHandle(), INFOFIELD_DESIGN_CLASS, &field), NOERROR);
  EXPECT_STREQ(field, "NewLib");
  EXPECT_EQ(Text(database.GetHandle(), NOTEID_ICON, "$TITLE"), "Orders\n\nOrderLib\nNewLib");

  CKRVNoteSetNode* actions = nullptr;
  ASSERT_EQ(database.CreateSharedActionsNote(&actions), NOERROR);
  ASSERT_TRUE(actions);
  // The kind is checked on the entry in memory, the flags on the stored note.
  EXPECT_EQ(actions->entry->Kind, DESIGN_KIND_SHARED_ACTIONS);
  EXPECT_EQ(Text(database.GetHandle(), actions->entry->NoteId, "$Flags"), "34yQC");
}

}  // namespace

// One action-bar item as records: the action bar's share counter in its memory form, a
// header taken over with the counter at 0, and an item larger than one piece written and
// read back.
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "richtext/records/CDAction.h"

namespace {

using ActionBarItemTest = ActionFixture;

TEST_F(ActionBarItemTest, ShareCounterOfTheActionBar) {
  EXPECT_EQ(sizeof(ODS_ACTION_BAR_RECORD), OdsLength(ODS_ACTION_BAR));
  DBHANDLE db = rivov::testkit::CreateDatabase("items.nsf", "Items");
  const NOTEID withBar = AddActionElement(db, "Bar", {{"Go"}}, WITH_ACTIONS, "", 41);
  const NOTEID bare = AddNote(db, NOTE_CLASS_FORM, "Bare");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db, withBar, 0, &note), NOERROR);
  CActionBarItem item, started;
  ASSERT_EQ(item.Read(note, ACTION_BAR_ITEM), NOERROR);
  NoteClose(note);
  uint32_t id = 0;
  ASSERT_EQ(item.NewShareId(&id), NOERROR);
  EXPECT_EQ(id, 42u);
  started.StartFrom(item);
  ASSERT_EQ(started.NewShareId(&id), NOERROR);
  EXPECT_EQ(id, 1u);
  EXPECT_EQ(started.GetActionCount(), 0u);

  // An item without an action bar gets one, its counter starting at 0.
  ASSERT_EQ(NoteOpenById(db, bare, 0, &note), NOERROR);
  CActionBarItem none;
  EXPECT_EQ(none.Read(note, ACTION_BAR_ITEM), static_cast<KRVSTATUS>(STATUS_ITEM_NOT_FOUND));
  EXPECT_FALSE(none.IsPresent());
  NoteClose(note);
  CActionBarItem plain;
  size_t at = 0;
  plain.StartFrom(none);
  ASSERT_EQ(plain.InsertCopy(item, 0, -1, &at), NOERROR);
  ASSERT_EQ(plain.NewShareId(&id), NOERROR);
  EXPECT_EQ(id, 1u);
  DbClose(db);
}

TEST_F(ActionBarItemTest, ItemLargerThanOnePiece) {
  DBHANDLE db = rivov::testkit::CreateDatabase("large.nsf", "Large");
  const std::string big(40000, 'T');
  const NOTEID form = AddActionElement(db, "Form", {{"First"}, {big}});
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db, form, 0, &note), NOERROR);
  CActionBarItem item;
  ASSERT_EQ(item.Read(note, ACTION_BAR_ITEM), NOERROR);
  ASSERT_EQ(item.Rename(0, CKRVString(big.c_str())), NOERROR);
  ASSERT_EQ(item.Write(note), NOERROR);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  int instances = 0;
  BLOCKID block{};
  for (STATUS status = ItemInfo(note, ACTION_BAR_ITEM, 8, &block, nullptr, nullptr, nullptr); status == NOERROR;
       status = ItemInfoNext(note, block, ACTION_BAR_ITEM, 8, &block, nullptr, nullptr, nullptr))
    ++instances;
  EXPECT_EQ(instances, 2);
  NoteClose(note);
  EXPECT_EQ(Actions(db, form, ACTION_BAR_ITEM), (std::vector<std::string>{big, big}));
  DbClose(db);
}

}  // namespace

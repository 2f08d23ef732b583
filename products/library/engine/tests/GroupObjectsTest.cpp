// Group objects on the icon note: counting up to the first gap, renumbering in stored item
// order, reading the member ids strictly, and copying the members with the group's name.
#include <string>
#include <vector>

#include "HolbFixture.h"
#include "core/items/IdentifierText.h"
#include "design/itemvalues/ItemTextList.h"
#include "engine/copy/ElementLabels.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/groups/GroupObjectMember.h"
#include "engine/nodes/AUIGONode.h"

namespace {

using Lists = std::vector<std::vector<std::string>>;

// Gives each test a library with an icon note, where group objects are stored as text lists named
// $GroupObject_ and a number. Tests write those items directly and then look at them through
// CHOLBDatabase.
class GroupObjectsTest : public HolbFixture {
 protected:
  void SetUp() override {
    HolbFixture::SetUp();
    m_db = std::make_unique<CHOLBDatabase>(MakeDatabase("lib.ntf", "Lib", "StdLib"));
    rivov::testkit::AddIconNote(m_db->GetHandle(), "Lib\n\nStdLib\n");
  }
  // Writes text lists on the icon note, in this stored order.
  void WriteItems(const std::vector<std::pair<std::string, std::vector<std::string>>>& items) {
    // Going past CHOLBDatabase makes numbering gaps and any stored order possible. The order of
    // the pairs becomes the order of the items, and items from earlier calls remain.
    NOTEHANDLE icon = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(m_db->GetHandle(), NOTEID_ICON, 0, &icon), NOERROR);
    for (const auto& [name, entries] : items) {
      std::vector<CKRVString> list;
      for (const std::string& entry : entries) list.emplace_back(entry.c_str());
      ASSERT_EQ(WriteTextListFromList(icon, name.c_str(), list), NOERROR);
    }
    ASSERT_EQ(NoteSave(icon, 0), NOERROR);
    NoteClose(icon);
  }
  // Reads by number, so the result shows the numbering after a change and not the order in which
  // the items are stored.
  Lists ReadAll() {
    Lists lists;
    for (int32_t index = 0; index < m_db->GroupObjectCount(); ++index) {
      std::vector<CKRVString> list;
      EXPECT_EQ(m_db->ReadGroupObject(index, &list), NOERROR);
      lists.emplace_back();
      for (const CKRVString& entry : list) lists.back().emplace_back(entry.GetText());
    }
    return lists;
  }
  // Gives an empty text for an unknown name; otherwise the 32 hex digits that a member list
  // expects.
  std::string UnidOf(const char* name) {
    CKRVNoteSetNode* node = nullptr;
    m_db->GetCollection()->FindByName(name, DESIGN_KIND_NONE, nullptr, &node);
    return node ? EntryUnidText(*node->entry).GetText() : "";
  }
  std::unique_ptr<CHOLBDatabase> m_db;
};

// Items 0 and 2 count as one object because the search ends at the missing 1. Writing 1 closes the
// gap, and the 2 that was there before brings the count to 3.
TEST_F(GroupObjectsTest, CountStopsAtTheFirstGap) {
  EXPECT_EQ(m_db->GroupObjectCount(), 0);
  WriteItems({{"$GroupObject_0", {"First"}}, {"$GroupObject_2", {"Third"}}});
  EXPECT_EQ(m_db->GroupObjectCount(), 1);
  WriteItems({{"$GroupObject_1", {"Second"}}});
  EXPECT_EQ(m_db->GroupObjectCount(), 3);
}

// A database made without an icon note gets one with its first group object; its title,
// template name and the template it inherits from stay.
TEST_F(GroupObjectsTest, FirstGroupObjectOfADatabaseWithoutIconNote) {
  CHOLBDatabase bare(MakeDatabase("bare.nsf", "Bare", "BareLib", "StdLib"));
  EXPECT_EQ(bare.GroupObjectCount(), 0);
  // An index of -1 appends, so the two calls give objects 0 and 1.
  ASSERT_EQ(bare.WriteGroupObject(-1, {CKRVString("Team")}), NOERROR);
  ASSERT_EQ(bare.WriteGroupObject(-1, {CKRVString("Staff")}), NOERROR);
  EXPECT_EQ(bare.GroupObjectCount(), 2);
  // The first call has to create the icon note and the second has to use that same one.
  EXPECT_EQ(NotesOf(bare.GetHandle(), NOTE_CLASS_ICON).size(), 1u);
  char info[DB_INFO_SIZE] = {};
  ASSERT_EQ(DbInfoGet(bare.GetHandle(), info, sizeof info), NOERROR);
  EXPECT_STREQ(info, "Bare\n\nBareLib\nStdLib");
}

TEST_F(GroupObjectsTest, DeletingRenumbersInStoredOrder) {
  // Stored as 2, 0, 1. With 0 deleted, the rest are numbered as they lie: "Third" becomes 0 and
  // "Second" becomes 1. Numbering by the old numbers would give the opposite order.
  WriteItems({{"$GroupObject_2", {"Third", "A", "Form A"}},
              {"$GroupObject_0", {"First"}},
              {"$GroupObject_1", {"Second", "B", "Form B"}}});
  AUIGONode node(m_db.get(), 0, {CKRVString("First")});
  ASSERT_EQ(node.Delete(), NOERROR);
  EXPECT_EQ(ReadAll(), (Lists{{"Third", "A", "Form A"}, {"Second", "B", "Form B"}}));
  // A number past the last deletes nothing and keeps the numbering.
  ASSERT_EQ(m_db->DeleteGroupObject(7), NOERROR);
  EXPECT_EQ(ReadAll().size(), 2u);
}

// The first 32 characters must be hex digits of either case, and whatever follows is ignored. The
// text with a space is also 32 characters long, so the space and not the length gets it refused.
TEST_F(GroupObjectsTest, MemberIdsAreReadStrictly) {
  const std::string unid = "0123456789ABCDEF0123456789abcdef";
  struct Case {
    std::string text;
    bool read;
  };
  const Case cases[] = {
      {unid, true},
      {unid + std::string(1968, 'x'), true},
      {unid.substr(0, 31), false},
      {"G" + unid.substr(1), false},
      {"0123456 89ABCDEF0123456789ABCDEF", false},
      {std::string(2000, 'G'), false},
      {"", false},
  };
  for (const Case& c : cases) {
    // Shortened because two of the texts are 2000 characters long.
    SCOPED_TRACE(c.text.substr(0, 40));
    UNID read{};
    EXPECT_EQ(ParseMemberUnid(CKRVString(c.text.c_str()), &read), c.read);
    if (!c.read) continue;
    CKRVString back;
    FormatUnid(back, read);
    // The lower-case digits at the end of the input come back in upper case.
    EXPECT_STREQ(back, "0123456789ABCDEF0123456789ABCDEF");
  }
}

TEST_F(GroupObjectsTest, MembersCopyWithTheGroupName) {
  const DBHANDLE db = m_db->GetHandle();
  AddNote(db, NOTE_CLASS_FORM, "Orders");
  AddNote(db, NOTE_CLASS_FORM, "Items");
  AddNote(db, NOTE_CLASS_FORM, "Left");
  // The group's name comes first, followed by pairs of member id and label, which makes 1 + 3 * 2
  // = 7 entries. The second id is no hex text and is passed over; the third is still read from its
  // first 32 characters.
  WriteItems({{"$GroupObject_0",
               {"Sales", UnidOf("Orders"), "Form Orders", std::string(2000, 'G'), "Form Gone",
                UnidOf("Items") + "TRAILING", "Form Items"}}});
  std::vector<CKRVString> list;
  ASSERT_EQ(m_db->ReadGroupObject(0, &list), NOERROR);
  ASSERT_EQ(list.size(), 7u);
  EXPECT_STREQ(list[2], "Form Orders");
  // The long entry must survive storing and reading uncut, or the copy below would not meet it.
  EXPECT_EQ(list[3].GetLength(), 2000u);

  CHOLBDatabase target(MakeDatabase("target.nsf", "Target", ""));
  // A node without an element stands for the database itself, here the place to copy into.
  AUINode into(&target, AUI_ITEM_ELEMENT);
  AUIGONode group(m_db.get(), 0, list);
  CopyOptions options;
  PrepareCopyOptions(&options, COPY_REPORT, {m_db.get()});
  ASSERT_EQ(group.CopyTo(into, options), NOERROR);
  std::vector<std::string> copied;
  for (const CKRVNoteSetNode& node : target.GetCollection()->GetEntries()) copied.emplace_back(node.entry->Names[0]);
  // The order follows the member list. "Left" belongs to no group and stays behind.
  EXPECT_EQ(copied, (std::vector<std::string>{"Orders", "Items"}));
  // Holds one pair for each member that was really copied, so the unreadable id leaves no trace
  // here.
  ASSERT_EQ(options.groupNames.size(), 2u);
  for (const auto& [member, name] : options.groupNames) {
    EXPECT_STREQ(name, "Sales");
    EXPECT_TRUE(member->entry->SelectionBits & HOLB_ENTRY_GROUP_MEMBER);
  }
}

}  // namespace

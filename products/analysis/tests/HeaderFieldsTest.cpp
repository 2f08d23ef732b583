// The header fields and the parent reference every analysis document carries, read back.
#include <gtest/gtest.h>

#include "QordFixture.h"

namespace qord_test {
namespace {

// Adds nothing to the base; it gives the tests their own suite name.
class HeaderFields : public AnalysisDatabase {};

// Keeps the items whose names start with "fspv", in the order they stand in the note, so the
// comparison below checks both the set and the order.
std::vector<std::string> HeaderNames(const std::vector<rivov::testkit::ItemDump>& items) {
  std::vector<std::string> names;
  for (const auto& item : items)
    if (item.name.rfind("fspv", 0) == 0) names.push_back(item.name);
  return names;
}

TEST_F(HeaderFields, AnElementsDocumentCarriesTheSixFieldsInOrder) {
  CQORDNode* forms = nullptr;
  ASSERT_EQ(root_->GetGroupNode("Forms", &forms), 0u);
  TestElement* order = AddElement(forms, "Order");
  const auto items = Items(order->GetNoteId());
  EXPECT_EQ(HeaderNames(items), (std::vector<std::string>{"fspvCategory_WB", "fspvDatabase_WB", "fspvSource_WB",
                                                           "fspvDBID_WB", "fspvUNID_WB", "fspvUNIDParent_WB"}));
  const NOTEID id = order->GetNoteId();
  EXPECT_EQ(Text(id, "fspvCategory_WB"), "Sales\\Forms");
  EXPECT_EQ(Text(id, "fspvDatabase_WB"), "Sales");
  EXPECT_NE(Text(id, "fspvSource_WB").find("source.nsf"), std::string::npos);
  EXPECT_EQ(Text(id, "fspvDBID_WB"), "0123456789ABCDEF");
  EXPECT_EQ(Text(id, "fspvUNID_WB"), order->GetElementUnidText().GetText());
  // The parent named is the root's document, although the element hangs under the Forms group.
  EXPECT_EQ(Text(id, "fspvUNIDParent_WB"), root_->GetDocUnid().GetText());
}

TEST_F(HeaderFields, TheRootHasNoElementAndIsItsOwnParent) {
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(analysisDb_, &note), NOERROR);
  // With false no element id is written, which is why fspvUNID_WB must be missing below.
  ASSERT_EQ(root_->WriteHeaderFields(note, false), 0u);
  const auto items = rivov::testkit::DumpItems(note);
  CKRVString parent, category;
  ReadTextItem(note, "fspvUNIDParent_WB", parent);
  ReadTextItem(note, "fspvCategory_WB", category);
  // The note was never saved. The dump and the two strings are filled before it is closed, and the
  // checks need only those.
  NoteClose(note);
  EXPECT_EQ(Item(items, "fspvUNID_WB"), nullptr);
  EXPECT_STREQ(parent, root_->GetDocUnid());
  EXPECT_STREQ(category, "");
}

TEST_F(HeaderFields, TheParentReferenceIsOneEntryNamingTheParentsDocument) {
  TestElement* order = AddElement(root_.get(), "Order");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(analysisDb_, order->GetNoteId(), 0, &note), NOERROR);
  // Written again, the reference replaces the one there.
  ASSERT_EQ(order->WriteParentRef(note, 0), 0u);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  const auto items = Items(order->GetNoteId());
  int refs = 0;
  // Adds 1 for each item of that name; two would mean the second write had appended instead of
  // replacing.
  for (const auto& item : items) refs += item.name == "$REF";
  EXPECT_EQ(refs, 1);
  const auto* ref = Item(items, "$REF");
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->flags & ITEM_SUMMARY, ITEM_SUMMARY);
  ORIGINATORID parent{};
  ASSERT_EQ(NoteInfoById(analysisDb_, root_->GetNoteId(), &parent, nullptr, nullptr), NOERROR);
  // The stored value is the type word, low byte first, then a count word of 1, then the parent's
  // id: 2 + 2 + 16 = 20 bytes.
  std::vector<uint8_t> expected = {TYPE_NOTEREF_LIST & 0xFF, TYPE_NOTEREF_LIST >> 8, 1, 0};
  const auto* unid = reinterpret_cast<const uint8_t*>(&parent);
  // An ORIGINATORID begins with the two fields that make up the UNID, so its first sizeof(UNID)
  // bytes are the id; the sequence fields after it don't belong in the reference.
  expected.insert(expected.end(), unid, unid + sizeof(UNID));
  EXPECT_EQ(ref->value, expected);
}

TEST_F(HeaderFields, LineFeedsAreStoredAsNulsAndAnEmptyListRemovesItsItem) {
  CQORDNode* forms = nullptr;
  ASSERT_EQ(root_->GetGroupNode("Forms", &forms), 0u);
  TestElement* order = AddElement(forms, "Order\nEntry");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(analysisDb_, order->GetNoteId(), 0, &note), NOERROR);
  ASSERT_EQ(order->WriteHeaderFields(note, true), 0u);
  // Written with two entries first, so that the empty list has an item to remove.
  ASSERT_EQ(WriteTextListFromList(note, "fobjAliases", {CKRVString("a"), CKRVString("b")}), 0u);
  ASSERT_EQ(WriteTextListFromList(note, "fobjAliases", {}), 0u);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  const auto items = Items(order->GetNoteId());
  const auto* category = Item(items, "fspvCategory_WB");
  ASSERT_NE(category, nullptr);
  // The first two bytes of a dumped value are its type word and not part of the text.
  const std::string stored(category->value.begin() + 2, category->value.end());
  // The length is given because the nul inside would otherwise end the literal after "Order": 5 +
  // 1 + 5 + 1 + 5 + 1 + 5 = 23.
  EXPECT_EQ(stored, std::string("Sales\\Forms\\Order\0Entry", 23));
  EXPECT_EQ(Item(items, "fobjAliases"), nullptr);
}

}  // namespace
}  // namespace qord_test

// The item rewrite driver on notes of a real database: what is written back, what is left
// alone, removal, repeated items one by one, and the location path after the walk.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ItemValueTestFixture.h"
#include "design/itemvalues/ItemCursor.h"
#include "design/itemvalues/ItemFactory.h"
#include "design/itemvalues/ItemTextValue.h"
#include "design/itemvalues/RewriteNoteItem.h"
#include "richtext/location/LocationPath.h"

namespace {

using ItemRewrite = ItemValueTest;

TEST_F(ItemRewrite, ChangedTextIsWrittenBackWithItsFlagsFindOnlyLeavesTheNote) {
  Append("Subject", TYPE_TEXT, "old words", ITEM_SUMMARY);
  Append("Other", TYPE_TEXT, "stays");

  SeenParts seen;
  seen.replace = true;
  seen.replacement = "new and much longer words";
  const auto before = Items();
  ASSERT_EQ(RewriteNoteItem(note_, "Subject", REWRITE_OFFER_TEXT | REWRITE_FIND_ONLY, nullptr, RecordPart, &seen), 0u);
  EXPECT_EQ(seen.texts, std::vector<std::string>{"old words"});
  // The snapshot covers the order, flags and values of all items, so even storing the same value
  // again would show, as the item would move to the end.
  EXPECT_EQ(Items(), before);

  ASSERT_EQ(RewriteNoteItem(note_, "Subject", REWRITE_OFFER_TEXT, nullptr, RecordPart, &seen), 0u);
  // The recorder keeps the parts of the find-only call too, so only the last entry belongs to this
  // rewrite.
  EXPECT_EQ(seen.kinds.back(), TEXT_PART_TEXT);
  EXPECT_TRUE(seen.flags.back() & REWRITE_TEXT_RECORD);
  // A rewritten item is stored at the end of the note, so "Subject" now stands behind "Other".
  EXPECT_EQ(Names(), (std::vector<std::string>{"Other", "Subject"}));
  const auto items = Items();
  EXPECT_EQ(items.back().flags, ITEM_SUMMARY);
  EXPECT_EQ(Values("Subject"), std::vector<std::string>{seen.replacement});
  EXPECT_EQ(items.back().value[0] | items.back().value[1] << 8, TYPE_TEXT);
}

TEST_F(ItemRewrite, EmptyResultIsRemovedOnlyWithFlag08) {
  Append("Comment", TYPE_TEXT, "remove me");
  SeenParts seen;
  // The replacement stays empty, so the callback answers each part with no bytes.
  seen.replace = true;
  ASSERT_EQ(RewriteNoteItem(note_, "Comment", REWRITE_OFFER_TEXT, nullptr, RecordPart, &seen), 0u);
  EXPECT_EQ(Values("Comment"), std::vector<std::string>{""});

  // This call starts from the empty value the first one stored. The item goes away because the
  // result is empty, even though nothing changed.
  ASSERT_EQ(RewriteNoteItem(note_, "Comment", REWRITE_OFFER_TEXT | REWRITE_REMOVE_EMPTY, nullptr, RecordPart, &seen),
            0u);
  EXPECT_TRUE(Values("Comment").empty());
}

TEST_F(ItemRewrite, EveryInstanceModeRewritesRepeatedItemsOneByOne) {
  Append("$ReplFormula", TYPE_TEXT, "one");
  Append("Between", TYPE_TEXT, "x");
  Append("$ReplFormula", TYPE_TEXT, "two");
  Append("$ReplFormula", TYPE_TEXT, "three");
  Append("After", TYPE_TEXT, "y");

  SeenParts seen;  // without the mode the instances stand as one placeholder
  const auto before = Items();
  ASSERT_EQ(RewriteNoteItem(note_, "$ReplFormula", REWRITE_OFFER_TEXT, nullptr, RecordPart, &seen), 0u);
  EXPECT_TRUE(seen.texts.empty());
  EXPECT_EQ(Items(), before);

  ASSERT_EQ(RewriteNoteItem(note_, "$ReplFormula", REWRITE_OFFER_TEXT | REWRITE_FORMULA_LIST, nullptr, RecordPart,
                            &seen),
            0u);
  // Exactly three parts are seen. The rewritten instances are appended behind the others under the
  // same name, and the walk must not visit them again.
  EXPECT_EQ(seen.texts, (std::vector<std::string>{"one", "two", "three"}));
  // Each instance is taken out and appended in turn, so the three end up behind "After" but keep
  // their order among themselves.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Between", "After", "$ReplFormula", "$ReplFormula", "$ReplFormula"}));
  EXPECT_EQ(Values("$ReplFormula"), (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(ItemRewrite, MissingItemGives546AndRestoresThePath) {
  CKRVLocationPath path;
  ASSERT_EQ(path.Push(5, "Form"), 0u);
  SeenParts seen;
  EXPECT_EQ(RewriteNoteItem(note_, "Nothing", REWRITE_OFFER_TEXT, &path, RecordPart, &seen), 546u);
  // The path must come back as it was on the error exit too: same depth, no pin and no item name,
  // since the caller goes on using it.
  ASSERT_EQ(path.GetDepth(), 1u);
  EXPECT_EQ(path.GetEntry(0).flags & LOCATION_PINNED, 0);
  EXPECT_TRUE(path.GetItemName().IsEmpty());
}

TEST_F(ItemRewrite, PathNamesTheItemWhileItIsRewritten) {
  Append("Title", TYPE_TEXT, "t");
  CKRVLocationPath path;
  ASSERT_EQ(path.Push(5, "Form"), 0u);
  struct Seen {
    std::string name;
    bool pinned = false;
  } seen;
  auto look = [](int32_t, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath* at,
                 void* user) -> KRVSTATUS {
    auto* s = static_cast<Seen*>(user);
    // The name is copied during the call, because the driver clears it from the path before the
    // checks below run.
    s->name = at->GetItemName().GetText();
    s->pinned = at->GetEntry(0).flags & LOCATION_PINNED;
    return out->AppendBytes(text, length);
  };
  ASSERT_EQ(RewriteNoteItem(note_, "Title", REWRITE_OFFER_TEXT, &path, look, &seen), 0u);
  EXPECT_EQ(seen.name, "Title");
  EXPECT_TRUE(seen.pinned);
  EXPECT_EQ(path.GetEntry(0).flags & LOCATION_PINNED, 0);
  EXPECT_TRUE(path.GetItemName().IsEmpty());
}

// Values that are never written back, and icons, which always are.
TEST_F(ItemRewrite, PlaceholdersLeaveTheItemIconsMoveBehind) {
  Append("$Icon", TYPE_ICON, std::string("\x01\x02\x03", 3));
  Append("Code", TYPE_LSOBJECT, "object code");
  Append("Plain", TYPE_TEXT, "z");
  const auto before = Items();
  SeenParts seen;
  ASSERT_EQ(RewriteNoteItem(note_, "Code", REWRITE_OFFER_OBJECT_CODE, nullptr, RecordPart, &seen), 0u);
  EXPECT_EQ(seen.kinds, std::vector<int32_t>{TEXT_PART_OBJECT_CODE});
  // The callback learns that object code is there but gets an empty text, not the stored bytes,
  // and its answer is not written to the note.
  EXPECT_EQ(seen.texts, std::vector<std::string>{""});
  EXPECT_EQ(Items(), before);

  // The flag has a plain text item treated as object code, so it is left alone as well.
  ASSERT_EQ(RewriteNoteItem(note_, "Plain", REWRITE_TEXT_AS_OBJECT_CODE, nullptr, RecordPart, &seen), 0u);
  EXPECT_EQ(Items(), before);

  // All flags are set except two: find only would prevent the write, and the instance mode would
  // walk the items one by one.
  ASSERT_EQ(RewriteNoteItem(note_, "$Icon", 0xFFFFFFFF & ~REWRITE_FIND_ONLY & ~REWRITE_FORMULA_LIST, nullptr,
                            RecordPart, &seen),
            0u);
  // The icon's bytes are the same as before, so its move from first to last place is what shows
  // that it was written.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Code", "Plain", "$Icon"}));
  EXPECT_EQ(Values("$Icon"), std::vector<std::string>{std::string("\x01\x02\x03", 3)});
}

TEST_F(ItemRewrite, StoredAgainAfterTheRewrite) {
  Append("Subject", TYPE_TEXT, "text", ITEM_SUMMARY);
  SeenParts seen;
  ASSERT_EQ(RewriteNoteItem(note_, "Subject", REWRITE_OFFER_TEXT | REWRITE_POST_PROCESS, nullptr, RecordPart, &seen),
            0u);
  // A single value shows that the second store replaces the item of the first and does not add
  // another.
  EXPECT_EQ(Values("Subject"), std::vector<std::string>{"text"});
  EXPECT_EQ(Items().back().flags, ITEM_SUMMARY);
}

TEST_F(ItemRewrite, CallbackFailureWritesNothing) {
  Append("Subject", TYPE_TEXT, "text");
  const auto before = Items();
  auto fail = [](int32_t, const void*, uint16_t, uint32_t, CKRVGrowBuffer*, CKRVLocationPath*, void*) -> KRVSTATUS {
    return 4711;
  };
  // The callback's own status comes back unchanged. The old item must stay in place until the
  // callback has succeeded, otherwise a failure would lose it.
  EXPECT_EQ(RewriteNoteItem(note_, "Subject", REWRITE_OFFER_TEXT, nullptr, fail, nullptr), 4711u);
  EXPECT_EQ(Items(), before);
}

TEST(ItemFactory, TypesMakeTheirClasses) {
  std::unique_ptr<CKRVItemValue> text;
  ASSERT_EQ(CreateItemValue(TYPE_TEXT, "abc", 0, 0, &text), 0u);
  auto* asText = dynamic_cast<CKRVItemText*>(text.get());
  ASSERT_NE(asText, nullptr);
  // With length 0 the value holds a null pointer although the caller passed a valid one, so users
  // must go by the length.
  EXPECT_EQ(asText->GetData(), nullptr);
  EXPECT_EQ(asText->GetLength(), 0);

  // The read flags go before the type: a number becomes a placeholder and a text becomes plain
  // binary when the flag asks for it.
  const struct {
    uint16_t type;
    uint16_t readFlags;
    const char* expectedClass;
  } cases[] = {
      {TYPE_TEXT_LIST, 0, "CKRVItemTextList"},       {TYPE_FORMULA, 0, "CKRVItemFormula"},
      {TYPE_COLLATION, 0, "CKRVItemCollation"},      {TYPE_ICON, 0, "CKRVItemIcon"},
      {TYPE_VIEW_FORMAT, 0, "CKRVItemViewFormat"},   {TYPE_NUMBER, 0, "CKRVItemBinary"},
      {TYPE_NUMBER, ITEM_READ_PLACEHOLDER, "CKRVItemNullEnum"}, {TYPE_TEXT, ITEM_READ_RAW, "CKRVItemBinary"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CKRVItemValue> value;
    // The same two bytes serve for every type, so making a value does not check its content;
    // damage only matters once the value is rewritten.
    ASSERT_EQ(CreateItemValue(c.type, "ab", 2, c.readFlags, &value), 0u);
    // The text of a type name depends on the compiler and may carry extra characters, so the class
    // name is searched for in it and not compared.
    EXPECT_NE(std::string(typeid(*value).name()).find(c.expectedClass), std::string::npos) << c.expectedClass;
    // The value reports the type it was made with, even when a read flag chose another class for
    // it.
    EXPECT_EQ(value->GetItemType(), c.type);
  }
}

TEST_F(ItemRewrite, RepeatedItemWithoutPlaceholderIsUnsupported) {
  Append("Twice", TYPE_TEXT, "a");
  Append("Twice", TYPE_TEXT, "b");
  BLOCKID item{};
  uint16_t type = 0;
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  ASSERT_EQ(ItemInfo(note_, "Twice", 5, &item, &type, &value, &length), NOERROR);
  std::unique_ptr<CKRVItemValue> first;
  // A repeated item is refused unless the caller says how to read it, and the result pointer stays
  // null.
  EXPECT_EQ(ReadItemValueAt(note_, "Twice", item, 0, type, value, length, &first), 67672u);
  EXPECT_EQ(first, nullptr);
  // With this flag the first instance is read alone and the second is ignored.
  ASSERT_EQ(ReadItemValueAt(note_, "Twice", item, ITEM_READ_FIRST_INSTANCE, type, value, length, &first), 0u);
  CKRVString text;
  static_cast<CKRVItemText*>(first.get())->GetText(text);
  EXPECT_STREQ(text, "a");
}

TEST_F(ItemRewrite, CursorWithoutAValueLeavesTheItemWhenStored) {
  Append("Twice", TYPE_TEXT, "a");
  Append("Twice", TYPE_TEXT, "b");
  CKRVItemCursor cursor;
  EXPECT_EQ(cursor.Attach(note_, "Twice", 0), 67672u);
  // The failed Attach left the cursor without a value. Store answers an error of its own and must
  // not touch the note, since replacing the item with nothing would delete both instances.
  EXPECT_EQ(cursor.Store(), 67690u);
  EXPECT_EQ(Values("Twice"), (std::vector<std::string>{"a", "b"}));
}

}  // namespace

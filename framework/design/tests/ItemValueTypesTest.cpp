// Text lists, collations, alias lists, formulas and database information: the parts each
// value offers and the bytes it rebuilds when a part changes length.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ItemValueTestFixture.h"
#include "RecordBuilder.h"
#include "design/itemvalues/DbInfoRewrite.h"
#include "design/itemvalues/ItemCollation.h"
#include "design/itemvalues/ItemFactory.h"
#include "design/itemvalues/ItemTextList.h"
#include "design/itemvalues/ItemTextValue.h"
#include "design/itemvalues/ItemViewFormat.h"
#include "design/itemvalues/RewriteNoteItem.h"

namespace {

using ItemTypes = ItemValueTest;

// Replaces one part, by its text, with another.
struct Swap {
  std::string from;
  std::string to;
};
// Each offered part has to be appended, changed or not, since the rebuilt value takes its bytes
// from what the callback puts in `out`. Only a part equal to `from` as a whole is swapped, so a
// `from` of "bb" leaves "bbb" alone.
KRVSTATUS SwapPart(int32_t, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath*,
                   void* user) {
  const auto* swap = static_cast<Swap*>(user);
  std::string part(static_cast<const char*>(text), length);
  if (part == swap->from) part = swap->to;
  return out->AppendBytes(part.data(), static_cast<uint32_t>(part.size()));
}

// Hands the status back through `status` instead of expecting success, so tests of damaged values
// can use it too. The returned string is whatever the buffer holds after the call, also when the
// rewrite failed.
std::string Rewritten(CKRVItemValue& value, uint32_t flags, TextRewriteCallback callback, void* user,
                      KRVSTATUS* status) {
  CKRVGrowBuffer out;
  EXPECT_EQ(out.InitFixed(), 0u);
  // The state pointer starts null and has to be null again afterwards, so these value types leave
  // nothing behind for the caller.
  void* state = nullptr;
  *status = value.Rewrite(flags, &out, nullptr, callback, user, &state);
  EXPECT_EQ(state, nullptr);
  return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetUsed());
}

// The stored list is 12 bytes: a count word, three length words and four characters. After the
// swap it is 8 + 302 = 310 bytes, so the second length word and the position of "c" both have to
// change. Comparing with a one-element vector also checks that the note still has a single
// `$Alias` instance.
TEST_F(ItemTypes, TextListEntryGrowsPastTheFirstInstance) {
  Append("$Alias", TYPE_TEXT_LIST, TextList({"a", "bb", "c"}));
  Swap swap{"bb", std::string(300, 'x')};
  ASSERT_EQ(RewriteNoteItem(note_, "$Alias", REWRITE_OFFER_TEXT, nullptr, SwapPart, &swap), 0u);
  EXPECT_EQ(Values("$Alias"), std::vector<std::string>{TextList({"a", std::string(300, 'x'), "c"})});

  std::vector<CKRVString> entries;
  ASSERT_EQ(ReadTextListItem(note_, "$Alias", entries), 0u);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].GetLength(), 300u);
}

// An entry's kind follows from a pair of flags: one that offers the kind and one that says the
// text is to be taken as that kind. REWRITE_OFFER_NAMES alone therefore offers nothing, while
// REWRITE_OFFER_TEXT_LIST hands over one part of kind 6 instead of one for each entry.
TEST_F(ItemTypes, TextListPartKindsFollowTheFlags) {
  std::unique_ptr<CKRVItemValue> value;
  const std::string list = TextList({"one", "two"});
  ASSERT_EQ(CreateItemValue(TYPE_TEXT_LIST, list.data(), static_cast<uint16_t>(list.size()), 0, &value), 0u);
  const struct {
    uint32_t flags;
    std::vector<int32_t> kinds;
  } cases[] = {
      {REWRITE_OFFER_TEXT, {2, 2}},
      {REWRITE_OFFER_NAMES | REWRITE_TEXT_AS_NAMES, {3, 3}},
      {REWRITE_OFFER_SCRIPT | REWRITE_TEXT_AS_SCRIPT, {4, 4}},
      {REWRITE_OFFER_OBJECT_CODE | REWRITE_TEXT_AS_OBJECT_CODE, {5, 5}},
      {REWRITE_OFFER_TEXT_LIST, {6}},
      {REWRITE_OFFER_NAMES, {}},
  };
  // RecordPart returns each part as it came because `replace` is false, so the rebuilt bytes must
  // equal the stored list in each case, even when no part is offered.
  for (const auto& c : cases) {
    SeenParts seen;
    KRVSTATUS status = 0;
    const std::string bytes = Rewritten(*value, c.flags, RecordPart, &seen, &status);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(seen.kinds, c.kinds) << c.flags;
    EXPECT_EQ(bytes, list) << c.flags;
  }
}

TEST_F(ItemTypes, DamagedTextListIsRefused) {
  std::string list = TextList({"one", "two"});
  // Nine entries need 2 + 9 * 2 = 20 bytes for the count and lengths alone, but the value has 12.
  list[0] = 9;  // more entries than the bytes hold
  std::unique_ptr<CKRVItemValue> value;
  // Creating the value succeeds in spite of the wrong count. The list is refused by the rewrite,
  // before the callback sees an entry or a byte reaches the output.
  ASSERT_EQ(CreateItemValue(TYPE_TEXT_LIST, list.data(), static_cast<uint16_t>(list.size()), 0, &value), 0u);
  SeenParts seen;
  KRVSTATUS status = 0;
  EXPECT_EQ(Rewritten(*value, REWRITE_OFFER_TEXT, RecordPart, &seen, &status), "");
  EXPECT_NE(status, 0u);
  EXPECT_TRUE(seen.texts.empty());
}

// A collation of two keys: header (size, count, flags, signature), two descriptors, names.
std::string Collation(const std::string& first, const std::string& second) {
  std::string bytes;
  auto word = [&](size_t v) {
    bytes.push_back(static_cast<char>(v & 0xFF));
    bytes.push_back(static_cast<char>(v >> 8));
  };
  // The size word covers the whole value: 6 header bytes, two descriptors of 8 bytes and both
  // names. For "Name" and "Date" that is 6 + 16 + 4 + 4 = 30.
  word(6 + 16 + first.size() + second.size());
  word(2);
  // The explicit length keeps the NUL bytes, which would otherwise end the literal early.
  bytes += std::string("\x00\x41", 2);
  bytes += std::string("\x01\x42\x00\x00", 4);
  // A descriptor ends with the offset and length of its name. Offsets count from the start of the
  // name area, so the first name is at 0 and the second at `first.size()`.
  word(0);
  word(first.size());
  bytes += std::string("\x02\x42\x00\x00", 4);
  word(first.size());
  word(second.size());
  return bytes + first + second;
}

// Growing "Name" to "FullName" has to raise the total size from 30 to 34, the first length from 4
// to 8 and the second name's offset from 4 to 8. Building the expected value with Collation checks
// all three at once.
TEST_F(ItemTypes, CollationNamesMoveWithALongerFirstName) {
  const std::string stored = Collation("Name", "Date");
  std::unique_ptr<CKRVItemValue> value;
  ASSERT_EQ(CreateItemValue(TYPE_COLLATION, stored.data(), static_cast<uint16_t>(stored.size()), 0, &value), 0u);
  Swap swap{"Name", "FullName"};
  KRVSTATUS status = 0;
  EXPECT_EQ(Rewritten(*value, REWRITE_OFFER_NAMES, SwapPart, &swap, &status), Collation("FullName", "Date"));
  EXPECT_EQ(status, 0u);

  SeenParts seen;  // names are offered only under 0x04
  EXPECT_EQ(Rewritten(*value, REWRITE_OFFER_TEXT, RecordPart, &seen, &status), stored);
  EXPECT_TRUE(seen.kinds.empty());
}

// The text is split at each bar and the blanks around an entry are dropped. An entry that is blank
// still counts: "a|  |b" gives three entries, and an empty alias gives one empty entry rather than
// none.
TEST(ItemTextListAlias, AliasTextsGiveTrimmedEntries) {
  const struct {
    const char* alias;
    std::vector<std::string> entries;
  } cases[] = {
      {"Main Form | main", {"Main Form", "main"}},
      {"", {""}},
      {"a|  |b", {"a", "", "b"}},
      {"  single  ", {"single"}},
  };
  for (const auto& c : cases) {
    CKRVItemTextList list;
    list.FromAliasText(c.alias);
    std::vector<CKRVString> entries;
    ASSERT_EQ(list.GetEntries(entries), 0u);
    std::vector<std::string> texts;
    for (const auto& entry : entries) texts.emplace_back(entry.GetText());
    EXPECT_EQ(texts, c.entries) << c.alias;
  }
}

TEST_F(ItemTypes, ReadTextListItemTakesTextAndRefusesOtherTypes) {
  Append("Text", TYPE_TEXT, "alone");
  Append("Number", TYPE_NUMBER, std::string(8, '\0'));
  // The stale entry shows that a read replaces the vector's content instead of adding to it. The
  // refused reads at the end must leave the vector empty, so "alone" may not survive them.
  std::vector<CKRVString> entries{CKRVString("stale")};
  ASSERT_EQ(ReadTextListItem(note_, "Text", entries), 0u);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_STREQ(entries[0], "alone");
  EXPECT_EQ(ReadTextListItem(note_, "Number", entries), 546u);
  EXPECT_EQ(ReadTextListItem(note_, "Missing", entries), 546u);
  EXPECT_TRUE(entries.empty());
}

// The four lines of the info text are offered in order, with the detail kind on the path telling
// them apart. RewriteDbInfo works in place: `info` is both the input and the result.
TEST(DbInfo, FieldsAreOfferedUnderTheirDetailKinds) {
  char info[DB_INFO_SIZE] = "Title\nCategory\nClass\nDesign";
  CKRVLocationPath path;
  struct Seen {
    std::vector<int32_t> details;
  } seen;
  auto upper = [](int32_t, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath* at,
                  void* user) -> KRVSTATUS {
    static_cast<Seen*>(user)->details.push_back(at->GetDetailKind());
    std::string part(static_cast<const char*>(text), length);
    // Only the start of the part is compared, so bytes behind the word do not matter. The
    // replacement carries a NUL of its own, and the final comparison would stop early if that NUL
    // were kept before the newline.
    if (part.rfind("Title", 0) == 0) part = std::string("New title") + '\0';
    return out->AppendBytes(part.data(), static_cast<uint32_t>(part.size()));
  };
  ASSERT_EQ(RewriteDbInfo(info, REWRITE_OFFER_TEXT, &path, upper, &seen), 0u);
  EXPECT_EQ(seen.details, (std::vector<int32_t>{13, 58, 59, 60}));
  EXPECT_STREQ(info, "New title\nCategory\nClass\nDesign");
}

// A compiled formula of the platform (with a column name: a column formula).
std::string Compiled(const std::string& text, const std::string& column = "") {
  // FormulaCompile returns the formula in a memory block that this function has to free. The bytes
  // are copied while the block is locked, and only then is it unlocked and freed.
  DHANDLE block = NULLHANDLE;
  uint16_t length = 0;
  EXPECT_EQ(FormulaCompile(text.data(), static_cast<uint16_t>(text.size()), column.empty() ? nullptr : column.data(),
                           static_cast<uint16_t>(column.size()), &block, &length, nullptr, nullptr, nullptr),
            NOERROR);
  std::string bytes(static_cast<const char*>(MemLock(block)), length);
  MemUnlock(block);
  MemFree(block);
  return bytes;
}

struct Column {
  std::string itemName, title, formula, constant;
};

// A view format: the table format, one 32-byte column format per column, their texts.
std::string ViewFormat(const std::vector<Column>& columns, uint16_t tableFlags) {
  // The 10-byte table format holds the column count at offset 2 and the flags at 6. Each column's
  // four length words, at 4, 6, 8 and 10, follow the same order as its texts, because a reader
  // finds a text by adding up the lengths before it.
  std::string bytes(10, '\0');
  PutWord(bytes, 2, static_cast<uint16_t>(columns.size()));
  PutWord(bytes, 6, tableFlags);
  // The texts are gathered apart because they stand behind the last column format, not behind
  // their own.
  std::string texts;
  for (const auto& column : columns) {
    std::string format(32, '\0');
    PutWord(format, 4, static_cast<uint16_t>(column.itemName.size()));
    PutWord(format, 6, static_cast<uint16_t>(column.title.size()));
    PutWord(format, 8, static_cast<uint16_t>(column.formula.size()));
    PutWord(format, 10, static_cast<uint16_t>(column.constant.size()));
    bytes += format;
    texts += column.itemName + column.title + column.formula + column.constant;
  }
  return bytes + texts;
}

// The columns stand for three cases: one with a formula, one with only a constant and one with
// neither. The item names of the first and third must turn up in the selection formula, while
// "$1", whose column shows a constant, must not.
TEST(ViewColumns, SelectionFormulaGetsTheColumnsItems) {
  const std::vector<Column> columns = {
      {"Subject", "Subject", Compiled("@UpperCase(Subject)", "Subject"), ""},
      {"$1", "Fixed", "", "constant"},
      {"Size", "Size", "", ""},
  };
  // Both table flag values are run because `$REF` is added only when the flags are 0, while
  // `$Conflict` is added in both cases.
  for (uint16_t flags : {uint16_t{0}, uint16_t{0x0002}}) {
    const std::string selection = Compiled("SELECT Form = \"Memo\"");
    CKRVItemFormula formula;
    ASSERT_EQ(formula.SetData(selection.data(), static_cast<uint16_t>(selection.size())), 0u);
    CKRVItemViewFormat view;
    const std::string viewBytes = ViewFormat(columns, flags);
    ASSERT_EQ(view.SetData(viewBytes.data(), static_cast<uint16_t>(viewBytes.size())), 0u);
    ASSERT_EQ(formula.AddViewColumns(view), 0u);
    const std::string result(reinterpret_cast<const char*>(formula.GetData()), formula.GetLength());
    EXPECT_NE(result.find("Subject"), std::string::npos);
    EXPECT_NE(result.find("Size"), std::string::npos);
    EXPECT_NE(result.find("$Conflict"), std::string::npos);
    EXPECT_EQ(result.find("$1"), std::string::npos);
    EXPECT_EQ(result.find("$REF") != std::string::npos, flags == 0);
    DHANDLE text = NULLHANDLE;
    uint16_t textLength = 0;
    EXPECT_EQ(FormulaDecompile(result.data(), static_cast<uint16_t>(result.size()), 1, &text, &textLength), NOERROR);
    if (text) MemFree(text);
  }
}

TEST(ViewColumns, DamagedViewFormatLeavesTheFormula) {
  const std::string selection = Compiled("SELECT @All");
  CKRVItemFormula formula;
  ASSERT_EQ(formula.SetData(selection.data(), static_cast<uint16_t>(selection.size())), 0u);
  std::string viewBytes = ViewFormat({{"Subject", "", "", ""}}, 0);
  // Forty column formats need 10 + 40 * 32 = 1290 bytes, and the value has 49. SetData accepts it,
  // so AddViewColumns is the call that has to fail, and it must do so without changing the
  // formula.
  PutWord(viewBytes, 2, 40);  // more columns than the bytes hold
  CKRVItemViewFormat view;
  ASSERT_EQ(view.SetData(viewBytes.data(), static_cast<uint16_t>(viewBytes.size())), 0u);
  EXPECT_NE(formula.AddViewColumns(view), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(formula.GetData()), formula.GetLength()), selection);
}

}  // namespace

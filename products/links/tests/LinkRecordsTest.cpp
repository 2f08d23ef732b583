// The link checker's records: a link's formula block copied with it and freed once per copy,
// the fields each result constructor sets, text lists read from memory blocks, skipped
// servers, and context copies that stand on their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_dir.h"
#include "records/LinkCheckLists.h"
#include "records/LinkCheckResult.h"
#include "records/NoteCheckContext.h"
#include "records/QuesselMessageIds.h"
#include "rivov/rivov.h"

namespace {

class LinkRecordTest : public rivov::testkit::PlatformTest {};

// The formula is six bytes with a zero among them, so its length is passed instead of measured.
// The literal is split because "\x00abcd" in one piece would read the letters as further hex
// digits.
LinkRecord FormulaLink() {
  LinkRecord link;
  link.kind = LINK_KIND_NAMED_ELEMENT;
  link.anchorText = CKRVString("Orders");
  EXPECT_EQ(link.SetFormula("\x06\x00"
                            "abcd",
                            6),
            0u);
  return link;
}

// Copies by length, since a formula can hold zero bytes, and gives an empty string when the block
// cannot be locked.
std::string FormulaBytes(DHANDLE block, uint16_t length) {
  const char* bytes = static_cast<const char*>(MemLock(block));
  std::string copy = bytes ? std::string(bytes, length) : std::string();
  MemUnlock(block);
  return copy;
}

// The link is copied into a result and that result is copied again, which makes three records and
// needs three blocks. A shared handle would be freed more than once when the records end.
TEST_F(LinkRecordTest, CopiesOwnTheirFormulaBlockAndFreeItOnce) {
  // Plain handles declared outside the inner scope, so they are still at hand when the records
  // that owned the blocks are gone.
  DHANDLE original = 0, copied = 0;
  {
    const LinkRecord link = FormulaLink();
    const LinkCheckResult result(link);
    const LinkCheckResult copy(result);
    original = link.GetFormulaHandle();
    copied = copy.link.GetFormulaHandle();
    EXPECT_NE(original, 0u);
    EXPECT_NE(copied, 0u);
    EXPECT_NE(copied, original);
    EXPECT_NE(result.link.GetFormulaHandle(), original);
    EXPECT_EQ(FormulaBytes(copied, 6), FormulaBytes(original, 6));
    EXPECT_EQ(copy.link.hasFormula, 1);
    EXPECT_STREQ(copy.link.anchorText, "Orders");
  }
  // Locking a freed handle gives null, which shows that the destructors released the blocks.
  EXPECT_EQ(MemLock(original), nullptr);
  EXPECT_EQ(MemLock(copied), nullptr);
}

// The flag decides about the block, not the handle or the length: with hasFormula at 0 the copy
// gets handle 0 but still takes over the length 6.
TEST_F(LinkRecordTest, WithoutTheFlagNoBlockIsOwnedOrCopied) {
  LinkRecord link = FormulaLink();
  link.hasFormula = 0;
  const LinkRecord copy(link);
  EXPECT_EQ(copy.GetFormulaHandle(), 0u);
  EXPECT_EQ(copy.formulaLength, 6);
  link.Reset();
  EXPECT_EQ(link.GetFormulaHandle(), 0u);
  EXPECT_EQ(link.kind, 0);
  EXPECT_TRUE(link.anchorText.IsEmpty());
}

// The fields every result constructor sets, as one table.
struct ResultCase {
  const char* name;
  LinkCheckResult result;
  int32_t passed, code, statusKind, status;
  const char* statusText;
  int32_t detailKind;
  // True expects the anchor text "Anchor" in the result, false an empty link.
  bool carriesLink;
};

// Has no formula, so the table below can be built without the platform fixture.
LinkRecord AnchorLink() {
  LinkRecord link;
  link.kind = LINK_KIND_INDEXED;
  link.anchorText = CKRVString("Anchor");
  return link;
}
LoadFailureDetail Failure() {
  return {CKRVString("Total"), CKRVString("@Sum(x)"), CKRVString("bad"), CKRVString("default")};
}
KeywordMismatchDetail Keywords() {
  return {CKRVString("Orders"), CKRVString("Status"), {CKRVString("Open")}, {CKRVString("Gone")}};
}

// The overloads differ only in their arguments, and several set the code themselves. (0, 3, 2,
// 4099, link) gives passed, code, status kind and status in that order, while (5, 7, text, link)
// gives code and status. (1028, text) is a status alone and gets code 11; a load failure gets code
// 12 and a keyword mismatch code 7.
TEST(LinkCheckResult, EachConstructorSetsItsFields) {
  const ResultCase cases[] = {
      {"Confirmation", LinkCheckResult(AnchorLink()), 1, 0, 0, 0, "", DETAIL_KIND_LINK, true},
      {"LinkWithStatus", LinkCheckResult(0, 3, 2, 4099, AnchorLink()), 0, 3, 2, 4099, "", DETAIL_KIND_LINK, true},
      {"Other", LinkCheckResult(0, 15, 4, 12029), 0, 15, 4, 12029, "", DETAIL_KIND_OTHER, false},
      {"LinkWithText", LinkCheckResult(5, 7, CKRVString("timed out"), AnchorLink()), 0, 5, 0, 7, "timed out",
       DETAIL_KIND_LINK, true},
      {"MissingDependency", LinkCheckResult(1028, CKRVString("Subform X")), 0, 11, 0, 1028, "Subform X",
       DETAIL_KIND_OTHER, false},
      {"LoadFailure", LinkCheckResult(1281, Failure()), 0, 12, 3, 1281, "", DETAIL_KIND_LOAD, false},
      {"Keyword", LinkCheckResult(Keywords()), 0, 7, 1, static_cast<int32_t>(MSG_QUESSEL_KEYWORD_VALUES_NOT_IN_DESIGN),
       "", DETAIL_KIND_KEYWORD, false},
  };
  for (const ResultCase& expected : cases) {
    SCOPED_TRACE(expected.name);
    const LinkCheckResult& result = expected.result;
    EXPECT_EQ(result.passed, expected.passed);
    EXPECT_EQ(result.code, expected.code);
    EXPECT_EQ(result.statusKind, expected.statusKind);
    EXPECT_EQ(result.status, expected.status);
    EXPECT_STREQ(result.statusText, expected.statusText);
    EXPECT_EQ(result.detailKind, expected.detailKind);
    EXPECT_STREQ(result.link.anchorText, expected.carriesLink ? "Anchor" : "");
  }
  // The table covers only the common fields, so the details are checked here: the second member of
  // Failure is the formula and the fourth the phase.
  const LinkCheckResult load(1281, Failure());
  EXPECT_STREQ(load.load.formula, "@Sum(x)");
  EXPECT_STREQ(load.load.phase, "default");
  const LinkCheckResult keyword(Keywords());
  EXPECT_STREQ(keyword.keyword.fieldName, "Status");
  ASSERT_EQ(keyword.keyword.wrongValues.size(), 1u);
  EXPECT_STREQ(keyword.keyword.wrongValues[0], "Gone");
}

// Builds the list "one", "two" through the platform and reads it back from its handle.
TEST_F(LinkRecordTest, ReadsTextListsWithinTheirBlock) {
  DHANDLE block = 0;
  void* list = nullptr;
  uint16_t size = 0;
  ASSERT_EQ(ListAllocate(0, 0, LIST_NO_PREFIX, &block, &list, &size), 0u);
  ASSERT_EQ(ListEntryAdd(block, LIST_NO_PREFIX, &size, 0, "one", 3), 0u);
  ASSERT_EQ(ListEntryAdd(block, LIST_NO_PREFIX, &size, 1, "two", 3), 0u);
  // The allocation leaves the block locked; this ends that lock before the reader takes its own.
  MemUnlock(block);
  const std::vector<CKRVString> entries = ReadTextListHandle(block, LIST_NO_PREFIX);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_STREQ(entries[0], "one");
  EXPECT_STREQ(entries[1], "two");
  // A count that claims more than the block holds gives nothing.
  auto* bytes = static_cast<uint8_t*>(MemLock(block));
  // The count at the start of the block becomes 200 while the data still holds two entries. The
  // reader then gives up the whole list and does not return the two it could read.
  bytes[0] = 200;
  MemUnlock(block);
  EXPECT_TRUE(ReadTextListHandle(block, LIST_NO_PREFIX).empty());
  // Reading does not take over the block, so the test still has to free it.
  MemFree(block);
}

// Case matters here, unlike in the keyword comparison, and an empty list skips no server.
TEST(LinkCheckLists, SkippedServersCompareExactly) {
  const std::vector<CKRVString> skipped = {CKRVString("CN=Hub/O=Org")};
  EXPECT_TRUE(IsSkippedServer(skipped, CKRVString("CN=Hub/O=Org")));
  EXPECT_FALSE(IsSkippedServer(skipped, CKRVString("cn=hub/o=org")));
  EXPECT_FALSE(IsSkippedServer({}, CKRVString("CN=Hub/O=Org")));
}

// The copy must keep its links, note links, names and filter after the original has been
// overwritten.
TEST_F(LinkRecordTest, ContextCopiesStandOnTheirOwn) {
  auto copy = std::make_unique<NoteCheckContext>();
  NoteCheckContext original;
  original.links.push_back(FormulaLink());
  original.noteLinks[2].fill(7);
  original.formName = CKRVString("Orders");
  original.fieldFilter.emplace_back("Body");
  original.note = 42;
  *copy = original;
  // Assigning a new context makes the original drop its links and their formula blocks; a copy
  // that shared them would be left with dead handles.
  original = NoteCheckContext();
  ASSERT_EQ(copy->links.size(), 1u);
  EXPECT_NE(copy->links[0].GetFormulaHandle(), 0u);
  EXPECT_EQ(copy->noteLinks.at(2)[39], 7);
  EXPECT_STREQ(copy->formName, "Orders");
  EXPECT_STREQ(copy->fieldFilter[0], "Body");
  EXPECT_EQ(copy->note, 42u);
}

}  // namespace

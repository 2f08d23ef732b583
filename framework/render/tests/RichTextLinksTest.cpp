// The writer's links: link records and their numbers, the $Links list and its split, titles
// cut to the link text's area, and the facts of a target database read once per process.
#include <string>
#include <vector>

#include "RichTextTestSupport.h"
#include "core/string/LmbcsText.h"
#include "render/writer/RichTextRecords.h"

namespace {

// A link record's fixed part is the four-byte header and the two-byte index into the $Links list.
// Three NUL-ended strings follow, the title first.
constexpr size_t LINK_FIXED = 6;
// A list entry is 8 bytes of replica id, 16 of the view's id and 16 of the note's id.
constexpr size_t ENTRY = 40;

using RichTextLinks = RichTextTest;

// The number fills the first four bytes of the id, so one Long at the start of an entry tells
// which link it belongs to.
DBID Replica(uint32_t number) { return DBID{{number, 0x00C0FFEE}}; }

TEST_F(RichTextLinks, TheFirstLinkNumberReadsZeroD) {
  ASSERT_EQ(writer_->AppendLinksItem(), 0u);  // nothing written yet: no item
  EXPECT_TRUE(Values(LINKS_ITEM_NAME).empty());

  ASSERT_EQ(writer_->AppendDocLink(Replica(7), RICH_TEXT_ADD_NUMBER), 0u);
  ASSERT_EQ(writer_->AppendDocLink(Replica(8), 0), 0u);
  const std::vector<WrittenRecord> records = Records();
  ASSERT_EQ(Signatures(records), (std::vector<uint16_t>{RECSIG_LINK, RECSIG_END, RECSIG_LINK, RECSIG_END}));
  EXPECT_EQ(Word(records[0].bytes, 4), 0u);
  // The literal is split because "\0" followed directly by the digit 0 would be read as one octal
  // escape. The title and the second string are empty here, and the number is the third string.
  EXPECT_EQ(records[0].Payload(LINK_FIXED), std::string("\0\0" "0d\0", 5));
  EXPECT_EQ(Word(records[1].bytes, 4), RECSIG_LINK);
  EXPECT_EQ(Word(records[2].bytes, 4), 1u);
  EXPECT_EQ(records[2].Payload(LINK_FIXED), std::string(3, '\0'));

  ASSERT_EQ(writer_->AppendLinksItem(), 0u);
  const std::vector<std::string> links = Values(LINKS_ITEM_NAME);
  ASSERT_EQ(links.size(), 1u);
  // The item's value is a two-byte entry count followed by the entries, here 2 + 80 bytes.
  ASSERT_EQ(links[0].size(), 2 + 2 * ENTRY);
  EXPECT_EQ(Word(links[0], 0), 2u);
  EXPECT_EQ(Long(links[0], 2), 7u);
  EXPECT_EQ(Long(links[0], 2 + ENTRY), 8u);
  ASSERT_EQ(writer_->AppendLinksItem(), 0u);  // written once
  EXPECT_EQ(Values(LINKS_ITEM_NAME).size(), 1u);
}

TEST_F(RichTextLinks, ALinksListPast59900BytesStartsAgainWhileLinkIndexesGoOn) {
  // With the limit at 59,900 this gives 1496 + 1 = 1497 entries, or 59,880 bytes; one more would
  // make 59,920.
  constexpr uint32_t kFirstList = (RICH_TEXT_ITEM_LIMIT - ENTRY) / ENTRY + 1;  // 1497 entries
  // The bound is inclusive, so 1498 links are written and exactly one falls into the second list.
  for (uint32_t i = 0; i <= kFirstList; ++i) ASSERT_EQ(writer_->AppendDocLink(Replica(i), 0), 0u) << i;
  ASSERT_EQ(writer_->AppendLinksItem(), 0u);

  const std::vector<std::string> links = Values(LINKS_ITEM_NAME);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(Word(links[0], 0), kFirstList);
  EXPECT_EQ(links[0].size(), 2 + kFirstList * ENTRY);
  EXPECT_EQ(Word(links[1], 0), 1u);
  EXPECT_EQ(Long(links[1], 2), kFirstList);
  const std::vector<WrittenRecord> records = Records();
  // The last record closes the link, so the link itself is the one before it. Its index is 1497
  // although it is entry 0 of the second list: readers must count entries across the lists.
  EXPECT_EQ(Word(records[records.size() - 2].bytes, 4), kFirstList);
  EXPECT_EQ(writer_->GetLinkCount(), kFirstList + 1);
}

// 127 bytes: one letter and 63 two-byte Greek letters.
std::string LongLmbcsTitle() {
  // The single-byte letter puts the character boundaries at odd offsets (1, 3, 5 and so on), so a
  // cut at an even offset would split a letter.
  std::string utf8 = "x";
  for (int i = 0; i < 63; ++i) utf8 += "\xCE\xB1";
  std::vector<uint8_t> lmbcs;
  TranslateText(utf8.data(), static_cast<uint32_t>(utf8.size()), TRANSLATE_UTF8_TO_LMBCS, lmbcs);
  return std::string(lmbcs.begin(), lmbcs.end());
}

TEST_F(RichTextLinks, ALongTitleIsCutAtAWholeCharacterSoTheNumberedTextFits) {
  const std::string title = LongLmbcsTitle();
  ASSERT_EQ(title.size(), 127u);
  DBHANDLE target = rivov::testkit::CreateDatabase("target.nsf", title);
  // The new database has no default view, which is reported in the status, yet the link is still
  // written.
  ASSERT_EQ(writer_->AppendNoteLink(target, UNID{}, RICH_TEXT_ADD_NUMBER) & ~0u, STATUS_SPECIAL_NOTE_NOT_FOUND);
  DbClose(target);

  const std::vector<WrittenRecord> records = Records();
  ASSERT_EQ(records.size(), 2u);
  const std::string text = records[0].Payload(LINK_FIXED);
  EXPECT_LE(text.size(), 129u);
  // The two NULs and "0d" with its own NUL take 5 bytes. A title of 124 bytes would reach exactly
  // 129 but end in half a letter, so the cut falls back to 123, for 128 in total.
  EXPECT_EQ(text, title.substr(0, 123) + std::string("\0\0" "0d\0", 5));
}

TEST_F(RichTextLinks, ATargetDatabaseIsReadOncePerProcess) {
  DBHANDLE target = rivov::testkit::CreateDatabase("target.nsf", "Target");
  const NOTEID viewId = rivov::testkit::AddDesignNote(target, NOTE_CLASS_VIEW | NOTE_CLASS_DEFAULT, "All");
  NOTEHANDLE view = NULLHANDLE;
  // The view's id and the replica id are fetched here because the view is deleted before the list
  // is written.
  ORIGINATORID viewOid;
  ASSERT_EQ(NoteOpenById(target, viewId, 0, &view), NOERROR);
  ASSERT_EQ(NoteHeaderGet(view, NOTE_FIELD_OID, &viewOid), NOERROR);
  NoteClose(view);
  DBREPLICAINFO replication;
  ASSERT_EQ(DbReplicationInfoGet(target, &replication), NOERROR);

  const UNID first{{{1, 2}}, {{3, 4}}};
  const UNID second{{{5, 6}}, {{7, 8}}};
  ASSERT_EQ(writer_->AppendNoteLink(target, first, 0), 0u);
  // Deleting the view between the two links is the actual check: a second lookup would no longer
  // find it, so the second entry can only hold its id if the first result was kept.
  ASSERT_EQ(NoteDelete(target, viewId, 0), NOERROR);
  ASSERT_EQ(writer_->AppendNoteLink(target, second, 0), 0u);
  DbClose(target);

  ASSERT_EQ(writer_->AppendLinksItem(), 0u);
  const std::vector<std::string> links = Values(LINKS_ITEM_NAME);
  ASSERT_EQ(links.size(), 1u);
  ASSERT_EQ(links[0].size(), 2 + 2 * ENTRY);
  for (size_t entry = 0; entry < 2; ++entry) {
    const std::string bytes = links[0].substr(2 + entry * ENTRY, ENTRY);
    EXPECT_EQ(bytes.substr(0, 8), std::string(reinterpret_cast<const char*>(&replication), 8)) << entry;
    // The first 16 bytes of the originator id are the note's universal id, the part stored in the
    // list.
    EXPECT_EQ(bytes.substr(8, 16), std::string(reinterpret_cast<const char*>(&viewOid), 16)) << entry;
    EXPECT_EQ(bytes.substr(24), std::string(reinterpret_cast<const char*>(entry ? &second : &first), 16)) << entry;
  }
  const std::vector<WrittenRecord> records = Records();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].Payload(LINK_FIXED), std::string("Target\0\0\0", 9));
}

TEST_F(RichTextLinks, LinkHotspotsHoldTheBracketedLinkAndTheAnchorText) {
  DBHANDLE target = rivov::testkit::CreateDatabase("target.nsf", "Target");
  const NOTEID formId = rivov::testkit::AddDesignNote(target, NOTE_CLASS_FORM, "Form");
  NOTEHANDLE form = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(target, formId, 0, &form), NOERROR);
  // The status reports the missing view, but the whole hotspot is still expected, with the link
  // bracketed inside it and the anchor text after the bracket.
  EXPECT_EQ(writer_->AppendNoteLinkHotspot(target, form, CKRVString("Form"), 0x0A000001, RICH_TEXT_HOTSPOT_FLAGS_9),
            STATUS_SPECIAL_NOTE_NOT_FOUND);  // no default view: the link goes without its id
  NoteClose(form);
  DbClose(target);

  const std::vector<WrittenRecord> records = Records();
  ASSERT_EQ(Signatures(records), (std::vector<uint16_t>{RECSIG_HOTSPOT_BEGIN, RECSIG_BEGIN, RECSIG_LINK, RECSIG_END,
                                                         RECSIG_TEXT, RECSIG_HOTSPOT_END}));
  EXPECT_EQ(Word(records[0].bytes, 4), HOTSPOT_LINK);
  EXPECT_EQ(Long(records[0].bytes, 6), HOTSPOT_FLAGS_ALTERNATE);
  EXPECT_EQ(records[4].Payload(8), "Form");
}

}  // namespace

// Composite item values: reading every instance as one record list, rewriting and writing
// back in instances that fit an item, and the normalisations of rich text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompositeRecordBuilder.h"
#include "ItemValueTestFixture.h"
#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/RewriteNoteItem.h"
#include "design/references/DesignReference.h"
#include "richtext/rewrite/ReferenceCollector.h"
#include "design/walks/ItemRecords.h"

using namespace composite_test;

namespace {

// Gives the tests a note to hold items. Read loads all instances of an item into one composite,
// while FromRecords builds a composite from bytes alone, for tests that need no note.
class Composite : public ItemValueTest {
 protected:
  std::unique_ptr<CKRVItemComposite> Read(const char* name) {
    KRVSTATUS status = 0;
    // A constructor cannot return a status, so it reports through the pointer and the caller has
    // to check it before using the records.
    auto composite = std::make_unique<CKRVItemComposite>(note_, name, &status);
    EXPECT_EQ(status, 0u);
    return composite;
  }
};

// Puts the type word before the records, as in a stored item value. The bytes are gone when this
// returns, so a composite that pointed into them would break the tests that read its records
// later.
std::unique_ptr<CKRVItemComposite> FromRecords(const std::vector<std::string>& records, uint16_t type = 1) {
  const std::string value = WithType(type, Records(records));
  KRVSTATUS status = 0;
  auto composite = std::make_unique<CKRVItemComposite>(value.data(), static_cast<uint32_t>(value.size()), &status);
  EXPECT_EQ(status, 0u);
  return composite;
}

// Takes each record whole, with its signature and length, so comparisons also cover the fixed
// parts.
std::vector<std::string> RecordsOf(const CKRVItemComposite& composite) {
  std::vector<std::string> records;
  for (const auto& record : composite.GetRecords())
    records.emplace_back(reinterpret_cast<const char*>(record->GetData()), record->GetLength());
  return records;
}

// Kinds are signed: the signature 0xFF85 of a text record reads as -123 and 0xFFAD of a hotspot
// begin as -83. The paragraph (129) and the hotspot end (174) are positive.
std::vector<int> KindsOf(const CKRVItemComposite& composite) {
  std::vector<int> kinds;
  for (const auto& record : composite.GetRecords()) kinds.push_back(record->GetKind());
  return kinds;
}

// The text of every text record, joined.
std::string TextOf(const CKRVItemComposite& composite) {
  std::string text;
  for (const auto& record : composite.GetRecords())
    if (record->GetKind() == CD_KIND_TEXT)
      text.append(reinterpret_cast<const char*>(record->GetData()) + 8, record->GetLength() - 8);
  return text;
}

// A rewrite callback that makes every text twice as long, to force an item past its size limit.
// The first failing append ends it with that status.
KRVSTATUS Doubled(int32_t, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath*, void*) {
  if (KRVSTATUS status = out->AppendBytes(text, length)) return status;
  return out->AppendBytes(text, length);
}

}  // namespace

TEST_F(Composite, InstancesReadAsOneListAndRoundTripByteIdentical) {
  // "odd" has three bytes, so its record needs a pad byte. An item of another name lies between
  // the two instances, which must still be read as one list in their order.
  const std::string first = Records({Paragraph(), Text("Hello"), Text("odd")});
  const std::string second = Records({Paragraph(), Text("World!")});
  Append("Body", TYPE_COMPOSITE, first);
  Append("Other", TYPE_TEXT, "x");
  Append("Body", TYPE_COMPOSITE, second);
  auto composite = Read("Body");
  EXPECT_EQ(KindsOf(*composite), (std::vector<int>{129, -123, -123, 129, -123}));
  EXPECT_EQ(TextOf(*composite), "HellooddWorld!");

  const auto before = Items();
  SeenParts seen;
  ASSERT_EQ(RewriteNoteItem(note_, "Body", REWRITE_OFFER_TEXT | REWRITE_FIND_ONLY, nullptr, RecordPart, &seen), 0u);
  EXPECT_EQ(seen.texts, (std::vector<std::string>{"Hello", "odd", "World!"}));
  EXPECT_EQ(Items(), before);

  // The reference pass is a find-only rewrite with the collecting callback.
  DesignReferenceList references;
  ReferenceCollector collector;
  collector.references = &references;
  ASSERT_EQ(RewriteNoteItem(note_, "Body", REWRITE_OFFER_TEXT | REWRITE_OFFER_FORMULA | REWRITE_FIND_ONLY, nullptr,
                            CollectTextReferences, &collector),
            0u);
  EXPECT_EQ(Items(), before);

  // Rewritten unchanged, the records land in one instance, padded as they were.
  ASSERT_EQ(RewriteNoteItem(note_, "Body", REWRITE_OFFER_TEXT, nullptr, RecordPart, &seen), 0u);
  EXPECT_EQ(Values("Body"), std::vector<std::string>{first + second});
}

TEST_F(Composite, ActionItemsKeepTheirTypeAndFamily) {
  const std::string actions = Records({WordRecord(0xFFBE, std::string(10, 'a')), WordRecord(0xFF99, "zz")});
  Append("$ACTIONS", TYPE_ACTION, actions, ITEM_SIGN);
  auto composite = Read("$ACTIONS");
  EXPECT_EQ(composite->GetItemType(), TYPE_ACTION);
  EXPECT_EQ(composite->GetRecordCount(), 2u);
  SeenParts seen;
  ASSERT_EQ(RewriteNoteItem(note_, "$ACTIONS", REWRITE_OFFER_TEXT, nullptr, RecordPart, &seen), 0u);
  ASSERT_EQ(Items().size(), 1u);
  // The rewrite puts a new item in place of the old one, so the item flags have to be carried over
  // along with the type.
  EXPECT_EQ(Items()[0].flags, ITEM_SIGN);
  EXPECT_EQ(Values("$ACTIONS"), std::vector<std::string>{actions});
  // The dumped value starts with the type word, so its first byte shows the type.
  EXPECT_EQ(Items()[0].value[0], TYPE_ACTION);
}

// A replacement that makes the item larger than one instance: the records are split over
// instances of at most 65404 bytes, whole and in order.
TEST_F(Composite, ReplacementCrossingTheInstanceLimitSplitsAtWholeRecords) {
  std::vector<std::string> records{Paragraph()};
  std::string expected;
  for (int i = 0; i < 20; ++i) {
    const std::string run(3001, static_cast<char>('a' + i));
    records.push_back(Text(run));
    expected += run + run;
  }
  Append("Body", TYPE_COMPOSITE, Records(records));
  // The 20 runs take 20 * (3001 + 8) = 60180 bytes and fit one instance. Doubled, each record is
  // 6010 bytes: ten fit under 65404 and an eleventh would make 66110, so two instances hold them
  // all.
  ASSERT_EQ(RewriteNoteItem(note_, "Body", REWRITE_OFFER_TEXT, nullptr, Doubled, nullptr), 0u);
  const auto values = Values("Body");
  ASSERT_EQ(values.size(), 2u);
  for (const auto& value : values) EXPECT_LE(value.size(), ITEM_PIECE_MAX);
  auto composite = Read("Body");
  // The paragraph and the 20 texts are all there again; no record was cut in two at the border
  // between the instances.
  EXPECT_EQ(composite->GetRecordCount(), 21u);
  EXPECT_EQ(TextOf(*composite), expected);
}

TEST_F(Composite, RecordLargerThanAnInstanceIsRefused) {
  // With its 8 fixed bytes the record has 65508, more than an instance may hold, and records are
  // not split.
  auto composite = FromRecords({Text(std::string(65500, 'x'))});
  EXPECT_EQ(composite->WriteToNote(note_, "Big", 0), MSG_RECORD_EXCEEDS_64K);
  // The refusal leaves no partly written item in the note.
  EXPECT_TRUE(Values("Big").empty());
  auto buffer = std::make_unique<CKRVGrowBuffer>();
  // The buffer has a fixed size, so a record that does not fit cannot be helped by letting it
  // grow.
  ASSERT_EQ(buffer->InitFixed(ITEM_PIECE_MAX), 0u);
  void* state = nullptr;
  EXPECT_EQ(composite->Rewrite(0, buffer.get(), nullptr, RecordPart, nullptr, &state), MSG_RECORD_EXCEEDS_64K);
  // After a failure there is no state with which the caller could go on.
  EXPECT_EQ(state, nullptr);
}

TEST_F(Composite, EmptyOrDamagedValuesAreRefused) {
  KRVSTATUS status = 0;
  CKRVItemComposite missing(note_, "Nothing", &status);
  EXPECT_EQ(ERR(status), STATUS_ITEM_NOT_FOUND);
  const std::string empty = WithType(TYPE_COMPOSITE, "");
  CKRVItemComposite none(empty.data(), static_cast<uint32_t>(empty.size()), &status);
  // A value that holds just its type word counts as missing too, so callers get one status for
  // both cases.
  EXPECT_EQ(ERR(status), STATUS_ITEM_NOT_FOUND);
  std::string cut = WithType(TYPE_COMPOSITE, Records({Paragraph(), Text("abc")}));
  // The last record states 11 bytes and has one more for padding. Without the final 4 bytes just 8
  // of it are left, so its stated length runs past the end.
  cut.resize(cut.size() - 4);
  CKRVItemComposite damaged(cut.data(), static_cast<uint32_t>(cut.size()), &status);
  EXPECT_EQ(status, static_cast<KRVSTATUS>(STATUS_RECORD_PAST_END));
  // Records read before the damage stay in the list, so the status has to be checked and not the
  // count.
  EXPECT_EQ(damaged.GetRecordCount(), 1u);
}

TEST(CompositeSubforms, ContentsDroppedOrMarked) {
  const std::vector<std::string> records{
      Paragraph(), HotspotBegin(14, 0, "Sub"), Text("in"), HotspotBegin(1), HotspotEnd(), HotspotEnd(), Text("after")};
  auto marked = FromRecords(records);
  EXPECT_EQ(marked->MarkSubformContents(), 0u);
  std::vector<int> marks;
  for (const auto& record : marked->GetRecords()) marks.push_back(record->GetMark());
  // The hotspot inside the subform opens a second level, so the first end closes that one and is
  // marked as content. The second end closes the subform and stays unmarked, as does its begin.
  EXPECT_EQ(marks, (std::vector<int>{0, 0, 1, 1, 1, 0, 0}));

  auto dropped = FromRecords(records);
  CKRVGrowBuffer out;
  ASSERT_EQ(out.InitFixed(ITEM_PIECE_MAX), 0u);
  void* state = nullptr;
  // The rewrite drops the contents of subforms by itself, even with no flags set. The begin and
  // end records remain, so the subform is still there but empty.
  ASSERT_EQ(dropped->Rewrite(0, &out, nullptr, RecordPart, nullptr, &state), 0u);
  EXPECT_EQ(KindsOf(*dropped), (std::vector<int>{129, -83, 174, -123}));
  const std::string kept = Records({Paragraph(), HotspotBegin(14, 0, "Sub"), HotspotEnd(), Text("after")});
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetUsed()), kept);

  // A button whose second begin form follows does not open a level; a subform without end
  // is left alone.
  auto button = FromRecords({HotspotBegin(14), HotspotBegin(3), WordRecord(0xFFB1, "ls"),
                             HotspotBegin(2, 0, "", 0xFFA9), HotspotEnd(), Text("x"), HotspotEnd()});
  EXPECT_EQ(button->DropSubformContents(), 0u);
  // The first end already closes the subform, as neither the type 3 begin nor the 0xFFA9 one
  // raised the level. "x" and the last end therefore lie outside and are kept.
  EXPECT_EQ(KindsOf(*button), (std::vector<int>{-83, 174, -123, 174}));
  auto open = FromRecords({HotspotBegin(14), Text("x")});
  EXPECT_EQ(open->MarkSubformContents(), MSG_ENTRY_NOT_FOUND);
  EXPECT_EQ(open->DropSubformContents(), MSG_ENTRY_NOT_FOUND);
  // The end is looked for before anything is removed, so both records survive the failure.
  EXPECT_EQ(open->GetRecordCount(), 2u);
}

TEST(CompositeTextRuns, RunsOfAParagraphMergeIntoTheFirstLongerRun) {
  const std::string link = WordRecord(0xFFF6, "link");
  // "bc" is the first run long enough to absorb others. It takes in "d" and "ef" across the link
  // record and keeps its own attributes (1), so the link now follows the merged text. The second
  // paragraph ends the run, which leaves "gh" alone, and 8 records become 6.
  auto composite = FromRecords(
      {Paragraph(), Text("a", 7), Text("bc", 1), link, Text("d", 2), Text("ef", 3), Paragraph(), Text("gh")});
  ASSERT_EQ(composite->MergeTextRecords(), 0u);
  const auto records = RecordsOf(*composite);
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[1], Text("a", 7));  // a single byte absorbs nothing
  EXPECT_EQ(records[2], Text("bcdef", 1));
  EXPECT_EQ(records[3], link);
  EXPECT_EQ(records[5], Text("gh"));

  // With the rewrite flag the merge happens before the records are rewritten.
  auto rewritten = FromRecords({Text("ab"), Text("c"), Text("de")});
  CKRVGrowBuffer out;
  ASSERT_EQ(out.InitFixed(ITEM_PIECE_MAX), 0u);
  void* state = nullptr;
  SeenParts seen;
  ASSERT_EQ(
      rewritten->Rewrite(REWRITE_OFFER_TEXT | REWRITE_MERGE_TEXT_RECORDS, &out, nullptr, RecordPart, &seen, &state),
      0u);
  // The callback gets one text instead of three, so it can find a word that was split over several
  // runs.
  EXPECT_EQ(seen.texts, std::vector<std::string>{"abcde"});
}

TEST(CompositeFields, NamesEqualButForCaseAreDuplicates) {
  EXPECT_EQ(FromRecords({Field("Subject"), Field("Body")})->CheckFieldNamesUnique(), 0u);
  // The text record in between does not matter: names are compared over the whole list, not just
  // between neighbours.
  EXPECT_EQ(FromRecords({Field("Subject"), Text("x"), Field("SUBJECT")})->CheckFieldNamesUnique(),
            MSG_DUPLICATE_FIELD_NAME);
}

// Event code: the event's length follows its parts, and odd or overflowing code is cut
// again into whole blocks.
TEST_F(Composite, EventCodeIsRechunkedAfterTheRewrite) {
  // The parts hold 5 + 6 = 11 bytes of code in blocks of up to 8.
  Append("Body", TYPE_COMPOSITE, Records({Event(4, 11), BlobPart("abcde", 8), BlobPart("fghijk", 8), Paragraph()}));
  SeenParts seen;
  ASSERT_EQ(RewriteNoteItem(note_, "Body", REWRITE_OFFER_TEXT | REWRITE_POST_PROCESS, nullptr, RecordPart, &seen), 0u);
  auto composite = Read("Body");
  const auto records = RecordsOf(*composite);
  ASSERT_EQ(records.size(), 4u);
  // An odd total gets a closing zero byte, so 11 becomes 12. The code is then cut again into a
  // full block of 8 and a rest of 4.
  EXPECT_EQ(GetLong(records[0], 12), 12u);
  EXPECT_EQ(records[1], BlobPart("abcdefgh", 8));
  // The length is given because a plain literal would end at the zero byte that belongs to the
  // expected code.
  EXPECT_EQ(records[2], BlobPart(std::string("ijk\0", 4), 8));
  EXPECT_EQ(records[3], Paragraph());
}

TEST(CompositeEventCode, DamagedPartLengthsCopyNoFurtherThanTheirRecords) {
  // The second part states 200 code bytes but holds 3; the first overflows its block.
  auto composite = FromRecords({Event(4, 400), BlobPart("abcdef", 4), BlobPart("xyz", 4, 200), Text("after")});
  composite->Normalise();
  const auto records = RecordsOf(*composite);
  ASSERT_EQ(records.size(), 5u);
  // The event's stated 400 is replaced by what the parts really hold: 6 + 3 = 9 bytes, 10 with the
  // closing zero. In blocks of 4 that needs three parts where there were two.
  EXPECT_EQ(GetLong(records[0], 12), 10u);
  EXPECT_EQ(records[1], BlobPart("abcd", 4));
  EXPECT_EQ(records[2], BlobPart("efxy", 4));
  EXPECT_EQ(records[3], BlobPart(std::string("z\0", 2), 4));
  EXPECT_EQ(records[4], Text("after"));

  // Only JavaScript events are looked at; sound even code stays as it is.
  const std::vector<std::string> other{Event(2, 99), BlobPart("abc", 4)};
  auto formula = FromRecords(other);
  formula->Normalise();
  // This event has both a wrong length (99) and odd code, and is still left alone because its type
  // is 2 and not 4.
  EXPECT_EQ(RecordsOf(*formula), other);
  const std::vector<std::string> sound{Event(4, 4), BlobPart("abcd", 4)};
  auto even = FromRecords(sound);
  even->Normalise();
  EXPECT_EQ(RecordsOf(*even), sound);
}

TEST(CompositeEmbeddedView, TakesTheWordOfItsExtraInformation) {
  auto composite = FromRecords({EmbeddedView(0x1001, 5), EmbeddedExtraInfo(0), EmbeddedView(0x1000, 5),
                                EmbeddedExtraInfo(9), EmbeddedView(0x1000, 5), Text("x")});
  composite->Normalise();
  const auto records = RecordsOf(*composite);
  // An extra word of 0 clears the 0x1000 bit and the view's own word, while the other flag
  // (0x0001) stays. An extra word of 9 keeps the bit and replaces the 5. A view with no extra
  // record behind it is not changed.
  EXPECT_EQ(records[0], EmbeddedView(0x0001, 0));
  EXPECT_EQ(records[2], EmbeddedView(0x1000, 9));
  EXPECT_EQ(records[4], EmbeddedView(0x1000, 5));
}

TEST(CompositeClear, LeavesAnEmptyUsableValue) {
  auto composite = FromRecords({Paragraph(), Text("x")});
  EXPECT_EQ(composite->Clear(), 0u);
  EXPECT_EQ(composite->GetRecordCount(), 0u);
  CKRVGrowBuffer out;
  ASSERT_EQ(out.InitFixed(ITEM_PIECE_MAX), 0u);
  void* state = nullptr;
  // A rewrite of no records succeeds and writes nothing, so callers need no special case for a
  // cleared value.
  EXPECT_EQ(composite->Rewrite(0, &out, nullptr, RecordPart, nullptr, &state), 0u);
  EXPECT_EQ(out.GetUsed(), 0u);
}

// Outline data has no record signatures: a header record when the first word names one,
// then entries while they are there.
TEST(CompositeOutline, HeaderAndEntriesAreWalkedByTheirWords) {
  std::string header;
  header += WordBytes(257);
  header += WordBytes(0);
  header += WordBytes(2);  // 74 + 2 * 2 bytes
  header.resize(78, 'h');
  auto entry = [](uint16_t extra) {
    std::string bytes;
    bytes += WordBytes(72);
    bytes += WordBytes(extra);
    bytes.resize(72 + extra, 'e');
    return bytes;
  };
  // The first entry has 72 + 3 = 75 bytes and the next one follows at once: outline entries get no
  // pad byte. Bytes after the last entry that do not make another one end the walk without an
  // error.
  const std::string value = WithType(TYPE_OUTLINE, header + entry(3) + entry(0) + "\x01\x00zz");
  KRVSTATUS status = 0;
  CKRVItemComposite outline(value.data(), static_cast<uint32_t>(value.size()), &status);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(KindsOf(outline), (std::vector<int>{OUTLINE_RECORD_HEADER, OUTLINE_RECORD_ENTRY, OUTLINE_RECORD_ENTRY}));
  EXPECT_EQ(RecordsOf(outline)[1], entry(3));

  // This value starts directly with an entry, as the header is optional. The second entry states
  // 82 bytes but has 81, which is an error, unlike a tail that is no entry at all.
  std::string cut = WithType(TYPE_OUTLINE, entry(0) + entry(10));
  cut.resize(cut.size() - 1);
  CKRVItemComposite damaged(cut.data(), static_cast<uint32_t>(cut.size()), &status);
  EXPECT_EQ(status, static_cast<KRVSTATUS>(STATUS_RECORD_PAST_END));
  EXPECT_EQ(damaged.GetRecordCount(), 1u);
}

// Records too short for the fixed parts the normalisations read are left as they are.
TEST(CompositeDamage, ShortRecordsAreLeftAlone) {
  const std::vector<std::string> records{
      WordRecord(0xFFAD, "\x0e"),                         // subform hotspot cut inside its type
      WordRecord(0xFFF9, std::string(8, '\0') + "\x04"),  // event cut before its length
      WordRecord(0xFFDC, "\x05"),                         // blob part cut inside its fixed part
      WordRecord(0xFFED, "ab"),                           // embedded view
      EmbeddedExtraInfo(0),
      WordRecord(0xFF8A, "field"),  // field cut inside its fixed part
      WordRecord(0xFF85, "ab"),     // text cut inside its fixed part
      Text("xy"),
  };
  auto composite = FromRecords(records);
  // All the passes run over the same composite one after the other, so the comparison at the end
  // shows that none of them changed a short record or read a meaning into it.
  composite->Normalise();
  EXPECT_EQ(composite->MarkSubformContents(), 0u);
  EXPECT_EQ(composite->DropSubformContents(), 0u);
  EXPECT_EQ(composite->MergeTextRecords(), 0u);
  EXPECT_EQ(composite->CheckFieldNamesUnique(), 0u);
  DesignReferenceList list;
  EXPECT_EQ(composite->CollectReferences(0, nullptr, NULLHANDLE, &list), 0u);
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(RecordsOf(*composite), records);

  // A field whose formula lengths run past it has no name to compare.
  std::string field = Field("Subject");
  // The stated length of 127 puts the name beyond the end of the record. "Subject" and "subject"
  // would otherwise count as duplicates, so the zero status shows that the damaged field was left
  // out of the comparison.
  field[4 + 18] = '\x7f';  // default-value length
  EXPECT_EQ(FromRecords({field, Field("subject")})->CheckFieldNamesUnique(), 0u);
}

// Files kept in "$FileData": segments and items as written, damaged records refused, and the
// source walks (markup written back only when changed, Java and themes never).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemValueTestFixture.h"
#include "core/items/ItemInstances.h"
#include "core/messages/FrameworkMessageIds.h"
#include "design/filedata/FileData.h"
#include "design/filedata/FileSourceWalk.h"
#include "richtext/buffer/RecordReader.h"

namespace {

using FileData = ItemValueTest;

// Markup of `size` single-byte characters.
std::string Markup(size_t size) {
  std::string text = "<xp:view>";
  while (text.size() < size) text += "<xp:text value=\"Hello\"/>\n";
  // Cuts to the exact size, usually in the middle of a tag. The tests need a known length, not
  // well-formed markup.
  text.resize(size);
  return text;
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The records of every "$FileData" instance as (signature, segment data size) and the count
// of instances.
struct Stored {
  size_t items = 0;
  std::vector<std::pair<uint16_t, uint16_t>> records;
  // The segment count that the header record states, kept apart from the records found so that a
  // test can compare the two.
  uint32_t headerSegments = 0;
};

// Parses the stored bytes without the reading code under test. A record starts with a signature
// word and a length that covers the whole record; a segment has its data size at offset 6, the
// header its segment count at offset 12.
Stored ReadStored(const std::vector<rivov::testkit::ItemDump>& items) {
  Stored stored;
  for (const auto& item : items) {
    if (item.name != "$FileData") continue;
    ++stored.items;
    const auto* value = reinterpret_cast<const uint8_t*>(item.value.data());
    // Skips the type word in front of each item value.
    size_t at = 2;
    while (at + 6 <= item.value.size()) {
      const uint16_t signature = ReadLittleWord(value + at);
      const uint32_t length = ReadLittleDword(value + at + 2);
      if (signature == FILE_RECORD_HEADER) stored.headerSegments = ReadLittleWord(value + at + 12);
      stored.records.push_back({signature, signature == FILE_RECORD_SEGMENT ? ReadLittleWord(value + at + 6) : 0});
      // Records start at even offsets. The pad byte after an odd record is not part of its length,
      // so it is added here.
      at += length + (length % 2);
    }
  }
  return stored;
}

TEST_F(FileData, LargeXPageIsWrittenInSegmentsAndOfferedInPieces) {
  const std::string markup = Markup(100000);
  ASSERT_EQ(WriteFileData(note_, Bytes(markup)), 0u);
  const Stored stored = ReadStored(Items());
  // 100000 bytes in segments of 10240 make nine full ones (92160 bytes) and a last one of 7840.
  // With the header that is 11 records.
  EXPECT_EQ(stored.headerSegments, 10u);
  ASSERT_EQ(stored.records.size(), 11u);
  for (size_t i = 1; i < 10; ++i) EXPECT_EQ(stored.records[i].second, 10240u);
  EXPECT_EQ(stored.records[10].second, 7840u);
  // Seven full segments alone would take 71680 bytes, so one instance cannot hold them all.
  EXPECT_EQ(stored.items, 2u);  // instances of at most 65404 bytes, whole records each

  std::vector<uint8_t> back;
  ASSERT_EQ(ReadFileData(note_, &back), 0u);
  EXPECT_EQ(back, Bytes(markup));

  // A find-only walk offers three pieces and writes nothing; an unchanged walk neither.
  const auto before = Items();
  SeenParts seen;
  ASSERT_EQ(RewriteMarkupSource(note_, REWRITE_OFFER_TEXT | REWRITE_FIND_ONLY, nullptr, RecordPart, &seen), 0u);
  ASSERT_EQ(seen.texts.size(), 3u);
  // Two pieces of 49152 bytes make 98304, which leaves 1696 for the third. The pieces do not
  // follow the segments of 10240.
  EXPECT_EQ(seen.texts[0].size(), 49152u);
  EXPECT_EQ(seen.texts[1].size(), 49152u);
  EXPECT_EQ(seen.texts[2].size(), 1696u);
  EXPECT_EQ(seen.texts[0] + seen.texts[1] + seen.texts[2], markup);
  ASSERT_EQ(RewriteMarkupSource(note_, REWRITE_OFFER_TEXT, nullptr, RecordPart, &seen), 0u);
  EXPECT_EQ(Items(), before);

  // A replacement is written back, "$FileSize" with it.
  seen.replace = true;
  seen.replacement = "<xp:view/>";
  ASSERT_EQ(RewriteMarkupSource(note_, REWRITE_OFFER_TEXT, nullptr, RecordPart, &seen), 0u);
  ASSERT_EQ(ReadFileData(note_, &back), 0u);
  // Each of the three pieces is replaced on its own, so the 10-byte replacement appears three
  // times and the size becomes 30.
  EXPECT_EQ(back, Bytes("<xp:view/><xp:view/><xp:view/>"));
  double size = 0;
  ASSERT_TRUE(ItemGetNumber(note_, "$FileSize", &size));
  EXPECT_EQ(size, 30.0);
}

TEST_F(FileData, OddLastSegmentIsPaddedAndEmptyFileHasNoSegments) {
  // One byte more than a full segment, so the last segment is odd and its stated size must stay 1
  // without the pad byte.
  const std::string text = Markup(10241);
  ASSERT_EQ(WriteFileData(note_, Bytes(text)), 0u);
  const Stored stored = ReadStored(Items());
  ASSERT_EQ(stored.records.size(), 3u);
  EXPECT_EQ(stored.records[2].second, 1u);
  std::vector<uint8_t> back;
  ASSERT_EQ(ReadFileData(note_, &back), 0u);
  EXPECT_EQ(back, Bytes(text));

  ASSERT_EQ(WriteFileData(note_, {}), 0u);
  // Writing again replaces the earlier records. What is left is the header alone, and reading it
  // is a success with no bytes, unlike the missing item in the next test.
  EXPECT_EQ(ReadStored(Items()).records.size(), 1u);
  ASSERT_EQ(ReadFileData(note_, &back), 0u);
  EXPECT_TRUE(back.empty());
}

TEST_F(FileData, RecordsThatDoNotAddUpAreRefused) {
  std::vector<uint8_t> back;
  EXPECT_EQ(ERR(ReadFileData(note_, &back)), STATUS_ITEM_NOT_FOUND);
  ASSERT_EQ(WriteFileData(note_, Bytes(Markup(300))), 0u);
  // 300 bytes fit one segment, so the first instance holds the whole file: a header of 24 bytes
  // and one segment record.
  std::string value = Values("$FileData").front();
  struct Damage {
    size_t offset;  // in the value after its type word
    uint8_t byte;
  };
  // The header's size and segment count, the segment's data size past its record.
  for (const Damage& damage : {Damage{8, 0x2D}, Damage{12, 2}, Damage{24 + 7, 0x40}}) {
    std::string bad = value;
    bad[damage.offset] = static_cast<char>(damage.byte);
    ASSERT_EQ(DeleteItemAll(note_, "$FileData"), 0u);
    Append("$FileData", TYPE_COMPOSITE, bad);
    EXPECT_EQ(ReadFileData(note_, &back), MSG_UNSUPPORTED_DATATYPE) << damage.offset;
    SeenParts seen;
    EXPECT_EQ(RewriteMarkupSource(note_, REWRITE_OFFER_TEXT, nullptr, RecordPart, &seen), MSG_UNSUPPORTED_DATATYPE);
    // The records are checked before any text is offered, so a callback sees nothing of a damaged
    // file.
    EXPECT_TRUE(seen.texts.empty());
  }
}

TEST_F(FileData, JavaSourceAndThemesAreOnlyFound) {
  const std::string source = "class A { String s = \"old\"; }";
  ASSERT_EQ(WriteFileData(note_, Bytes(source)), 0u);
  const auto before = Items();
  SeenParts seen;
  // The callback is set to replace whatever it is offered, so unchanged items at the end prove
  // that the walks themselves hold back the result.
  seen.replace = true;
  seen.replacement = "new";
  // Asking for ordinary text does not bring up Java source; it has its own offer flag.
  ASSERT_EQ(FindJavaSource(note_, REWRITE_OFFER_TEXT, nullptr, RecordPart, &seen), 0u);
  EXPECT_TRUE(seen.texts.empty());
  ASSERT_EQ(FindJavaSource(note_, REWRITE_OFFER_JAVA, nullptr, RecordPart, &seen), 0u);
  EXPECT_EQ(seen.texts, std::vector<std::string>{source});
  EXPECT_EQ(seen.kinds, std::vector<int32_t>{TEXT_PART_JAVA_FILE});
  // The caller did not pass the find-only flag, so the walk adds it and the callback can tell that
  // a replacement would be lost.
  EXPECT_TRUE(seen.flags[0] & REWRITE_FIND_ONLY);
  ASSERT_EQ(FindFileDataItem(note_, DETAIL_THEME_SOURCE, REWRITE_OFFER_TEXT, nullptr, RecordPart, &seen), 0u);
  EXPECT_EQ(Items(), before);
}

}  // namespace

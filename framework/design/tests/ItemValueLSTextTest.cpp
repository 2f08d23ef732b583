// RivovScript source items: sections read as whole chunks across item instances, rewritten
// in pieces that fit the platform's item size, and written back so they read the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ItemValueTestFixture.h"
#include "core/string/LmbcsText.h"
#include "design/itemvalues/ItemLSText.h"
#include "design/itemvalues/RewriteNoteItem.h"

namespace {

using LSTextItem = ItemValueTest;

// The reader begins a new chunk where it finds this text whole within one instance, so the sources
// below open their sections with it.
const std::string kMarker = LSTEXT_SECTION_MARKER;

// A section of `lines` lines of `width` bytes each (line feed included), opened by the marker.
std::string Section(const std::string& name, size_t lines, size_t width = 60) {
  // The marker is the first byte of the section, with no line feed before it, so sections can be
  // joined directly and each chunk compares equal to its section.
  std::string text = kMarker + "\nSub " + name + "\n";
  // The width must be at least 12, because the subtraction is unsigned and would wrap below that.
  // A width of 60 gives 9 bytes before the filler, 48 of filler and 2 after it.
  const std::string line = "  Print \"" + std::string(width - 12, 'x') + "\"\n";
  for (size_t i = 0; i < lines; ++i) text += line;
  return text + "End Sub\n";
}

// Nothing is put between the chunks, so equality with the source shows that no byte was lost,
// added or moved.
std::string Joined(const std::vector<std::string>& chunks) {
  std::string text;
  for (const auto& chunk : chunks) text += chunk;
  return text;
}

TEST_F(LSTextItem, SectionsAcrossThreeInstancesReadAsTwoChunks) {
  const std::string first = Section("A", 3);
  const std::string second = Section("B", 3);
  // The marker of the second section lies whole in this instance. The middle instance holds only
  // 40 bytes from inside that section, so its chunk has to be gathered from all three.
  Append("$Script", TYPE_TEXT, first + second.substr(0, 50));
  Append("$Script", TYPE_TEXT, second.substr(50, 40));
  Append("$Script", TYPE_TEXT, second.substr(90));
  KRVSTATUS status = 1;
  CKRVItemLSText value(note_, "$Script", &status);
  ASSERT_EQ(status, 0u);
  EXPECT_EQ(value.GetChunks(), (std::vector<std::string>{first, second}));
}

TEST_F(LSTextItem, TextBeforeTheFirstMarkerAndSplitMarkers) {
  KRVSTATUS status = 1;
  const std::string section = Section("A", 1);
  const std::string afterLineFeed = "\n" + section;
  CKRVItemLSText lone(afterLineFeed.c_str(), static_cast<uint32_t>(afterLineFeed.size()), &status);
  // A lone line feed before the first marker is dropped and makes no chunk, unlike the real
  // preamble below. WriteToNote puts such a line feed at the start of each item, so reading must
  // not count it as source.
  EXPECT_EQ(lone.GetChunks(), std::vector<std::string>{section});

  const std::string preamble = "Option Public\n";
  CKRVItemLSText withPreamble((preamble + section).c_str(), static_cast<uint32_t>(preamble.size() + section.size()),
                              &status);
  EXPECT_EQ(withPreamble.GetChunks(), (std::vector<std::string>{preamble, section}));

  const std::string second = Section("B", 1);  // its marker cut between two instances
  Append("$Script", TYPE_TEXT, section + second.substr(0, 10));
  Append("$Script", TYPE_TEXT, second.substr(10));
  CKRVItemLSText split(note_, "$Script", &status);
  // Ten bytes of the marker end one instance and the rest opens the next. The marker is not
  // recognised across that border, so both sections come back as one chunk, still with every byte
  // in order.
  EXPECT_EQ(split.GetChunks(), std::vector<std::string>{section + second});
}

TEST_F(LSTextItem, LongSectionIsCutAtALineFeedOfTheFirstPart) {
  const std::string section = Section("Long", 1200);  // about 72000 bytes
  ASSERT_GT(section.size(), 70000u);
  Append("$Script", TYPE_TEXT, section.substr(0, 60000));
  Append("$Script", TYPE_TEXT, section.substr(60000));
  KRVSTATUS status = 1;
  CKRVItemLSText value(note_, "$Script", &status);
  ASSERT_EQ(status, 0u);
  ASSERT_EQ(value.GetChunks().size(), 2u);
  // The search starts at the last byte of the first 60000-byte instance and goes backwards, so the
  // cut depends on where that instance ends and not only on the size limit.
  const size_t cut = section.rfind('\n', 59999);
  EXPECT_EQ(value.GetChunks()[0], section.substr(0, cut));
  // The line feed at the cut opens the second chunk and is not part of the first, so the two still
  // join to the exact section.
  EXPECT_EQ(value.GetChunks()[1], section.substr(cut));
}

TEST_F(LSTextItem, WriteToNotePacksChunksIntoItems) {
  std::string text;
  for (const char* name : {"A", "B", "C"}) text += Section(name, 507);  // three chunks of about 30000 bytes
  KRVSTATUS status = 1;
  CKRVItemLSText value(text.c_str(), static_cast<uint32_t>(text.size()), &status);
  ASSERT_EQ(value.GetChunks().size(), 3u);
  // The packing below depends on this size. Two chunks and a line feed come to about 60000 bytes
  // and share an item, while a third would make about 90000 and needs a new one.
  ASSERT_NEAR(static_cast<double>(value.GetChunks()[0].size()), 30000.0, 100.0);
  ASSERT_EQ(value.WriteToNote(note_, "$Script", ITEM_SUMMARY), 0u);
  const auto values = Values("$Script");
  ASSERT_EQ(values.size(), 2u);
  // The item gets one line feed at its start, and the chunks in it follow each other without a
  // separator.
  EXPECT_EQ(values[0], "\n" + value.GetChunks()[0] + value.GetChunks()[1]);
  EXPECT_EQ(values[1], "\n" + value.GetChunks()[2]);
  // The summary flag passed to WriteToNote does not reach the stored items.
  for (const auto& item : Items()) EXPECT_EQ(item.flags, 0);
}

// 200 KB of source in one item instance per 60000 bytes, rewritten with a callback that
// changes nothing, then read back.
TEST_F(LSTextItem, LargeSourceRoundTripsWithinTheItemLimits) {
  std::string source;
  // Each section is 37 lines longer than the one before (150, 187, 224 and so on), so the markers
  // fall at uneven distances from the 60000-byte instance borders.
  for (int i = 0; source.size() < 200000; ++i) source += Section("S" + std::to_string(i), 150 + i * 37 % 900);
  for (size_t at = 0; at < source.size(); at += 60000) Append("$Script", TYPE_TEXT, source.substr(at, 60000));

  SeenParts seen;
  ASSERT_EQ(RewriteNoteItem(note_, "$Script", REWRITE_OFFER_SCRIPT | REWRITE_TEXT_AS_SCRIPT, nullptr, RecordPart,
                            &seen),
            0u);
  // After the source the callback gets an end part of a single NUL byte, which makes the joined
  // parts one byte longer than the source.
  EXPECT_EQ(Joined(seen.texts), source + std::string(1, '\0'));
  const auto pieces = Values("$Script");
  ASSERT_GT(pieces.size(), 3u);
  std::string stored;
  for (size_t i = 0; i < pieces.size(); ++i) {
    // Only the last piece may go over 61310 bytes, by two, which leaves room for the NUL bytes
    // that close the text.
    EXPECT_LE(pieces[i].size(), i + 1 < pieces.size() ? 61310u : 61312u);
    stored += pieces[i];
  }
  EXPECT_EQ(stored.substr(0, source.size()), source);
  // Whatever follows the source may only be NUL bytes; their number is left open here.
  EXPECT_EQ(stored.substr(source.size()).find_first_not_of('\0'), std::string::npos);

  KRVSTATUS status = 1;
  CKRVItemLSText reread(note_, "$Script", &status);
  ASSERT_EQ(status, 0u);
  // Reading drops the closing NUL bytes, so they do not become source and do not pile up when an
  // item is rewritten again.
  EXPECT_EQ(Joined(reread.GetChunks()), source);
  for (const auto& chunk : reread.GetChunks()) EXPECT_LE(chunk.size(), 61310u);

  // Written directly, every item begins with a line feed of its own.
  ASSERT_EQ(reread.WriteToNote(note_, "Copy", 0), 0u);
  std::string written;
  for (const auto& value : Values("Copy")) {
    // WriteToNote fills items up to a higher limit than the 61310 bytes of a rewritten piece, and
    // its own line feed counts towards it.
    EXPECT_LE(value.size(), 65403u);
    ASSERT_EQ(value[0], '\n');
    written += value.substr(1);
  }
  EXPECT_TRUE(written == source);
}

TEST_F(LSTextItem, FindOnlyPiecesHoldTheSourceUnchanged) {
  const std::string source = Section("A", 1500);  // one chunk cut into two
  KRVSTATUS status = 1;
  CKRVItemLSText value(source.c_str(), static_cast<uint32_t>(source.size()), &status);
  SeenParts seen;
  seen.replace = true;
  seen.replacement = "gone";
  CKRVGrowBuffer out;
  ASSERT_EQ(out.InitFixed(), 0u);
  // The state starts null, is set while more pieces are to come and is null again after the last
  // one, so the loop tests it after the call. The same variable must be passed each time.
  void* state = nullptr;
  std::vector<std::string> pieces;
  do {
    // The buffer is reused, so it is emptied before each call to keep the previous piece out of
    // the next.
    out.SetUsed(0);
    ASSERT_EQ(value.Rewrite(REWRITE_OFFER_SCRIPT | REWRITE_FIND_ONLY, &out, nullptr, RecordPart, &seen, &state), 0u);
    pieces.emplace_back(reinterpret_cast<const char*>(out.GetData()), out.GetUsed());
  } while (state);
  ASSERT_EQ(pieces.size(), 2u);
  // A piece is filled to the limit even in the middle of a line; the line feed cut applies to
  // chunks, not to pieces. The callback answers "gone" for every part, yet the pieces hold the
  // source, because find only ignores the answers.
  EXPECT_EQ(pieces[0].size(), 61310u);
  EXPECT_EQ(pieces[0] + pieces[1], source + std::string(1, '\0'));
}

TEST_F(LSTextItem, TextListSourceIsWrittenBackAsText) {
  Append("$Script", TYPE_TEXT_LIST, TextList({Section("A", 2), Section("B", 2)}));
  SeenParts seen;
  ASSERT_EQ(RewriteNoteItem(note_, "$Script", REWRITE_OFFER_SCRIPT | REWRITE_TEXT_AS_SCRIPT, nullptr, RecordPart,
                            &seen),
            0u);
  EXPECT_EQ(seen.texts.size(), 3u);  // two sections and the end part
  const auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  // The stored value begins with its type word, low byte first, which Values() leaves out.
  EXPECT_EQ(items[0].value[0] | items[0].value[1] << 8, TYPE_TEXT);
}

// Source read from every instance replaces every instance, whatever the instance mode.
TEST_F(LSTextItem, EveryInstanceModeDoesNotRepeatTheSource) {
  const std::string source = Section("A", 3) + Section("B", 3);
  Append("$Script", TYPE_TEXT, source.substr(0, 100));
  Append("$Script", TYPE_TEXT, source.substr(100, 100));
  Append("$Script", TYPE_TEXT, source.substr(200));
  SeenParts seen;
  // The first read already holds the text of all three instances. A separate pass for each
  // instance would store the source three times.
  ASSERT_EQ(RewriteNoteItem(note_, "$Script",
                            REWRITE_TEXT_AS_SCRIPT | REWRITE_FORMULA_LIST | REWRITE_POST_PROCESS, nullptr,
                            RecordPart, &seen),
            0u);
  KRVSTATUS status = 1;
  CKRVItemLSText reread(note_, "$Script", &status);
  EXPECT_EQ(Joined(reread.GetChunks()), source);
}

// A section without line feeds is cut between whole characters, and no byte is lost.
TEST_F(LSTextItem, LongLineIsCutBetweenWholeCharacters) {
  const std::string utf8 = "\xE6\x97\xA5\xE6\x9C\xAC";  // two CJK characters
  char lmbcs[64] = {};
  const uint32_t length = TextTranslate(TRANSLATE_UTF8_TO_LMBCS, utf8.data(), static_cast<uint32_t>(utf8.size()),
                                        lmbcs, sizeof lmbcs);
  // Two characters in more than two bytes means at least one takes several bytes. With single-byte
  // characters no cut could split one and the test would show nothing.
  ASSERT_GT(length, 2u);
  std::string section = kMarker + "\n";  // 39 bytes: the limit falls inside a character
  while (section.size() < 130000) section.append(lmbcs, length);
  section.append(1, 'x');  // so the text does not end on a cut boundary by chance
  KRVSTATUS status = 1;
  CKRVItemLSText value(section.c_str(), static_cast<uint32_t>(section.size()), &status);
  // Two chunks hold at most 122620 bytes, so more than 130000 bytes need a third.
  ASSERT_GE(value.GetChunks().size(), 3u);
  for (const auto& chunk : value.GetChunks()) {
    EXPECT_LE(chunk.size(), 61310u);
    // The count of bytes in whole characters equals the size only when the chunk does not end
    // inside a character.
    EXPECT_EQ(WholeCharBytes(chunk.data(), static_cast<uint32_t>(chunk.size()), NativeCharSetInfo()), chunk.size());
  }
  EXPECT_EQ(Joined(value.GetChunks()), section);

  // Stored in instances that cut characters, rewritten into items of whole characters.
  for (size_t at = 0; at < section.size(); at += 50001) Append("$Script", TYPE_TEXT, section.substr(at, 50001));
  SeenParts seen;
  ASSERT_EQ(RewriteNoteItem(note_, "$Script", REWRITE_TEXT_AS_SCRIPT, nullptr, RecordPart, &seen), 0u);
  // Each value is copied so that its closing NUL bytes can be removed before the character check.
  for (std::string piece : Values("$Script")) {
    while (!piece.empty() && piece.back() == '\0') piece.pop_back();
    EXPECT_EQ(WholeCharBytes(piece.data(), static_cast<uint32_t>(piece.size()), NativeCharSetInfo()), piece.size());
  }
  CKRVItemLSText reread(note_, "$Script", &status);
  EXPECT_EQ(Joined(reread.GetChunks()), section);
}

TEST_F(LSTextItem, EmptySourceGivesOnlyTheEndPart) {
  Append("$Script", TYPE_TEXT, "");
  SeenParts seen;
  ASSERT_EQ(RewriteNoteItem(note_, "$Script", REWRITE_TEXT_AS_SCRIPT, nullptr, RecordPart, &seen), 0u);
  // An empty source is still written back, and the item then holds two NUL bytes.
  EXPECT_EQ(Values("$Script"), std::vector<std::string>{std::string(2, '\0')});
}

}  // namespace

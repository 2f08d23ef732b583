// Entries of the snapshot view as the tree decodes them from the collection's buffer:
// every length checked against the entry and the buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "browser/SnapshotViewEntry.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first: 0x1234 goes out as 34 12, the same order in which Entry spells out its note id
// by hand.
void PutWord(Bytes& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

Bytes TextValue(const std::string& text) {
  Bytes value;
  PutWord(value, TYPE_TEXT);
  value.insert(value.end(), text.begin(), text.end());
  return value;
}

// All lengths come before any text. {"Orders", "Ord"} becomes the type, the count 2, the lengths 6
// and 3, then nine characters: 17 bytes.
Bytes TextListValue(const std::vector<std::string>& entries) {
  Bytes value;
  PutWord(value, TYPE_TEXT_LIST);
  PutWord(value, static_cast<uint16_t>(entries.size()));
  for (const std::string& entry : entries) PutWord(value, static_cast<uint16_t>(entry.size()));
  for (const std::string& entry : entries) value.insert(value.end(), entry.begin(), entry.end());
  return value;
}

Bytes NumberValue(double number) {
  Bytes value;
  PutWord(value, TYPE_NUMBER);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&number);
  value.insert(value.end(), bytes, bytes + sizeof number);
  return value;
}

// An entry: note id 0x1234, then the summary of `columns`.
Bytes Entry(const std::vector<Bytes>& columns) {
  Bytes values;
  for (const Bytes& column : columns) values.insert(values.end(), column.begin(), column.end());
  Bytes entry = {0x34, 0x12, 0, 0};
  // The length word covers everything after the note id, itself included: four bytes for the two
  // words, two per column length, then the values. kColumns has 75 value bytes, so the word says
  // 89 and the entry is 93 bytes long.
  PutWord(entry, static_cast<uint16_t>(4 + 2 * columns.size() + values.size()));
  PutWord(entry, static_cast<uint16_t>(columns.size()));
  for (const Bytes& column : columns) PutWord(entry, static_cast<uint16_t>(column.size()));
  entry.insert(entry.end(), values.begin(), values.end());
  return entry;
}

const std::vector<Bytes> kColumns = {TextValue("apps/x.ntf"), TextValue("0123456789ABCDEF0123456789ABCDEF"),
                                     NumberValue(4), TextValue(""), TextListValue({"Orders", "Ord"})};

TEST(SnapshotViewEntry, DecodesTheColumnsItReads) {
  const Bytes entry = Entry(kColumns);
  SnapshotViewEntry decoded;
  bool complete = false;
  EXPECT_EQ(DecodeSnapshotViewEntry(entry.data(), entry.size(), &decoded, &complete), entry.size());
  EXPECT_TRUE(complete);
  EXPECT_EQ(decoded.snapshotId, 0x1234u);
  EXPECT_STREQ(decoded.unid.GetText(), "0123456789ABCDEF0123456789ABCDEF");
  EXPECT_EQ(decoded.noteClass, 4);
  EXPECT_STREQ(decoded.title.GetText(), "Orders | Ord");
}

TEST(SnapshotViewEntry, LengthsThatDoNotFitAreRefused) {
  const Bytes good = Entry(kColumns);
  Bytes columnPastEntry = good;
  // The low byte goes from 12 to 255, more than the whole 93-byte entry, while the entry's own
  // length word stays correct.
  columnPastEntry[8] = 0xFF;  // the first column's length
  // After its type word the last value announces two entries, the first 16 long, but only three
  // bytes follow the count where the two lengths alone need four.
  Bytes listPastValue = Entry({TextValue("p"), TextValue("u"), NumberValue(4), TextValue(""),
                               Bytes{0x01, 0x05, 0x02, 0x00, 0x10, 0x00, 'a'}});
  // An entry that is cut short must give size 0. One damaged only inside must still give its full
  // size, with complete false. `available` is separate from the vector's size so that the decoder
  // has to respect the smaller limit.
  const struct {
    const char* what;
    Bytes bytes;
    size_t available;
    size_t size;
    bool complete;
  } cases[] = {
      {"the header is cut", good, 6, 0, false},
      {"the entry runs past the buffer", good, good.size() - 1, 0, false},
      {"a column runs past the entry", columnPastEntry, columnPastEntry.size(), columnPastEntry.size(), false},
      {"a title list runs past its value", listPastValue, listPastValue.size(), listPastValue.size(), false},
      {"the whole entry", good, good.size(), good.size(), true},
  };
  for (const auto& c : cases) {
    SnapshotViewEntry decoded;
    // Starts as true, so a refused entry passes only if the decoder itself writes false.
    bool complete = true;
    EXPECT_EQ(DecodeSnapshotViewEntry(c.bytes.data(), c.available, &decoded, &complete), c.size) << c.what;
    EXPECT_EQ(complete, c.complete) << c.what;
  }
}

}  // namespace

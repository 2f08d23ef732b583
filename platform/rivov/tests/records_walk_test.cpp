// ItemValueScan over values built byte by byte: header forms, pad bytes, the callback's
// stop answer, and damaged values walked up to the damaged record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "rivov/memory.h"
#include "rivov/ods.h"
#include "rivov/records.h"
#include "rivov/status.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds rich-text values record by record and checks what ItemValueScan passes to its callback
// and which status it returns. The record helpers append to a byte vector, the fixture's Scan puts
// a type word in front and copies the result into a memory block, and Collect notes each visit in
// a Walk. Numbers are stored low byte first.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Fills the record with zeros up to its length, plus one byte if that is odd: length 11 takes 12
// bytes while the header still says 11. A length below what was already appended would cut the
// record.
void PadTo(Bytes& b, size_t start, uint32_t length) { b.resize(start + length + (length & 1), 0); }

void ByteRecord(Bytes& b, uint8_t signature, uint8_t length) {
  const size_t start = b.size();
  b.push_back(signature);
  b.push_back(length);
  PadTo(b, start, length);
}
// The tail is measured with strlen, so it cannot carry a zero byte.
void WordRecord(Bytes& b, uint16_t signature, uint16_t length, const char* tail = "") {
  const size_t start = b.size();
  Put16(b, signature);
  Put16(b, length);
  b.insert(b.end(), tail, tail + std::strlen(tail));
  PadTo(b, start, length);
}
// Signature, 32-bit length and first field take 8 bytes, so a smaller length would cut them off.
void LongRecord(Bytes& b, uint16_t signature, uint32_t length, uint16_t first_field = 0) {
  const size_t start = b.size();
  Put16(b, signature);
  Put32(b, length);
  Put16(b, first_field);
  PadTo(b, start, length);
}

struct Seen {
  uint16_t signature;
  uint32_t length;
  bool operator==(const Seen&) const = default;
};

struct Walk {
  std::vector<Seen> seen;
  size_t stop_after = SIZE_MAX;
};

// The record is noted before the count is compared, so the one that triggers the stop is in the
// list too.
STATUS Collect(const uint8_t* record, uint16_t signature, uint32_t length, void* context) {
  auto* walk = static_cast<Walk*>(context);
  walk->seen.push_back({signature, length});
  return walk->seen.size() == walk->stop_after ? STATUS_STOPPED : NOERROR;
}

class RecordsWalkTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (block_) MemFree(block_);
  }
  // Walks `records` as a rich-text value placed `lead` bytes into a block.
  STATUS Scan(const Bytes& records, Walk* walk, uint16_t type = TYPE_COMPOSITE, uint32_t lead = 3) {
    Bytes value;
    Put16(value, type);
    value.insert(value.end(), records.begin(), records.end());
    // The 3 bytes in front and 5 behind keep the value away from both block ends, so the walk has
    // to respect the offset and length it is given.
    EXPECT_EQ(MemAlloc(MEM_SCRATCH, static_cast<uint32_t>(lead + value.size() + 5), &block_), NOERROR);
    std::memcpy(static_cast<uint8_t*>(MemLock(block_)) + lead, value.data(), value.size());
    MemUnlock(block_);
    return ItemValueScan(block_, lead, static_cast<uint32_t>(value.size()), Collect, walk);
  }
  // Holds the block of the latest Scan until TearDown; a test that scans again must free it first.
  DHANDLE block_ = NULLHANDLE;
};

TEST_F(RecordsWalkTest, VisitsEveryHeaderFormInOrder) {
  Bytes records;
  ByteRecord(records, 0x81, 2);              // paragraph
  ByteRecord(records, 0x83, 4);              // paragraph reference
  WordRecord(records, 0xFF85, 11, "abc");    // text of odd length, then a pad byte
  LongRecord(records, 0x0095, 38);           // bitmap header
  LongRecord(records, 0x0061, 25);           // file header of odd length
  LongRecord(records, 0xFFBE, 30);           // action
  WordRecord(records, 0xFFBE, 82, "\x10\x01");  // word-form view-map polygon
  Walk walk;
  EXPECT_EQ(Scan(records, &walk), NOERROR);
  // Lengths come back as the headers state them, without the pad byte: 11 and 25 stay odd.
  const std::vector<Seen> expected = {{0x0081, 2},  {0x0083, 4},  {0xFF85, 11}, {0x0095, 38},
                                      {0x0061, 25}, {0xFFBE, 30}, {0xFFBE, 82}};
  EXPECT_EQ(walk.seen, expected);
}

TEST_F(RecordsWalkTest, CallbackAnswerEndsTheWalk) {
  Bytes records;
  for (int i = 0; i < 4; ++i) ByteRecord(records, 0x81, 2);
  Walk walk;
  walk.stop_after = 2;
  EXPECT_EQ(Scan(records, &walk), STATUS_STOPPED);
  EXPECT_EQ(walk.seen.size(), 2u);
}

TEST_F(RecordsWalkTest, DamagedValuesAreWalkedUpToTheDamagedRecord) {
  struct Case {
    const char* what;
    Bytes tail;
    STATUS status;
  };
  Bytes past_end;
  Put16(past_end, 0xFF85), Put16(past_end, 40), Put32(past_end, 0);
  Bytes long_past_end;
  // The low word of 0x10000 is zero, so reading only 16 bits of the length would give 0.
  Put16(long_past_end, 0x0096), Put32(long_past_end, 0x10000), Put16(long_past_end, 0);
  Bytes short_word;
  // The signature and length words alone take 4 bytes, so 3 cannot be right.
  Put16(short_word, 0xFF85), Put16(short_word, 3);
  Bytes zero_length_byte = {0x81, 0x00};
  Bytes one_byte_left = {0x81};
  Bytes cut_header = {0x85, 0xFF, 0x08};
  const Case cases[] = {
      {"text running past the value", past_end, STATUS_RECORD_PAST_END},
      {"long record running past the value", long_past_end, STATUS_RECORD_PAST_END},
      {"word length below its header", short_word, STATUS_RECORD_TOO_SHORT},
      {"byte record of length 0", zero_length_byte, STATUS_RECORD_TOO_SHORT},
      {"a lone byte after the records", one_byte_left, STATUS_RECORD_PAST_END},
      {"a header cut by the end", cut_header, STATUS_RECORD_PAST_END},
  };
  for (const Case& c : cases) {
    Bytes records;
    ByteRecord(records, 0x81, 2);
    // Length 9 is padded to 10, so the damaged tail starts right where the next record is
    // expected.
    WordRecord(records, 0xFF85, 9, "x");
    records.insert(records.end(), c.tail.begin(), c.tail.end());
    Walk walk;
    EXPECT_EQ(Scan(records, &walk), c.status) << c.what;
    // Only the two sound records reach the callback; the damaged one is never handed over.
    EXPECT_EQ(walk.seen.size(), 2u) << c.what;
    MemFree(block_);
    // Cleared so that TearDown does not free the last block a second time.
    block_ = NULLHANDLE;
  }
}

TEST_F(RecordsWalkTest, RefusesValuesThatAreNotRichTextAndBadArguments) {
  Bytes records;
  ByteRecord(records, 0x81, 2);
  Walk walk;
  EXPECT_EQ(Scan(records, &walk, TYPE_TEXT), STATUS_VALUE_NOT_COMPOSITE);
  EXPECT_TRUE(walk.seen.empty());
  // The block from the Scan above is still allocated; its full size counted from offset 3 ends 3
  // bytes past it.
  EXPECT_EQ(ItemValueScan(block_, 3, MemSize(block_), Collect, &walk), STATUS_ARGUMENT_INVALID);
  EXPECT_EQ(ItemValueScan(0x01FFFFFF, 0, 4, Collect, &walk), STATUS_INVALID_HANDLE);
}

}  // namespace

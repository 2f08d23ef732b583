// The checked record reader: reads stop at the record's end and at the target's size.
#include <gtest/gtest.h>

#include <string>

#include "richtext/buffer/RecordReader.h"
#include "rivov/ods.h"

namespace {

// Reads fixed parts, words and raw spans from small byte strings and checks where the reader
// stops. A successful read moves the offset on; a refused one leaves it in place but marks the
// reader as failed for good.
TEST(RecordReader, ReadsFixedPartsAndTakesParts) {
  // The literal is split because "abc" are hex digits and would otherwise be taken into the \x0A
  // escape.
  const std::string bytes("\x85\xFF\x0B\x00\x01\x00\x00\x0A" "abc", 11);
  CKRVRecordReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ODS_TEXT_RECORD text;
  ASSERT_TRUE(reader.ReadOds(ODS_TEXT, &text));
  EXPECT_EQ(text.Header.Signature, 0xFF85);
  EXPECT_EQ(text.Header.Length, 11);
  EXPECT_EQ(text.FontId, 0x0A000001u);
  EXPECT_EQ(reader.GetRemaining(), 3u);
  const uint8_t* part = nullptr;
  ASSERT_TRUE(reader.Take(3, &part));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(part), 3), "abc");
  EXPECT_FALSE(reader.Failed());
}

TEST(RecordReader, RefusesToReadPastTheEnd) {
  const std::string bytes("\x85\xFF\x0B\x00\x01\x00", 6);
  CKRVRecordReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ODS_TEXT_RECORD text;
  EXPECT_FALSE(reader.ReadOds(ODS_TEXT, &text));  // 8 bytes wanted, 6 there
  EXPECT_EQ(reader.GetOffset(), 0u);
  // Starts as a non-null dummy so the test can see that a refused Take clears it.
  const uint8_t* part = reinterpret_cast<const uint8_t*>(1);
  EXPECT_FALSE(reader.Take(7, &part));
  EXPECT_EQ(part, nullptr);
  // The refused reads consumed nothing, so all six bytes can still be taken.
  EXPECT_TRUE(reader.Take(6, &part));
  EXPECT_TRUE(reader.Failed());  // failures stay
}

TEST(RecordReader, ReadsLittleEndianWordsUpToTheEnd) {
  const std::string bytes("\x34\x12\xFF", 3);
  CKRVRecordReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  uint16_t word = 0;
  ASSERT_TRUE(reader.ReadWord(&word));
  EXPECT_EQ(word, 0x1234);
  EXPECT_FALSE(reader.ReadWord(&word));  // one byte left
  // A refused read sets the word to 0, so the earlier 0x1234 does not linger.
  EXPECT_EQ(word, 0);
  EXPECT_EQ(reader.GetRemaining(), 1u);
  uint8_t written[2];
  WriteLittleWord(written, 0xBEEF);
  EXPECT_EQ(ReadLittleWord(written), 0xBEEF);
}

TEST(RecordReader, RefusesATargetTooSmallOrAnUnknownType) {
  const std::string bytes(64, '\0');
  CKRVRecordReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  uint16_t word = 0;
  // The two-byte target is too small for the eight-byte text structure, though the 64 source bytes
  // would suffice.
  EXPECT_FALSE(reader.ReadOds(ODS_TEXT, &word));
  EXPECT_FALSE(reader.ReadOds(1000, &word));
  uint8_t raw[12];
  EXPECT_TRUE(reader.ReadOds(482, &raw));  // own table: copied raw
  EXPECT_EQ(reader.GetOffset(), 12u);
  // A null source counts as empty whatever length is claimed for it.
  CKRVRecordReader empty(nullptr, 10);
  EXPECT_EQ(empty.GetRemaining(), 0u);
}

}  // namespace

// The structure registry through the public calls: every type's stored length, a
// write-then-read round trip of each, and field placement of a few known layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "rivov/ods.h"

namespace {

// Checks OdsLength, OdsRead and OdsWrite against a table that pairs a type with its stored length.
// The length test and the round-trip test both loop over that table, so a row added there is
// covered by both. Unknown types, exact byte positions and the plain word and long have cases
// written by hand. Both conversion calls take the address of a cursor, and the tests check how far
// it moved as well as the bytes.
struct ExpectedLength {
  uint16_t type;
  uint16_t length;
};

// The stored lengths callers rely on.
constexpr ExpectedLength kLengths[] = {
    {0, 2},    {1, 4},    {10, 8},   {13, 2},   {27, 6},   {29, 10},  {30, 32},  {33, 40},
    {42, 2},   {43, 38},  {58, 36},  {59, 6},   {60, 8},   {68, 12},  {72, 6},   {97, 44},
    {109, 2},  {110, 70}, {111, 4},  {112, 34}, {113, 8},  {114, 24}, {117, 43}, {118, 36},
    {119, 6},  {120, 34}, {162, 38}, {163, 18}, {164, 6},  {165, 6},  {166, 28}, {167, 22},
    {168, 22}, {169, 16}, {170, 16}, {171, 10}, {172, 10}, {173, 10}, {174, 288}, {175, 8},
    {176, 14}, {177, 18}, {178, 6},  {188, 44}, {218, 14}, {219, 8},  {230, 12}, {231, 2},
    {237, 16}, {308, 12}, {314, 6},  {315, 48}, {316, 2},  {317, 12}, {318, 36}, {319, 6},
    {320, 78}, {321, 74}, {322, 74}, {323, 80}, {324, 76}, {325, 72}, {326, 48}, {327, 10},
    {332, 10}, {333, 12}, {334, 48}, {335, 18}, {336, 12}, {337, 6},  {338, 12}, {339, 12},
    {340, 22}, {341, 6},  {342, 20}, {343, 28}, {344, 42}, {345, 18}, {346, 42}, {347, 278},
    {350, 50}, {358, 14}, {359, 6},  {360, 28}, {361, 12}, {362, 26}, {363, 12}, {364, 6},
    {365, 10}, {373, 12}, {374, 8},  {375, 8},  {379, 48}, {407, 42}, {413, 10}, {423, 8},
    {428, 46}, {464, 80}, {466, 42}, {471, 12},
};

TEST(OdsTest, LengthOfEveryRegisteredType) {
  for (const ExpectedLength& e : kLengths) EXPECT_EQ(OdsLength(e.type), e.length) << "type " << e.type;
}

// The cursor must stay put in both directions, or a caller stepping through a buffer would skip
// bytes that were never converted. The source memory is zero, so a stray write would turn the
// leading 1 into 0.
TEST(OdsTest, UnknownTypesHaveNoLengthAndConvertNothing) {
  for (uint16_t type : {2, 11, 200, 470, 472, 482, 631, 0xFFFF}) {
    EXPECT_EQ(OdsLength(type), 0) << "type " << type;
    uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t memory[8] = {};
    const void* source = bytes;
    OdsRead(&source, type, memory, 1);
    EXPECT_EQ(source, bytes);
    void* target = bytes;
    OdsWrite(&target, type, memory, 1);
    EXPECT_EQ(target, bytes);
    EXPECT_EQ(bytes[0], 1);
  }
}

TEST(OdsTest, WriteThenReadRoundTripsEveryType) {
  // The fixed seed makes a failure repeat, and random bytes let a lost or swapped field show up.
  std::mt19937 random(471);
  for (const ExpectedLength& e : kLengths) {
    // Several records in a row expose a wrong step between them: type 117 has 43 bytes, so three
    // take 129 with no padding.
    const uint16_t count = 3;
    std::vector<uint8_t> stored(e.length * count);
    for (uint8_t& b : stored) b = static_cast<uint8_t>(random());
    // The same size serves both sides only while a record in memory takes no more room than its
    // stored form.
    std::vector<uint8_t> memory(stored.size());
    const void* source = stored.data();
    OdsRead(&source, e.type, memory.data(), count);
    EXPECT_EQ(static_cast<const uint8_t*>(source), stored.data() + stored.size()) << "type " << e.type;

    // The extra 0xEE byte catches a write past the last record; it is removed before the vectors
    // are compared.
    std::vector<uint8_t> written(stored.size() + 1, 0xEE);
    void* target = written.data();
    OdsWrite(&target, e.type, memory.data(), count);
    EXPECT_EQ(static_cast<uint8_t*>(target), written.data() + stored.size()) << "type " << e.type;
    EXPECT_EQ(written.back(), 0xEE) << "type " << e.type << " wrote past its length";
    written.pop_back();
    EXPECT_EQ(written, stored) << "type " << e.type;
  }
}

TEST(OdsTest, FieldsLandAtTheirOffsets) {
  // A file object: type 0, object id 0x01020304, name length 5, ..., size 0x0A0B0C0D.
  uint8_t stored[36] = {0x00, 0x00, 0x04, 0x03, 0x02, 0x01, 0x05, 0x00};
  // The low byte comes first, so bytes 16 to 19 read back as 0x0A0B0C0D.
  stored[16] = 0x0D, stored[17] = 0x0C, stored[18] = 0x0B, stored[19] = 0x0A;
  ODS_FILE_OBJECT_RECORD file;
  const void* source = stored;
  OdsRead(&source, ODS_FILE_OBJECT, &file, 1);
  // Packed fields are copied out: the checks bind references to their values.
  EXPECT_EQ(uint32_t{file.ObjectId}, 0x01020304u);
  EXPECT_EQ(uint16_t{file.FileNameLength}, 5);
  EXPECT_EQ(uint32_t{file.FileSize}, 0x0A0B0C0Du);

  // A paragraph definition's second flag word sits at 68 and tab types at 64.
  ODS_PARAGRAPH_DEFINITION_RECORD pab{};
  pab.Header = {RECSIG_PARAGRAPH_DEFINITION, 70};
  pab.Tabs[19] = -2160;
  pab.TabTypes = 0x11223344;
  pab.Flags2 = 0x8001;
  uint8_t out[70];
  void* target = out;
  OdsWrite(&target, ODS_PARAGRAPH_DEFINITION, &pab, 1);
  EXPECT_EQ(out[0], 0x82);
  // This is the high half of the signature word, not the length 70.
  EXPECT_EQ(out[1], 0xFF);
  // -2160 is 0xF790, stored as 0x90 then 0xF7; the cast restores the sign after the bytes are
  // joined.
  EXPECT_EQ(static_cast<int16_t>(out[60] | out[61] << 8), -2160);
  EXPECT_EQ(out[64], 0x44);
  EXPECT_EQ(out[67], 0x11);
  EXPECT_EQ(out[68], 0x01);
  EXPECT_EQ(out[69], 0x80);
}

TEST(OdsTest, TypeZeroWritesOneWordAndTypeOneASignedLong) {
  uint8_t bytes[6] = {};
  void* target = bytes;
  const uint16_t word = 0xBEEF;
  OdsWrite(&target, ODS_WORD, &word, 1);
  const int32_t x = -5;
  OdsWrite(&target, ODS_LONG, &x, 1);
  // Both writes share one cursor: 2 bytes for the word and 4 for the long.
  EXPECT_EQ(static_cast<uint8_t*>(target), bytes + 6);
  EXPECT_EQ(bytes[0], 0xEF);
  EXPECT_EQ(bytes[5], 0xFF);
  const void* source = bytes + 2;
  int32_t back = 0;
  OdsRead(&source, ODS_LONG, &back, 1);
  EXPECT_EQ(back, -5);
}

}  // namespace

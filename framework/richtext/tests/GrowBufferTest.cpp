// The grow buffer's steps and limits, structure appends and the own length table.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "TestSupport.h"
#include "core/messages/FrameworkMessageIds.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/buffer/OdsLengths.h"
#include "rivov/ods.h"
#include "rivov/status.h"

namespace {

std::unique_ptr<CKRVGrowBuffer> Growing() {
  std::unique_ptr<CKRVGrowBuffer> buffer;
  EXPECT_EQ(CKRVGrowBuffer::Create(&buffer), 0u);
  return buffer;
}

TEST(GrowBuffer, CreatesTheGrowingConfiguration) {
  auto buffer = Growing();
  EXPECT_EQ(buffer->GetInitialSize(), 1024);
  EXPECT_EQ(buffer->GetAllocated(), 1024);
  EXPECT_EQ(buffer->GetUsed(), 0);
  EXPECT_EQ(buffer->GetStep(), 512);
  EXPECT_EQ(buffer->GetMaximum(), 65535);
}

TEST(GrowBuffer, GrowsInStepsAndStopsAtTheMaximum) {
  auto buffer = Growing();
  EXPECT_EQ(buffer->Grow(1025), 0u);
  EXPECT_EQ(buffer->GetAllocated(), 1536);
  // 65024 is 1024 plus 125 steps of 512, the last size that whole steps reach below the maximum.
  ASSERT_EQ(buffer->Grow(65024), 0u);
  EXPECT_EQ(buffer->GetAllocated(), 65024);
  // A mark in the last byte shows below that the contents survive both a refused and a successful
  // growth.
  buffer->GetData()[65023] = 0x5A;

  // One byte over the maximum is refused, and the block keeps its size and contents.
  EXPECT_EQ(buffer->Grow(65536), MSG_OUT_OF_MEMORY);
  EXPECT_EQ(buffer->GetAllocated(), 65024);
  EXPECT_EQ(buffer->GetData()[65023], 0x5A);

  // The next full step would be 65536, so the allocation is capped at 65535 instead.
  EXPECT_EQ(buffer->Grow(65100), 0u);
  EXPECT_EQ(buffer->GetAllocated(), 65535);
  EXPECT_EQ(buffer->GetData()[65023], 0x5A);
}

TEST(GrowBuffer, SizeWithinTheAllocationKeepsTheBlock) {
  auto buffer = Growing();
  uint8_t* block = buffer->GetData();
  EXPECT_EQ(buffer->Grow(10), 0u);
  EXPECT_EQ(buffer->Grow(1024), 0u);
  EXPECT_EQ(buffer->GetData(), block);
  EXPECT_EQ(buffer->GetAllocated(), 1024);
}

TEST(GrowBuffer, FixedPieceTakesExactlyItsSize) {
  CKRVGrowBuffer fixed;
  ASSERT_EQ(fixed.InitFixed(), 0u);
  EXPECT_EQ(fixed.GetAllocated(), GROW_BUFFER_FIXED_PIECE);
  // The two appends fill the piece exactly: 65000 + 404 = 65404. The one byte after that is
  // refused and does not change the used size.
  EXPECT_EQ(fixed.AppendZeros(65000), 0u);
  EXPECT_EQ(fixed.AppendZeros(404), 0u);
  EXPECT_EQ(fixed.GetUsed(), 65404);
  const uint8_t one = 1;
  EXPECT_EQ(fixed.AppendBytes(&one, 1), MSG_OUT_OF_MEMORY);
  EXPECT_EQ(fixed.GetUsed(), 65404);
}

TEST(GrowBuffer, PadToEvenAddsAtMostOneZero) {
  auto buffer = Growing();
  ASSERT_EQ(buffer->AppendBytes("abcd", 4), 0u);
  // The argument is the offset from which evenness is counted. From 0 the four bytes are even and
  // nothing is added; from 1 there are three, so one zero follows and the used size becomes 5.
  EXPECT_EQ(buffer->PadToEven(0), 0u);
  EXPECT_EQ(buffer->GetUsed(), 4);
  EXPECT_EQ(buffer->PadToEven(1), 0u);
  EXPECT_EQ(Bytes(*buffer), std::string("abcd\0", 5));
}

TEST(GrowBuffer, AppendOdsByTable) {
  auto buffer = Growing();
  uint8_t raw[12];
  for (int i = 0; i < 12; ++i) raw[i] = static_cast<uint8_t>(i + 1);
  EXPECT_EQ(buffer->AppendOds(482, raw), 0u);  // own table: copied raw
  EXPECT_EQ(Bytes(*buffer), std::string(reinterpret_cast<char*>(raw), 12));
  // An unlisted type counts as success but appends nothing, so a caller cannot tell it from the
  // status.
  EXPECT_EQ(buffer->AppendOds(1000, raw), 0u);  // listed nowhere: nothing
  EXPECT_EQ(buffer->GetUsed(), 12);

  const uint16_t word = 0x1234;
  EXPECT_EQ(buffer->AppendOds(ODS_WORD, &word), 0u);
  EXPECT_EQ(Bytes(*buffer).substr(12), std::string("\x34\x12", 2));

  ODS_TEXT_RECORD text{{0xFF85, 8}, 0x0A000001};
  // The eight bytes land on offsets 2 to 9, inside the 14 already used, so the used size does not
  // move.
  EXPECT_EQ(buffer->WriteOdsAt(2, ODS_TEXT, &text), 0u);  // platform type, in place
  EXPECT_EQ(buffer->GetUsed(), 14);
  EXPECT_EQ(Bytes(*buffer).substr(2, 8), std::string("\x85\xFF\x08\x00\x01\x00\x00\x0A", 8));
}

TEST(GrowBuffer, AppendsNulSeparatedTextAsLines) {
  // A NUL ends a line and becomes CR LF. Text after the last NUL is kept without a line end, and
  // empty input gives empty output.
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {std::string("a\0bc\0", 5), "a\r\nbc\r\n"},
      {std::string("a\0b", 3), "a\r\nb"},
      {"", ""},
  };
  for (const auto& c : cases) {
    auto buffer = Growing();
    EXPECT_EQ(AppendLinesToBuffer(c.in.data(), static_cast<uint32_t>(c.in.size()), buffer.get()), 0u);
    EXPECT_EQ(Bytes(*buffer), c.out);
  }
}

TEST(OdsLengths, OwnTableAndPlatformNeverOverlap) {
  InitOdsLengthTable();
  // The second call checks that setting up the table again does no harm.
  InitOdsLengthTable();
  // The counters are 32 bits wide because a 16-bit one would wrap at 0xFFFF and the second loop
  // would not end.
  for (uint32_t type = 0; type <= ODS_LAST_PLATFORM_TYPE; ++type) EXPECT_EQ(OwnOdsLength(static_cast<uint16_t>(type)), 0);
  for (uint32_t type = ODS_LAST_PLATFORM_TYPE + 1; type <= 0xFFFF; ++type)
    EXPECT_EQ(OdsLength(static_cast<uint16_t>(type)), 0) << type;
  const struct {
    uint16_t type, length;
  } known[] = {{482, 12}, {631, 26}, {672, 80}, {742, 14}, {767, 28}, {1033, 16}, {1000, 0}, {2000, 0}};
  for (const auto& k : known) EXPECT_EQ(OdsStructureLength(k.type), k.length) << k.type;
  // The same lookup also answers for platform types, so callers need not know which table lists a
  // type.
  EXPECT_EQ(OdsStructureLength(ODS_BUTTON), 16);
}

}  // namespace

// Run-length coded bitmap rows: the four control forms, runs cut at the row's end, and
// damaged segments that stop without reading past their bytes.
#include <gtest/gtest.h>

#include <vector>

#include "damage_mutator.h"
#include "render/objects/BitmapRunLength.h"

namespace {

using Rows = std::vector<std::vector<uint8_t>>;

Rows Expand(uint16_t width, const std::vector<uint8_t>& data, const std::vector<uint8_t>& patterns = {},
            bool* ok = nullptr) {
  CKRVBitmapRowDecoder decoder(width, patterns.data(), static_cast<uint32_t>(patterns.size()));
  Rows rows;
  const bool expanded = decoder.Expand(data.data(), static_cast<uint32_t>(data.size()), [&](const uint8_t* row) {
    rows.emplace_back(row, row + decoder.GetStride());
  });
  if (ok) *ok = expanded;
  return rows;
}

// A pattern table of two entries, 24 bytes apart: 0..7 and 10..17.
std::vector<uint8_t> TwoPatterns() {
  std::vector<uint8_t> table(48, 0xEE);
  for (uint8_t i = 0; i < 8; ++i) {
    table[i] = i;
    table[24 + i] = static_cast<uint8_t>(10 + i);
  }
  return table;
}

TEST(BitmapRunLength, EachControlFormGivesItsPixels) {
  const struct {
    const char* form;
    uint16_t width;
    std::vector<uint8_t> data;
    std::vector<uint8_t> row;
  } cases[] = {
      {"literal", 3, {0x03, 7, 8, 9}, {7, 8, 9, 0}},
      {"short repeat", 5, {0xC5, 4}, {4, 4, 4, 4, 4, 0, 0, 0}},
      {"long repeat", 300, {0x81, 0x2C, 6}, std::vector<uint8_t>(300, 6)},
      {"pattern", 16, {0x40, 2, 1}, {10, 11, 12, 13, 14, 15, 16, 17, 10, 11, 12, 13, 14, 15, 16, 17}},
      {"mixed", 6, {0x02, 1, 2, 0xC4, 9}, {1, 2, 9, 9, 9, 9, 0, 0}},
  };
  for (const auto& c : cases) {
    bool ok = false;
    const Rows rows = Expand(c.width, c.data, TwoPatterns(), &ok);
    EXPECT_TRUE(ok) << c.form;
    ASSERT_EQ(rows.size(), 1u) << c.form;
    EXPECT_EQ(rows[0], c.row) << c.form;
  }
}

TEST(BitmapRunLength, RunsStopAtTheRowsEnd) {
  // A repeat of 10 into rows of 4 fills one row; the next control starts the second row.
  const Rows rows = Expand(4, {0xCA, 5, 0x04, 1, 2, 3, 4});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<uint8_t>{5, 5, 5, 5}));
  EXPECT_EQ(rows[1], (std::vector<uint8_t>{1, 2, 3, 4}));
  // A pattern run longer than the row stops with it.
  EXPECT_EQ(Expand(4, {0x40, 9, 0}, TwoPatterns()).size(), 1u);
}

TEST(BitmapRunLength, DamagedSegmentsStop) {
  const struct {
    const char* damage;
    std::vector<uint8_t> data;
  } cases[] = {
      {"literal past the data", {0x05, 1, 2}},
      {"pattern outside the table", {0x40, 1, 2}},
      {"repeat without its byte", {0xC3}},
      {"long repeat without its bytes", {0x80, 1}},
  };
  for (const auto& c : cases) {
    bool ok = true;
    EXPECT_TRUE(Expand(8, c.data, TwoPatterns(), &ok).empty()) << c.damage;
    EXPECT_FALSE(ok) << c.damage;
  }
  // Random damage never reads past the segment or the pattern table (sanitizer build).
  const damage::Bytes valid{0x02, 1, 2, 0xC4, 9, 0x40, 3, 1, 0x81, 0x00, 7};
  const std::vector<uint8_t> patterns = TwoPatterns();
  damage::ForEachDamage(valid, [&](const damage::Bytes& bytes) { Expand(13, bytes, patterns); });
}

}  // namespace

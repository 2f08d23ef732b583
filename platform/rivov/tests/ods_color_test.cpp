// ColorToIndex: colour words keep their palette index; RGB values take the nearest.
// ColorOfIndex: the palette colour of an index.
#include <gtest/gtest.h>

#include <utility>

#include "rivov/ods.h"

namespace {

TEST(OdsColorTest, WordsAndRgbValuesGiveTheirPaletteIndex) {
  struct Case {
    uint32_t color;
    uint16_t index;
  };
  const Case cases[] = {
      {0x0001, 1},                      // white, as a stored colour word
      {0x1205, 5},                      // attribute bits above the index are ignored
      {0x00FF, 255},                    // "no colour" stays
      {COLOR_RGB(0, 0, 0), 0},          // black
      {COLOR_RGB(255, 0, 0), 2},        // red
      {COLOR_RGB(192, 192, 192), 15},   // silver
      {COLOR_RGB(250, 250, 250), 47},   // nearer to F7F7F7 than to white
      {COLOR_RGB(1, 1, 0x7F), 10},      // nearest to dark blue
  };
  for (const Case& c : cases) EXPECT_EQ(ColorToIndex(c.color), c.index) << std::hex << c.color;
}

TEST(OdsColorTest, IndexesGiveTheirPaletteColour) {
  const std::pair<uint16_t, uint32_t> cases[] = {{2, 0x0000FF}, {15, 0xC0C0C0}, {100, 0x00E100},
                                                 {223, 0x2F2F2F}, {239, 0x000000}, {240, 0}, {255, 0}};
  for (const auto& [index, color] : cases) EXPECT_EQ(ColorOfIndex(index), color) << index;
}

}  // namespace

// The corner pictures of field boxes by data type, flags and list flags.
#include <gtest/gtest.h>

#include "render/objects/FieldPictures.h"

namespace {

// Runs ChooseFieldPictures over a table of inputs and compares both corner pictures and the pen
// colour with each row. Many rows differ from a neighbour in one input, which shows what decides
// the choice: for type 0x0500, flags 0x80 give 624 at the bottom right, 0x84 give 612 and 0x94
// give 620. In the last row 0x0014 & 0xFF8A is 0, so it ends with the same pictures as plain text.
TEST(FieldPictures, TableOfDataTypesAndFlags) {
  const struct {
    const char* field;
    uint16_t dataType, flags;
    bool extended;
    uint32_t listFlags;
    uint16_t topLeft, bottomRight;
    uint8_t pen;
  } cases[] = {
      {"rich text lite", 0x0601, 0x80, false, 0, 629, 607, 14},
      {"rich text", 0x0700, 0x80, false, 0, 629, 600, 14},
      {"other large type", 0x0900, 0x80, false, 0, 0, 0, 14},
      {"names", 0x0500, 0x84, false, 0, 629, 612, 14},
      {"readers", 0x0500, 0x94, false, 0, 629, 620, 14},
      {"password", 0x0500, 0x2080, false, 0, 630, 618, 2},
      {"text", 0x0500, 0x80, false, 0, 629, 624, 14},
      {"checkbox", 0x0500, 0x4280, false, 0, 602, 0, 14},
      {"radio buttons", 0x0500, 0x8280, false, 0, 619, 0, 14},
      {"keyword of another kind", 0x0500, 0x2280, false, 0, 630, 618, 2},
      {"combobox", 0x0500, 0x0280, true, 0x40000000, 0, 603, 14},
      {"listbox", 0x0500, 0x0280, true, 0x80000000, 0, 610, 14},
      {"plain list", 0x0500, 0x0280, true, 0, 629, 624, 14},
      {"dialog list", 0x0500, 0x0280, false, 0, 629, 622, 14},
      {"formula", 1, 0x80, false, 0, 629, 621, 14},
      {"formula 25", 25, 0x80, false, 0, 629, 621, 14},
      {"small type", 7, 0x80, false, 0, 0, 0, 14},
      {"time", 0x0300, 0x80, false, 0, 629, 617, 14},
      {"number", 0x0400, 0x80, false, 0, 629, 606, 14},
      // Without the form bit only bits 0xFF8A count: 0x0004 and 0x0010 are dropped.
      {"older flags", 0x0500, 0x0014, false, 0, 629, 624, 14},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the printed field
  // name tells which row failed.
  for (const auto& c : cases) {
    const FieldPictureChoice choice = ChooseFieldPictures(c.dataType, c.flags, c.extended, c.listFlags);
    EXPECT_EQ(choice.topLeft, c.topLeft) << c.field;
    EXPECT_EQ(choice.bottomRight, c.bottomRight) << c.field;
    EXPECT_EQ(choice.penColour, c.pen) << c.field;
  }
}

}  // namespace

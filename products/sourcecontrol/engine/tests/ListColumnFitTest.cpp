// Fitting a list's columns into its width: widths kept when they fit, else the yielding
// column narrowed first, then the widest cut to one common width that fills the room.
#include <gtest/gtest.h>

#include "engine/dialogs/ListColumnFit.h"

namespace {

TEST(ListColumnFit, AYieldingColumnGivesWayFirstThenTheWidest) {
  const struct {
    std::vector<int> wanted;
    int available;
    int yielding, least;
    std::vector<int> widths;
  } cases[] = {
      {{80, 40, 120}, 300, -1, 0, {80, 40, 120}},    // they fit
      {{80, 40, 120}, 240, -1, 0, {80, 40, 120}},    // exactly
      {{80, 40, 400}, 300, -1, 0, {80, 40, 180}},    // the one wide column takes the rest
      {{200, 40, 400}, 300, -1, 0, {130, 40, 130}},  // two share it
      {{50, 50, 50}, 90, -1, 0, {30, 30, 30}},
      {{50, 50}, 0, -1, 0, {0, 0}},
      {{}, 100, -1, 0, {}},
      {{140, 140, 400}, 340, 2, 50, {140, 140, 60}},    // the yielding column gives the shortfall
      {{140, 140, 400}, 300, 2, 50, {125, 125, 50}},    // down to its least, then the others
      {{140, 140, 30}, 250, 2, 50, {110, 110, 30}},     // already below its least: kept
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitColumnWidths(c.wanted, c.available, c.yielding, c.least), c.widths) << c.available;
}

}  // namespace

// The default paragraph style: left-aligned, single spacing, one-inch left and
// first-line margins, no tabs.
#include "rivov/compound_text.h"

namespace {
constexpr uint16_t kOneInch = 1440;  // twips
}

RIVOV_API void CompoundTextStyleInit(COMPOUNDSTYLE* style) {
  if (style == nullptr) return;
  *style = COMPOUNDSTYLE{};
  style->JustifyMode = PARAGRAPH_JUSTIFY_LEFT;
  style->LeftMargin = kOneInch;
  style->FirstLineMargin = kOneInch;
}

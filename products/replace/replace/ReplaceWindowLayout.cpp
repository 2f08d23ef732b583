// The replace window's rectangles.
#include "replace/ReplaceWindowLayout.h"

// Computes the window's boxes from the input alone, keeping no state. With a preview, it and the
// editor each get half the height left over; an odd pixel lost in the division widens the gap
// above the buttons. For height 400, top 0, label 15 and buttons 25, half is 325 / 2 = 162, the
// editor spans 191 to 353 and the buttons start at 368.
ReplaceLayout ComputeReplaceLayout(const ReplaceLayoutInput& in) {
  constexpr int m = REPLACE_LAYOUT_MARGIN;
  ReplaceLayout layout{};
  const int inner = in.width - 2 * m;
  if (in.preview) {
    const int half = (in.height - in.labelHeight - in.buttonHeight - in.top - REPLACE_LAYOUT_PREVIEW_GAPS) / 2;
    layout.preview = {m, m, inner, half};
    layout.location = {m, half + 2 * m, inner - in.replaceLabelWidth - m, in.labelHeight};
    layout.replaceLabel = {in.width - in.replaceLabelWidth - m, half + 2 * m, in.replaceLabelWidth, in.labelHeight};
    layout.editor = {m, in.labelHeight + half + 2 * m, inner, half};
  } else {
    layout.location = {m, m, inner - in.replaceLabelWidth - m, in.labelHeight};
    layout.replaceLabel = {in.width - in.replaceLabelWidth - m, m, in.replaceLabelWidth, in.labelHeight};
    layout.editor = {m, in.labelHeight + m, inner,
                     in.height - in.labelHeight - in.buttonHeight - in.top - REPLACE_LAYOUT_EDITOR_GAPS};
  }
  const int y = in.height - in.top - in.buttonHeight - m;
  const int w = in.buttonWidth;
  const int xs[SLOT_COUNT] = {m, w + 2 * m, 2 * w + 3 * m, in.width - 2 * w - 2 * m, in.width - w - m};
  for (int slot = 0; slot < SLOT_COUNT; ++slot) layout.buttons[slot] = {xs[slot], y, w, in.buttonHeight};
  return layout;
}

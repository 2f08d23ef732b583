// The progress window's rectangles.
#include "dialogs/ProgressWindowLayout.h"

namespace {

// Pixels: the places of the top three controls, the bar's height, what the log leaves
// below itself and the controls' distance from the right and bottom edges.
constexpr int MESSAGE_X = 9, MESSAGE_Y = 4, MESSAGE_WIDTH_CUT = 8;
constexpr int BAR_X = 8, BAR_Y = 24, BAR_HEIGHT = 14;
constexpr int LOG_X = 10, LOG_Y = 45, LOG_HEIGHT_CUT = 80;
constexpr int WIDTH_CUT = 18;
constexpr int BUTTON_BOTTOM_GAP = 3;
constexpr int NEXT_RIGHT_GAP = 22, COPY_RIGHT_GAP = 8, CLOSE_RIGHT_GAP = 3;

}  // namespace

ProgressLayout ComputeProgressLayout(const ProgressLayoutInput& in) {
  const int width = in.right - in.left;
  const int bw = in.buttonWidth;
  const int bh = in.buttonHeight;
  const int buttonY = in.bottom - bh - BUTTON_BOTTOM_GAP;
  ProgressLayout layout{};
  layout.message = {MESSAGE_X, MESSAGE_Y, width - MESSAGE_WIDTH_CUT, in.labelHeight};
  layout.bar = {BAR_X, in.top + BAR_Y, width - WIDTH_CUT, BAR_HEIGHT};
  layout.log = {LOG_X, in.top + LOG_Y, width - WIDTH_CUT, in.bottom - 2 * in.top - LOG_HEIGHT_CUT};
  layout.nextDatabase = {in.right - 3 * bw - NEXT_RIGHT_GAP, buttonY, bw, bh};
  layout.copyLog = {in.right - 2 * bw - COPY_RIGHT_GAP, buttonY, bw, bh};
  layout.close = {in.right - bw - CLOSE_RIGHT_GAP, buttonY, bw, bh};
  return layout;
}

// Where the replace window's controls go for a client size: the preview (when there is
// one) and the editor share the height above the button row, each under or over the
// location label.
#pragma once

// The margin and gaps of the layout, in pixels.
constexpr int REPLACE_LAYOUT_MARGIN = 7;
constexpr int REPLACE_LAYOUT_PREVIEW_GAPS = 35;
constexpr int REPLACE_LAYOUT_EDITOR_GAPS = 28;
// The minimum tracking size: five button widths and this much, by this height.
constexpr int REPLACE_MIN_TRACK_EXTRA = 55;
constexpr int REPLACE_MIN_TRACK_HEIGHT = 150;

// What the layout depends on: the client area, the sizes measured at start and the width
// of the replacement label.
struct ReplaceLayoutInput {
  int width, height, top;
  int labelHeight, buttonWidth, buttonHeight, replaceLabelWidth;
  bool preview;
};

struct LayoutBox {
  int x, y, width, height;
  bool operator==(const LayoutBox&) const = default;
};

// The buttons in their order from the left.
enum ReplaceButtonSlot { SLOT_FIND_NEXT, SLOT_REPLACE, SLOT_REPLACE_ALL, SLOT_SKIP_NOTE, SLOT_CANCEL, SLOT_COUNT };

struct ReplaceLayout {
  LayoutBox preview;  // empty without a preview
  LayoutBox location;
  LayoutBox replaceLabel;
  LayoutBox editor;
  LayoutBox buttons[SLOT_COUNT];
};

ReplaceLayout ComputeReplaceLayout(const ReplaceLayoutInput& in);

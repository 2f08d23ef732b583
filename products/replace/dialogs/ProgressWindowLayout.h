// Where the progress window's controls go for a client rectangle: the message line, the
// bar and the log from the top, the three buttons along the bottom right.
#pragma once
#include "replace/ReplaceWindowLayout.h"

// What the layout depends on: the client rectangle and the sizes measured at the first
// layout (the "Copy Log" button, the message line's height).
struct ProgressLayoutInput {
  int left, top, right, bottom;
  int buttonWidth, buttonHeight, labelHeight;
};

struct ProgressLayout {
  LayoutBox message;
  LayoutBox bar;
  LayoutBox log;
  LayoutBox nextDatabase;  // its position only; the button keeps its size
  LayoutBox copyLog;
  LayoutBox close;
};

ProgressLayout ComputeProgressLayout(const ProgressLayoutInput& in);

// The header a pane shows over the elements of one design-element kind: its label and the
// cell of the tree's image strip drawn in front of it and of its elements.
#pragma once
#include "core/design/DesignElementKind.h"

// Image-strip cells of the nodes that are not headers.
enum : int {
  HOLB_ICON_DATABASE = 13,
  HOLB_ICON_TEMPLATE = 14,
  HOLB_ICON_LINKED_ACTION = 31,
  HOLB_ICON_ACTION = 32,
};

struct KindHeader {
  const char* label;
  int icon;
};

// Kinds the table does not name get "Unknowns".
const KindHeader& KindHeaderOf(DesignElementKind kind);

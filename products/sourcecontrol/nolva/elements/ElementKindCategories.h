// The plural name of each design-element kind under which the categorised tree groups its
// elements (kinds 0 to 44; the root's picture beside the kinds' in the same strip).
#pragma once
#include "core/design/DesignElementKind.h"

// The category's name; "Unknowns" for a kind without one or above 44.
const char* ElementKindCategoryName(DesignElementKind kind);

// The picture of the tree's root (the database) in the element-kind strips.
constexpr int ELEMENT_ROOT_IMAGE = 13;

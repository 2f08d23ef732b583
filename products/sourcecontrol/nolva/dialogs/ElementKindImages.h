// The picture of each design-element kind in the element-kind strips of the library's
// lists (kinds 0 to 44; the indexes are fixed by the strips' layout).
#pragma once
#include "core/design/DesignElementKind.h"

// The kind's image; a kind above 44 shows the "unknown" image 22.
int ElementKindImage(DesignElementKind kind);

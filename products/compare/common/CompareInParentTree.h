// The interactive comparison of two open notes that the compare application and the
// compare menu add-in both run: a session of its own shows the pair until the user closes
// it. The notes stay the caller's.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Either note may be null (that side is missing), not both; captions are LMBCS and may be
// null. The status of building the root pair (the window shows only when it is 0).
KRVSTATUS CompareInParentTree(NOTEHANDLE leftNote, NOTEHANDLE rightNote, const char* leftCaption,
                              const char* rightCaption);

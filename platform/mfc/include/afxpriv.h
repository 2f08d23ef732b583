// The framework's private messages: idle processing of modal loops and control bars, and
// the layout of bars along their parent's edges (MFC values).
#pragma once
#include "winuser.h"

#define WM_SIZEPARENT 0x0361
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_KICKIDLE 0x036A
#define MSGF_DIALOGBOX 0

// WM_SIZEPARENT's record: the area still free, and the deferred moves of the bars.
struct AFX_SIZEPARENTPARAMS {
  HDWP hDWP;
  RECT rect;
  SIZE sizeTotal;
  BOOL bStretch;
};

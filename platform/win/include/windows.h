// The Windows API as the suite's code sees it: includes every header of the substitute.
// Drawing (wingdi.h) and windowing (winuser.h) come from the layers above when linked.
#pragma once

#include "minwindef.h"
#include "windef.h"
#include "winerror.h"
#include "errhandlingapi.h"
#include "libloaderapi.h"
#include "winnls.h"
#include "winbase.h"
#include "handleapi.h"
#include "synchapi.h"
#include "processthreadsapi.h"
#include "sysinfoapi.h"
#include "winreg.h"
#include "fileapi.h"
#include "heapapi.h"
#include "shellapi.h"
#include "winclipboard.h"
#include "objbase.h"

#if __has_include(<wingdi.h>)
#include <wingdi.h>
#endif
#if __has_include(<winuser.h>)
#include <winuser.h>
#endif

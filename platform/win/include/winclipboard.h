// The clipboard: an in-process store of data by format. Text put in one text format can
// be read in the other (UTF-16 and the ANSI code page), as Windows converts them.
#pragma once
#include "minwindef.h"
#include "win/api.h"
#include "errhandlingapi.h"

// Standard formats (Windows values).
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_UNICODETEXT 13

// Open before emptying, setting or reading; one thread at a time holds it open.
WINBASEAPI BOOL OpenClipboard(HWND owner);
WINBASEAPI BOOL CloseClipboard(void);
WINBASEAPI BOOL EmptyClipboard(void);

// SetClipboardData takes ownership of a GlobalAlloc block; GetClipboardData's block
// stays owned by the clipboard.
WINBASEAPI HANDLE SetClipboardData(UINT format, HANDLE data);
WINBASEAPI HANDLE GetClipboardData(UINT format);
WINBASEAPI BOOL IsClipboardFormatAvailable(UINT format);

#ifdef __cplusplus
#include <functional>
#include <string>
namespace win {
// Called with the UTF-16 text whenever text is set, so a user-interface layer can pass it
// on to the desktop's clipboard.
WIN_EXPORT void SetClipboardTextSink(std::function<void(const std::u16string&)> sink);
}  // namespace win
#endif

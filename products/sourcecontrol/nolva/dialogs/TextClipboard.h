// Text put on the clipboard by the library's dialogs: UTF-16 for list rows, 8-bit text in
// the platform's native character set for the Info dialog; a failure shows "Could not copy".
#pragma once
#include <string>

#include "core/string/KRVString.h"
#include "windef.h"

// True once the text is on the clipboard; false after the failure message was shown.
bool CopyWideTextToClipboard(HWND owner, const std::u16string& text);
bool CopyNativeTextToClipboard(HWND owner, const CKRVString& text);

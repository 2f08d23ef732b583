// Profile (ini) files: the Windows profile calls over UTF-8 text files. Names compare
// without ASCII case; a file named without a folder lives in the Windows folder.
#pragma once
#include "minwindef.h"
#include "win/api.h"
#include "errhandlingapi.h"

// A value's text, or the default; a null section lists the sections, a null key the keys
// of the section (each NUL-terminated, then a final NUL). Returns the characters copied.
WINBASEAPI DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR out, DWORD size,
                                          LPCWSTR fileName);
// The value's leading decimal (or 0x hexadecimal) number; the default when the key is missing.
WINBASEAPI UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName);
// Writes a value, creating the file and the section; a null value deletes the key, a null
// key the whole section.
WINBASEAPI BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);

// Profile (ini) files, system messages and movable memory blocks. Profile files are UTF-8
// text; names compare without ASCII case; a file named without a folder lives in the
// Windows folder.
#pragma once
#include <cstdarg>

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

// Messages of the system table (Windows error codes, including the Internet errors),
// or of a given format text, with %1..%99 inserts ("%1!d!" takes a printf conversion),
// %n a line break, %% a percent sign, %0 the end without a line break.
#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF
WINBASEAPI DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer,
                                DWORD size, va_list* arguments);

// Memory blocks handed between calls (clipboard data, FormatMessage buffers). Handles are
// the blocks' addresses; locking returns the same address.
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define LMEM_FIXED 0x0000
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
typedef HANDLE HLOCAL;
WINBASEAPI HGLOBAL GlobalAlloc(UINT flags, SIZE_T size);
WINBASEAPI LPVOID GlobalLock(HGLOBAL memory);
WINBASEAPI BOOL GlobalUnlock(HGLOBAL memory);
WINBASEAPI SIZE_T GlobalSize(HGLOBAL memory);
WINBASEAPI HGLOBAL GlobalFree(HGLOBAL memory);
WINBASEAPI HLOCAL LocalAlloc(UINT flags, SIZE_T size);
WINBASEAPI HLOCAL LocalFree(HLOCAL memory);

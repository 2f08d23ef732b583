// Files and folders by Windows path ("\" or "/"), with Windows last-error codes, and
// temporary file names.
#pragma once
#include "minwindef.h"
#include "win/api.h"
#include "errhandlingapi.h"

// Attributes (Windows values).
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

// Existence and kind: INVALID_FILE_ATTRIBUTES with the last error when missing.
WINBASEAPI DWORD GetFileAttributesW(LPCWSTR path);

// Whole files: delete, copy (failing when the target exists if asked), move or rename.
WINBASEAPI BOOL DeleteFileW(LPCWSTR path);
WINBASEAPI BOOL CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL failIfExists);
WINBASEAPI BOOL MoveFileW(LPCWSTR existing, LPCWSTR target);
WINBASEAPI BOOL MoveFileExW(LPCWSTR existing, LPCWSTR target, DWORD flags);

// Folders. A new folder is readable by everyone; given any `security`, only its owner can
// use it (whatever descriptor the attributes hold, which is not read).
typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;
WINBASEAPI BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
WINBASEAPI BOOL RemoveDirectoryW(LPCWSTR path);

// Temporary files: the folder (ending in a separator) and a unique file made in it,
// "<folder>/<3 characters of prefix><hex number>.tmp"; a non-zero number only names it.
WINBASEAPI DWORD GetTempPathW(DWORD size, LPWSTR buffer);
WINBASEAPI UINT GetTempFileNameW(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR out);

// Folder listings with "*" and "?" patterns in the last path component.
typedef struct _FILETIME { DWORD dwLowDateTime; DWORD dwHighDateTime; } FILETIME, *LPFILETIME;
typedef struct _WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
} WIN32_FIND_DATAW, *LPWIN32_FIND_DATAW;
WINBASEAPI HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
WINBASEAPI BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data);
WINBASEAPI BOOL FindClose(HANDLE find);

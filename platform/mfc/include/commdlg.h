// Common dialogs: choosing a file to open or to save as, and choosing a font. Both go
// through the box service (afxbox.h): tests answer them from a script, a display shows
// them as Qt's dialogs.
#pragma once
#include "wingdi.h"
#include "winuser.h"

// File dialog flags, with the original's values (stored files do not hold them).
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000

// Font dialog flags, with the original's values.
#define CF_SCREENFONTS 0x00000001
#define CF_INITTOLOGFONTSTRUCT 0x00000040
#define CF_EFFECTS 0x00000100
#define CF_LIMITSIZE 0x00002000
#define CF_FORCEFONTEXIST 0x00010000
#define CF_NOSCRIPTSEL 0x00800000
#define CF_NOVERTFONTS 0x01000000

// Why the last common dialog failed (CommDlgExtendedError); 0 after a Cancel.
#define CDERR_STRUCTSIZE 0x0001
#define FNERR_BUFFERTOOSMALL 0x3003

// A file dialog's request and answer. The filter is pairs of description and patterns
// ("*.nsf;*.ntf"), each NUL-terminated, ended by an empty description.
typedef struct tagOFNW {
  DWORD lStructSize;
  HWND hwndOwner;
  LPCWSTR lpstrFilter;
  DWORD nFilterIndex;  // 1-based
  LPWSTR lpstrFile;    // initial name in, the full path out
  DWORD nMaxFile;      // units of lpstrFile, the NUL included
  LPWSTR lpstrFileTitle;  // optional: the file name without its folder
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;     // where the file name starts in lpstrFile
  WORD nFileExtension;  // where its extension starts (0: none)
  LPCWSTR lpstrDefExt;  // added when the chosen name has no extension
} OPENFILENAMEW, *LPOPENFILENAMEW;
typedef OPENFILENAMEW OPENFILENAME;
typedef LPOPENFILENAMEW LPOPENFILENAME;

// A font dialog's request and answer.
typedef struct tagCHOOSEFONTW {
  DWORD lStructSize;
  HWND hwndOwner;
  LPLOGFONTW lpLogFont;  // read with CF_INITTOLOGFONTSTRUCT; written on OK only
  INT iPointSize;        // out: tenths of a point
  DWORD Flags;
  COLORREF rgbColors;    // in and out with CF_EFFECTS
  INT nSizeMin;          // points, with CF_LIMITSIZE
  INT nSizeMax;
} CHOOSEFONTW, *LPCHOOSEFONTW;
typedef CHOOSEFONTW CHOOSEFONT;
typedef LPCHOOSEFONTW LPCHOOSEFONT;

// Each answers TRUE when the user chose, FALSE on Cancel or failure.
BOOL GetOpenFileNameW(LPOPENFILENAMEW request);
BOOL GetSaveFileNameW(LPOPENFILENAMEW request);
BOOL ChooseFontW(LPCHOOSEFONTW request);
DWORD CommDlgExtendedError();
inline BOOL GetOpenFileName(LPOPENFILENAMEW request) { return GetOpenFileNameW(request); }
inline BOOL GetSaveFileName(LPOPENFILENAMEW request) { return GetSaveFileNameW(request); }
inline BOOL ChooseFont(LPCHOOSEFONTW request) { return ChooseFontW(request); }

// Code pages and locale information. The ANSI code page (CP_ACP) is the machine's
// native character set, Windows-1252 unless the platform settings choose another.
#pragma once
#include "minwindef.h"
#include "win/api.h"
#include "errhandlingapi.h"

// Code page numbers (Windows values).
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

// Conversion flags accepted (and ignored where the conversion has no choice to make).
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400

// Locales and the information asked of them.
typedef DWORD LCID;
typedef DWORD LCTYPE;
typedef WORD LANGID;
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
#define PRIMARYLANGID(l) ((WORD)(l) & 0x3ff)
#define SUBLANGID(l) ((WORD)(l) >> 10)
#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define LANG_JAPANESE 0x11
#define SUBLANG_DEFAULT 0x01
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_IDEFAULTCODEPAGE 0x0000000B
#define LOCALE_SDECIMAL 0x0000000E
#define LOCALE_STHOUSAND 0x0000000F
#define LOCALE_SENGLANGUAGE 0x00001001
#define LOCALE_IDEFAULTANSICODEPAGE 0x00001004
#define LOCALE_SISO639LANGNAME 0x00000059

// Text conversion; a length of -1 means NUL-terminated (the NUL is converted and counted),
// an output size of 0 asks for the size needed.
WINBASEAPI int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR out, int outSize);
WINBASEAPI int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int length, LPSTR out, int outSize,
                                   LPCSTR defaultChar, LPBOOL usedDefault);

// The machine's code pages and language.
WINBASEAPI UINT GetACP(void);
WINBASEAPI UINT GetOEMCP(void);
WINBASEAPI LANGID GetUserDefaultLangID(void);
WINBASEAPI LANGID GetSystemDefaultLangID(void);
WINBASEAPI LCID GetUserDefaultLCID(void);
WINBASEAPI int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR out, int outSize);

#ifdef __cplusplus
#include <string>
#include <string_view>
namespace win {
// Chooses the ANSI code page (a platform setting); 1252 by default.
WIN_EXPORT void SetAnsiCodePage(UINT codePage);
// Whole-text conversions; characters the code page lacks become "?".
WIN_EXPORT std::string FromWide(UINT codePage, std::u16string_view text);
WIN_EXPORT std::u16string ToWide(UINT codePage, std::string_view text);
}  // namespace win
#endif

// Internet access: HTTP and FTP sessions, connections and requests as handles, with the
// Windows numbers for options, flags, queries and errors (ERROR_INTERNET_* in winerror.h,
// whose texts FormatMessage gives). Transfers run through libcurl; certificates are
// always verified, HTTP is spoken as HTTP/1.1 and redirects are followed.
#pragma once
#include "minwindef.h"
#include "win/api.h"
#include "errhandlingapi.h"
#include "fileapi.h"

typedef void* HINTERNET;
typedef WORD INTERNET_PORT;

// Access types of InternetOpen (every one takes proxies from the environment).
#define INTERNET_OPEN_TYPE_PRECONFIG 0
#define INTERNET_OPEN_TYPE_DIRECT 1
#define INTERNET_OPEN_TYPE_PROXY 3

// Services of InternetConnect, and default ports.
#define INTERNET_SERVICE_FTP 1
#define INTERNET_SERVICE_HTTP 3
#define INTERNET_INVALID_PORT_NUMBER 0
#define INTERNET_DEFAULT_FTP_PORT 21
#define INTERNET_DEFAULT_HTTP_PORT 80
#define INTERNET_DEFAULT_HTTPS_PORT 443

// Flags (accepted; only SECURE and PASSIVE change what is done).
#define INTERNET_FLAG_RELOAD 0x80000000
#define INTERNET_FLAG_EXISTING_CONNECT 0x20000000
#define INTERNET_FLAG_PASSIVE 0x08000000
#define INTERNET_FLAG_NO_CACHE_WRITE 0x04000000
#define INTERNET_FLAG_SECURE 0x00800000
#define INTERNET_FLAG_KEEP_CONNECTION 0x00400000
#define INTERNET_FLAG_NO_AUTO_REDIRECT 0x00200000

// Options: time-outs in milliseconds (a transfer is bounded by their sum as well).
#define INTERNET_OPTION_CONNECT_TIMEOUT 2
#define INTERNET_OPTION_SEND_TIMEOUT 5
#define INTERNET_OPTION_RECEIVE_TIMEOUT 6
#define INTERNET_OPTION_RESET_URLCACHE_SESSION 60

// Queries of HttpQueryInfo; with the number flag the answer is a DWORD.
#define HTTP_QUERY_STATUS_CODE 19
#define HTTP_QUERY_STATUS_TEXT 20
#define HTTP_QUERY_FLAG_NUMBER 0x20000000

// Schemes of InternetCrackUrl.
typedef enum {
  INTERNET_SCHEME_UNKNOWN = -1,
  INTERNET_SCHEME_DEFAULT = 0,
  INTERNET_SCHEME_FTP,
  INTERNET_SCHEME_GOPHER,
  INTERNET_SCHEME_HTTP,
  INTERNET_SCHEME_HTTPS,
  INTERNET_SCHEME_FILE,
  INTERNET_SCHEME_NEWS,
  INTERNET_SCHEME_MAILTO,
  INTERNET_SCHEME_SOCKS,
  INTERNET_SCHEME_JAVASCRIPT,
  INTERNET_SCHEME_VBSCRIPT,
  INTERNET_SCHEME_RES,
} INTERNET_SCHEME;

// The parts of a URL: for each, a null pointer with a non-zero length asks for a pointer
// into the URL; a buffer receives a copy (its length in characters, then the copied length).
typedef struct {
  DWORD dwStructSize;
  LPWSTR lpszScheme;
  DWORD dwSchemeLength;
  INTERNET_SCHEME nScheme;
  LPWSTR lpszHostName;
  DWORD dwHostNameLength;
  INTERNET_PORT nPort;
  LPWSTR lpszUserName;
  DWORD dwUserNameLength;
  LPWSTR lpszPassword;
  DWORD dwPasswordLength;
  LPWSTR lpszUrlPath;
  DWORD dwUrlPathLength;
  LPWSTR lpszExtraInfo;
  DWORD dwExtraInfoLength;
} URL_COMPONENTSW, *LPURL_COMPONENTSW;

// Sessions, connections and requests; every handle is closed with InternetCloseHandle.
WINBASEAPI HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR proxyBypass, DWORD flags);
WINBASEAPI BOOL InternetSetOptionW(HINTERNET handle, DWORD option, LPVOID buffer, DWORD length);
WINBASEAPI HINTERNET InternetConnectW(HINTERNET session, LPCWSTR serverName, INTERNET_PORT port, LPCWSTR userName,
                                      LPCWSTR password, DWORD service, DWORD flags, DWORD_PTR context);
WINBASEAPI BOOL InternetCloseHandle(HINTERNET handle);

// Splits a URL (length 0: NUL-terminated) into its parts; a text without a known scheme
// fails with ERROR_INTERNET_UNRECOGNIZED_SCHEME. The scheme is set even when it fails.
WINBASEAPI BOOL InternetCrackUrlW(LPCWSTR url, DWORD length, DWORD flags, LPURL_COMPONENTSW components);

// HTTP: a request is sent without reading its body; the status is then queried.
WINBASEAPI HINTERNET HttpOpenRequestW(HINTERNET connection, LPCWSTR verb, LPCWSTR objectName, LPCWSTR version,
                                      LPCWSTR referrer, LPCWSTR* acceptTypes, DWORD flags, DWORD_PTR context);
WINBASEAPI BOOL HttpSendRequestW(HINTERNET request, LPCWSTR headers, DWORD headersLength, LPVOID optional,
                                 DWORD optionalLength);
// The length is in bytes, for text and numbers alike; a short buffer fails with
// ERROR_INSUFFICIENT_BUFFER and the length needed.
WINBASEAPI BOOL HttpQueryInfoW(HINTERNET request, DWORD infoLevel, LPVOID buffer, LPDWORD length, LPDWORD index);

// FTP: the file's entry, found without a data connection where the server allows; a
// missing file fails with ERROR_NO_MORE_FILES.
WINBASEAPI HINTERNET FtpFindFirstFileW(HINTERNET connection, LPCWSTR searchFile, LPWIN32_FIND_DATAW findData,
                                       DWORD flags, DWORD_PTR context);

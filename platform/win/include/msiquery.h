// The installer's calls for custom actions: properties of the running install, records,
// and messages to its user interface and log. The install is a session of our own
// (win/installer_session.h) whose handle the action receives.
#pragma once
#include "minwindef.h"
#include "win/api.h"
#include "errhandlingapi.h"

typedef DWORD MSIHANDLE;

// Message kinds (the high byte), combined with MB_* buttons and icons (Windows values).
typedef enum tagINSTALLMESSAGE {
  INSTALLMESSAGE_FATALEXIT = 0x00000000,
  INSTALLMESSAGE_ERROR = 0x01000000,
  INSTALLMESSAGE_WARNING = 0x02000000,
  INSTALLMESSAGE_USER = 0x03000000,
  INSTALLMESSAGE_INFO = 0x04000000,
} INSTALLMESSAGE;

// Results of a custom action.
#define ERROR_INSTALL_USEREXIT 1602L
#define ERROR_INSTALL_FAILURE 1603L

// A property's text (the length in characters, without the NUL; ERROR_MORE_DATA and the
// length needed when it does not fit); a missing property is "".
WINBASEAPI UINT MsiGetPropertyW(MSIHANDLE install, LPCWSTR name, LPWSTR value, LPDWORD length);
WINBASEAPI UINT MsiSetPropertyW(MSIHANDLE install, LPCWSTR name, LPCWSTR value);

// Records: fields 1..count, field 0 the template ("[1]" inserts field 1).
WINBASEAPI MSIHANDLE MsiCreateRecord(UINT fieldCount);
WINBASEAPI UINT MsiRecordSetStringW(MSIHANDLE record, UINT field, LPCWSTR value);
WINBASEAPI UINT MsiCloseHandle(MSIHANDLE handle);

// Shows or logs the record's text; answers the button pressed (IDYES, IDNO, ...), 0 when
// nothing was shown, -1 for a bad handle.
WINBASEAPI int MsiProcessMessage(MSIHANDLE install, INSTALLMESSAGE type, MSIHANDLE record);

// Test controls of the Windows services: switches that let tests put the process into
// states a real installation reaches only by configuration. Nothing in the suite's
// products calls them.
#pragma once
#include "minwindef.h"
#include "win/api.h"

// Internet: TLS peers are verified against the system's certificate store and, from now
// on in this process, the certificates of the PEM file `path` as well. FALSE (and
// ERROR_FILE_NOT_FOUND or ERROR_INVALID_PARAMETER) when the file cannot be read or holds no
// certificate; verification itself is never switched off.
WINBASEAPI BOOL WinTestTrustCertificateFile(const char* path);

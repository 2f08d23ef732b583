// COM and OLE initialisation: per-thread counts. Nothing else of COM is served; the
// first initialisation on a thread answers S_OK, later ones S_FALSE, and every successful
// call needs its uninitialisation.
#pragma once
#include "minwindef.h"
#include "win/api.h"
#include "winerror.h"

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2

// A thread initialised in one mode answers RPC_E_CHANGED_MODE when asked for the other.
WINBASEAPI HRESULT CoInitialize(LPVOID reserved);
WINBASEAPI HRESULT CoInitializeEx(LPVOID reserved, DWORD mode);
WINBASEAPI void CoUninitialize(void);
WINBASEAPI HRESULT OleInitialize(LPVOID reserved);
WINBASEAPI void OleUninitialize(void);

#ifdef __cplusplus
namespace win {
// The calling thread's outstanding COM and OLE initialisations.
WIN_EXPORT int ComInitCount();
WIN_EXPORT int OleInitCount();
}  // namespace win
#endif

// COM and OLE initialisation counters.
#include "objbase.h"

namespace {

// Counts COM and OLE initialisations separately for each thread. A successful OleInitialize also
// takes one COM count through CoInitializeEx, and OleUninitialize gives it back through
// CoUninitialize, so calls must be paired on the same thread.
struct ThreadCom {
  int com = 0;
  int ole = 0;
  DWORD mode = COINIT_APARTMENTTHREADED;
};

thread_local ThreadCom t_com;

}  // namespace

HRESULT CoInitializeEx(LPVOID, DWORD mode) {
  // Only the apartment bit has to match, and only while the count is above 0. Once it is back at 0
  // the thread may choose the other mode.
  if (t_com.com > 0 && (mode & COINIT_APARTMENTTHREADED) != (t_com.mode & COINIT_APARTMENTTHREADED))
    return RPC_E_CHANGED_MODE;
  t_com.mode = mode;
  return t_com.com++ == 0 ? S_OK : S_FALSE;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize(void) {
  if (t_com.com > 0) --t_com.com;
}

// OLE initialises COM (apartment-threaded) underneath, as on Windows.
HRESULT OleInitialize(LPVOID reserved) {
  const HRESULT com = CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
  if (FAILED(com)) return com;
  return t_com.ole++ == 0 ? S_OK : S_FALSE;
}

void OleUninitialize(void) {
  // Without this return, an unmatched call would give back a COM count taken by a plain
  // CoInitialize.
  if (t_com.ole == 0) return;
  --t_com.ole;
  CoUninitialize();
}

namespace win {
int ComInitCount() { return t_com.com; }
int OleInitCount() { return t_com.ole; }
}  // namespace win

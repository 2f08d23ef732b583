// The host-callback slots and the rule by which every framework request is sent.
#include "core/hostui/HostUICallback.h"

HostUICallbackProc HostUICallback = nullptr;
HostUICallbackWithDataProc HostUICallbackWithData = nullptr;
void* HostUIUserData = nullptr;

// With no slot filled the answer is 0, which is none of the HUI_RESULT_ values, so a question then
// counts as unanswered.
HUIVALUE SendHostUI(uint16_t kind, HUIVALUE a, HUIVALUE b) {
  if (HostUICallback) return HostUICallback(kind, a, b);
  if (HostUICallbackWithData) return HostUICallbackWithData(kind, a, b, HostUIUserData);
  return 0;
}

void InstallHostUICallback(HostUICallbackProc callback) {
  HostUICallback = callback;
  HostUICallbackWithData = nullptr;
  HostUIUserData = nullptr;
}

void InstallHostUICallbackWithData(HostUICallbackWithDataProc callback, void* userData) {
  // This slot must be null, since SendHostUI tries it first and would never reach the callback
  // with data.
  HostUICallback = nullptr;
  HostUICallbackWithData = callback;
  HostUIUserData = userData;
}

void ClearHostUICallback() {
  HostUICallback = nullptr;
  HostUICallbackWithData = nullptr;
  HostUIUserData = nullptr;
}

CKRVHostUIScope::CKRVHostUIScope(HostUICallbackProc callback) { InstallHostUICallback(callback); }

CKRVHostUIScope::CKRVHostUIScope(HostUICallbackWithDataProc callback, void* userData) {
  InstallHostUICallbackWithData(callback, userData);
}

// Empties the slots instead of restoring earlier ones, so a scope nested in another leaves the
// outer one without a callback.
CKRVHostUIScope::~CKRVHostUIScope() { ClearHostUICallback(); }

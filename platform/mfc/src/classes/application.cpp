// The module's application object and state, and the wait cursor. The layer is linked
// into each module, so each module has its own state; the scope guard makes a state
// current for code that runs on behalf of another module.
#include <QCursor>
#include <QGuiApplication>

#include "afxwin.h"
#include "win/module.h"
#include "winbase.h"
#include "window_level.h"

namespace {

// Holds the module's state, filled on first use, and lets a thread put another module's state in
// front of it. Lookups of the application, instance and resource handles go through
// AfxGetModuleState, which prefers the thread's pointer, while the CWinApp constructor and
// destructor write to the module's own state. Wait cursor calls end in ApplyWaitCursor, which
// keeps one nesting depth for the module. Profile calls read and write a private .ini file chosen
// by ProfilePath.
AFX_MODULE_STATE g_moduleState{nullptr, nullptr, nullptr, nullptr};
thread_local AFX_MODULE_STATE* t_currentState = nullptr;
int g_waitDepth = 0;

void ApplyWaitCursor(int code) {
  // The cursor changes only when the depth leaves or reaches 0: codes 1, 1, -1, -1 give depths 1,
  // 2, 1, 0, so Qt's override is pushed once and popped once.
  int before = g_waitDepth;
  if (code > 0) ++g_waitDepth;
  if (code < 0 && g_waitDepth > 0) --g_waitDepth;
  // The depth is counted even when no GUI application exists; the override calls need one.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  if (before == 0 && g_waitDepth > 0) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  if (before > 0 && g_waitDepth == 0) QGuiApplication::restoreOverrideCursor();
  // Code 0 replaces the top override instead of pushing another, so the single restore at depth 0
  // still suffices.
  if (code == 0 && g_waitDepth > 0) QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}

}  // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState() {
  // The module this layer is linked into owns the resources its dialogs load.
  if (!g_moduleState.m_hCurrentResourceHandle) {
    // A null resource handle marks the state as unfilled, so this runs again after
    // AfxSetResourceHandle(nullptr) on this state.
    g_moduleState.m_hCurrentInstanceHandle = win::ThisModule();
    g_moduleState.m_hCurrentResourceHandle = g_moduleState.m_hCurrentInstanceHandle;
    LinkPlatformLayers();
  }
  return &g_moduleState;
}

AFX_MODULE_STATE* AfxGetModuleState() { return t_currentState ? t_currentState : AfxGetStaticModuleState(); }

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state)
    : m_pPrevState(t_currentState), m_resources(state ? state->m_hCurrentResourceHandle : nullptr) {
  // A null state makes lookups fall back to the module's own. Guards must end in reverse order,
  // since each puts back the pointer it found.
  t_currentState = state;
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() { t_currentState = m_pPrevState; }

CWinApp::CWinApp(LPCWSTR appName) : m_pszAppName(appName) {
  AFX_MODULE_STATE* state = AfxGetStaticModuleState();
  m_hInstance = state->m_hCurrentInstanceHandle;
  state->m_pCurrentWinApp = this;
  state->m_lpszCurrentAppName = appName;
}

CWinApp::~CWinApp() {
  AFX_MODULE_STATE* state = AfxGetStaticModuleState();
  // An application object constructed later has replaced this one and must stay registered.
  if (state->m_pCurrentWinApp == this) state->m_pCurrentWinApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

void CWinApp::DoWaitCursor(int code) {
  if (code > 0) ++m_nWaitCursorCount;
  if (code < 0 && m_nWaitCursorCount > 0) --m_nWaitCursorCount;
  ApplyWaitCursor(code);
}

void CWinApp::EnableModeless(BOOL enable) {
  if (!enable) ++m_nDisableModeless;
  else if (m_nDisableModeless > 0) --m_nDisableModeless;
}

namespace {

// Where settings go when the application names no file: "<application name>.ini".
std::u16string ProfilePath(const CWinApp& app) {
  if (app.m_pszProfileName) return app.m_pszProfileName;
  return std::u16string(app.m_pszAppName ? app.m_pszAppName : u"suite") + u".ini";
}

}  // namespace

CString CWinApp::GetProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue) {
  // Grows the buffer until the value fits (the call answers size - 1 when it was cut).
  std::u16string path = ProfilePath(*this);
  for (DWORD size = 256;; size *= 4) {
    CString value;
    DWORD length = GetPrivateProfileStringW(section, entry, defaultValue ? defaultValue : u"", value.GetBufferSetLength((int)size), size, path.c_str());
    // A 300-character value answers 255 at size 256, so the read is repeated with 1024. A value of
    // exactly 255 looks cut too and costs one more round. At 2^24 characters the loop stops and
    // keeps what fits.
    if (length < size - 1 || size >= (1u << 24)) {
      value.ReleaseBuffer((int)std::min(length, size - 1));
      return value;
    }
  }
}

BOOL CWinApp::WriteProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR value) {
  return WritePrivateProfileStringW(section, entry, value, ProfilePath(*this).c_str());
}

UINT CWinApp::GetProfileInt(LPCWSTR section, LPCWSTR entry, int defaultValue) {
  return GetPrivateProfileIntW(section, entry, defaultValue, ProfilePath(*this).c_str());
}

BOOL CWinApp::WriteProfileInt(LPCWSTR section, LPCWSTR entry, int value) {
  return WriteProfileString(section, entry, CString::FromInt(value));
}

CWaitCursor::CWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->BeginWaitCursor(); else ApplyWaitCursor(1);
}

CWaitCursor::~CWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->EndWaitCursor(); else ApplyWaitCursor(-1);
}

void CWaitCursor::Restore() {
  if (CWinApp* app = AfxGetApp()) app->RestoreWaitCursor(); else ApplyWaitCursor(0);
}

int AfxGetWaitCursorDepth() { return g_waitDepth; }

CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }

CWnd* AfxGetMainWnd() {
  CWinApp* app = AfxGetApp();
  return app ? app->GetMainWnd() : nullptr;
}

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }

HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }

void AfxSetResourceHandle(HINSTANCE instance) { AfxGetModuleState()->m_hCurrentResourceHandle = instance; }

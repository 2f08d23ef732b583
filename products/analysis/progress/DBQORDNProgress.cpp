// The analysis's progress window and the workspace's wait cursor around it.
#include "progress/DBQORDNProgress.h"

#include "core/platformcalls/EntryPoints.h"
#include "core/string/WideText.h"
#include "rivov/runtime.h"

namespace {

// Calls a wait-cursor routine of the workspace library; there is none to call when the
// library is not loaded (a server task or a program without the client's windows).
bool CallWaitCursorRoutine(const char* name) {
  if (!WorkspaceLibraryLoaded()) return false;
  auto routine = reinterpret_cast<void (*)()>(LookupRivovEntryPoint(name));
  if (routine) routine();
  return routine != nullptr;
}

}  // namespace

CDBQORDNProgress::CDBQORDNProgress() : CDialog(IDD_QORD_PROGRESS, nullptr) {}

CDBQORDNProgress::~CDBQORDNProgress() {
  if (m_waitCursor) CallWaitCursorRoutine("NEMDisableWaitCursor");
  if (GetSafeHwnd()) DestroyWindow();
}

CDBQORDNProgress* CDBQORDNProgress::Open(const char* title) {
  auto* window = new CDBQORDNProgress();
  if (!window->Create(IDD_QORD_PROGRESS)) {
    delete window;
    return nullptr;
  }
  window->CenterWindow();
  window->ShowWindow(SW_SHOWNORMAL);
  window->m_waitCursor = CallWaitCursorRoutine("NEMEnableWaitCursor");
  window->SetTitle(title);
  window->SetNote("");
  return window;
}

void CDBQORDNProgress::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_QORD_PROGRESS_BAR, m_bar);
}

void CDBQORDNProgress::SetRange(int maximum) { m_bar.SetRange32(0, maximum); }

void CDBQORDNProgress::SetPosition(int position) { m_bar.SetPos(position); }

void CDBQORDNProgress::Step() { m_bar.OffsetPos(1); }

void CDBQORDNProgress::SetTitle(const char* text) {
  SetDlgItemText(IDC_QORD_PROGRESS_TITLE, TextToWideString(text ? text : "").c_str());
}

void CDBQORDNProgress::SetNote(const char* text) {
  SetDlgItemText(IDC_QORD_PROGRESS_NOTE, TextToWideString(text ? text : "").c_str());
}

// Paths that a message could not carry whole (a comma splits the hook's fields; the text
// must fit the fixed length) are refused before anything is sent, and the wait for a
// finalised run asks the user at every time-out, so the caller's thread never hangs.
#include "viewer/DbsamrelApp.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "common/SamrelMessageIds.h"
#include "core/databases/DbPaths.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "core/settings/SuiteSettings.h"
#include "rivov/db.h"
#include "rivov/environment.h"
#include "synchapi.h"
#include "viewer/DbLSProfile.h"
#include "viewer/FileTypeRegistration.h"
#include "viewer/SamrelDialogIds.h"

namespace {

// The commands of the control channel and their fields.
constexpr char kFinalizeFormat[] = "FINALIZERUN,%s,%d";
constexpr char kEnableFormat[] = "ENABLE,%d,%d,%d";
constexpr char kFilterFormat[] = "SETFILTER,%s";
constexpr char kSnapshotExtension[] = ".qvf";
constexpr size_t kDataDirBuffer = 1024;

// Message `id` with its arguments in a box of `type`; the user's answer.
HUIVALUE ShowBox(KRVSTATUS id, uint32_t type, ...) {
  va_list arguments;
  va_start(arguments, type);
  char text[MESSAGE_TEXT_BUFFER];
  FormatMessageV(id, text, sizeof text, arguments);
  va_end(arguments);
  return SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text), type);
}

// Whether the file part of `path` ends in ".qvf", compared byte for byte.
bool IsSnapshotPath(const char* path) {
  CKRVString directory, name;
  SplitPathDirectory(path, &directory, &name);
  const char* dot = std::strrchr(name.GetText(), '.');
  return dot && std::strcmp(dot, kSnapshotExtension) == 0;
}

// A message's text, however long.
std::string ControlMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string ControlMessage(const char* format, ...) {
  va_list arguments, again;
  va_start(arguments, format);
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

// Whether `message` carries `path` whole: no comma (the hook splits fields at commas) and
// room for the NUL; else the user is told which path could not be sent.
bool Sendable(const std::string& message, const char* path) {
  if (message.size() < SAMREL_MESSAGE_LENGTH && !std::strchr(path, ',')) return true;
  ShowBox(MSG_SAMREL_PATH_NOT_SENDABLE, HUI_BOX_OK, path);
  return false;
}

}  // namespace

bool SamrelRunActive() {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, reinterpret_cast<LPCWSTR>(SAMREL_RUN_MUTEX));
  if (mutex) CloseHandle(mutex);
  return mutex != nullptr;
}

CKRVString SamrelReportPath() {
  CKRVString folder;
  if (!ReadIniString(SAMREL_SETTINGS_SECTION, SAMREL_REPORT_PATH_KEY, &folder) || folder.IsEmpty()) {
    char data[kDataDirBuffer] = {};
    DataDirGet(data, sizeof data);
    folder = CKRVString(data);
  }
  CKRVString path;
  path.AssignConcat(folder.GetText(), "\\");
  path.Append(CKRVString(SAMREL_REPORT_FILE));
  return path;
}

CDbsamrelApp::CDbsamrelApp() : CWinApp(u"Korvane Samrel") {}

CDbsamrelApp::~CDbsamrelApp() {
  if (m_queue) QueueClose(m_queue);
}

CProfileResultsDialog& CDbsamrelApp::Results() {
  if (!m_results) m_results = std::make_unique<CProfileResultsDialog>();
  return *m_results;
}

void CDbsamrelApp::Perform(const char* path) {
  RegisterSnapshotFileType();
  m_reportPath = SamrelReportPath();
  if (!path || !*path) {
    ShowBox(MSG_SAMREL_NO_DATABASE, HUI_BOX_OK);
    return;
  }
  if (IsSnapshotPath(path)) {
    ShowResults(CKRVString(path));
    return;
  }
  if (m_queue) QueueClose(m_queue);  // each run opens the queue afresh
  if (QueueOpen(SAMREL_CONTROL_QUEUE, 0, &m_queue) != NOERROR) {
    m_queue = 0;
    ShowBox(MSG_SAMREL_HOOK_NOT_RUNNING, HUI_BOX_OK);
    return;
  }
  DBHANDLE db = NULLHANDLE;
  const STATUS opened = DbOpenByPath(path, &db);
  if (opened != NOERROR) {
    CKRVString text;
    LoadMessageString(opened, &text);
    SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text.GetText()), HUI_BOX_OK);
    return;
  }
  PerformOnDatabase(db);
  DbClose(db);
}

void CDbsamrelApp::PerformOnDatabase(DBHANDLE db) {
  CProfileResultsDialog& results = Results();
  if (results.IsShown()) {
    results.LoadAndShow();
  } else if (SamrelRunActive()) {
    FinalizeRun();
  } else {
    StartRun(db);
  }
}

void CDbsamrelApp::FinalizeRun() {
  const std::string message = ControlMessage(kFinalizeFormat, m_reportPath.GetText(), 0);
  if (!Sendable(message, m_reportPath.GetText()) || !Put(message)) return;
  Results().SetUnsaved(true);
  if (WaitForRunEnd()) ShowResults(m_reportPath);
}

bool CDbsamrelApp::WaitForRunEnd() {
  const int polls = m_finalizeWaitMs / SAMREL_FINALIZE_POLL_MS + 1;
  for (;;) {
    for (int poll = 0; poll < polls; ++poll) {
      if (!SamrelRunActive()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(SAMREL_FINALIZE_POLL_MS));
    }
    if (ShowBox(MSG_SAMREL_RUN_NOT_ENDED, HUI_BOX_RETRY_CANCEL, m_finalizeWaitMs / 1000) != HUI_RESULT_RETRY)
      return false;
  }
}

void CDbsamrelApp::StartRun(DBHANDLE db) {
  CDbLSProfile dialog(db, &m_reportPath);
  const INT_PTR result = dialog.DoModal();
  if (result == IDR_SAMREL_SNAPSHOT_CHOSEN) ShowResults(m_reportPath);
  if (result != IDOK) return;
  // Both messages are checked first, so that no run starts that could not be limited.
  const char* filter = dialog.GetFilter().GetText();
  const std::string filterMessage = ControlMessage(kFilterFormat, filter);
  if (!Sendable(filterMessage, filter)) return;
  if (Put(ControlMessage(kEnableFormat, 1, 1, static_cast<int>(dialog.GetMode())))) Put(filterMessage);
}

void CDbsamrelApp::ShowResults(const CKRVString& path) {
  CProfileResultsDialog& results = Results();
  if (!results.IsShown()) {
    results.RunWithPath(path);
    return;
  }
  // An invocation from inside the window's own loop: the shown window takes the snapshot.
  results.SetSnapshotPath(path);
  results.LoadAndShow();
}

bool CDbsamrelApp::Put(const std::string& message) {
  char text[SAMREL_MESSAGE_LENGTH] = {};
  if (message.size() >= sizeof text) return false;
  std::memcpy(text, message.data(), message.size());
  return QueuePut(m_queue, 0xFFFF, text, SAMREL_MESSAGE_LENGTH, 0) == NOERROR;
}

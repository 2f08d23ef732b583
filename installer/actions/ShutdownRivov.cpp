#include "ShutdownRivov.h"

#include <optional>
#include <string>
#include <vector>

#include "InstallerSession.h"
#include "handleapi.h"
#include "processthreadsapi.h"
#include "synchapi.h"
#include "sysinfoapi.h"
#include "tlhelp32.h"
#include "win/text.h"
#include "win/window_list.h"

namespace instova {

namespace {

// The client's program, the class of its main windows and how long each is awaited.
constexpr const char16_t* kClientProgram = u"rivov2.exe";
constexpr const char16_t* kClientWindowClass = u"SWT_Window0";
constexpr size_t kClassNameLimit = 256;
constexpr int kWindowChecks = 15;
constexpr DWORD kWindowCheckMs = 1000;
constexpr DWORD kProcessWaitMs = 10000;

constexpr std::u16string_view kDataSeparator = u"#~";
constexpr const char16_t* kRetryLine = u"ShutdownRivov: TerminateApp timed out, retrying...";

struct ActionData {
  std::u16string question;
  std::u16string declined;
};

std::optional<ActionData> ParseActionData(const std::u16string& data) {
  const size_t separator = data.find(kDataSeparator);
  if (separator == std::u16string::npos) return std::nullopt;
  return ActionData{data.substr(0, separator), data.substr(separator + kDataSeparator.size())};
}

// The first running client's process id (only `wanted` when not 0); 0 when none runs.
DWORD FindClientProcess(DWORD wanted = 0) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
    if ((!wanted || entry.th32ProcessID == wanted) && win::EqualsNoCase(entry.szExeFile, kClientProgram))
      found = entry.th32ProcessID;
  CloseHandle(snapshot);
  return found;
}

std::u16string WindowClassName(HWND window) {
  for (const win::TopLevelWindow& candidate : win::TopLevelWindows())
    if (candidate.handle == window) return candidate.className.substr(0, kClassNameLimit);
  return u"";
}

struct ClientWindows {
  DWORD processId;
  std::vector<HWND> windows;
};

// Each main window of the client is collected and asked to close at once.
BOOL CALLBACK CollectClientWindows(HWND window, LPARAM parameter) {
  auto* client = reinterpret_cast<ClientWindows*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == client->processId && win::EqualsNoCase(WindowClassName(window), kClientWindowClass)) {
    client->windows.push_back(window);
    win::RequestWindowClose(window);
  }
  return TRUE;
}

// Asks the window to close once more and checks once a second whether it has gone.
bool WindowCloses(HWND window) {
  win::RequestWindowClose(window);
  for (int check = 0; check < kWindowChecks; ++check) {
    if (!win::WindowExists(window)) return true;
    Sleep(kWindowCheckMs);
  }
  return !win::WindowExists(window);
}

// One attempt on an opened client: its windows closed, then the process awaited.
bool ClientEnds(HANDLE process, DWORD processId) {
  ClientWindows client{processId, {}};
  EnumWindows(CollectClientWindows, reinterpret_cast<LPARAM>(&client));
  for (HWND window : client.windows)
    if (!WindowCloses(window)) return false;
  return WaitForSingleObject(process, kProcessWaitMs) == WAIT_OBJECT_0;
}

HANDLE OpenWithSystem(DWORD processId) { return OpenProcess(SYNCHRONIZE, FALSE, processId); }

}  // namespace

UINT ShutdownRivov(MSIHANDLE install, OpenProcessForWait openProcess) {
  const std::optional<std::u16string> data = ReadProperty(install, u"CustomActionData");
  const std::optional<ActionData> texts = data ? ParseActionData(*data) : std::nullopt;
  if (!texts) {
    LogInstallerMessage(install, u"Invalid Action Data: " + data.value_or(u""));
    return ERROR_INSTALL_FAILURE;
  }
  for (;;) {
    const DWORD processId = FindClientProcess();
    if (!processId) return ERROR_SUCCESS;
    if (texts->question.empty() || ShowInstallerMessage(install, kMessageQuestion, texts->question) != kAnswerYes) break;
    HANDLE process = openProcess(processId);
    if (!process) {
      // Only a client that has ended counts as gone; one that cannot be awaited fails the action.
      const DWORD error = GetLastError();
      if (!FindClientProcess(processId)) return ERROR_SUCCESS;
      LogInstallerMessage(install, u"ShutdownRivov: OpenProcess failed (" + DecimalText(error) + u")");
      return ERROR_INSTALL_FAILURE;
    }
    const bool ended = ClientEnds(process, processId);
    CloseHandle(process);
    if (ended) return ERROR_SUCCESS;
    LogInstallerMessage(install, kRetryLine);
  }
  if (!texts->declined.empty()) ShowInstallerMessage(install, kMessageWarning, texts->declined);
  return ERROR_INSTALL_USEREXIT;
}

UINT ShutdownRivov(MSIHANDLE install) { return ShutdownRivov(install, OpenWithSystem); }

}  // namespace instova

// A launcher as the suite's launchers run, for the launcher check: a hidden STATIC window,
// OLE, the product library loaded by its bare name, its Run entry called with the command
// line after the program name; "Error 1" (no library) or "Error 2" (no entry) in an error
// box with the launcher's caption, and exit code 1. The library and entry names come from
// HOST_LAUNCHER_LIBRARY and HOST_LAUNCHER_ENTRY.
#include <cstdlib>
#include <string>

#include "win/module.h"
#include "win/text.h"
#include "windows.h"

namespace {

constexpr const char16_t* kCaption = u"Host Launcher";

void ShowError(HWND owner, DWORD number) {
  LPWSTR text = nullptr;
  DWORD_PTR arguments[] = {number};
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                 u"Error %1!d!", 0, 0, reinterpret_cast<LPWSTR>(&text), 0, reinterpret_cast<va_list*>(arguments));
  MessageBoxW(owner, text, kCaption, MB_ICONERROR);
  LocalFree(text);
}

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

int main() {
  HWND window = CreateWindowExW(0, u"STATIC", u"", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  OleInitialize(nullptr);
  int exitCode = 1;
  const std::u16string library = win::ToUtf16(Setting("HOST_LAUNCHER_LIBRARY"));
  if (HMODULE module = LoadLibraryW(library.c_str())) {
    using RunEntry = void (*)(LPCWSTR commandLine);
    if (auto run = reinterpret_cast<RunEntry>(GetProcAddress(module, Setting("HOST_LAUNCHER_ENTRY").c_str()))) {
      const std::u16string arguments = win::CommandLineArguments();
      run(arguments.c_str());
      exitCode = 0;
    } else {
      ShowError(window, 2);
    }
    FreeLibrary(module);
  } else {
    ShowError(window, 1);
  }
  OleUninitialize();
  DestroyWindow(window);
  return exitCode;
}

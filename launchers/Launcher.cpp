// The product launchers: a hidden window, OLE and the platform's runtime in a fresh
// process, the client's workspace library (the launchers are the desktop client: a
// product's questions are boxes its user answers), then the product library loaded by
// name and its run export called with the command line after the program name. One
// program per row of the table below; the build picks the row by LAUNCHER_NAME.
// The command line is made of the program's arguments as they were given: a path a desktop
// or a script put in quotes keeps them, and the product takes the path from between them.
#include <cstdint>
#include <string>
#include <string_view>

#include "rivov/runtime.h"
#include "win/text.h"
#include "windows.h"

namespace {

// How the launchers differ besides their names.
struct LauncherVariant {
  bool error1ShowsSystemError;  // "Error 1" adds a line with the system's error code and text
  bool freeBeforeTerminate;     // after the export: free the library, then RuntimeTerminate
  bool goesOnWithoutWindow;     // a failed window does not end the program
};

constexpr LauncherVariant kVariantA{true, true, false};
constexpr LauncherVariant kVariantA2{true, false, false};
constexpr LauncherVariant kVariantB{false, false, false};
constexpr LauncherVariant kVariantC{false, false, true};

struct LauncherRow {
  std::string_view program;
  const char16_t* windowName;
  const char16_t* library;
  const char* runExport;
  const char16_t* caption;
  const char16_t* initClosing;  // after the status in "RivovInit failed( %d"
  LauncherVariant variant;
};

constexpr LauncherRow kLaunchers[] = {
    {"nsamrel", u"NSAMREL", u"ndbsamrel.dll", "RunSamrel", u"NSAMREL", u" )", kVariantA},
    {"ntolmek", u"NTOLMEK", u"ndbtolmek.dll", "RunTolmek", u"Korvane Tolmek", u")", kVariantA2},
    {"nquessel", u"NQUESSEL", u"ndbquessel.dll", "RunQuessel", u"NQUESSEL", u")", kVariantA2},
    {"nqord", u"NQORD", u"ndbqord.dll", "RunQORD", u"NQORD", u")", kVariantB},
    {"nnolva", u"NNOLVA", u"ndbnolva.dll", "RunNOLVA", u"NNOLVA", u" )", kVariantB},
    {"npndx", u"NPNDX", u"ndbdaxr.dll", "RunDAXR", u"NPNDX", u" )", kVariantC},
    {"nvarix", u"NVARIX", u"ndbvarix.dll", "RunVarix", u"NVARIX", u")", kVariantB},
};

consteval const LauncherRow& RowOf(std::string_view program) {
  for (const LauncherRow& row : kLaunchers)
    if (row.program == program) return row;
  throw "LAUNCHER_NAME names no launcher";
}

constexpr const LauncherRow& kRow = RowOf(LAUNCHER_NAME);

constexpr const char16_t* kWorkspaceLibrary = u"nrivovws.dll";

// The run export: stdcall, the UTF-16 command line, no result.
using RunExport = void(WINAPI*)(LPCWSTR commandLine);

void ShowError(HWND window, const std::u16string& text) { MessageBoxW(window, text.c_str(), kRow.caption, MB_ICONERROR); }

std::u16string Decimal(int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string LowerHex(DWORD value) {
  constexpr char16_t kDigits[] = u"0123456789abcdef";
  std::u16string text;
  do text.insert(text.begin(), kDigits[value % 16]);
  while (value /= 16);
  return text;
}

// "Error <code>: <text>" for the system's last error, the text as the system words it.
std::u16string SystemErrorLine(DWORD code) {
  LPWSTR text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::u16string line = u"Error " + LowerHex(code) + u": " + (text ? text : u"");
  LocalFree(text);
  return line;
}

// Loads `library` by name; when it does not load, the variant's "Error 1" message is shown.
HMODULE LoadOrShowError(HWND window, const char16_t* library) {
  HMODULE module = LoadLibraryW(library);
  if (module) return module;
  const DWORD error = GetLastError();
  std::u16string text = u"Error 1: Could not load " + std::u16string(library);
  if (kRow.variant.error1ShowsSystemError) text += u"\n" + SystemErrorLine(error);
  ShowError(window, text);
  return nullptr;
}

// The arguments joined by blanks, each as given; one that holds a blank or is empty and
// has no quotes of its own is put in quotes, as a typed command line would hold it.
std::u16string CommandLineOf(int argc, char** argv) {
  std::u16string line;
  for (int i = 1; i < argc; ++i) {
    const std::u16string argument = win::ToUtf16(argv[i]);
    const bool ownQuotes = argument.find(u'"') != std::u16string::npos;
    const bool needsQuotes = !ownQuotes && (argument.empty() || argument.find_first_of(u" \t") != std::u16string::npos);
    if (i > 1) line += u' ';
    line += needsQuotes ? u'"' + argument + u'"' : argument;
  }
  return line;
}

void DestroyIfCreated(HWND window) {
  if (window) DestroyWindow(window);
}

}  // namespace

int main(int argc, char** argv) {
  HWND window = CreateWindowExW(0, u"STATIC", kRow.windowName, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window && !kRow.variant.goesOnWithoutWindow) return 0;
  if (FAILED(OleInitialize(nullptr))) {
    DestroyIfCreated(window);
    return 0;
  }
  if (const STATUS status = RivovInit(); status != NOERROR) {
    ShowError(window, u"RivovInit failed( " + Decimal(status) + kRow.initClosing);
    OleUninitialize();
    DestroyIfCreated(window);
    return 0;
  }

  // From here on an error ends the process as it stands.
  if (!LoadOrShowError(window, kWorkspaceLibrary)) return 1;
  HMODULE library = LoadOrShowError(window, kRow.library);
  if (!library) return 1;
  const auto run = reinterpret_cast<RunExport>(GetProcAddress(library, kRow.runExport));
  if (!run) {
    ShowError(window, u"Error 2: Could not load " + std::u16string(kRow.library));
    FreeLibrary(library);
    return 1;
  }
  run(CommandLineOf(argc, argv).c_str());
  if (kRow.variant.freeBeforeTerminate) {
    FreeLibrary(library);
    RuntimeTerminate();
  } else {
    RuntimeTerminate();
    FreeLibrary(library);
  }
  return 0;
}

// Module identity: the module holding an address, module file names and the command line.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "libloaderapi.h"
#include "module/builtin_modules.h"
#include "win/module.h"
#include "win/text.h"

namespace win {
namespace {

// Finds the module that holds an address, the file a module came from and the command line. Apart
// from the program and the built-in modules, ModuleFilePath reads a module handle as the dynamic
// loader's link_map, so no table of loaded modules is kept here. The command line is one shared
// record, filled from /proc on first use or set beforehand by SetCommandLine; both GetCommandLine
// calls hand out pointers into it.
std::string ProgramPath() {
  std::string path(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0) return {};
  // readlink writes no terminating NUL, so its result is the only length.
  path.resize(static_cast<size_t>(n));
  return path;
}

// Arguments joined with blanks; an argument holding a blank or quote is quoted.
std::u16string RealCommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  // The NUL bytes that end the arguments must survive, hence a binary read into a sized string.
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::u16string line;
  size_t start = 0;
  while (start < raw.size()) {
    size_t end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    const std::u16string arg = ToUtf16(std::string_view(raw).substr(start, end - start));
    if (!line.empty()) line += u' ';
    // An empty argument needs quotes too, or it would vanish between two blanks: a, an empty
    // argument and b give a "" b.
    if (arg.empty() || arg.find_first_of(u" \t\"") != std::u16string::npos) {
      line += u'"';
      for (char16_t c : arg) {
        if (c == u'"') line += u'\\';
        line += c;
      }
      line += u'"';
    } else {
      line += arg;
    }
    start = end + 1;
  }
  return line;
}

struct CommandLine {
  std::mutex lock;
  bool ready = false;
  std::u16string wide;
  std::string narrow;
};

CommandLine& TheCommandLine() {
  static auto* commandLine = new CommandLine;
  return *commandLine;
}

CommandLine& ReadyCommandLine() {
  auto& cl = TheCommandLine();
  std::lock_guard guard(cl.lock);
  if (!cl.ready) {
    cl.wide = RealCommandLine();
    cl.narrow = ToUtf8(cl.wide);
    cl.ready = true;
  }
  return cl;
}

// Copies text into a caller's buffer of size units as GetModuleFileName does: cut to
// size - 1 with ERROR_INSUFFICIENT_BUFFER and a result of size when it does not fit.
template <typename Char>
DWORD CopyOut(std::basic_string_view<Char> text, Char* buffer, DWORD size) {
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // An equal size is too small as well, since the NUL needs a unit. Five characters give the
  // result 5 both in a buffer of 5, where they are cut to four, and in a buffer of 6, where they
  // fit; only the last error tells the two apart.
  if (text.size() >= size) {
    std::memcpy(buffer, text.data(), (size - 1) * sizeof(Char));
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, text.data(), text.size() * sizeof(Char));
  buffer[text.size()] = 0;
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(text.size());
}

}  // namespace

// A glibc handle from dlopen is this same link_map pointer, and OwnSymbol relies on that when it
// compares the two. An address in no loaded object gives null.
HMODULE ModuleFromAddress(const void* address) {
  Dl_info info;
  struct link_map* map = nullptr;
  if (!dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map) return nullptr;
  return reinterpret_cast<HMODULE>(map);
}

std::string ModuleFilePath(HMODULE module) {
  // The program's own link_map carries an empty name, so its path has to come from /proc.
  if (!module || module == GetModuleHandleW(nullptr)) return ProgramPath();
  if (detail::IsBuiltin(module)) return detail::BuiltinFilePath(module);
  const auto* map = reinterpret_cast<const struct link_map*>(module);
  return map->l_name ? std::string(map->l_name) : std::string();
}

void SetCommandLine(std::u16string_view commandLine) {
  auto& cl = TheCommandLine();
  std::lock_guard guard(cl.lock);
  cl.wide = commandLine;
  cl.narrow = ToUtf8(cl.wide);
  // Keeps ReadyCommandLine from replacing this text with the real one, even when the text is
  // empty.
  cl.ready = true;
}

// What follows the program name. A quoted name ends at the next quote, so "my app" -x 1 gives -x
// 1; an unclosed quote leaves nothing.
std::u16string CommandLineArguments() {
  const std::u16string_view line = WideView(GetCommandLineW());
  size_t i = 0;
  if (!line.empty() && line[0] == u'"') {
    const size_t close = line.find(u'"', 1);
    i = close == std::u16string_view::npos ? line.size() : close + 1;
  } else {
    while (i < line.size() && line[i] != u' ' && line[i] != u'\t') ++i;
  }
  while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
  return std::u16string(line.substr(i));
}

}  // namespace win

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  const std::u16string path = win::ToUtf16(win::ModuleFilePath(module));
  return win::CopyOut<char16_t>(path, fileName, size);
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  const std::string path = win::ModuleFilePath(module);
  return win::CopyOut<char>(path, fileName, size);
}

LPWSTR GetCommandLineW(void) { return win::ReadyCommandLine().wide.data(); }
LPSTR GetCommandLineA(void) { return win::ReadyCommandLine().narrow.data(); }

// The console: lines appended to console.log in the data directory, one write per line
// so lines of several threads or processes never interleave. A process without a user (a
// server task, a command-line tool) also prints each line on its standard error, where
// whoever runs it reads it: in UTF-8, its control characters written as escapes so that
// they cannot act on a terminal.
#include "runtime/console_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "environment/data_dir.h"
#include "rivov/runtime.h"
#include "text/charset_info.h"

namespace {

// Characters printed as they are although below the space: the line feed inside a text of
// several lines, and the tab.
bool IsKeptControl(char16_t c) { return c == u'\n' || c == u'\t'; }
// C0 controls, DEL and the C1 controls.
bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

void WriteAll(int fd, const std::string& bytes) {
  for (size_t written = 0; written < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
}

// The line as a terminal shows it: UTF-8, controls as "\xNN".
std::string TerminalText(const std::string& text) {
  std::u16string wide, shown;
  if (!rivov::DecodeToUtf16(rivov::LmbcsInfo(), text.data(), static_cast<uint32_t>(text.size()), &wide)) return "";
  for (char16_t c : wide) {
    if (!IsControl(c) || IsKeptControl(c)) {
      shown += c;
      continue;
    }
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c));
    shown.append(escape, escape + 4);
  }
  std::string utf8;
  rivov::EncodeFromUtf16(rivov::Utf8Info(), shown.data(), shown.size(), &utf8);
  return utf8;
}

}  // namespace

namespace rivov {

void WriteConsoleLine(const std::string& logged, const std::string& shown) {
  const std::string path = DataDir() + "/console.log";
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd >= 0) {
    WriteAll(fd, logged + "\n");
    close(fd);
  }
  if (!WorkspaceLibraryLoaded()) WriteAll(STDERR_FILENO, TerminalText(shown) + "\n");
}

}  // namespace rivov

RIVOV_API void ConsoleLogLine(const char* text) {
  const std::string line(text ? text : "");
  rivov::WriteConsoleLine(line, line);
}

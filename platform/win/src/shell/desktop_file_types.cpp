// Desktop file types: the MIME type "application/x-korvane-<ext>" matching "*.<ext>", and
// a desktop entry whose Exec line is the registered command with "%1" as "%f", then the
// folder's MIME cache is brought up to date. Files are written whole to a temporary name
// and renamed, so a reader never sees half of one.
#include "shell/desktop_file_types.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "win/jobs.h"
#include "win/shell.h"
#include "win/text.h"

namespace win::detail {
namespace {

std::atomic<bool> g_enabled{false};

// "HKEY_CURRENT_USER\Software\Classes\" (any case), then ".<ext>\shell\open\command".
constexpr std::string_view kClassesKey = "HKEY_CURRENT_USER\\Software\\Classes\\";
constexpr std::string_view kOpenCommand = "\\shell\\open\\command";

bool EqualsNoCaseAscii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// The extension (without its dot) of an open-command key; "" for any other key. Only
// letters, digits, "-" and "_" are taken, as the extension names files of ours.
std::string ExtensionOf(std::string_view keyPath) {
  if (keyPath.size() <= kClassesKey.size() + kOpenCommand.size() + 1) return "";
  if (!EqualsNoCaseAscii(keyPath.substr(0, kClassesKey.size()), kClassesKey)) return "";
  if (!EqualsNoCaseAscii(keyPath.substr(keyPath.size() - kOpenCommand.size()), kOpenCommand)) return "";
  const std::string_view middle =
      keyPath.substr(kClassesKey.size(), keyPath.size() - kClassesKey.size() - kOpenCommand.size());
  if (middle.size() < 2 || middle[0] != '.') return "";
  std::string extension;
  for (const unsigned char c : middle.substr(1)) {
    if (!std::isalnum(c) && c != '-' && c != '_') return "";
    extension += static_cast<char>(std::tolower(c));
  }
  return extension;
}

std::filesystem::path DataFolder() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return data;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : "/tmp") / ".local/share";
}

// One argument of an Exec line: "%1" is the file; others are quoted when they must be.
std::string ExecArgument(const std::string& argument) {
  if (argument == "%1") return "%f";
  std::string quoted;
  bool needsQuotes = argument.empty();
  for (const char c : argument) {
    if (c == '%') {
      quoted += "%%";
      continue;
    }
    if (std::string_view(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos) needsQuotes = true;
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return needsQuotes ? "\"" + quoted + "\"" : quoted;
}

// The command's arguments. An unquoted program path with blanks is taken whole as far as
// it names an existing file, as the shell runs such a command.
std::vector<std::string> CommandArguments(const std::u16string& command) {
  std::vector<std::string> arguments = SplitCommandLine(command);
  std::error_code error;
  for (size_t joined = 1; joined < arguments.size(); ++joined) {
    std::string program = arguments[0];
    for (size_t i = 1; i <= joined; ++i) program += " " + arguments[i];
    if (!std::filesystem::is_regular_file(arguments[0], error) && std::filesystem::is_regular_file(program, error)) {
      arguments.erase(arguments.begin() + 1, arguments.begin() + static_cast<long>(joined) + 1);
      arguments[0] = program;
      break;
    }
  }
  return arguments;
}

void WriteWhole(const std::filesystem::path& file, const std::string& text) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  const auto temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return;
  }
  std::filesystem::rename(temporary, file, error);
}

}  // namespace

void OnRegistryDefaultValue(const std::string& keyPath, const std::u16string& text) {
  if (!g_enabled) return;
  const std::string extension = ExtensionOf(keyPath);
  if (extension.empty()) return;
  const std::string mimeType = "application/x-korvane-" + extension;
  const std::filesystem::path folder = DataFolder();
  WriteWhole(folder / "mime/packages" / ("korvane-" + extension + ".xml"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
             "  <mime-type type=\"" + mimeType + "\">\n"
             "    <comment>." + extension + " file</comment>\n"
             "    <glob pattern=\"*." + extension + "\"/>\n"
             "  </mime-type>\n"
             "</mime-info>\n");
  std::string exec;
  for (const auto& argument : CommandArguments(text)) exec += (exec.empty() ? "" : " ") + ExecArgument(argument);
  WriteWhole(folder / "applications" / ("korvane-" + extension + ".desktop"),
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=." + extension + " files\n"
             "Exec=" + exec + "\n"
             "MimeType=" + mimeType + ";\n"
             "NoDisplay=true\n");
  // The desktop reads MIME types from the folder's cache; without the tool the package
  // file waits for the next update of the cache.
  DWORD exitCode = 0;
  ExecuteAndWait(ToUtf16("update-mime-database \"" + (folder / "mime").string() + "\""), exitCode);
}

}  // namespace win::detail

namespace win::shell {
void SetDesktopFileTypes(bool enabled) { win::detail::g_enabled = enabled; }
}  // namespace win::shell

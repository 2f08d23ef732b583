// The process's identity: command line and task name, kit type and current user. Each
// can be set by tests; the defaults come from the process itself and rivov.ini.
#include "runtime/process_identity.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <utility>

#include "rivov/environment.h"
#include "rivov/runtime.h"
#include "rivov/test_controls.h"
#include "runtime/text_out.h"

namespace {

// Guards the three overrides below. An empty optional means no override, while an empty string
// still counts as one.
std::mutex lock;
std::optional<std::string> test_command_line;
std::optional<std::string> test_user_name;
std::optional<std::string> switched_identity;

// The real command line: the NUL-separated arguments joined with blanks.
std::string ProcessCommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!line.empty() && line.back() == '\0') line.pop_back();
  // The trailing NULs are gone by now, so no blank is left at the end. An argument that contains a
  // blank can't be told from two arguments afterwards.
  std::replace(line.begin(), line.end(), '\0', ' ');
  return line;
}

std::string CommandLine() {
  std::lock_guard guard(lock);
  return test_command_line ? *test_command_line : ProcessCommandLine();
}

// The executable's base name from the first word (perhaps quoted) of a command line.
std::string ProgramBaseName(const std::string& command_line) {
  std::string program;
  if (!command_line.empty() && command_line[0] == '"') {
    // The second argument is a count: in "ab" x the closing quote is at 3, so 2 characters are
    // taken. With no closing quote the count is huge and the rest of the line is taken.
    program = command_line.substr(1, command_line.find('"', 1) - 1);
  } else {
    program = command_line.substr(0, command_line.find(' '));
  }
  const size_t slash = program.find_last_of("/\\");
  if (slash != std::string::npos) program.erase(0, slash + 1);
  const size_t dot = program.rfind('.');
  // A dot in first place is part of the name, not the start of an extension, so ".tool" stays
  // whole.
  if (dot != std::string::npos && dot > 0) program.erase(dot);
  return program;
}

std::string LookUpLoginName(uid_t uid) {
  char buffer[1024];
  passwd entry, *found = nullptr;
  // A user id without an entry answers 0 but leaves `found` null, so both are tested.
  if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found) return found->pw_name;
  return "user";
}

// Looked up once per user id: every hook call asks for it, and the lookup reads the
// system's user list.
std::string LoginName() {
  static std::mutex name_lock;
  static std::optional<std::pair<uid_t, std::string>> known;
  const uid_t uid = getuid();
  // A lock of its own, held through the lookup, so threads arriving together wait for one result.
  // A changed user id replaces the kept name.
  std::lock_guard guard(name_lock);
  if (!known || known->first != uid) known.emplace(uid, LookUpLoginName(uid));
  return known->second;
}

// Order of precedence: the ID-file identity, the test's name, the server name on a server kit,
// then the login name as "CN=" plus the name.
std::string CurrentUser() {
  {
    // The lock is held only for this block, not during the settings and login lookups below.
    std::lock_guard guard(lock);
    if (switched_identity) return *switched_identity;
    if (test_user_name) return *test_user_name;
  }
  char server[256];
  // An empty ServerName is passed over, so a server without one falls back to the login name.
  if (KitType() == KIT_TYPE_SERVER && EnvironmentGetText("ServerName", server, sizeof server) && *server)
    return server;
  return "CN=" + LoginName();
}

uint16_t CopyTextOut(const std::string& text, char* buffer, uint16_t size) {
  // The cast loses nothing, because the count copied is always below `size`, itself 16 bits.
  return static_cast<uint16_t>(rivov::CopyTextOut(text, buffer, size));
}

}  // namespace

namespace rivov {

void SetSwitchedIdentity(std::optional<std::string> canonical_name) {
  std::lock_guard guard(lock);
  switched_identity = std::move(canonical_name);
}

}  // namespace rivov

RIVOV_API uint16_t TaskNameGet(char* buffer, uint16_t size) {
  std::string task = ProgramBaseName(CommandLine());
  // The task name is the program name without its first character: "/opt/nserver -x" gives
  // "nserver", then "SERVER".
  task.erase(0, std::min<size_t>(1, task.size()));
  // The cast to unsigned char is needed, as toupper is undefined for negative values other than
  // EOF.
  for (char& c : task) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // This limit holds however large the caller's buffer is.
  if (task.size() > 255) task.resize(255);
  return CopyTextOut(task, buffer, size);
}

RIVOV_API uint16_t CommandLineGet(char* buffer, uint16_t size) {
  return CopyTextOut(CommandLine(), buffer, size);
}

RIVOV_API int KitType(void) {
  // Any setting other than the server value counts as a client.
  return EnvironmentGetInt("KitType") == KIT_TYPE_SERVER ? KIT_TYPE_SERVER : KIT_TYPE_CLIENT;
}

RIVOV_API uint16_t UserNameGet(char* buffer, uint16_t size) {
  return CopyTextOut(CurrentUser(), buffer, size);
}

RIVOV_API uint16_t GetCurrentUserName(char* buffer, uint16_t size) {
  return UserNameGet(buffer, size);
}

RIVOV_API void RivovTestSetCommandLine(const char* command_line) {
  std::lock_guard guard(lock);
  // Null brings back the process's real command line.
  test_command_line = command_line ? std::optional<std::string>(command_line) : std::nullopt;
}

RIVOV_API void RivovTestSetUserName(const char* canonical_name) {
  std::lock_guard guard(lock);
  // Null drops the override. A name set here stays hidden while an ID-file identity is in force.
  test_user_name = canonical_name ? std::optional<std::string>(canonical_name) : std::nullopt;
}

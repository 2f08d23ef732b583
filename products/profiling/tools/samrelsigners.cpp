// samrelsigners: keeps the passwords of the signer ID files attached to the server
// profiler's configuration documents, in the store beside the configuration database.
//   samrelsigners set DOCUMENT-ID     reads the password (without echo on a terminal)
//   samrelsigners remove DOCUMENT-ID
//   samrelsigners list                the document ids that have a password
// DOCUMENT-ID is the configuration document's universal id (32 hexadecimal digits). Exit
// code 0 when done, 1 when refused or failed, 2 for a wrong command line.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "common/DataDirectoryPath.h"
#include "common/ProfilerConfigDocument.h"
#include "common/SignerCredentials.h"
#include "core/settings/SuiteSettings.h"

namespace {

constexpr char kUsage[] = "usage: samrelsigners set DOCUMENT-ID | remove DOCUMENT-ID | list";
enum : int { EXIT_DONE = 0, EXIT_FAILED = 1, EXIT_USAGE = 2 };

std::string StorePath() {
  CKRVString config;
  if (!ReadIniString(PROFCONFIG_SECTION, PROFCONFIG_SETTING, &config)) config = CKRVString(PROFCONFIG_DEFAULT_PATH);
  return CSignerCredentials::PathFor(DataDirectoryPath(config.GetText()));
}

// One line of standard input, not echoed when it is a terminal.
std::string ReadPassword() {
  termios saved{};
  const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    std::fputs("Password: ", stderr);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  std::string password;
  std::getline(std::cin, password);
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputs("\n", stderr);
  }
  return password;
}

int Fail(const char* what) {
  std::fprintf(stderr, "samrelsigners: %s\n", what);
  return EXIT_FAILED;
}

int Change(CSignerCredentials& store, const std::string& path, const std::string& command, const std::string& id) {
  if (command == "set")
    store.Set(id, ReadPassword());
  else if (!store.Remove(id))
    return Fail("no password is stored for that document");
  const CredentialStatus saved = store.Save(path);
  return saved == CredentialStatus::Ok ? EXIT_DONE : Fail(CSignerCredentials::Describe(saved));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  const bool list = command == "list" && argc == 2;
  const bool change = (command == "set" || command == "remove") && argc == 3;
  if (!list && !change) {
    std::fprintf(stderr, "%s\n", kUsage);
    return EXIT_USAGE;
  }
  if (change && !CSignerCredentials::IsDocumentId(argv[2])) {
    std::fprintf(stderr, "samrelsigners: not a document id: %s\n%s\n", argv[2], kUsage);
    return EXIT_USAGE;
  }
  const std::string path = StorePath();
  CSignerCredentials store;
  const CredentialStatus loaded = store.Load(path);
  if (loaded != CredentialStatus::Ok && !(loaded == CredentialStatus::Missing && change))
    return Fail(CSignerCredentials::Describe(loaded));
  if (change) return Change(store, path, command, argv[2]);
  for (const auto& [id, password] : store.Entries()) std::printf("%s\n", id.c_str());
  return EXIT_DONE;
}

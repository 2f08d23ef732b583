// samrelamgr: runs agents of a database as a server's agent manager does, so that the hook
// libraries named in rivov.ini take the process for that server task. Run it through a link
// named "namgr", with the agent manager's option:
//   namgr -e DATABASE NOTEID [RUNS]
// NOTEID is hex as the rivov tool prints it (NT0000210A, 210A). Each run prints the agent's
// status. Exit code 0 when every run succeeded, 1 when one failed, 2 for a wrong command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/tools/ToolText.h"
#include "core/tools/ToolFailure.h"
#include "rivov/rivov.h"

namespace {

constexpr char kTaskName[] = "namgr";
constexpr char kUsage[] = "usage: namgr -e DATABASE NOTEID [RUNS]";
constexpr char kRunOption[] = "-e";
constexpr char kNoteIdPrefix[] = "NT";
enum : int { EXIT_DONE = 0, EXIT_FAILED = 1, EXIT_USAGE = 2 };

// The note id of `text`; false when it is not one.
bool ParseNoteId(const char* text, NOTEID* id) {
  if (std::strncmp(text, kNoteIdPrefix, std::strlen(kNoteIdPrefix)) == 0) text += std::strlen(kNoteIdPrefix);
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 16);
  *id = static_cast<NOTEID>(value);
  return *text && *end == '\0' && value != 0 && value <= 0xFFFFFFFFul;
}

}  // namespace

int main(int argc, char** argv) {
  NOTEID agent = 0;
  const int runs = argc == 5 ? std::atoi(argv[4]) : 1;
  if (argc < 4 || argc > 5 || std::strcmp(argv[1], kRunOption) != 0 || !*argv[2] || !ParseNoteId(argv[3], &agent) ||
      runs < 1) {
    std::fprintf(stderr, "%s\n", kUsage);
    return EXIT_USAGE;
  }
  if (STATUS status = RivovInit()) {
    PrintToolFailure(kTaskName, "the platform does not start", status);
    return EXIT_FAILED;
  }
  const std::optional<std::string> path = ToolArgumentText(argv[2]);
  if (!path) {
    std::fprintf(stderr, "%s: the database name is not valid UTF-8\n", kTaskName);
    RuntimeTerminate();
    return EXIT_USAGE;
  }
  DBHANDLE db = NULLHANDLE;
  STATUS status = DbOpenByPath(path->c_str(), &db);
  for (int run = 1; status == NOERROR && run <= runs; ++run) {
    status = AgentRun(db, agent, 0);
    std::printf("run %d of agent NT%08X in %s: status %u\n", run, agent, ToolShownText(argv[2]).c_str(), status);
  }
  if (status != NOERROR) PrintToolFailure(kTaskName, argv[2], status);
  if (db) DbClose(db);
  RuntimeTerminate();
  return status == NOERROR ? EXIT_DONE : EXIT_FAILED;
}

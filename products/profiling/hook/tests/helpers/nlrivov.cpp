// A Rivov program as the hook's cross-process tests need it, installed under the names of
// the client and the server tasks (the hook tells them apart by the name). Started with the
// hook of the data directory's rivov.ini, it reads commands on standard input: "run" runs the
// agent, "save" changes and saves the design note, "ping" pings the profiling hook; "quit"
// or end of input ends it. Arguments: the database path, the note id the commands work on,
// and a file that gets each command's answer (a number) once the command is done; further
// arguments are the task's own options (the agent manager's "-e"). It ends with 0 when it
// ends normally, 2 when the arguments or the platform's start fail.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "core/about/SuiteLibraryProtocol.h"
#include "rivov/rivov.h"

namespace {

// The item the "save" command changes on the design note.
constexpr char kChangedItem[] = "$Fields";
constexpr char kChangedValue[] = "Total";

uint32_t RunAgent(DBHANDLE db, NOTEID id) { return AgentRun(db, id, 0); }

uint32_t SaveDesignNote(DBHANDLE db, NOTEID id) {
  NOTEHANDLE note = NULLHANDLE;
  STATUS status = NoteOpenById(db, id, 0, &note);
  if (status != NOERROR) return status;
  status = ItemSetText(note, kChangedItem, kChangedValue, sizeof kChangedValue - 1);
  if (status == NOERROR) status = NoteSave(note, 0);
  NoteClose(note);
  return status;
}

uint32_t Ping(DBHANDLE, NOTEID) { return PingHook(HOOK_MARKER_PROFILER); }

struct Command {
  const char* name;
  uint32_t (*perform)(DBHANDLE db, NOTEID id);
};
constexpr Command kCommands[] = {{"run", RunAgent}, {"save", SaveDesignNote}, {"ping", Ping}};

// Runs `command` on the database `path`; its answer, or nothing for an unknown command.
bool Perform(const std::string& command, const char* path, NOTEID id, uint32_t* answer) {
  for (const Command& known : kCommands) {
    if (command != known.name) continue;
    DBHANDLE db = NULLHANDLE;
    *answer = DbOpenByPath(path, &db);
    if (*answer == NOERROR) {
      *answer = known.perform(db, id);
      DbClose(db);
    }
    return true;
  }
  return false;
}

// Writes `answer` whole before the file appears under `path`.
void Answer(const std::string& path, uint32_t answer) {
  const std::string partial = path + ".part";
  std::ofstream(partial) << answer << "\n";
  std::rename(partial.c_str(), path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || RivovInit() != NOERROR) return 2;
  const NOTEID id = static_cast<NOTEID>(std::strtoul(argv[2], nullptr, 10));
  for (std::string command; std::getline(std::cin, command) && command != "quit";) {
    uint32_t answer = NOERROR;
    if (Perform(command, argv[1], id, &answer)) Answer(argv[3], answer);
  }
  RuntimeTerminate();
  return 0;
}

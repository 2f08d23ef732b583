// The Rivov client as the hook's cross-process test needs it: started with the hook of the
// data directory's rivov.ini, it runs one agent when told ("run" on standard input) and ends
// on "quit" or end of input. Arguments: the database path, the agent's note id and a file
// made once the run has ended; the exit code says whether the agent ran (0) or not (1).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "rivov/rivov.h"

int main(int argc, char** argv) {
  if (argc != 4 || RivovInit() != NOERROR) return 2;
  STATUS status = NOERROR;
  for (std::string command; std::getline(std::cin, command) && command != "quit";) {
    if (command != "run") continue;
    DBHANDLE db = NULLHANDLE;
    status = DbOpenByPath(argv[1], &db);
    if (status == NOERROR) {
      status = AgentRun(db, static_cast<NOTEID>(std::strtoul(argv[2], nullptr, 10)), 0);
      DbClose(db);
    }
    std::ofstream(argv[3]) << status << "\n";
  }
  RuntimeTerminate();
  return status == NOERROR ? 0 : 1;
}

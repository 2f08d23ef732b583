// A designer's process for the hook's tests: starts the platform (the kit and the hooks
// from rivov.ini in $RIVOV_DATA), switches to the designer's ID file and opens the
// database, says it is ready by writing READY, waits for GO to appear, then checks the
// element out (as the source-control window does, without a comment) or in (logged with a
// comment). Prints each line the engine reports ("line: TEXT") and the operation's status
// ("status: N").
//   nhknolva_operation_child IDFILE PASSWORD DATABASE NOTEID READY GO check-out|check-in
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageTable.h"
#include "engine/state/SourceControlEngine.h"
#include "rivov/rivov.h"

namespace {

constexpr auto GO_POLL = std::chrono::microseconds(200);
constexpr char CHECK_IN_COMMENT[] = "Checked in by the child";

HUIVALUE PrintLines(uint16_t kind, HUIVALUE, HUIVALUE text) {
  if (kind == HUI_LOG) std::printf("line: %s\n", reinterpret_cast<const char*>(text));
  return 0;
}

int Fail(const char* step, STATUS status) {
  std::printf("%s: %u\n", step, status);
  return 1;
}

KRVSTATUS RunOperation(SourceControlEngine& engine, DBHANDLE db, NOTEID id, const char* operation) {
  if (std::strcmp(operation, "check-in") == 0) {
    CKRVString comment(CHECK_IN_COMMENT);
    uint32_t options = 0;
    return engine.CheckInNote(db, id, &comment, nullptr, &options, nullptr);
  }
  CKRVString comment;
  return engine.CheckOutNote(db, id, &comment, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) return 2;
  SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
  if (STATUS status = RivovInit()) return Fail("init", status);
  if (STATUS status = SECKFMSwitchToIDFile(argv[1], argv[2])) return Fail("switch", status);
  DBHANDLE db = NULLHANDLE;
  if (STATUS status = DbOpenByPath(argv[3], &db)) return Fail("open", status);
  const auto id = static_cast<NOTEID>(std::strtoul(argv[4], nullptr, 16));
  InstallHostUICallback(PrintLines);
  SourceControlContext context;
  context.Open();
  std::ofstream(argv[5]) << "ready";
  while (!std::filesystem::exists(argv[6])) std::this_thread::sleep_for(GO_POLL);
  const KRVSTATUS status = RunOperation(*context.Engine(), db, id, argv[7]);
  std::printf("status: %u\n", static_cast<unsigned>(status));
  std::fflush(stdout);
  context.Close();
  DbClose(db);
  RuntimeTerminate();
  return 0;
}

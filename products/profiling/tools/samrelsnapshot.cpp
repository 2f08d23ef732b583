// samrelsnapshot: prints the procedures of a profiling snapshot (".qvf") with their calls
// and times in milliseconds, as the viewer's result model computes them.
//   samrelsnapshot FILE
// Exit code 0 when printed, 1 when the file is refused, 2 for a wrong command line.
#include <cstdio>
#include <string>

#include "common/ProfileResults.h"
#include "core/messages/MessageTable.h"
#include "core/tools/ToolCommandLine.h"
#include "core/tools/ToolText.h"

int main(int argc, char** argv) {
  if (std::optional<int> exit = ToolCommandLineExit({"samrelsnapshot", "usage: samrelsnapshot FILE", 1, 1}, argc, argv))
    return *exit;
  SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);  // a tool's refusals read as the viewer's boxes
  CProfileResults results;
  const SnapshotLoadResult loaded = results.LoadSnapshotFile(argv[1]);
  if (loaded.status != SnapshotStatus::Ok) {
    std::fprintf(stderr, "samrelsnapshot: %s: %s\n", ToolShownText(argv[1]).c_str(),
                 ToolShownText(loaded.message.GetText()).c_str());
    return 1;
  }
  results.SetDisplayUnit(PROFILE_UNIT_MILLISECONDS);
  std::printf("%-40s %8s %12s %12s\n", "procedure", "calls", "self ms", "with calls ms");
  for (const auto& [key, aggregate] : results.GetAggregates()) {
    const ProfiledModule& procedure = *aggregate->procedure;
    const std::string name = std::string(procedure.noteTitle.GetText()) + ": " + procedure.procedureName.GetText();
    std::printf("%-40s %8d %12.3f %12.3f\n", name.c_str(), aggregate->calls, aggregate->selfTime,
                aggregate->selfTime + aggregate->childrenTime);
  }
  return 0;
}

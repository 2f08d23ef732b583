// A profiling run as a user makes one in a client's data directory, each step a program of
// its own as the README shows them: the viewer's launcher starts the run, the rivov tool
// runs the agent twice, and the viewer started again (by krvrun, the other program of the
// desktop client) finishes the run; its results window lists the calls of both agent runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "LauncherRunFixture.h"
#include "hook/ClientRunStore.h"

namespace samrel_test {
namespace {

using ClientRun = LauncherRun;

std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST_F(ClientRun, TheDesktopClientStartsAndFinishesARunOfAgentsTheToolRuns) {
  ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "nhksamrel"), NOERROR);  // for the programs started now
  RunViewer("begin");
  char agent[16];
  std::snprintf(agent, sizeof agent, "NT%08X", agent_);
  for (int run = 0; run < 2; ++run) {
    const ToolRun ran = RunTool("./rivov run-agent agents.nsf " + std::string(agent), data_dir_.path(),
                                data_dir_.File("errors.txt"));
    EXPECT_EQ(ran.code, 0) << ran.Printed();
  }
  const std::string counts = RunViewer("counts", "", "samrel_client_run.png", "./krvrun ndbsamrel agents.nsf");
  EXPECT_EQ(SortedLines(counts), (std::vector<std::string>{"INITIALIZE|2", "MARK|10", "TALLY|2", "WORK|6"}));
  EXPECT_EQ(failures, "");
  // The run is over for every program: nothing of it is left.
  const std::string store = data_dir_.File(CLIENT_RUN_FOLDER);
  EXPECT_TRUE(!std::filesystem::exists(store) || std::filesystem::is_empty(store));
}

}  // namespace
}  // namespace samrel_test

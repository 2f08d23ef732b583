// A run of code the platform compiled, profiled by the real hook in a client program and
// shown by the viewer its launcher starts, each in a process of its own: the source pane
// shows every count on the source line that made the calls, in a source stored without the
// development environment's headers and in a library written with them.
#include <gtest/gtest.h>

#include <string>

#include "ClientProgram.h"
#include "LauncherRunFixture.h"

namespace samrel_test {
namespace {

using CompiledRunSource = LauncherRun;

TEST_F(CompiledRunSource, TheCountsStandOnTheLinesThatMadeTheCalls) {
  ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "nhksamrel"), NOERROR);  // for the programs started now
  ClientProgram client(data_dir_.path(), "agents.nsf", agent_);
  ASSERT_TRUE(client.Started());
  ASSERT_TRUE(ClientProgram::ControlQueueServed());
  RunViewer("begin");
  EXPECT_EQ(client.Tell("run"), NOERROR);
  const std::string rows = RunViewer("source", "INITIALIZE,WORK,TALLY");
  EXPECT_EQ(rows,
            "procedure INITIALIZE\n"
            "1|Sub Initialize|\n"
            "2|  Call Work|1|%\n"
            "3|  Call Work|1|%\n"
            "4|  Call Work|1|%\n"
            "5|  Call Tally|1|%\n"
            "6|End Sub|\n"
            "procedure WORK\n"
            "1|Sub Work|\n"
            "2|  Call Mark|3|%\n"
            "3|End Sub|\n"
            "procedure TALLY\n"
            "1|' counts the marks|\n"
            "2|Sub Tally|\n"
            "3|  Call Mark|1|%\n"
            "4|  Call Mark|1|%\n"
            "5|End Sub|\n"
            "6||\n");
  EXPECT_EQ(failures, "");
  EXPECT_TRUE(client.End());
}

}  // namespace
}  // namespace samrel_test

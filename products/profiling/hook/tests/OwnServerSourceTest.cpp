// A snapshot the server of this machine took, shown by the profile viewer its launcher
// starts in that server's data directory, which holds no address book and so no server
// document: the procedures' source is found through the server's own name and shown in
// the source pane with its counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ServerFixture.h"
#include "screenshots.h"
#include "tool_run.h"

namespace {

using namespace server_test;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class OwnServerSource : public ServerTest {
 protected:
  void SetUp() override {
    StartServer(false);
    MakeDatabases();
    DbClose(m_db);
    StartServer(true);
    ASSERT_EQ(DbOpenByPath("orders.nsf", &m_db), NOERROR);
  }
};

TEST_F(OwnServerSource, TheViewerShowsTheSourceOfTheServersSnapshot) {
  const NOTEID agent = AddAgent("Work");
  StorePassword(AttachSignerId(AddConfig(agent, {}, 1)), kSignerPassword);
  ASSERT_EQ(AgentRun(m_db, agent, 0), NOERROR);
  const std::string snapshot = data_dir_.File(kSnapshotPath);
  ASSERT_TRUE(std::filesystem::exists(snapshot));
  ASSERT_FALSE(std::filesystem::exists(data_dir_.File("names.nsf")));

  const std::string report = data_dir_.File("rows.txt");
  const std::string environment =
      "QT_QPA_PLATFORM=offscreen QT_FONT_DPI=96 XDG_CONFIG_HOME='" + data_dir_.path() + "' MFC_DRIVER_SCRIPT='" +
      TestProgramFolder() + "/libsamrellauncherscript.so' SAMREL_SCRIPT_STEP=source " +
      "SAMREL_SCRIPT_PROCEDURES=INITIALIZE,WORK SAMREL_SCRIPT_REPORT='" + report + "' SAMREL_SCRIPT_PICTURE='" +
      ScreenshotPath("samrel_own_server_source.png") + "'";
  const ToolRun run = RunTool("./nsamrel '" + snapshot + "'", data_dir_.path(), data_dir_.File("errors.txt"),
                              environment);
  EXPECT_EQ(run.code, 0) << run.Printed();
  EXPECT_EQ(ReadFile(report),
            "procedure INITIALIZE\n"
            "1|Sub Initialize|\n"
            "2|  Call Work|1|%\n"
            "3|End Sub|\n"
            "procedure WORK\n"
            "1|Sub Work|\n"
            "2|  Call Greet|1|%\n"
            "3|End Sub|\n");
  EXPECT_EQ(run.err + ReadFile(report + ".failures"), "");
}

}  // namespace

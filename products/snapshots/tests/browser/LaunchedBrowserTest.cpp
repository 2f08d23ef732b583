// The browser as a user starts it: the launcher ntolmek in a process of its own on the
// fixture's database, a script library in that process acting in its window (a rollback,
// then a rollback of a damaged snapshot whose box names the snapshot and the item); the
// outcome read back from the databases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "BrowserFixture.h"
#include "common/SnapshotDatabase.h"
#include "tool_run.h"

namespace tolmek_test {
namespace {

using LaunchedBrowser = BrowserTest;

TEST_F(LaunchedBrowser, TheLauncherShowsAFailedRollbacksBox) {
  AddSnapshots();
  DamageSnapshot(Snapshots().at(2), SNAP_ITEM_NOTE_CLASS, "");  // Beta's only snapshot
  const std::string report = data_dir_.File("script.report");
  const std::string pictures = PictureFolder();
  const std::string environment = "XDG_CONFIG_HOME='" + data_dir_.path() + "' MFC_DRIVER_SCRIPT='" +
                                  TestProgramFolder() + "/libtolmeklaunchscript.so" +
                                  "' TOLMEK_SCRIPT_REPORT='" + report + "' TOLMEK_SCRIPT_PICTURES='" + pictures + "'";
  const ToolRun run = RunTool("./ntolmek " + std::string(kDesignDb), data_dir_.path(), data_dir_.File("run.err"),
                              environment);
  EXPECT_EQ(run.code, 0) << run.Printed();
  std::ifstream written(report);
  ASSERT_TRUE(written.good()) << "the script did not run: " << run.Printed();
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()), "");
  EXPECT_TRUE(std::filesystem::exists(pictures + "/tolmek_launched_after_rollback.png"));
  EXPECT_EQ(FieldsOf(m_alpha), "v1");
  EXPECT_EQ(Extracted(design_, m_alpha, kAlphaFile), AlphaFileContents("v1"));
  EXPECT_EQ(FieldsOf(m_beta), "v2");
}

}  // namespace
}  // namespace tolmek_test

// The browser as a user starts it in a data folder that has never had an address book:
// the launcher finds the snapshot hook of that folder loaded (no warning that it is not
// running) and the browser works as it does anywhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "BrowserFixture.h"
#include "common/SnapshotDatabase.h"
#include "tool_run.h"

namespace tolmek_test {
namespace {

class BrowserInAFreshDataFolder : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    ASSERT_EQ(DbDelete("names.nsf"), NOERROR);
  }
};

TEST_F(BrowserInAFreshDataFolder, TheLauncherFindsTheHookWithoutAnAddressBook) {
  AddSnapshots();  // kept by the hook with no address book there
  DamageSnapshot(Snapshots().at(2), SNAP_ITEM_NOTE_CLASS, "");  // as the launched script expects
  const std::string report = data_dir_.File("script.report");
  const std::string pictures = PictureFolder() + "/without_address_book";
  std::filesystem::create_directories(pictures);
  const std::string environment = "XDG_CONFIG_HOME='" + data_dir_.path() + "' MFC_DRIVER_SCRIPT='" +
                                  TestProgramFolder() + "/libtolmeklaunchscript.so" +
                                  "' TOLMEK_SCRIPT_REPORT='" + report + "' TOLMEK_SCRIPT_PICTURES='" + pictures + "'";
  const ToolRun run = RunTool("./ntolmek " + std::string(kDesignDb), data_dir_.path(), data_dir_.File("run.err"),
                              environment);
  EXPECT_EQ(run.code, 0) << run.Printed();
  std::ifstream written(report);
  ASSERT_TRUE(written.good()) << "the script did not run: " << run.Printed();
  // A box saying the hook is not running would be one the script did not expect.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()), "");
  EXPECT_EQ(run.Printed().find("not running"), std::string::npos) << run.Printed();
  EXPECT_TRUE(std::filesystem::exists(pictures + "/tolmek_launched_after_rollback.png"));
  EXPECT_FALSE(std::filesystem::exists(data_dir_.File("names.nsf")));
  EXPECT_EQ(FieldsOf(m_alpha), "v1");
}

}  // namespace
}  // namespace tolmek_test

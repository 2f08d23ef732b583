// nolvajob, source control's part of the main job, run as the main job runs it in a data
// directory prepared like the main job's: its command line, a mistyped database name that
// leaves nothing behind, and runs killed at random moments, each retried with success.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "data_dir.h"
#include "tool_run.h"

namespace {

constexpr int KILLED_ROUNDS = 6;
// What a whole run prints last, and the databases it makes.
constexpr char LAST_LINE[] = "Report database: ";
constexpr const char* MADE[] = {"nolvaconfig.nsf", "nolvalog.nsf", "nolvareports.nsf"};

class NolvaJob : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    m_sample = data_dir_.File("sample");
    std::filesystem::create_directory(m_sample);
    for (const auto& [from, to] : {std::pair<const char*, const char*>{NOLVA_CONFIG_TEMPLATE_FILE, "NOLVAConfig.ntf"},
                                   {NOLVA_LOG_TEMPLATE_FILE, "NOLVALogf.ntf"},
                                   {REPORT_TEMPLATE_FILE, "vezezed.izi"}})
      std::filesystem::copy_file(from, m_sample + "/" + to);
    std::ofstream(m_sample + "/korvane.ini") << "[NOLVA]\nNOLVAConfigDb=nolvaconfig.nsf\n";
    for (const std::string command : {"create names.nsf Directory", "create orders.nsf Orders",
                                      "add orders.nsf form Order", "add orders.nsf view 'All Orders'"}) {
      const ToolRun made = RunTool("./rivov " + command, m_sample, data_dir_.File("make.err"));
      ASSERT_EQ(made.code, 0) << command << ": " << made.err;
    }
  }
  // A fresh copy of the prepared directory.
  std::string Fresh(const std::string& name) {
    const std::string folder = data_dir_.File(name);
    std::filesystem::copy(m_sample, folder, std::filesystem::copy_options::recursive);
    return folder;
  }
  ToolRun Job(const std::string& folder, const std::string& arguments, const std::string& killAfter = "") {
    const std::string kill = killAfter.empty() ? "" : "timeout -s KILL " + killAfter + " ";
    return RunTool(kill + "'" + TestProgramFolder() + "/nolvajob' " + arguments, folder, data_dir_.File("job.err"));
  }
  static bool Made(const std::string& folder, const char* name) {
    return std::filesystem::exists(folder + "/" + name);
  }
  std::string m_sample;
};

TEST_F(NolvaJob, TheCommandLineIsCheckedBeforeAnythingIsMade) {
  const struct {
    const char* arguments;
    int code;
    const char* printed;
  } cases[] = {
      {"--help", 0, "usage: nolvajob DATABASE"},
      {"", 2, "usage: nolvajob DATABASE"},
      {"orders.nsf other.nsf", 2, "usage: nolvajob DATABASE"},
      {"ordres.nsf", 1, "nolvajob: ordres.nsf: File does not exist"},
  };
  const std::string folder = Fresh("line");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = Job(folder, c.arguments);
    EXPECT_EQ(run.code, c.code) << run.Printed();
    EXPECT_NE(run.Printed().find(c.printed), std::string::npos) << run.Printed();
    for (const char* made : MADE) EXPECT_FALSE(Made(folder, made)) << made;
  }
  const ToolRun run = Job(folder, "orders.nsf");
  EXPECT_EQ(run.code, 0) << run.Printed();
  EXPECT_NE(run.out.find(LAST_LINE), std::string::npos) << run.out;
}

// Killed anywhere between its start and its end, the job leaves nothing that keeps the next
// run from doing the whole job.
TEST_F(NolvaJob, ARunKilledAtAnyMomentIsRetriedWithSuccess) {
  const std::string timing = Fresh("timing");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Job(timing, "orders.nsf").code, 0);
  const auto whole = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int64_t> moment(1, std::max<int64_t>(1, whole.count()));
  for (int round = 0; round < KILLED_ROUNDS; ++round) {
    const double killAfter = static_cast<double>(moment(random)) / 1000.0;
    SCOPED_TRACE("killed after " + std::to_string(killAfter) + " s");
    const std::string folder = Fresh("round" + std::to_string(round));
    if (Job(folder, "orders.nsf", std::to_string(killAfter) + "s").code == 0) continue;  // done before the kill
    const ToolRun retry = Job(folder, "orders.nsf");
    EXPECT_EQ(retry.code, 0) << retry.Printed();
    EXPECT_NE(retry.out.find("Made version V2."), std::string::npos) << retry.out;
    EXPECT_NE(retry.out.find(LAST_LINE), std::string::npos) << retry.out;
    EXPECT_FALSE(Made(folder, "nolvajob.running"));
  }
}

}  // namespace

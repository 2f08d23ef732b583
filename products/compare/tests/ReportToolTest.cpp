// The main job's program as the main job runs it, in a process of its own on a machine
// without a desktop session: the counts per kind (the database information among them),
// then the report's lines of the element that differs, each changed line with its side,
// and nothing on standard error; its exit codes; and a run killed at any moment, after
// which a retry writes the report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "VarixFixture.h"
#include "tool_run.h"

namespace {

using VarixReportTool = VarixFixture;

// The program without a desktop session, as the main job runs it.
constexpr char kNoDesktop[] = "env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";

TEST_F(VarixReportTool, PrintsTheCountsAndTheLinesOfTheFirstDifferenceAndNoErrors) {
  AddDesign(m_left, NOTE_CLASS_FORM, "Order", "", "old body");
  AddDesign(m_right, NOTE_CLASS_FORM, "Order", "", "new body");
  AddDesign(m_left, NOTE_CLASS_VIEW, "All", "");
  const ToolRun run = RunTool("./varixreport left.nsf right.nsf reports.nsf", data_dir_.path(),
                              data_dir_.File("errors.txt"), kNoDesktop);
  const std::string& out = run.out;
  EXPECT_EQ(run.code, 0) << out;
  EXPECT_EQ(run.err, "");

  EXPECT_NE(out.find("  Form                         1            0             0      0\n"), std::string::npos) << out;
  const std::string lines = "\nWhat the report says of Form \"Order\" (left: left.nsf, right: right.nsf):\n"
                            "         Order\n"
                            "         $BODY\n"
                            "         Name:\t$BODY\n"
                            "         Data type:\tTYPE_TEXT\n"
                            "         Value:\t\n"
                            "  left     old body\n"
                            "  right    new body\n";
  EXPECT_NE(out.find(lines), std::string::npos) << out;
}

// The two databases differ only in their titles ("Left" and "Right"): the database
// information is the one row that differs, and with no design element differing what the
// report says of it is shown, its title first.
TEST_F(VarixReportTool, DatabasesDifferingOnlyInTheirTitleDifferInTheDatabaseInformation) {
  AddDesign(m_left, NOTE_CLASS_FORM, "Order", "", "same body");
  AddDesign(m_right, NOTE_CLASS_FORM, "Order", "", "same body");
  const ToolRun run = RunTool("./varixreport left.nsf right.nsf reports.nsf", data_dir_.path(),
                              data_dir_.File("errors.txt"), kNoDesktop);
  const std::string& out = run.out;
  EXPECT_EQ(run.code, 0) << out << run.err;
  EXPECT_NE(out.find("  Database Information         1            0             0      0\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("  Form                         0            0             0      1\n"), std::string::npos) << out;
  const size_t said = out.find("\nWhat the report says of the Database Information (left: left.nsf, right: right.nsf):\n");
  ASSERT_NE(said, std::string::npos) << out;
  EXPECT_NE(out.find("\n  left   Title:\tLeft\n  right  Title:\tRight\n", said), std::string::npos) << out.substr(said);
}

// A wrong command line ends with 2 before anything runs, a failed run with 1; neither
// leaves a report database behind.
TEST_F(VarixReportTool, AWrongCommandLineEndsWithTwoAndAFailedRunWithOne) {
  const struct {
    const char* arguments;
    int code;
    const char* said;  // on standard output for --help, else on standard error
  } cases[] = {
      {"", 2, "varixreport: too few arguments\nusage: varixreport FIRST SECOND REPORT\n"},
      {"left.nsf right.nsf", 2, "varixreport: too few arguments\n"},
      {"left.nsf right.nsf reports.nsf more.nsf", 2, "varixreport: too many arguments\n"},
      {"'' right.nsf reports.nsf", 2, "varixreport: argument 1 is empty\n"},
      {"left.nsf right.nsf ''", 2, "varixreport: argument 3 is empty\n"},
      {"--help", 0, "usage: varixreport FIRST SECOND REPORT\n"},
      {"missing.nsf right.nsf reports.nsf", 1, "varixreport: DIFFReport: File does not exist (status 259)\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(std::string("./varixreport ") + c.arguments, data_dir_.path(),
                                data_dir_.File("errors.txt"), kNoDesktop);
    EXPECT_EQ(run.code, c.code) << c.arguments << ": " << run.Printed();
    EXPECT_NE((c.code == 0 ? run.out : run.err).find(c.said), std::string::npos) << c.arguments << ": " << run.Printed();
    EXPECT_FALSE(std::filesystem::exists(data_dir_.File("reports.nsf"))) << c.arguments;
  }
}

// Starts varixreport on the fixture's databases in a process of its own, as the main job
// does (this environment without a desktop session, the data directory `dataDir`), its
// output dropped; the process id.
pid_t StartReport(const std::string& dataDir) {
  const std::string program = TestProgramFolder() + "/varixreport";
  const std::string data = "RIVOV_DATA=" + dataDir;
  char* const arguments[] = {const_cast<char*>("varixreport"), const_cast<char*>("left.nsf"),
                             const_cast<char*>("right.nsf"), const_cast<char*>("reports.nsf"), nullptr};
  std::vector<char*> environment;
  for (char** variable = environ; *variable; ++variable) {
    const std::string_view name(*variable, std::strcspn(*variable, "="));
    if (name != "RIVOV_DATA" && name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "XDG_RUNTIME_DIR" &&
        name != "QT_QPA_PLATFORM")
      environment.push_back(*variable);
  }
  environment.push_back(const_cast<char*>(data.c_str()));
  environment.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  if (posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data()) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

// Whether the report database is there and opens as a database.
bool ReportDatabaseOpens() {
  DBHANDLE db = NULLHANDLE;
  if (DbOpenByPath("reports.nsf", &db) != NOERROR) return false;
  DbClose(db);
  return true;
}

// Killed at random moments of its run, round after round, the program leaves either no
// report database or one that opens; the retry then writes the whole report.
TEST_F(VarixReportTool, ARetryAfterRunsKilledAtAnyMomentWritesTheReport) {
  constexpr int kForms = 150;
  for (int i = 0; i < kForms; ++i) {
    const std::string title = "Form " + std::to_string(i);
    AddDesign(m_left, NOTE_CLASS_FORM, title, "", "left body " + std::to_string(i));
    AddDesign(m_right, NOTE_CLASS_FORM, title, "", "right body " + std::to_string(i));
  }
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(RunTool("./varixreport left.nsf right.nsf whole.nsf", data_dir_.path(), data_dir_.File("errors.txt"),
                    kNoDesktop)
                .code,
            0);
  const auto wholeRun = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);

  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> moment(0, wholeRun.count());
  for (int round = 0; round < 10; ++round) {
    const long after = moment(random);
    const pid_t child = StartReport(data_dir_.path());
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(after));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(!std::filesystem::exists(data_dir_.File("reports.nsf")) || ReportDatabaseOpens())
        << "seed " << seed << ", round " << round << ", killed after " << after << " ms";
  }
  const ToolRun retry = RunTool("./varixreport left.nsf right.nsf reports.nsf", data_dir_.path(),
                                data_dir_.File("errors.txt"), kNoDesktop);
  EXPECT_EQ(retry.code, 0) << "seed " << seed << ": " << retry.Printed();
  EXPECT_NE(retry.out.find("  Form                       150            0             0      0\n"), std::string::npos)
      << retry.out;
}

}  // namespace

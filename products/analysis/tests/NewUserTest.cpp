// The analysis tried as a new user would, in processes of its own: krvrun starts the
// library on the sample database, a script library plays the user (the audit on with the
// sample rules), and the rivov tool lists the output database the audit wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "QordInteractiveFixture.h"
#include "tool_run.h"

namespace qord_interactive {
namespace {

class NewUser : public InteractiveFixture {};

TEST_F(NewUser, AnalysesFromTheStartWindowWithTheAudit) {
  const std::string report = data_dir_.File("script.report");
  const std::string environment = "QT_QPA_PLATFORM=offscreen MFC_DRIVER_SCRIPT='" +
                                  TestProgramFolder() + "/libqordkrvrunscript.so" +
                                  "' QORD_SCRIPT_REPORT='" + report + "'";
  const ToolRun run = RunTool("./krvrun ndbqord orders.nsf", data_dir_.path(), data_dir_.File("run.err"), environment);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("ANALYSIS.NSF"), std::string::npos) << run.out;  // the result block
  std::ifstream written(report);
  ASSERT_TRUE(written.good()) << "the script did not run: " << run.err;
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()), "");

  // The audit's last document: a finding of the first class of the sample rules, on the
  // sample's view.
  const ToolRun listed = RunTool("./rivov list audit.nsf", data_dir_.path(), data_dir_.File("list.err"));
  EXPECT_EQ(listed.code, 0) << listed.err;
  const size_t document = listed.out.rfind("document");
  ASSERT_NE(document, std::string::npos) << listed.out;
  const size_t line = listed.out.rfind('\n', document) + 1;
  const std::string noteId = listed.out.substr(line, listed.out.find(' ', line) - line);
  const ToolRun dumped = RunTool("./rivov dump audit.nsf " + noteId, data_dir_.path(), data_dir_.File("dump.err"));
  EXPECT_NE(dumped.out.find("View named after everything"), std::string::npos) << dumped.out;
  EXPECT_NE(dumped.out.find("All Orders"), std::string::npos) << dumped.out;
  EXPECT_EQ(Setting(QORD_KEY_FILTERS_OUT), "audit.nsf");
  EXPECT_EQ(Setting(QORD_KEY_FILTER_CLASS), "Performance");
}

}  // namespace
}  // namespace qord_interactive

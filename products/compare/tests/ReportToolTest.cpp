// The main job's program as the main job runs it, in a process of its own on a machine
// without a desktop session: the counts per kind, then the report's lines of the element
// that differs, each changed line with its side, and nothing on standard error.
#include <gtest/gtest.h>

#include <string>

#include "VarixFixture.h"
#include "tool_run.h"

namespace {

using VarixReportTool = VarixFixture;

TEST_F(VarixReportTool, PrintsTheCountsAndTheLinesOfTheFirstDifferenceAndNoErrors) {
  AddDesign(m_left, NOTE_CLASS_FORM, "Order", "", "old body");
  AddDesign(m_right, NOTE_CLASS_FORM, "Order", "", "new body");
  AddDesign(m_left, NOTE_CLASS_VIEW, "All", "");
  const ToolRun run = RunTool("./varixreport left.nsf right.nsf reports.nsf", data_dir_.path(),
                              data_dir_.File("errors.txt"),
                              "env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM");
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

}  // namespace

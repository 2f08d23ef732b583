// The main job's program as the main job runs it, in a process of its own on a machine
// without a desktop session: the counts per kind, then the report's lines of the element
// that differs, each changed line with its side, and nothing on standard error.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "VarixFixture.h"

namespace {

using VarixReportTool = VarixFixture;

TEST_F(VarixReportTool, PrintsTheCountsAndTheLinesOfTheFirstDifferenceAndNoErrors) {
  AddDesign(m_left, NOTE_CLASS_FORM, "Order", "", "old body");
  AddDesign(m_right, NOTE_CLASS_FORM, "Order", "", "new body");
  AddDesign(m_left, NOTE_CLASS_VIEW, "All", "");
  const std::string errors = data_dir_.File("errors.txt");
  const std::string command = "env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM RIVOV_DATA='" +
                              data_dir_.path() + "' ./varixreport left.nsf right.nsf reports.nsf 2>'" + errors + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  std::array<char, 512> buffer;
  while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), read);
  EXPECT_EQ(pclose(pipe), 0) << out;
  std::ifstream errorFile(errors);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(errorFile), {}), "");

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

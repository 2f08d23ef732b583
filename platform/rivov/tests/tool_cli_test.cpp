// The rivov tool end to end: create, add, list, dump, set, delete and its errors.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "data_dir.h"

using rivov::testkit::PlatformTest;

namespace {

class ToolCliTest : public PlatformTest {
 protected:
  // Runs the tool from the build's bin folder; answers its exit code and output.
  int Tool(const std::string& arguments, std::string* output = nullptr) {
    std::string command = "RIVOV_DATA='" + data_dir_.path() + "' ./rivov " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    std::array<char, 512> buffer;
    while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe)) text.append(buffer.data(), read);
    int status = pclose(pipe);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(ToolCliTest, BuildsListsDumpsAndEdits) {
  std::string out;
  ASSERT_EQ(Tool("create design.nsf 'Design Sample'"), 0);
  ASSERT_EQ(Tool("add design.nsf form 'Main Form'", &out), 0);
  std::string form = out.substr(0, out.find('\n'));
  ASSERT_EQ(Tool("add design.nsf view 'By Date' F"), 0);
  ASSERT_EQ(Tool("add design.nsf agent Nightly"), 0);
  ASSERT_EQ(Tool("set design.nsf " + form + " Comment 'first form'"), 0);

  ASSERT_EQ(Tool("list design.nsf", &out), 0);
  EXPECT_NE(out.find("form             Main Form"), std::string::npos) << out;
  EXPECT_NE(out.find("view             By Date"), std::string::npos) << out;
  EXPECT_NE(out.find("agent            Nightly"), std::string::npos) << out;

  ASSERT_EQ(Tool("dump design.nsf " + form, &out), 0);
  EXPECT_NE(out.find("Comment\ttype 1280\tflags 0x0004\tfirst form"), std::string::npos) << out;

  ASSERT_EQ(Tool("delete design.nsf " + form), 0);
  ASSERT_EQ(Tool("list design.nsf", &out), 0);
  EXPECT_EQ(out.find("Main Form"), std::string::npos) << out;
}

TEST_F(ToolCliTest, ErrorsPrintStatusText) {
  std::string out;
  EXPECT_EQ(Tool("list missing.nsf", &out), 1);
  EXPECT_NE(out.find("(status 259)"), std::string::npos) << out;
  ASSERT_EQ(Tool("create d.nsf"), 0);
  EXPECT_EQ(Tool("create d.nsf", &out), 1);
  EXPECT_NE(out.find("(status 4204)"), std::string::npos) << out;
  EXPECT_EQ(Tool("dump d.nsf 4", &out), 1);
  EXPECT_NE(out.find("(status 4206)"), std::string::npos) << out;
  EXPECT_EQ(Tool("frobnicate"), 2);
}

TEST_F(ToolCliTest, TextPastTheItemLimitIsRefusedNotCut) {
  std::string out;
  ASSERT_EQ(Tool("create d.nsf"), 0);
  const std::string title(70000, 'T');
  EXPECT_EQ(Tool("add d.nsf form " + title, &out), 1);
  EXPECT_NE(out.find("(status 4208)"), std::string::npos) << out.substr(0, 200);
  ASSERT_EQ(Tool("list d.nsf", &out), 0);
  EXPECT_EQ(out.find("TTTT"), std::string::npos) << out.substr(0, 200);
}

}  // namespace

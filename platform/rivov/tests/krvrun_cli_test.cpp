// krvrun end to end: a driver library run in a process of its own with the database it is
// given, the text it hands back printed, and the command line's and the host's failures.
#include <gtest/gtest.h>

#include <string>

#include "data_dir.h"
#include "rivov/rivov.h"
#include "tool_run.h"

namespace {

class KrvrunCliTest : public rivov::testkit::PlatformTest {};

TEST_F(KrvrunCliTest, RunsTheDriverAndPrintsWhatItHandsBack) {
  const struct {
    const char* arguments;
    int code;
    std::string out;
    std::string errPart;
  } cases[] = {
      {"dbdrvfix apps/analysis.nsf", 0, "apps/analysis.nsf\n", ""},
      {"dbdrvfix", 0, "\n", ""},  // no database: an empty path, an empty entry back
      {"dbdrvfix 'evil\x1B]0;T\x07.nsf'", 0, "evil\\x1B]0;T\\x07.nsf\n", ""},  // printed escaped
      {"'ndb\x1B]0;T'", 1, "", "krvrun: ndb\\x1B]0;T: "},
      {"dbdrvmissing a.nsf", 1, "", "krvrun: dbdrvmissing: "},
      {"nhkrvnoentry a.nsf", 1, "", "(status 4412)"},
      {"../dbdrvfix a.nsf", 1, "", "(status 4410)"},
      {"", 2, "", "usage: krvrun LIBRARY [DATABASE]"},
      {"''", 2, "", "usage: krvrun LIBRARY [DATABASE]"},
      {"dbdrvfix a.nsf extra", 2, "", "usage: krvrun LIBRARY [DATABASE]"},
      {"help", 0, "usage: krvrun LIBRARY [DATABASE]", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunTool(std::string("./krvrun ") + c.arguments, data_dir_.path(), data_dir_.File("run.err"));
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
    EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
  }
}

}  // namespace

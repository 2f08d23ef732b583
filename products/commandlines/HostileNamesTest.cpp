// Names no database can have, given to every command-line program of the suite as a user
// types them: control characters that would act on the terminal, a line break, a C1
// control, names longer than the file system takes, no name, and bytes that are not UTF-8.
// Each program ends with 2 for a wrong command line or with 1 and the reason, makes
// nothing, and prints no control character raw.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

std::string Repeated(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// A hostile name, the exit code a program answers it with and, for a program taking a
// database name, the reason it prints (none asked of an empty name: the usage says it).
struct HostileName {
  const char* label;
  std::string name;
  int code;
  const char* reason;
};

// How the test's name shows the case.
void PrintTo(const HostileName& hostile, std::ostream* out) { *out << hostile.label; }

const char kControl[] = "A file name cannot contain control characters";
const char kTooLong[] = "Path name is too long";

const HostileName kNames[] = {
    {"ControlCharacters", "ctl\x01\x1B]0;TITLE\x07.nsf", 1, kControl},
    {"LineBreak", "two\nlines.nsf", 1, kControl},
    {"C1Control", "c1\xC2\x9B" "2J.nsf", 1, kControl},
    {"TooLong", std::string(300, 'a') + ".nsf", 1, kTooLong},
    {"TooLongInAccentedLetters", Repeated("\xC3\xA9", 200) + ".nsf", 1, kTooLong},
    {"Empty", "", 2, nullptr},
    {"NotUtf8", "\xFF\xFE.nsf", 2, "not valid UTF-8"},
};

// A program's command line, "{}" standing for the name. A program whose name is a file's
// or a library's (not the platform's text) refuses every name it cannot find with 1.
struct Program {
  std::string command;
  bool namesDatabase = true;
};

Program NamingADatabase(std::string command) { return {std::move(command), true}; }
Program NamingAFile(std::string command) { return {std::move(command), false}; }

std::string TemplatesFolder() { return fs::path(TestProgramFolder()).parent_path().string() + "/templates"; }

std::vector<Program> Programs() {
  return {
      NamingADatabase("rivov create {}"),
      NamingADatabase("rivov copy sample.nsf {}"),
      NamingADatabase("rivov list {}"),
      NamingADatabase("varixreport sample.nsf sample.nsf {}"),
      NamingADatabase("qordreport sample.nsf {} '" + TemplatesFolder() + "/qordrules.nsf' audit.nsf Standards"),
      NamingADatabase("quesselreport sample.nsf {}"),
      NamingADatabase("daxrreplace sample.nsf {} Order Invoice"),
      NamingADatabase("tolmeksnapshots {}"),
      NamingADatabase("nolvajob {}"),
      NamingADatabase("samrelamgr -e {} NT00000004"),
      NamingAFile("samrelsnapshot {}"),
      NamingAFile("krvrun {} sample.nsf"),
  };
}

// The first control character printed raw (C0 but line feed and tab, DEL, C1), or "".
std::string RawControl(const std::string& printed) {
  for (size_t at = 0; at < printed.size(); ++at) {
    const auto byte = static_cast<unsigned char>(printed[at]);
    if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) return printed.substr(at, 1);
    const auto next = at + 1 < printed.size() ? static_cast<unsigned char>(printed[at + 1]) : 0;
    if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) return printed.substr(at, 2);
  }
  return "";
}

class HostileNames : public rivov::testkit::PlatformTest, public ::testing::WithParamInterface<HostileName> {
 protected:
  void SetUp() override {
    DBHANDLE db = rivov::testkit::CreateDatabase("sample.nsf", "Sample");
    rivov::testkit::AddDesignNote(db, NOTE_CLASS_FORM, "Order");
    DbClose(db);
  }
  // Everything below the data directory but the platform's log.
  std::set<std::string> Files() const {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(data_dir_.path())) {
      const std::string relative = fs::relative(entry.path(), data_dir_.path()).string();
      if (relative != "console.log") files.insert(relative);
    }
    return files;
  }
};

TEST_P(HostileNames, EveryProgramRefusesTheNameMakesNothingAndPrintsNoControlCharacter) {
  const HostileName& hostile = GetParam();
  for (const Program& program : Programs()) {
    std::string command = "./" + program.command;
    command.replace(command.find("{}"), 2, "'" + hostile.name + "'");
    SCOPED_TRACE(program.command);
    const std::set<std::string> before = Files();
    const ToolRun run = RunTool(command, data_dir_.path(), data_dir_.File("errors.txt"));

    // A file's or a library's name is refused for not being found, unless it is no name.
    const int code = program.namesDatabase || hostile.name.empty() ? hostile.code : 1;
    EXPECT_EQ(run.code, code) << run.Printed();
    if (program.namesDatabase && hostile.reason) {
      EXPECT_NE(run.Printed().find(hostile.reason), std::string::npos) << run.Printed();
    }
    EXPECT_EQ(RawControl(run.Printed()), "") << run.Printed();
    EXPECT_EQ(Files(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, HostileNames, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<HostileName>& info) { return info.param.label; });

}  // namespace

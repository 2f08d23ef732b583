// A database of a profiled agent and its library, compiled by the platform, and the
// profile viewer started on it by its launcher or krvrun in a process of its own with a
// driver script answering: what the script reported and what went otherwise.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SamrelFixture.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"
#include "tool_run.h"

namespace samrel_test {

// The agent, as `rivov set` stores it: no headers.
inline const char kAgent[] =
    "Use \"Helpers\"\n"
    "Sub Initialize\n"
    "  Call Work\n"
    "  Call Work\n"
    "  Call Work\n"
    "  Call Tally\n"
    "End Sub\n"
    "Sub Work\n"
    "  Call Mark\n"
    "End Sub\n";
// The library with the development environment's headers; "Tally" opens with a comment and
// its lines are numbered from 12.
inline const char kHelpers[] =
    "'++RivovScript Development Environment:2:5:(Options):0:1\n"
    "Option Public\n"
    "'++RivovScript Development Environment:2:5:Tally:12:8\n"
    "' counts the marks\n"
    "Sub Tally\n"
    "  Call Mark\n"
    "  Call Mark\n"
    "End Sub\n"
    "'++RivovScript Development Environment:2:5:Mark:17:8\n"
    "Sub Mark\n"
    "End Sub\n";

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LauncherRun : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ASSERT_EQ(EnvironmentSetText(LS_FRONTEND_VARIABLE, "krvscriptfront"), NOERROR);
    DbClose(rivov::testkit::CreateDatabase("names.nsf"));  // the address book the hook ping stamps
    const DBHANDLE db = rivov::testkit::CreateDatabase("agents.nsf", "Agents");
    Compile(db, rivov::testkit::AddDesignNote(db, NOTE_CLASS_FILTER, "Helpers", "sh"), "$ScriptLib", kHelpers);
    agent_ = rivov::testkit::AddDesignNote(db, NOTE_CLASS_FILTER, "Agent", "f");
    Compile(db, agent_, "$AgentHScript", kAgent);
    DbClose(db);
  }
  void TearDown() override {
    EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "");
    EnvironmentSetText(LS_FRONTEND_VARIABLE, "");
    PlatformTest::TearDown();
  }

  static void Compile(DBHANDLE db, NOTEID id, const char* item, const std::string& source) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db, id, 0, &note), NOERROR);
    ASSERT_EQ(ItemAppend(note, 0, item, static_cast<uint16_t>(std::strlen(item)), TYPE_TEXT, source.data(),
                         static_cast<uint32_t>(source.size())),
              NOERROR);
    ASSERT_EQ(NSFNoteLSCompile(db, note, 0), NOERROR);
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }

  // Runs the viewer on the agents' database with the script's `step`, started by `program`
  // (its launcher, or krvrun); what the script reported (the rows of each of `procedures`)
  // and, in `failures`, what went otherwise. The script's picture is `picture` in the
  // screenshots' folder.
  std::string RunViewer(const char* step, const std::string& procedures = "",
                        const char* picture = "samrel_compiled_source.png",
                        const std::string& program = "./nsamrel agents.nsf") {
    const std::string report = data_dir_.File("rows.txt");
    std::filesystem::remove(report);
    const std::string environment =
        "QT_QPA_PLATFORM=offscreen QT_FONT_DPI=96 XDG_CONFIG_HOME='" + data_dir_.path() + "' MFC_DRIVER_SCRIPT='" +
        TestProgramFolder() + "/libsamrellauncherscript.so' SAMREL_SCRIPT_STEP=" + step +
        " SAMREL_SCRIPT_PROCEDURES=" + procedures + " SAMREL_SCRIPT_REPORT='" + report +
        "' SAMREL_SCRIPT_PICTURE='" + ScreenshotPath(picture) + "'";
    const ToolRun run = RunTool(program, data_dir_.path(), data_dir_.File("errors.txt"), environment);
    failures += run.err + ReadFile(report + ".failures");
    EXPECT_EQ(run.code, 0) << step;
    return ReadFile(report);
  }

  NOTEID agent_ = 0;
  std::string failures;
};

}  // namespace samrel_test

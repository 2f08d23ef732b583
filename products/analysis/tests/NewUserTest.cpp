// The analysis tried as a new user would, in processes of its own: krvrun starts the
// library on the sample database, a script library plays the user (the audit on with the
// sample rules; or a database with damaged notes), and the rivov tool lists the output
// database the audit wrote; qordreport, the main job's program, on a database with damage,
// in a fresh data folder, and killed part-way.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <thread>

#include "AnalysisDocuments.h"
#include "QordInteractiveFixture.h"
#include "StoreDamage.h"
#include "screenshots.h"
#include "tool_run.h"

namespace qord_interactive {
namespace {

using qord_documents::Documents;
using qord_documents::Names;

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string NoteIdText(NOTEID id) {
  char text[16];
  std::snprintf(text, sizeof text, "NT%08X", id);
  return text;
}

class NewUser : public InteractiveFixture {
 protected:
  // The form "Invoice" and the view "All Orders" of the sample damaged: their ids, in order.
  std::vector<NOTEID> DamageTwoNotes() {
    std::vector<NOTEID> ids(2);
    DBHANDLE source = NULLHANDLE;
    EXPECT_EQ(DbOpenByPath("orders.nsf", &source), NOERROR);
    EXPECT_EQ(DesignNoteFind(source, "Invoice", NOTE_CLASS_FORM, &ids[0]), NOERROR);
    EXPECT_EQ(DesignNoteFind(source, "All Orders", NOTE_CLASS_VIEW, &ids[1]), NOERROR);
    DbClose(source);
    for (NOTEID id : ids) DamageItemRow(data_dir_.File("orders.nsf"), id);
    return ids;
  }
  ToolRun Krvrun(const std::string& settings) {
    const std::string environment = "QT_QPA_PLATFORM=offscreen MFC_DRIVER_SCRIPT='" + TestProgramFolder() +
                                    "/libqordkrvrunscript.so' QORD_SCRIPT_REPORT='" + Report() + "' " + settings;
    return RunTool("./krvrun ndbqord orders.nsf", data_dir_.path(), data_dir_.File("run.err"), environment);
  }
  std::string Report() { return data_dir_.File("script.report"); }
  ToolRun Qordreport(const std::string& rules = "qordrules.nsf") {
    return RunTool("./qordreport orders.nsf analysis.nsf " + rules + " findings.nsf Standards", data_dir_.path(),
                   data_dir_.File("report.err"));
  }
};

TEST_F(NewUser, AnalysesFromTheStartWindowWithTheAudit) {
  const ToolRun run = Krvrun("");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("ANALYSIS.NSF"), std::string::npos) << run.out;  // the result block
  ASSERT_TRUE(std::filesystem::exists(Report())) << "the script did not run: " << run.err;
  EXPECT_EQ(FileText(Report()), "");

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

// A database with two damaged notes: the start window opens with the damaged notes listed
// apart on its design page, the readable elements are analysed, the run ends with the box
// that says it is incomplete, and the console log names each damaged note.
TEST_F(NewUser, AnalysesADatabaseWithDamagedNotesFromTheWindow) {
  const std::vector<NOTEID> damaged = DamageTwoNotes();
  const ToolRun run = Krvrun("QORD_SCRIPT_FLOW=damaged QORD_SCRIPT_DAMAGED='Note " + NoteIdText(damaged[0]) +
                             ";Note " + NoteIdText(damaged[1]) + ";' QORD_SCRIPT_PICTURE='" +
                             ScreenshotPath("qord_start_damaged.png") + "'");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("ANALYSIS.NSF"), std::string::npos) << run.out;
  ASSERT_TRUE(std::filesystem::exists(Report())) << "the script did not run: " << run.err;
  EXPECT_EQ(FileText(Report()), "");
  const std::set<std::string> names = Names(Documents("ANALYSIS.NSF"));
  for (const char* readable : {"Order", "Nightly", "Orders"}) EXPECT_EQ(names.count(readable), 1u) << readable;
  for (const char* unreadable : {"Invoice", "All Orders"}) EXPECT_EQ(names.count(unreadable), 0u) << unreadable;
  const std::string log = FileText(data_dir_.File("console.log"));
  for (NOTEID id : damaged)
    EXPECT_NE(log.find("Note " + NoteIdText(id) + " of database '"), std::string::npos) << log;
}

// qordreport on the same database: each damaged note named with its database, the counts
// of what was analysed and the audit's findings printed, and the program ends with 1.
TEST_F(NewUser, ReportNamesEveryDamagedNoteAndAuditsTheRest) {
  const std::vector<NOTEID> damaged = DamageTwoNotes();
  const ToolRun run = Qordreport();
  EXPECT_EQ(run.code, 1) << run.Printed();
  for (NOTEID id : damaged)
    EXPECT_NE(run.err.find("qordreport: Note " + NoteIdText(id) + " of database 'orders.nsf' is damaged"),
              std::string::npos)
        << run.err;
  EXPECT_NE(run.err.find("(status 74977)"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("  CFRM00       1\n"), std::string::npos) << run.out;  // the readable form
  EXPECT_NE(run.out.find("analysis document(s)."), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("finding(s)."), std::string::npos) << run.out;
}

// In a data folder that holds no rules database the sample rules are found where the
// templates are, and the usage says so.
TEST_F(NewUser, ReportFindsTheSampleRulesAsTemplatesAreFound) {
  std::filesystem::remove(data_dir_.File("qordrules.nsf"));
  const ToolRun run = Qordreport();
  EXPECT_EQ(run.code, 0) << run.Printed();
  EXPECT_NE(run.out.find("templates/qordrules.nsf"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("finding(s)."), std::string::npos) << run.out;
  // A rules database found nowhere: the run fails and removes the databases it made.
  for (const char* made : {"analysis.nsf", "findings.nsf"}) std::filesystem::remove(data_dir_.File(made));
  const ToolRun missing = Qordreport("norules.nsf");
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("'norules.nsf' was not found"), std::string::npos) << missing.err;
  EXPECT_FALSE(Exists("analysis.nsf")) << "a failed run keeps the analysis it made";
  EXPECT_FALSE(Exists("findings.nsf"));
  const ToolRun help = RunTool("./qordreport --help", data_dir_.path(), data_dir_.File("help.err"));
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("the suite's templates folder"), std::string::npos) << help.out;
}

// qordreport killed at random moments, round after round: each name holds a whole database
// or nothing, and the run after the last kill succeeds.
TEST_F(NewUser, ReportKilledPartWayIsRunAgain) {
  const std::string program = TestProgramFolder() + "/qordreport";
  const std::string dataSetting = "RIVOV_DATA=" + data_dir_.path();
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("orders.nsf"),
                  const_cast<char*>("analysis.nsf"),   const_cast<char*>("qordrules.nsf"),
                  const_cast<char*>("findings.nsf"),   const_cast<char*>("Standards"),
                  nullptr};
  char* envp[] = {const_cast<char*>(dataSetting.c_str()), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  std::mt19937 random(147);
  std::uniform_int_distribution<int> delayMs(0, 400);
  for (int round = 0; round < 12; ++round) {
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), &quiet, nullptr, argv, envp), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    for (const char* name : {"analysis.nsf", "findings.nsf"}) {
      if (!Exists(name)) continue;
      DBHANDLE db = NULLHANDLE;
      EXPECT_EQ(DbOpenByPath(name, &db), NOERROR) << name << " after round " << round;
      if (db) DbClose(db);
    }
  }
  posix_spawn_file_actions_destroy(&quiet);
  const ToolRun run = Qordreport();
  EXPECT_EQ(run.code, 0) << run.Printed();
  EXPECT_NE(run.out.find("finding(s)."), std::string::npos) << run.out;
}

}  // namespace
}  // namespace qord_interactive

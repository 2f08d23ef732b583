// Source control tried as a new user would, in a data directory holding the configuration
// database the settings name, the hook named in rivov.ini and a database made like the
// main job's sample, each program started as a user starts it with a script library
// driving its window, and the outcome read back through the rivov tool:
// - krvrun on the database under control (its configuration and baseline made as the
//   session makes them once the user agrees): check out a form and a view, change and save
//   the form, check both in with a comment, look at the form's history and compare it with
//   its previous version, make a version, write the change report from the baseline to it;
// - the launcher on the database not under control yet: accept the offer to watch it, give
//   the configuration a new log, confirm the baseline, and check the form out;
// - a configuration database named but missing, a log database gone, and a Japanese
//   check-out comment, each as the window shows it.
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "core/items/SourceControlItemNames.h"
#include "core/string/WideText.h"
#include "engine/config/ConfigWriter.h"
#include "engine/state/SourceControlEngine.h"
#include "engine/version/VersionOptions.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/extension.h"
#include "rivov/rivov.h"
#include "tool_run.h"
#include "screenshots.h"

namespace {

class KrvrunTry : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    for (const auto& [from, to] : {std::pair<const char*, const char*>{NOLVA_CONFIG_TEMPLATE_FILE, "NOLVAConfig.ntf"},
                                   {NOLVA_LOG_TEMPLATE_FILE, "NOLVALogf.ntf"},
                                   {REPORT_TEMPLATE_FILE, "vezezed.izi"}})
      std::filesystem::copy_file(from, data_dir_.File(to));
    DBHANDLE db = NULLHANDLE;
    ASSERT_EQ(DbCreateFromTemplate("NOLVAConfig.ntf", "nolvaconfig.nsf", NOTE_CLASS_ALLNONDATA, 0, 0, &db), NOERROR);
    DbClose(db);
    DbClose(rivov::testkit::CreateDatabase("names.nsf", "Directory"));
    std::ofstream(data_dir_.File("korvane.ini")) << "[NOLVA]\nNOLVAConfigDb=nolvaconfig.nsf\n";
    ASSERT_EQ(EnvironmentSetInt("KitType", KIT_TYPE_CLIENT), NOERROR);
    ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "nhknolva"), NOERROR);
    // The main job's sample, made with the rivov tool.
    const char* const commands[] = {"create orders.nsf Orders", "add orders.nsf form 'Order|order'",
                                    "add orders.nsf view 'All Orders'", "add orders.nsf script-library Pricing",
                                    "add orders.nsf form Invoice"};
    for (const std::string command : commands) {
      const ToolRun made = RunTool("./rivov " + command, data_dir_.path(), data_dir_.File("make.err"));
      ASSERT_EQ(made.code, 0) << command << ": " << made.err;
    }
  }
  void PutUnderControl() {
    DBHANDLE log = NULLHANDLE, orders = NULLHANDLE;
    ASSERT_EQ(DbCreateFromTemplate("NOLVALogf.ntf", "nolvalog.nsf", NOTE_CLASS_ALLNONDATA, 0, 0, &log), NOERROR);
    DbClose(log);
    ASSERT_EQ(DbOpenByPath("orders.nsf", &orders), NOERROR);
    SourceControlContext context;
    context.Open();
    EXPECT_EQ(ConfigureDatabase(context.Engine()->Cache(), orders,
                                [](ConfigDialogFields& fields) {
                                  fields.logPath = CKRVString("nolvalog.nsf");
                                  return true;
                                }),
              0u);
    EXPECT_EQ(context.Engine()->MakeVersion(orders, CKRVString("BASELINE"), CKRVString("Baseline"),
                                            VERSION_NO_INCREMENT, 0),
              0u);
    context.Close();
    DbClose(orders);
    WaitForTheWallClock();
  }
  // The form "Order" checked out to this machine's user (whom the window's process acts
  // for) with `comment` and, when asked, changed since.
  void CheckOutOrder(const std::u16string& comment, bool change) {
    DBHANDLE orders = NULLHANDLE;
    ASSERT_EQ(DbOpenByPath("orders.nsf", &orders), NOERROR);
    NOTEID form = 0;
    ASSERT_EQ(DesignNoteFind(orders, "Order", NOTE_CLASS_FORM, &form), NOERROR);
    SourceControlContext context;
    context.Open();
    {
      const passwd* login = getpwuid(getuid());
      const SourceControlEngine::ActingUser user(*context.Engine(),
                                                 CKRVString(("CN=" + std::string(login ? login->pw_name : "user")).c_str()));
      CKRVString text = FromWideString(comment);
      EXPECT_EQ(context.Engine()->CheckOutNote(orders, form, &text, nullptr, 0), 0u);
    }
    context.Close();
    NOTEHANDLE note = NULLHANDLE;
    if (change && NoteOpenById(orders, form, 0, &note) == NOERROR) {
      ItemSetText(note, "Revision", "2", 1);
      EXPECT_EQ(NoteSave(note, 0), NOERROR);
      NoteClose(note);
    }
    DbClose(orders);
  }
  std::string ConsoleLog() const {
    std::ifstream log(data_dir_.File("console.log"));
    return std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
  }
  // A process that asked for the time often is given times ahead of the wall clock (each a
  // hundredth after the last); the window's process, a fresh one, is to make its version
  // after the baseline made here.
  static void WaitForTheWallClock() {
    TIMEDATE handedOut{}, wall{};
    TimeNow(&handedOut);
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    do {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const int64_t centis = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch()).count() / 10;
      TimeValueConvert(static_cast<int32_t>(UNIX_EPOCH_DAY + centis / TIME_HUNDREDTHS_PER_DAY),
                       static_cast<int32_t>(centis % TIME_HUNDREDTHS_PER_DAY), &wall);
    } while (TimeCompare(&wall, &handedOut) <= 0 && std::chrono::steady_clock::now() < until);
  }
  static constexpr int64_t UNIX_EPOCH_DAY = 2440588;  // the day number of 1970-01-01
  // Runs the program on orders.nsf with the script library's `flow`; what the script found
  // wrong ("" when all was as expected).
  std::string Drive(const std::string& program, const char* flow) {
    const std::string report = data_dir_.File("script.report");
    const std::string environment = "QT_QPA_PLATFORM=offscreen MFC_DRIVER_SCRIPT='" + TestProgramFolder() +
                                    "/libnolvakrvrunscript.so' NOLVA_SCRIPT_FLOW='" + flow +
                                    "' NOLVA_SCRIPT_REPORT='" + report + "' NOLVA_SCRIPT_PICTURES='" + Pictures() + "'";
    const ToolRun run = RunTool(program + " orders.nsf", data_dir_.path(), data_dir_.File("run.err"), environment);
    EXPECT_EQ(run.code, 0) << run.err;
    std::ifstream written(report);
    if (!written.good()) return "the script did not run: " + run.err;
    return std::string(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>());
  }
  std::string Pictures() const { return ScreenshotFolder().string(); }
  std::string Rivov(const std::string& arguments) {
    const ToolRun run = RunTool("./rivov " + arguments, data_dir_.path(), data_dir_.File("rivov.err"));
    EXPECT_EQ(run.code, 0) << arguments << ": " << run.err;
    return run.out;
  }
};

TEST_F(KrvrunTry, PutUnderControlCheckOutChangeCheckInCompareVersionAndReport) {
  PutUnderControl();
  EXPECT_EQ(Drive("./krvrun ndbnolva", "daily"), "");
  for (const char* picture : {"nolva_krvrun_first_list.png", "nolva_krvrun_first_tree.png", "nolva_krvrun_history.png",
                              "nolva_krvrun_done.png"})
    EXPECT_TRUE(std::filesystem::exists(Pictures() + "/" + picture)) << picture;

  // The form is checked in again with its change; the log holds its history with the comment.
  const std::string log = Rivov("list nolvalog.nsf");
  EXPECT_NE(log.find("NOLVAHistory"), std::string::npos) << log;
  EXPECT_NE(log.find("NOLVAVersion"), std::string::npos) << log;
  // The change report from BASELINE to V1 lists the form's change with its comment.
  const std::string changes = Rivov("list changes.nsf");
  std::string dumps;
  for (size_t at = changes.find(" document"); at != std::string::npos; at = changes.find(" document", at + 1)) {
    const size_t start = changes.rfind('\n', at) + 1;
    dumps += Rivov("dump changes.nsf " + changes.substr(start, changes.find(' ', start) - start));
  }
  EXPECT_NE(dumps.find("Revision 2 of the order form"), std::string::npos) << changes << dumps;
}

// The launcher on a database not under control: the user puts it under control from the
// window's first question and checks a form out.
TEST_F(KrvrunTry, TheLauncherPutsADatabaseUnderControlAndChecksOutAForm) {
  EXPECT_EQ(Drive("./nnolva", "first use"), "");
  // The configuration names the database and the new log, which holds the baseline.
  const std::string configs = Rivov("list nolvaconfig.nsf");
  const size_t document = configs.find(" document");
  ASSERT_NE(document, std::string::npos) << configs;
  const size_t start = configs.rfind('\n', document) + 1;
  const std::string config = Rivov("dump nolvaconfig.nsf " + configs.substr(start, configs.find(' ', start) - start));
  EXPECT_NE(config.find("orders.nsf"), std::string::npos) << config;
  EXPECT_NE(config.find("nolvalog.nsf"), std::string::npos) << config;
  const std::string log = Rivov("list nolvalog.nsf");
  EXPECT_NE(log.find("NOLVAVersion"), std::string::npos) << log;
  // The form is checked out, with its comment.
  const std::string elements = Rivov("list orders.nsf");
  const size_t form = elements.find("Order|order");
  ASSERT_NE(form, std::string::npos) << elements;
  const size_t line = elements.rfind('\n', form) + 1;
  const std::string order = Rivov("dump orders.nsf " + elements.substr(line, elements.find(' ', line) - line));
  EXPECT_NE(order.find(CHECK_OUT_OWNER_ITEM), std::string::npos) << order;
  EXPECT_NE(order.find("The first change"), std::string::npos) << order;
  EXPECT_TRUE(std::filesystem::exists(Pictures() + "/nolva_first_use_checked_out.png"));
}

// The settings name a configuration database that does not exist: the window says which
// and why as it opens, and opens without source control when the user will not edit the
// location.
TEST_F(KrvrunTry, AConfigurationDatabaseThatCannotBeUsedIsNamedWithTheReason) {
  PutUnderControl();
  std::ofstream(data_dir_.File("korvane.ini")) << "[NOLVA]\nNOLVAConfigDb=nothere.nsf\n";
  EXPECT_EQ(Drive("./krvrun ndbnolva", "unusable configuration"), "");
}

// A check-in whose log database is gone names it with the reason, in a box and on the
// console; the form stays checked out.
TEST_F(KrvrunTry, ACheckInWithoutItsLogNamesTheLogDatabase) {
  PutUnderControl();
  CheckOutOrder(u"", true);
  ASSERT_EQ(DbDelete("nolvalog.nsf"), NOERROR);
  EXPECT_EQ(Drive("./krvrun ndbnolva", "log missing"), "");
  const std::string said =
      "Nolva!: The log database nolvalog.nsf cannot be used: The Nolva! log database does not exist.\n";
  EXPECT_NE(ConsoleLog().find(said), std::string::npos) << ConsoleLog();
  const std::string elements = Rivov("list orders.nsf");
  const size_t form = elements.find("Order|order");
  ASSERT_NE(form, std::string::npos) << elements;
  const size_t line = elements.rfind('\n', form) + 1;
  EXPECT_NE(Rivov("dump orders.nsf " + elements.substr(line, elements.find(' ', line) - line)).find(CHECK_OUT_OWNER_ITEM),
            std::string::npos);
}

// A Japanese check-out comment, in the element list and in the comment dialog, through the
// launcher; the pictures show its characters.
TEST_F(KrvrunTry, AJapaneseCommentIsDrawnInTheListAndTheCommentDialog) {
  PutUnderControl();
  CheckOutOrder(u"顧客欄を追加", false);
  EXPECT_EQ(Drive("./nnolva", "japanese"), "");
  for (const char* picture : {"nolva_japanese_comment.png", "nolva_japanese_comment_dialog.png"})
    EXPECT_TRUE(std::filesystem::exists(Pictures() + "/" + picture)) << picture;
}

}  // namespace

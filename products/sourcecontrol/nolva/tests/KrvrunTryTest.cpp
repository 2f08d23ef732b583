// Source control tried as a new user would: a database made like the main job's sample is
// put under control (its configuration and baseline, as the session does once the user
// agrees), krvrun starts the library on it with the hook loaded, a script library drives
// the window (check out a form and a view, change and save the form, check both in with a
// comment, look at the form's history and compare it with its previous version, make a
// version, write the change report from the baseline to it), and the outcome is read back, the report through the
// rivov tool.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/items/SourceControlItemNames.h"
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
    PutUnderControl();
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
  }
  std::string Rivov(const std::string& arguments) {
    const ToolRun run = RunTool("./rivov " + arguments, data_dir_.path(), data_dir_.File("rivov.err"));
    EXPECT_EQ(run.code, 0) << arguments << ": " << run.err;
    return run.out;
  }
};

TEST_F(KrvrunTry, PutUnderControlCheckOutChangeCheckInCompareVersionAndReport) {
  const std::string report = data_dir_.File("script.report");
  const std::string pictures = ScreenshotFolder().string();
  const std::string environment = "QT_QPA_PLATFORM=offscreen MFC_DRIVER_SCRIPT='" +
                                  TestProgramFolder() + "/libnolvakrvrunscript.so" +
                                  "' NOLVA_SCRIPT_REPORT='" + report + "' NOLVA_SCRIPT_PICTURES='" + pictures + "'";
  const ToolRun run = RunTool("./krvrun ndbnolva orders.nsf", data_dir_.path(), data_dir_.File("run.err"), environment);
  EXPECT_EQ(run.code, 0) << run.err;
  std::ifstream written(report);
  ASSERT_TRUE(written.good()) << "the script did not run: " << run.err;
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()), "");
  EXPECT_TRUE(std::filesystem::exists(pictures + "/nolva_krvrun_done.png"));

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

}  // namespace

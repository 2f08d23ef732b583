// The library manager tried as a new user would: krvrun starts it on a database made like
// the main job's sample, a script library drives it (open the template library, copy a
// form with its subform and script library with inheritance, make a group object of them,
// synchronise after the template changed), and the outcome is read back: the copies, the
// group object, and the copy history through the rivov tool.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "HolbFixture.h"
#include "engine/copy/HOLBDatabase.h"
#include "tool_run.h"
#include "screenshots.h"

namespace {

class KrvrunTry : public HolbFixture {
 protected:
  void SetUp() override {
    HolbFixture::SetUp();
    DBHANDLE library = MakeDatabase("stdlib.ntf", "Standard Library", "StdLib");
    rivov::testkit::AddIconNote(library, "Standard Library\n\nStdLib\n");
    const NOTEID shipping = AddNote(library, NOTE_CLASS_FORM, "Shipping");
    AddSubformReferences(library, shipping, {"Address Block"});
    AddNote(library, NOTE_CLASS_FORM, "Address Block", {{"$Flags", "U"}});
    AddNote(library, NOTE_CLASS_FILTER, "Carriers", {{"$Flags", "s"}});
    DbClose(library);
    DBHANDLE orders = MakeDatabase("orders.nsf", "Orders", "", "StdLib");
    rivov::testkit::AddIconNote(orders, "Orders\n\n\nStdLib");
    AddNote(orders, NOTE_CLASS_FORM, "Order|order");
    AddNote(orders, NOTE_CLASS_FILTER, "Pricing", {{"$Flags", "s"}});
    DbClose(orders);
    CHolbHistory history;
    ASSERT_EQ(history.SetLog(CKRVString("history.nsf")), NOERROR);
  }
};

TEST_F(KrvrunTry, CopyGroupAndSynchroniseThroughKrvrun) {
  const std::string report = data_dir_.File("script.report");
  const std::string picture = ScreenshotPath("holb_krvrun_copied.png");
  std::filesystem::remove(picture);
  const std::string environment = "QT_QPA_PLATFORM=offscreen MFC_DRIVER_SCRIPT='" +
                                  TestProgramFolder() + "/libholbkrvrunscript.so" +
                                  "' HOLB_SCRIPT_REPORT='" + report + "' HOLB_SCRIPT_PICTURE='" + picture + "'";
  const ToolRun run = RunTool("./krvrun ndbholb orders.nsf", data_dir_.path(), data_dir_.File("run.err"), environment);
  EXPECT_EQ(run.code, 0) << run.err;
  std::ifstream written(report);
  ASSERT_TRUE(written.good()) << "the script did not run: " << run.err;
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()), "");
  EXPECT_TRUE(std::filesystem::exists(picture));

  // The template's change reached the copied form; the group object holds the three copies.
  DBHANDLE orders = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("orders.nsf", &orders), NOERROR);
  std::string revision;
  for (NOTEID id : NotesOf(orders, NOTE_CLASS_FORM))
    if (Text(orders, id, FIELD_TITLE) == "Shipping") revision = Text(orders, id, "Revision");
  EXPECT_EQ(revision, "2");
  CHOLBDatabase record(orders);
  std::vector<CKRVString> group;
  ASSERT_EQ(record.ReadGroupObject(0, &group), NOERROR);
  EXPECT_STREQ(group.front().GetText(), "Shipping Feature");
  EXPECT_EQ(group.size(), 7u);

  // Three copies and the group object, as the rivov tool lists and prints the history.
  const ToolRun listed = RunTool("./rivov list history.nsf", data_dir_.path(), data_dir_.File("list.err"));
  EXPECT_EQ(listed.code, 0) << listed.err;
  std::vector<std::string> documents;
  for (size_t at = listed.out.find(" document"); at != std::string::npos; at = listed.out.find(" document", at + 1))
    documents.push_back(listed.out.substr(listed.out.rfind('\n', at) + 1, at - listed.out.rfind('\n', at) - 1));
  ASSERT_EQ(documents.size(), 4u) << listed.out;
  const ToolRun last = RunTool("./rivov dump history.nsf " + documents.back(), data_dir_.path(),
                               data_dir_.File("dump.err"));
  EXPECT_NE(last.out.find("Created"), std::string::npos) << last.out << last.err;
  EXPECT_NE(last.out.find("Shipping Feature"), std::string::npos) << last.out;
}

}  // namespace

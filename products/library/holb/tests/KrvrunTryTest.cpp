// The library manager tried as a new user would: krvrun starts it on a database made in
// the test, a flow of the driver script drives it, and the outcome is read back from the
// databases, with the rivov tool where a user would look.
#include <filesystem>
#include <string>

#include "HolbFixture.h"
#include "KrvrunFlow.h"
#include "engine/copy/HOLBDatabase.h"

namespace {

class KrvrunTry : public HolbFixture {
 protected:
  // The forms' markers of that title in the database, in note order.
  static std::vector<std::string> Markers(DBHANDLE db, const char* title) {
    std::vector<std::string> markers;
    for (NOTEID id : NotesOf(db, NOTE_CLASS_FORM))
      if (Text(db, id, FIELD_TITLE) == title) markers.push_back(Text(db, id, "Marker"));
    return markers;
  }
  // Runs the flow; its pictures must be there afterwards.
  void RunFlow(const std::string& flow, const std::vector<std::string>& pictures) {
    for (const std::string& picture : pictures) std::filesystem::remove(FlowPictures() + "/" + picture);
    const KrvrunFlow ran = RunKrvrunFlow(data_dir_, flow, "orders.nsf");
    EXPECT_EQ(ran.run.code, 0) << ran.run.err;
    ASSERT_TRUE(ran.reported) << "the script did not run: " << ran.run.err;
    EXPECT_EQ(ran.problems, "");
    for (const std::string& picture : pictures)
      EXPECT_TRUE(std::filesystem::exists(FlowPictures() + "/" + picture)) << picture;
  }
};

// The template library opened, a form with its subform and a script library copied with
// inheritance, a group object made of them, the database synchronised after the template
// changed; the history read with the rivov tool.
TEST_F(KrvrunTry, CopyGroupAndSynchronise) {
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
  {
    CHolbHistory history;
    ASSERT_EQ(history.SetLog(CKRVString("history.nsf")), NOERROR);
  }
  RunFlow("copy-group-sync", {"holb_krvrun_copied.png"});

  // The template's change reached the copied form; the group object holds the three copies.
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
  const ToolRun listed = RunRivov(data_dir_, "list history.nsf");
  EXPECT_EQ(listed.code, 0) << listed.err;
  std::vector<std::string> documents;
  for (size_t at = listed.out.find(" document"); at != std::string::npos; at = listed.out.find(" document", at + 1))
    documents.push_back(listed.out.substr(listed.out.rfind('\n', at) + 1, at - listed.out.rfind('\n', at) - 1));
  ASSERT_EQ(documents.size(), 4u) << listed.out;
  const ToolRun last = RunRivov(data_dir_, "dump history.nsf " + documents.back());
  EXPECT_NE(last.out.find("Created"), std::string::npos) << last.out << last.err;
  EXPECT_NE(last.out.find("Shipping Feature"), std::string::npos) << last.out;
}

// Three elements clash with the database's own: Skip on the first, Replace with "Apply to
// all elements" on the second, and the third replaced without a question; a single clash
// offers neither Skip nor the box.
TEST_F(KrvrunTry, EveryClashOfSeveralElementsAnswerable) {
  DBHANDLE library = MakeDatabase("stdlib.ntf", "Standard Library", "StdLib");
  DBHANDLE orders = MakeDatabase("orders.nsf", "Orders", "");
  for (const char* title : {"Alpha", "Beta", "Gamma"}) {
    AddNote(library, NOTE_CLASS_FORM, title, {{"Marker", "library"}});
    AddNote(orders, NOTE_CLASS_FORM, title, {{"Marker", "orders"}});
  }
  DbClose(library);
  DbClose(orders);
  RunFlow("name-clashes", {"holb_name_clash_one.png", "holb_name_clash_several.png"});

  ASSERT_EQ(DbOpenByPath("orders.nsf", &orders), NOERROR);
  EXPECT_EQ(Markers(orders, "Alpha"), std::vector<std::string>{"orders"});
  EXPECT_EQ(Markers(orders, "Beta"), std::vector<std::string>{"library"});
  EXPECT_EQ(Markers(orders, "Gamma"), std::vector<std::string>{"library"});
  DbClose(orders);
}

// The first group object of a database without an icon note, and its editor.
TEST_F(KrvrunTry, FirstGroupObjectAndItsEditor) {
  DBHANDLE orders = MakeDatabase("orders.nsf", "Orders", "");
  AddNote(orders, NOTE_CLASS_FORM, "Order");
  AddNote(orders, NOTE_CLASS_FORM, "Invoice");
  DbClose(orders);
  RunFlow("first-group-object", {"holb_edit_group_object.png"});
}

TEST_F(KrvrunTry, MissingLibrary) {
  DbClose(MakeDatabase("orders.nsf", "Orders", ""));
  RunFlow("missing-library", {});
}

// The main window's questions reach the user as message boxes: the answers Yes create the
// copy-history log, copy what the dependency scan found and prohibit the refresh of every
// element, which the rivov tool shows.
TEST_F(KrvrunTry, QuestionsAnsweredInBoxes) {
  DBHANDLE library = MakeDatabase("stdlib.ntf", "Standard Library", "StdLib");
  AddNote(library, NOTE_CLASS_FORM, "Address Block", {{"$Flags", "U"}});
  DbClose(library);
  DBHANDLE orders = MakeDatabase("orders.nsf", "Orders", "");
  AddSubformReferences(orders, AddNote(orders, NOTE_CLASS_FORM, "Order"), {"Address Block"});
  DbClose(orders);
  RunFlow("history-log", {});

  DBHANDLE history = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("history.nsf", &history), NOERROR);
  char info[DB_INFO_SIZE] = {};
  DbInfoGet(history, info, sizeof info);
  EXPECT_EQ(std::string(info).substr(0, std::string(info).find('\n')), "Stavel Copy History");
  DbClose(history);
  const ToolRun listed = RunRivov(data_dir_, "list orders.nsf");
  EXPECT_NE(listed.out.find("Address Block"), std::string::npos) << listed.out;
  for (const char* title : {"Order", "Address Block"}) {
    const size_t at = listed.out.find(title);
    ASSERT_NE(at, std::string::npos) << listed.out;
    const size_t line = listed.out.rfind('\n', at) + 1;
    const std::string id = listed.out.substr(line, listed.out.find(' ', line) - line);
    const ToolRun dumped = RunRivov(data_dir_, "dump orders.nsf " + id);
    EXPECT_NE(DumpedValue(dumped.out, "$Flags").find('P'), std::string::npos) << title << ": " << dumped.out;
  }
}

}  // namespace

// Working on the selection of panes: the selection modes, dependencies of group objects,
// saving group objects, copying into the other pane, and resynchronising after changes
// made elsewhere.
#include <algorithm>
#include <string>
#include <vector>

#include "PaneFixture.h"
#include "design/itemvalues/ItemTextList.h"
#include "engine/copy/ElementLabels.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/nodes/AUIGONode.h"

namespace {

using Lines = std::vector<std::string>;

// Works two panes directly, one holding a library and one holding two target databases without
// forms, with no main window. Both report to the same owner, which keeps the log and the copy
// history, answers name clashes and holds the list of libraries. A test marks nodes, calls a
// method of a pane and then compares the forms stored in the databases, the owner's log or the
// lines the pane lists. Notes written straight to a database need a Resync before a pane that has
// already read it lists them.
class PaneCopyTest : public PaneFixture {
 protected:
  void SetUp() override {
    PaneFixture::SetUp();
    m_lib = MakeDatabase("lib.ntf", "Lib", "StdLib");
    rivov::testkit::AddIconNote(m_lib, "Lib\n\nStdLib\n");
    AddNote(m_lib, NOTE_CLASS_FORM, "Beta");
    AddNote(m_lib, NOTE_CLASS_FORM, "Zeta");
    AddNote(m_lib, NOTE_CLASS_FORM, "Sub", {{"$Flags", "U"}});
    const NOTEID orders = AddNote(m_lib, NOTE_CLASS_FORM, "Orders");
    AddSubformReferences(m_lib, orders, {"Sub"});
    for (const char* name : {"t1.nsf", "t2.nsf"}) {
      const std::string title = name[1] == '1' ? "T1" : "T2";
      m_targets.push_back(MakeDatabase(name, title, ""));
      rivov::testkit::AddIconNote(m_targets.back(), title + "\n\n\n");
    }
    m_library.SetOwner(&m_owner);
    m_database.SetOwner(&m_owner);
    Add(m_library, m_lib);
    for (DBHANDLE db : m_targets) Add(m_database, db);
    // The owner gets the pane's own database object, not a second one. Position 0 starts the walk,
    // and the first result is the only library.
    size_t position = 0;
    CHOLBDatabase* library = nullptr;
    m_library.NextDatabase(&position, &library);
    m_owner.libraries = {library};
    m_library.ExpandAll();
    m_database.ExpandAll();
  }
  void TearDown() override {
    DbClose(m_lib);
    for (DBHANDLE db : m_targets) DbClose(db);
  }
  // A line starts with * when its node is selected, with the indent after it. Both are cut, so
  // "*T1 (Local)" becomes "T1 (Local)".
  static Lines Selected(CTestPane& pane) {
    Lines selected;
    for (const std::string& line : pane.Lines())
      if (line[0] == '*') selected.push_back(line.substr(line.find_first_not_of("* ")));
    return selected;
  }
  // The forms of a target database by title.
  Lines FormsOf(size_t target) {
    // Read from the database and sorted, so the result depends neither on the pane nor on the
    // order of the notes. Subforms are of the form class too and would be listed.
    Lines titles;
    for (NOTEID id : NotesOf(m_targets[target], NOTE_CLASS_FORM)) titles.push_back(Text(m_targets[target], id, "$TITLE"));
    std::sort(titles.begin(), titles.end());
    return titles;
  }
  CTestPane m_library{"HolbrineLib"};
  CTestPane m_database{"HolbrineDb"};
  DBHANDLE m_lib = NULLHANDLE;
  std::vector<DBHANDLE> m_targets;
};

TEST_F(PaneCopyTest, SelectionModes) {
  m_library.Select(HOLB_SELECT_ALL);
  for (const std::string& line : m_library.Lines()) EXPECT_EQ(line[0], '*') << line;
  m_library.Select(HOLB_SELECT_NONE);
  EXPECT_EQ(Selected(m_library), Lines{});
  // The two modes follow the reference from Orders to Sub in opposite directions, and each keeps
  // the element it started from.
  m_library.SelectOnly({"Orders"});
  m_library.Select(HOLB_SELECT_DEPENDENCIES);
  EXPECT_EQ(Selected(m_library), (Lines{"Orders", "Sub"}));
  m_library.SelectOnly({"Sub"});
  m_library.Select(HOLB_SELECT_REFERENCES);
  EXPECT_EQ(Selected(m_library), (Lines{"Orders", "Sub"}));
  // Select All reaches a database that was never expanded, and the elements' actions.
  CTestPane fresh;
  Add(fresh, m_lib);
  fresh.Select(HOLB_SELECT_ALL);
  EXPECT_EQ(fresh.Lines().size(), m_library.Lines().size());
}

TEST_F(PaneCopyTest, GroupObjectsSavedMarkedAndMissingMembersLogged) {
  CHOLBDatabase* library = m_owner.libraries[0];
  std::vector<CKRVString> members;
  // Only refused kinds: nothing written, one line each.
  AddActionElement(m_lib, "$ACTIONS", {{"Go", SHARED, 1}}, WITH_BOTH, SHARED_ACTIONS_FLAGS, 1);
  // The shared actions were written straight to the database, so the pane has no node to select
  // until it reads again.
  m_library.Resync();
  m_library.SelectOnly({"Database Icon", "$ACTIONS"});
  EXPECT_EQ(m_library.SaveGroupObject(library, &members, CKRVString("Icons"), -1), MSG_HOLB_GROUP_NOT_SAVED);
  EXPECT_EQ(m_owner.log, (Lines{"2 Cannot include Database Icon in the group object.",
                                "2 Cannot include Shared Actions in the group object."}));
  EXPECT_EQ(library->GroupObjectCount(), 0);

  m_library.SelectOnly({"Database Icon", "Beta"});
  // The refused icon does not stop the save when another element is accepted. Stored are the name
  // and then two entries for each member, an id of 32 characters and its label: 1 + 2 = 3 for Beta
  // alone.
  ASSERT_EQ(m_library.SaveGroupObject(library, &members, CKRVString("Sales"), -1), NOERROR);
  std::vector<CKRVString> saved;
  ASSERT_EQ(library->ReadGroupObject(0, &saved), NOERROR);
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_STREQ(saved[0].GetText(), "Sales");
  EXPECT_EQ(std::string(saved[1].GetText()).size(), 32u);
  EXPECT_STREQ(saved[2].GetText(), "Form Beta");

  // A member gone from the database is named in the log; the others are selected.
  saved.emplace_back("00000000000000000000000000000001");
  saved.emplace_back("Form Gone");
  ASSERT_EQ(library->WriteGroupObject(0, saved), NOERROR);
  m_library.RefreshGroupObjects(library);
  m_library.SelectOnly({"Sales"});
  m_library.SelectDependencies();
  EXPECT_EQ(m_owner.log.back(),
            "3 Following element(s) cannot be found in the database.\r\n00000000000000000000000000000001\r\nForm Gone\r\n");
  EXPECT_EQ(Selected(m_library), Lines{"Beta"});

  m_library.SelectOnly({"Sales"});
  EXPECT_EQ(m_library.DeleteSelectedGroupObjects(), NOERROR);
  EXPECT_EQ(m_library.Find("[25]"), nullptr);
}

TEST_F(PaneCopyTest, ToolBarCopiesIntoEverySelectedTargetADropIntoItsNodeOnly) {
  m_answers = {HUI_RESULT_YES};
  ASSERT_EQ(m_owner.history.SetLog(CKRVString("history.nsf")), NOERROR);
  m_library.SelectOnly({"Beta"});
  m_database.SelectOnly({"T1 (Local)", "T2 (Local)"});
  m_library.CopyElementsTo(m_database, false, false);
  EXPECT_EQ(FormsOf(0), Lines{"Beta"});
  EXPECT_EQ(FormsOf(1), Lines{"Beta"});
  EXPECT_EQ(m_owner.log, (Lines{"Copying elements...", "1 Copy To: 'T1'", "1 Copy To: 'T2'", "1 Done."}));
  // One document for each target: 2 here, and 3 after the drop into T2 alone.
  EXPECT_EQ(NotesOf(m_owner.history.GetLog(), NOTE_CLASS_DOCUMENT).size(), 2u);
  // The copies are listed in the target pane in their sorted place.
  EXPECT_EQ(m_database.Lines(), (Lines{"*T1 (Local)", "  [1]", "    Beta", "  [6]", "    Database Icon", "*T2 (Local)",
                                       "  [1]", "    Beta", "  [6]", "    Database Icon"}));

  // The selection is emptied below, so the drop node alone can name the target. The copy must also
  // reset it to null.
  m_database.m_dropTarget = m_database.Find("T2 (Local)");
  m_database.SelectOnly({});
  m_library.SelectOnly({"Zeta"});
  m_library.CopyElementsTo(m_database, false, true);
  EXPECT_EQ(FormsOf(0), Lines{"Beta"});
  EXPECT_EQ(FormsOf(1), (Lines{"Beta", "Zeta"}));
  EXPECT_EQ(m_database.m_dropTarget, nullptr);
  EXPECT_EQ(NotesOf(m_owner.history.GetLog(), NOTE_CLASS_DOCUMENT).size(), 3u);
}

TEST_F(PaneCopyTest, CancelOfANameClashEndsTheRunAndTheTargetIsResynchronised) {
  AddNote(m_targets[0], NOTE_CLASS_FORM, "Beta");
  m_database.Resync();
  // The answer 0 is Cancel. Beta is the element that clashes, and Cancel there must leave Orders
  // and Zeta uncopied, while the log still closes with Done.
  m_owner.clashAnswers = {0};
  m_library.SelectOnly({"Beta", "Orders", "Zeta"});
  m_database.SelectOnly({"T1 (Local)"});
  m_library.CopyElementsTo(m_database, false, false);
  EXPECT_EQ(FormsOf(0), Lines{"Beta"});
  EXPECT_EQ(m_owner.log, (Lines{"Copying elements...", "1 Copy To: 'T1'", "1 Done."}));

  // Answered Skip, the clashing element stays as it is and the run goes on.
  m_owner.clashAnswers = {CLASH_SKIP};
  // The selections of the first run still hold. Orders arrives without Sub, as this call does not
  // follow its reference.
  m_library.CopyElementsTo(m_database, false, false);
  EXPECT_EQ(FormsOf(0), (Lines{"Beta", "Orders", "Zeta"}));
  const Lines lines = m_database.Lines();
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 5), (Lines{"*T1 (Local)", "  [1]", "    Beta", "    Orders", "    Zeta"}));
}

TEST_F(PaneCopyTest, ResyncAfterAnotherProgramDeletedAndAdded) {
  CTestPane pane;
  Add(pane, m_lib);
  pane.ExpandAll();
  // A second handle on the same file plays the other program. Zeta's id comes from the collection
  // of m_library, so the pane under test has to find the changes by itself.
  DBHANDLE other = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("lib.ntf", &other), NOERROR);
  CKRVNoteSetNode* zeta = nullptr;
  m_owner.libraries[0]->GetCollection()->FindByName("Zeta", DESIGN_KIND_FORM, nullptr, &zeta);
  ASSERT_EQ(NoteDelete(other, zeta->entry->NoteId, 0), NOERROR);
  AddNote(other, NOTE_CLASS_FORM, "Alpha");
  AddNote(other, NOTE_CLASS_VIEW, "All");
  DbClose(other);
  EXPECT_EQ(pane.Resync(), NOERROR);
  // Alpha is listed in its sorted place, Zeta is gone, and the first view brings a header of its
  // own.
  EXPECT_EQ(pane.Lines(), (Lines{"Lib (Local)", "  [1]", "    Alpha", "    Beta", "    Orders", "  [2]", "    Sub", "  [3]",
                                 "    All", "  [6]", "    Database Icon"}));
}

}  // namespace

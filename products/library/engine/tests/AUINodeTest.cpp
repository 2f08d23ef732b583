// Pane nodes: what each kind of node answers, the changes of elements and databases read
// back from their notes, and the element copy's name clashes.
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/nodes/AUIActionNode.h"
#include "engine/nodes/AUIGONode.h"
#include "engine/nodes/AUIHeaderNode.h"

namespace {

class AUINodeTest : public ActionFixture {
 protected:
  void SetUp() override {
    ActionFixture::SetUp();
    m_db = std::make_unique<CHOLBDatabase>(MakeDatabase("orders.nsf", "Orders", "OrderLib", "StdLib"));
    // The icon note's $TITLE repeats the database information by line: title first, template name
    // third, inherited template fourth. ChangesReadBackFromTheNotes expects the setters to rewrite
    // those lines.
    rivov::testkit::AddIconNote(m_db->GetHandle(), "Orders\n\nOrderLib\nStdLib");
  }
  // The lookup's status is dropped, so a caller can notice a missing element only by the pointer,
  // which starts as null.
  CKRVNoteSetNode* Entry(CHOLBDatabase& db, const char* name, DesignElementKind kind = DESIGN_KIND_NONE) {
    CKRVNoteSetNode* node = nullptr;
    db.GetCollection()->FindByName(name, kind, nullptr, &node);
    return node;
  }
  // Nodes receive this database as a raw pointer, so it has to outlive them; as a fixture member
  // it does, since the nodes are locals of the test bodies.
  std::unique_ptr<CHOLBDatabase> m_db;
};

TEST_F(AUINodeTest, QueriesByKind) {
  const DBHANDLE db = m_db->GetHandle();
  // $Class is what makes Main inherited and the P in $Flags is what makes Guarded prohibited; the
  // case table relies on both.
  AddNote(db, NOTE_CLASS_FORM, "Main|Alias", {{"$Class", "StdLib"}});
  AddNote(db, NOTE_CLASS_FORM, "Guarded", {{"$Flags", "P"}});
  AddActionElement(db, "$ACTIONS", {{"Go", SHARED, 1}}, WITH_BOTH, SHARED_ACTIONS_FLAGS, 1);
  // Without an entry, an AUI_ITEM_ELEMENT node stands for the database itself. Its item kind
  // equals that of a real element, so the loop below tells them apart by the node's address.
  AUINode database(m_db.get(), AUI_ITEM_ELEMENT);
  AUINode main(m_db.get(), AUI_ITEM_ELEMENT, Entry(*m_db, "Main"));
  AUINode guarded(m_db.get(), AUI_ITEM_ELEMENT, Entry(*m_db, "Guarded"));
  AUINode shared(m_db.get(), AUI_ITEM_ELEMENT, Entry(*m_db, "$ACTIONS", DESIGN_KIND_SHARED_ACTIONS));
  AUIHeaderNode header(m_db.get(), DESIGN_KIND_VIEW);
  AUIGONode group(m_db.get(), 0, {CKRVString("Sales")});
  std::unique_ptr<AUIActionNode> action;
  ASSERT_EQ(AUIActionNode::Create(m_db.get(), shared.GetElement(), 0, &action), NOERROR);

  // One row per node. The index into texts is the flags value: for Main, 0 gives both names, 1
  // puts the kind in front and 2 gives the first name alone. The counts all and some belong to
  // CountInto with true and with false; only the database differs, counting 1 element and then 0.
  struct Case {
    AUINode* node;
    const char* texts[3];  // flags 0, 1, 2
    DesignElementKind kind;
    uint32_t itemKind;
    bool inherited, prohibited, singleton, copyable;
    AUINodeCounts all, some;
  };
  const Case cases[] = {
      {&database, {"Orders (Local)", "Orders (Local)", "Orders (Local)"}, DESIGN_KIND_NONE, AUI_ITEM_ELEMENT, true,
       false, false, false, {1, 0, 0}, {0, 0, 0}},
      {&main, {"Main | Alias", "Form Main | Alias", "Main"}, DESIGN_KIND_FORM, AUI_ITEM_ELEMENT, true, false, false,
       true, {1, 0, 0}, {1, 0, 0}},
      {&guarded, {"Guarded", "Form Guarded", "Guarded"}, DESIGN_KIND_FORM, AUI_ITEM_ELEMENT, false, true, false, true,
       {1, 0, 0}, {1, 0, 0}},
      {&shared, {"$ACTIONS", "Shared Actions $ACTIONS", "$ACTIONS"}, DESIGN_KIND_SHARED_ACTIONS, AUI_ITEM_ELEMENT,
       false, false, true, true, {1, 0, 0}, {1, 0, 0}},
      {&header, {"", "", ""}, DESIGN_KIND_VIEW, AUI_ITEM_HEADER, false, false, false, false, {0, 0, 0}, {0, 0, 0}},
      {&group, {"Sales", "Sales", "Sales"}, DESIGN_KIND_GROUP_OBJECT, AUI_ITEM_GROUP_OBJECT, false, false, false,
       false, {0, 1, 0}, {0, 1, 0}},
      {action.get(), {"Go", "Go", "Go"}, DESIGN_KIND_SHARED_ACTIONS, AUI_ITEM_ACTION, false, false, false, true,
       {0, 0, 1}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts[0]);
    for (uint32_t flags = 0; flags < 3; ++flags) {
      CKRVString text;
      c.node->GetText(&text, flags);
      EXPECT_STREQ(text, c.texts[flags]);
    }
    EXPECT_EQ(c.node->GetKind(), c.kind);
    EXPECT_EQ(c.node->IsElement(), c.itemKind == AUI_ITEM_ELEMENT && c.node != &database);
    EXPECT_EQ(c.node->IsDatabase(), c.node == &database);
    EXPECT_EQ(c.node->IsHeader(), c.itemKind == AUI_ITEM_HEADER);
    EXPECT_EQ(c.node->IsGroupObject(), c.itemKind == AUI_ITEM_GROUP_OBJECT);
    EXPECT_EQ(c.node->IsAction(), c.itemKind == AUI_ITEM_ACTION);
    EXPECT_EQ(c.node->IsInherited(), c.inherited);
    EXPECT_EQ(c.node->IsRefreshProhibited(), c.prohibited);
    EXPECT_EQ(c.node->IsSingletonKind(), c.singleton);
    EXPECT_EQ(c.node->IsCopyable(), c.copyable);
    AUINodeCounts all, some;
    c.node->CountInto(&all, true);
    c.node->CountInto(&some, false);
    // The counts are compared as vectors so that a mismatch prints all three numbers of both
    // sides.
    EXPECT_EQ(std::vector<int32_t>({all.elements, all.groupObjects, all.actions}),
              std::vector<int32_t>({c.all.elements, c.all.groupObjects, c.all.actions}));
    EXPECT_EQ(std::vector<int32_t>({some.elements, some.groupObjects, some.actions}),
              std::vector<int32_t>({c.some.elements, c.some.groupObjects, c.some.actions}));
  }
  CKRVString text;
  main.GetInheritedFrom(&text);
  EXPECT_STREQ(text, "StdLib");
  database.GetTemplateName(&text);
  EXPECT_STREQ(text, "OrderLib");
  // Of the two bits in 0x30 only 0x10 may be set afterwards. The check masks out the other bits
  // and so says nothing about them.
  main.SetEntryFlags(0x30, 0x10);
  EXPECT_EQ(main.GetEntryFlags() & 0x30, 0x10u);
  // The shared action's element holds its referrers; a form's action has none to give.
  std::vector<NOTEID> ids;
  EXPECT_EQ(action->GetReferrers(&ids), NOERROR);
}

TEST_F(AUINodeTest, ChangesReadBackFromTheNotes) {
  const DBHANDLE db = m_db->GetHandle();
  // The id is kept so that each change is read from the stored note and not from the node that
  // made it.
  const NOTEID id = AddNote(db, NOTE_CLASS_FORM, "Main");
  AUINode element(m_db.get(), AUI_ITEM_ELEMENT, Entry(*m_db, "Main"));
  ASSERT_EQ(element.SetTitle(CKRVString("Renamed\nOther")), NOERROR);
  EXPECT_EQ(Text(db, id, "$TITLE"), "Renamed\nOther");
  ASSERT_EQ(element.SetInheritedFrom(CKRVString("NewLib")), NOERROR);
  EXPECT_EQ(Text(db, id, "$Class"), "NewLib");
  EXPECT_TRUE(element.IsInherited());
  ASSERT_EQ(element.SetInheritedFrom(CKRVString()), NOERROR);
  EXPECT_EQ(Text(db, id, "$Class"), "<none>");
  // An element node accepts a template name without an error; just the status is checked here.
  EXPECT_EQ(element.SetTemplateName(CKRVString("Ignored")), NOERROR);

  AUINode database(m_db.get(), AUI_ITEM_ELEMENT);
  ASSERT_EQ(database.SetTitle(CKRVString("Sales")), NOERROR);
  ASSERT_EQ(database.SetTemplateName(CKRVString("SalesLib")), NOERROR);
  ASSERT_EQ(database.SetInheritedFrom(CKRVString("BaseLib")), NOERROR);
  // Each database setter has to reach two places: its own information field, read in this loop,
  // and its line of the icon note's $TITLE, checked after it.
  for (const auto& [field, expected] : {std::pair{INFOFIELD_TITLE, "Sales"}, std::pair{INFOFIELD_CLASS, "SalesLib"},
                                        std::pair{INFOFIELD_DESIGN_CLASS, "BaseLib"}}) {
    CKRVString text;
    ASSERT_EQ(ReadDbInfoField(db, static_cast<uint16_t>(field), &text), NOERROR);
    EXPECT_STREQ(text, expected);
  }
  EXPECT_EQ(Text(db, NOTEID_ICON, "$TITLE"), "Sales\n\nSalesLib\nBaseLib");
  CKRVString text;
  // The node shows the new title without a Reload.
  database.GetText(&text, 0);
  EXPECT_STREQ(text, "Sales (Local)");

  // Deletion has to come last for this node: its note is gone afterwards, and Reload answers
  // STATUS_NOTE_DELETED.
  ASSERT_EQ(element.Delete(), NOERROR);
  EXPECT_EQ(Text(db, id, "$TITLE"), "<no note>");
  EXPECT_EQ(element.Reload(), static_cast<KRVSTATUS>(STATUS_NOTE_DELETED));
}

TEST_F(AUINodeTest, ReferrersAndTheSameElementElsewhere) {
  const DBHANDLE db = m_db->GetHandle();
  const NOTEID main = AddNote(db, NOTE_CLASS_FORM, "Main");
  // Main is the one note given a reference to Sub, so Sub's referrers must be exactly Main's id.
  AddSubformReferences(db, main, {"Sub"});
  AddNote(db, NOTE_CLASS_FORM, "Sub", {{"$Flags", "U"}});
  AddNote(db, NOTE_CLASS_FORM, "Loose");
  AUINode sub(m_db.get(), AUI_ITEM_ELEMENT, Entry(*m_db, "Sub"));
  std::vector<NOTEID> ids;
  ASSERT_EQ(sub.GetReferrers(&ids), NOERROR);
  EXPECT_EQ(ids, std::vector<NOTEID>{main});
  // This node has no entry whose referrers could be looked up, hence the status.
  AUINode header(m_db.get(), AUI_ITEM_HEADER);
  EXPECT_EQ(header.GetReferrers(&ids), MSG_ENTRY_NOT_FOUND);

  CHOLBDatabase other(MakeDatabase("other.nsf", "Other", ""));
  // The counterpart is titled Main|Alias while the element is plain Main, so comparing whole
  // titles would miss it. The id returned must be that of the note in the other database.
  const NOTEID copy = AddNote(other.GetHandle(), NOTE_CLASS_FORM, "Main|Alias");
  NOTEID id = 0;
  CKRVNoteSetNode* found = nullptr;
  AUINode mainNode(m_db.get(), AUI_ITEM_ELEMENT, Entry(*m_db, "Main"));
  EXPECT_TRUE(mainNode.FindInDatabase(other, &id, &found));
  EXPECT_EQ(id, copy);
  EXPECT_FALSE(AUINode(m_db.get(), AUI_ITEM_ELEMENT, Entry(*m_db, "Loose")).FindInDatabase(other, &id, &found));
}

// Name clashes of a direct copy into a target that has every element already.
TEST_F(AUINodeTest, ElementCopyAnswersNameClashes) {
  const DBHANDLE lib = m_db->GetHandle();
  // Titles are the same on both sides, so Marker is what shows whose version of a form the target
  // ends up with.
  for (const char* name : {"One", "Two", "Three"}) AddNote(lib, NOTE_CLASS_FORM, name, {{"Marker", "library"}});
  struct Case {
    const char* name;
    std::vector<uint32_t> answers;  // to the clash questions, in turn
    size_t asked;
    std::vector<std::string> markers;  // of One, Two, Three in the target
  };
  // An answer for all settles the remaining clashes, so one question is asked; plain answers
  // settle one clash each, so three are. The cancel, 0, also stops the questions after the first
  // and leaves all three target forms as they were.
  const Case cases[] = {
      {"replace all", {CLASH_REPLACE_ALL}, 1, {"library", "library", "library"}},
      {"skip all", {CLASH_SKIP_ALL}, 1, {"target", "target", "target"}},
      {"replace, then skip", {CLASH_REPLACE, CLASH_SKIP, CLASH_SKIP}, 3, {"library", "target", "target"}},
      {"cancel", {0}, 1, {"target", "target", "target"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row's index names the file, 0.nsf to 3.nsf, so no case sees the notes of another.
    CHOLBDatabase target(MakeDatabase(std::to_string(&c - cases) + ".nsf", "Target", ""));
    for (const char* name : {"One", "Two", "Three"})
      AddNote(target.GetHandle(), NOTE_CLASS_FORM, name, {{"Marker", "target"}});
    // The three copies below share these options and the target node, because an answer for all or
    // a cancel given at One must still hold at Two and Three.
    CopyOptions options;
    PrepareCopyOptions(&options, 0, {m_db.get()});
    options.severalElements = true;
    std::vector<std::string> asked;
    std::deque<uint32_t> answers(c.answers.begin(), c.answers.end());
    // One answer is taken per question. A case must list at least as many as it provokes, since
    // front() on an empty deque is undefined.
    options.askClash = [&](const CKRVString& element, bool offerAll) {
      EXPECT_TRUE(offerAll);
      asked.emplace_back(element.GetText());
      const uint32_t answer = answers.front();
      answers.pop_front();
      return answer;
    };
    AUINode into(&target, AUI_ITEM_ELEMENT);
    for (const char* name : {"One", "Two", "Three"}) {
      AUINode element(m_db.get(), AUI_ITEM_ELEMENT, Entry(*m_db, name));
      // Skipping or cancelling is not a failure: CopyTo returns NOERROR in every case.
      EXPECT_EQ(element.CopyTo(into, options), NOERROR);
    }
    EXPECT_EQ(asked.size(), c.asked);
    // The question names the element with its kind and a colon, unlike GetText with flags 1, which
    // puts only a space between them.
    EXPECT_EQ(asked.front(), "Form: One");
    std::vector<std::string> markers;
    for (const char* name : {"One", "Two", "Three"}) {
      std::vector<std::string> found;
      for (NOTEID id : NotesOf(target.GetHandle(), NOTE_CLASS_FORM))
        if (Text(target.GetHandle(), id, "$TITLE") == name) found.push_back(Text(target.GetHandle(), id, "Marker"));
      // A replacement that left the old form beside the new one would give 2 here, and a lost form
      // 0. EXPECT lets the test go on, so the next line has to cope with an empty list.
      EXPECT_EQ(found.size(), 1u) << name;
      markers.push_back(found.empty() ? "" : found.front());
    }
    EXPECT_EQ(markers, c.markers);
  }
}

TEST_F(AUINodeTest, FailedReplacementKeepsTheElement) {
  AddNote(m_db->GetHandle(), NOTE_CLASS_FORM, "One", {{"Marker", "library"}});
  CHOLBDatabase target(MakeDatabase("target.nsf", "Target", ""));
  AddNote(target.GetHandle(), NOTE_CLASS_FORM, "One", {{"Marker", "target"}});
  // This follows the adding of the target's form, which needs a note id too. From here on the copy
  // is expected to fail.
  UseUpNoteIds("target.nsf");
  CopyOptions options;
  PrepareCopyOptions(&options, 0, {m_db.get()});
  // The replacement has to be attempted for the test to mean anything; a skip would keep the old
  // form as well.
  options.askClash = [](const CKRVString&, bool) -> uint32_t { return CLASH_REPLACE; };
  AUINode into(&target, AUI_ITEM_ELEMENT);
  AUINode element(m_db.get(), AUI_ITEM_ELEMENT, Entry(*m_db, "One"));
  EXPECT_NE(element.CopyTo(into, options), NOERROR);
  const std::vector<NOTEID> forms = NotesOf(target.GetHandle(), NOTE_CLASS_FORM);
  // One form with the old marker shows that the failed copy neither removed the element nor left a
  // second one. ASSERT stops the test before forms[0] is read from an empty list.
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(Text(target.GetHandle(), forms[0], "Marker"), "target");
}

}  // namespace

// Whole-database comparison: what the root pair of two databases holds, the information
// node's lines and its ordered tests, access-control lists with their entries and roles,
// groups of a kind on one side only, view columns added, removed or retitled, and a
// database that does not open.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <map>
#include <set>

#include "compare/tests/CompareStates.h"
#include "compare/tests/SessionRows.h"
#include "VarixFixture.h"
#include "compare/nodes/DIFFSideNodeData.h"
#include "core/messages/MessageText.h"
#include "database/DIFFACLNodeData.h"
#include "database/DIFFDbInfoNodeData.h"
#include "database/DIFFDbNodeData.h"
#include "database/DatabaseProperties.h"
#include "rivov/acl.h"
#include "view_format_builder.h"

namespace {

// Expected texts are loaded by id, so the tests hold for whatever wording the table has.
std::string Message(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  return text.GetText();
}

std::vector<std::string> PropertyLines(CDIFFNodeData& side) {
  std::vector<const char*> lines;
  // The side hands out pointers that it takes back in ReleasePropertyLines, so the texts are
  // copied into strings before the release.
  side.GetPropertyLines(lines);
  std::vector<std::string> texts(lines.begin(), lines.end());
  side.ReleasePropertyLines(lines);
  return texts;
}

// Looks for the text anywhere in a line, so callers can leave out the indentation and the value.
bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

ACL_PRIVILEGES Roles(std::initializer_list<uint16_t> slots) {
  ACL_PRIVILEGES roles{};
  // One bit per slot, lowest first: slots 0 and 1 give byte 0 the value 0x03, and slot 79 sets bit
  // 7 of byte 9.
  for (uint16_t slot : slots) roles.BitMask[slot / 8] |= static_cast<uint8_t>(1u << (slot % 8));
  return roles;
}

// The level and role bits of one entry; the bits refer to slots by number, whether or not a slot
// has a name.
struct AclEntrySpec {
  const char* name;
  uint16_t level;
  ACL_PRIVILEGES roles;
};

void StoreAcl(DBHANDLE db, const std::vector<AclEntrySpec>& entries, const std::vector<const char*>& roleNames) {
  DHANDLE acl = NULLHANDLE;
  ASSERT_EQ(AclCreate(&acl), NOERROR);
  // A role's place in the list is its slot, so "[Sales]" gets 0 and "[Audit]" 1. Slots past the
  // end stay without a name.
  for (uint16_t slot = 0; slot < roleNames.size(); ++slot) ASSERT_EQ(AclRoleNameSet(acl, slot, roleNames[slot]), NOERROR);
  for (const AclEntrySpec& entry : entries)
    ASSERT_EQ(AclEntryAdd(acl, entry.name, entry.level, &entry.roles, 0), NOERROR);
  // The list exists only in memory until it is stored, so the free comes last.
  ASSERT_EQ(AclStore(db, acl, 0), NOERROR);
  MemFree(acl);
}

using DatabaseCompare = VarixFixture;

// Each test of the information node in its order, from two otherwise equal sides.
TEST(DatabaseProperties, StatesFollowTheOrderedTests) {
  DatabaseProperties base;
  base.creationClass = 0xFF01;
  base.id.Innards[0] = 1;
  base.replica.ID.Innards[0] = 7;
  base.info[0].SetCString("Orders");
  // An earlier test decides over later ones. A database id that differs gives 4,3 even when the
  // data time differs too, while a design time that differs alone gives 4,4. A replica id gives
  // 4,3 only as long as the cutoff agrees.
  const struct {
    const char* what;
    void (*change)(DatabaseProperties&);
    States expected;
  } cases[] = {
      {"nothing differs", [](DatabaseProperties&) {}, {3, 3}},
      {"creation class", [](DatabaseProperties& p) { p.creationClass = 0xFF03; }, {4, 4}},
      {"unreadable options", [](DatabaseProperties& p) { p.optionsStatus = STATUS_DB_IO; }, {4, 4}},
      {"replica id only", [](DatabaseProperties& p) { p.replica.ID.Innards[1] = 9; }, {4, 3}},
      {"replica id and cutoff", [](DatabaseProperties& p) { p.replica.ID.Innards[1] = 9; p.replica.CutoffInterval = 5; }, {4, 4}},
      {"password level", [](DatabaseProperties& p) { p.passwordLevel = 2; }, {4, 4}},
      {"title", [](DatabaseProperties& p) { p.info[0].SetCString("Sales"); }, {4, 4}},
      {"database id only", [](DatabaseProperties& p) { p.id.Innards[1] = 2; }, {4, 3}},
      {"database id, then times", [](DatabaseProperties& p) { p.id.Innards[1] = 2; p.dataModified.Innards[0] = 5; }, {4, 3}},
      {"design modified", [](DatabaseProperties& p) { p.designModified.Innards[0] = 5; }, {4, 4}},
      {"user activity readable on one side", [](DatabaseProperties& p) { p.hasUserActivity = true; }, {4, 4}},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so that the changes do not add up.
    DatabaseProperties other = base;
    c.change(other);
    // Starts at zero, which no case expects, so a comparison that left a state unset would fail
    // the check.
    States states{};
    CompareDatabaseProperties(base, other, &states.exact, &states.significant);
    EXPECT_EQ(states, c.expected) << c.what;
  }
}

TEST_F(DatabaseCompare, RootPairExpandsIntoInformationAclAndKindGroups) {
  // Order is on both sides with different bodies; Invoice and the filter note Nightly are on the
  // left only. That gives one kind present on both sides and one on the left alone.
  AddDesign(m_left, NOTE_CLASS_FORM, "Order", "", "left body");
  AddDesign(m_right, NOTE_CLASS_FORM, "Order", "", "right body");
  AddDesign(m_left, NOTE_CLASS_FORM, "Invoice", "");
  AddDesign(m_left, NOTE_CLASS_FILTER, "Nightly", "f");
  ASSERT_EQ(InitDatabasePair(m_session, m_left, m_right, 0), 0);
  CDIFFNode* root = m_session.RootPair();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Keys(root), "Left / Local|Right / Local");
  EXPECT_EQ(std::string(m_session.m_leftCaption.GetText()), "Left / Local");
  EXPECT_EQ(root->m_significant, COMPARE_STATE_DIFFERENT);
  EXPECT_EQ(root->m_left->GetDesignKind(), DATABASE_GROUP_KIND_COUNT);

  // The labels have consecutive message ids in the order of the kinds, so adding the kind to the
  // first id finds its label.
  const std::string form = Message(MSG_DESIGN_KIND_LABEL_FIRST + DESIGN_KIND_FORM);
  const std::string agent = Message(MSG_DESIGN_KIND_LABEL_FIRST + DESIGN_KIND_AGENT);
  std::vector<std::string> keys;
  CDIFFNode* forms = nullptr;
  for (CDIFFNode* pair : Children(root)) {
    keys.push_back(Keys(pair));
    if (Key(*pair->m_left) == form) forms = pair;
  }
  const std::vector<std::string> expected = {
      "Database Information|Database Information", "ACL|ACL", form + "|" + form, agent + "|-"};
  // The whole list is compared, so a group for a kind that neither side has would fail here. The
  // agent group has "-" on the right because only the left has an agent.
  EXPECT_EQ(keys, expected);

  ASSERT_NE(forms, nullptr);
  std::vector<std::string> formKeys;
  std::vector<int32_t> states;
  for (CDIFFNode* pair : Children(forms)) {
    formKeys.push_back(Keys(pair));
    states.push_back(pair->m_significant);
  }
  // Sorted by title, not by creation: Order was added first but comes second.
  EXPECT_EQ(formKeys, (std::vector<std::string>{"Invoice|-", "Order|Order"}));
  EXPECT_EQ(states, (std::vector<int32_t>{COMPARE_STATE_ONLY_HERE, COMPARE_STATE_DIFFERENT}));
}

TEST_F(DatabaseCompare, InformationLinesNameTheDatabase) {
  // Built from a title and a path, without a session or an open handle, so this node has to open
  // left.nsf itself.
  CDIFFDbNodeData database(CKRVString("Left"), CKRVString("left.nsf"));
  NodeDataList children;
  database.BuildChildren(children, 0);
  // Asserted, not expected, because children[0], the information node, is used next.
  ASSERT_GE(children.size(), 2u);
  const std::vector<std::string> lines = PropertyLines(*children[0]);
  EXPECT_TRUE(HasLine(lines, "Title>>Left"));
  EXPECT_TRUE(HasLine(lines, "Replica Information>>"));
  EXPECT_TRUE(HasLine(lines, "  ##DIFFProperty<<Replication ID>>"));
  EXPECT_TRUE(HasLine(lines, "Database ID>>"));
  EXPECT_TRUE(HasLine(lines, "Creation class>>"));
  EXPECT_FALSE(HasLine(lines, "ERROR"));
  // A database without a cutoff date shows none, not the calendar's first day.
  const auto cutoff = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& line) { return line.find("<<Cutoff date>>") != std::string::npos; });
  ASSERT_NE(cutoff, lines.end());
  // The first ">>" closes the label, so what follows it is the value. A line ending in "<<Cutoff
  // date>>" passes; one with a date after it fails.
  EXPECT_EQ(cutoff->substr(cutoff->find(">>")), ">>") << *cutoff;
}

// Entries pair by name and compare level, roles and flags; roles pair by name, so a
// renamed role shows as one on each side; an empty slot makes no role and no name.
TEST_F(DatabaseCompare, AclEntriesAndRoles) {
  // Bob holds slot 2 on both sides, but only slots 0 and 1 have names. He should therefore compare
  // as the same and list no roles.
  StoreAcl(m_left, {{"Ann", ACL_LEVEL_EDITOR, Roles({0})}, {"Bob", ACL_LEVEL_AUTHOR, Roles({2})}},
           {"[Sales]", "[Audit]"});
  // Ann gains slot 1, and that slot's name changes from "[Audit]" to "[Auditors]".
  StoreAcl(m_right, {{"Ann", ACL_LEVEL_EDITOR, Roles({0, 1})}, {"Bob", ACL_LEVEL_AUTHOR, Roles({2})}},
           {"[Sales]", "[Auditors]"});
  ASSERT_EQ(InitDatabasePair(m_session, m_left, m_right, 0), 0);
  // The second child of the root, after the information node; the key check below guards this
  // fixed place.
  CDIFFNode* acl = Children(m_session.RootPair())[1];
  ASSERT_EQ(Keys(acl), "ACL|ACL");
  std::vector<std::string> rows;
  CDIFFNode* bob = nullptr;
  for (CDIFFNode* pair : Children(acl)) {
    rows.push_back(Keys(pair) + " " + std::to_string(pair->m_exact) + std::to_string(pair->m_significant));
    // This also reads the left side of the pair that has only a right one, so a missing side must
    // still be a node object here, with "-" as its key.
    if (Key(*pair->m_left) == "Bob") bob = pair;
  }
  // Entries come before roles. Ann is 44 for the added role. The renamed role does not pair, so it
  // gives a left-only row (11) and a right-only row (22).
  const std::vector<std::string> expected = {"Ann|Ann 44", "Bob|Bob 33", "[Sales]|[Sales] 33", "[Audit]|- 11",
                                             "-|[Auditors] 22"};
  EXPECT_EQ(rows, expected);

  ASSERT_NE(bob, nullptr);
  const std::vector<std::string> lines = PropertyLines(*bob->m_left);
  EXPECT_TRUE(HasLine(lines, "Access Level>>Author"));
  EXPECT_FALSE(HasLine(lines, "Roles"));  // slot 2 has no name
  CKRVString caption;
  bob->m_left->GetCaption(caption);
  EXPECT_EQ(std::string(caption.GetText()), "ACL Entry: Bob");
}

TEST(AclEntries, CompareLevelRolesAndFlagsNotTheName) {
  // Slot 79 is a high slot, so a comparison that looked only at the first bytes of the mask would
  // miss it.
  const ACL_PRIVILEGES none{}, sales = Roles({79});
  const struct {
    uint16_t level;
    ACL_PRIVILEGES roles;
    uint16_t flags;
    States expected;
  } cases[] = {
      {4, none, 0, {3, 3}},
      {5, none, 0, {4, 4}},
      {4, sales, 0, {4, 4}},
      {4, none, ACL_FLAG_NODELETE, {4, 4}},
  };
  for (const auto& c : cases) {
    CDIFFACLEntryNodeData left(nullptr, NULLHANDLE, "Ann", 4, none, 0);
    // The name is different in every case, yet the first case expects 3,3, which shows that the
    // name takes no part in the comparison.
    CDIFFACLEntryNodeData right(nullptr, NULLHANDLE, "Other", c.level, c.roles, c.flags);
    EXPECT_EQ(CompareNodes(left, right), c.expected) << c.level << " " << c.flags;
  }
  // Level 9 has no name of its own, so the line falls back to the number.
  CDIFFACLEntryNodeData entry(nullptr, NULLHANDLE, "Ann", 9, none, ACL_FLAG_SERVER | 0x0004);
  const std::vector<std::string> lines = PropertyLines(entry);
  EXPECT_TRUE(HasLine(lines, "Access Level>>Unknown (9)"));
  EXPECT_TRUE(HasLine(lines, "User type: Server"));
  EXPECT_FALSE(HasLine(lines, "Delete documents"));  // shown only while the bit is clear
}

// A view whose columns show the given titles.
void AddView(DBHANDLE db, const std::string& title, const std::vector<std::string>& columnTitles) {
  std::vector<view_fixture::Column> columns;
  // The item name is made from the title ("One" gives "ItemOne"), so a new title also means a new
  // item.
  for (const std::string& column : columnTitles) columns.push_back({"Item" + column, 0, {}, column});
  const std::vector<uint8_t> format = view_fixture::ViewFormat(columns);
  const NOTEID id = rivov::testkit::AddDesignNote(db, NOTE_CLASS_VIEW, title, "");
  NOTEHANDLE note = NULLHANDLE;
  // The note is made without a format and opened again by id, so that the format can be added to
  // the stored design note.
  ASSERT_EQ(NoteOpenById(db, id, 0, &note), NOERROR);
  ASSERT_EQ(ItemAppend(note, ITEM_SUMMARY, "$ViewFormat", 11, TYPE_VIEW_FORMAT, format.data(),
                       static_cast<uint32_t>(format.size())),
            NOERROR);
  ASSERT_EQ(NoteSave(note, UPDATE_FORCE), NOERROR);
  NoteClose(note);
}

TEST_F(DatabaseCompare, ViewColumnsAddedRemovedOrRetitled) {
  // Columns pair by title, not by place. Added and Removed change the number of columns, so View
  // Properties is 4,4. Retitled keeps two columns, so it stays 3,3 while "Two" becomes a left-only
  // row and "Deux" a right-only one.
  const struct {
    const char* view;
    std::vector<std::string> left, right;
    std::vector<std::string> rows;  // below the view format's pair
  } cases[] = {
      {"Added", {"One"}, {"One", "Two"},
       {"View Properties | View Properties: 4,4", "Column 0 ('One')  | Column 0 ('One') : 3,3",
        "- | Column 1 ('Two') : 2,2"}},
      {"Removed", {"One", "Two"}, {"One"},
       {"View Properties | View Properties: 4,4", "Column 0 ('One')  | Column 0 ('One') : 3,3",
        "Column 1 ('Two')  | -: 1,1"}},
      {"Retitled", {"One", "Two"}, {"One", "Deux"},
       {"View Properties | View Properties: 3,3", "Column 0 ('One')  | Column 0 ('One') : 3,3",
        "Column 1 ('Two')  | -: 1,1", "- | Column 1 ('Deux') : 2,2"}},
  };
  // All the views go into both databases before the one session is built, which then serves every
  // case.
  for (const auto& c : cases) {
    AddView(m_left, c.view, c.left);
    AddView(m_right, c.view, c.right);
  }
  ASSERT_EQ(InitDatabasePair(m_session, m_left, m_right, 0), 0);
  const std::string views = Message(MSG_DESIGN_KIND_LABEL_FIRST + DESIGN_KIND_VIEW);
  // Filled from three levels: the kind group, the view, then its items. The item key is in
  // capitals although the item was added as "$ViewFormat".
  std::map<std::string, CDIFFNode*> formats;
  for (CDIFFNode* group : Children(m_session.RootPair()))
    if (Key(*group->m_left) == views)
      for (CDIFFNode* view : Children(group))
        for (CDIFFNode* item : Children(view))
          if (Key(*item->m_left) == "$VIEWFORMAT") formats[Key(*view->m_left)] = item;
  for (const auto& c : cases) {
    // The index operator adds a null for a view that was not found, so the assertion names the
    // view before the pointer is used.
    CDIFFNode* format = formats[c.view];
    ASSERT_NE(format, nullptr) << c.view;
    // Holds for Retitled as well, whose properties are the same: a column without a partner is
    // enough to make the format differ.
    EXPECT_EQ(format->m_significant, COMPARE_STATE_DIFFERENT) << c.view;
    std::vector<std::string> rows;
    CollectSessionRows(m_session, format->m_treeNode, "", rows);
    EXPECT_EQ(rows, c.rows) << c.view;
  }
}

// A group of more pairs than are opened ahead at a time: each pair still has its own state.
TEST_F(DatabaseCompare, EveryPairOfALargeGroupHasItsOwnState) {
  constexpr int FORMS = 150;
  // The first and last forms, and the forms on both sides of 64 and 128. A state given to a
  // neighbour, or lost where one batch ends and the next begins, would show.
  const std::set<int> changed = {0, 63, 64, 127, 128, FORMS - 1};
  std::vector<int32_t> expected;
  for (int k = 0; k < FORMS; ++k) {
    // Padded to three digits (7 gives "Form 007"), so that sorting by title keeps the number order
    // in which the expected states are listed.
    const std::string title = "Form " + std::string(k < 100 ? "0" : "") + (k < 10 ? "0" : "") + std::to_string(k);
    AddDesign(m_left, NOTE_CLASS_FORM, title, "", "body");
    AddDesign(m_right, NOTE_CLASS_FORM, title, "", changed.count(k) ? "changed body" : "body");
    expected.push_back(changed.count(k) ? COMPARE_STATE_DIFFERENT : COMPARE_STATE_SAME);
  }
  ASSERT_EQ(InitDatabasePair(m_session, m_left, m_right, 0), 0);
  const std::string forms = Message(MSG_DESIGN_KIND_LABEL_FIRST + DESIGN_KIND_FORM);
  std::vector<int32_t> states;
  for (CDIFFNode* group : Children(m_session.RootPair()))
    if (Key(*group->m_left) == forms)
      for (CDIFFNode* pair : Children(group)) states.push_back(pair->m_significant);
  // Compares the length too, so a pair that was dropped or doubled fails as well as a wrong state.
  EXPECT_EQ(states, expected);
}

TEST_F(DatabaseCompare, ADatabaseThatDoesNotOpenShowsItsError) {
  CDIFFDbNodeData missing(CKRVString("Gone"), CKRVString("gone.nsf"));
  NodeDataList children;
  missing.BuildChildren(children, 0);
  // The failure to open is shown as a single child whose key is the error's text, in place of the
  // information, ACL and kind nodes.
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(std::string(children[0]->GetKey().GetText()), Message(STATUS_FILE_NOT_FOUND));
  // The error row must be a leaf, since there is no open database to read anything below it from.
  EXPECT_FALSE(children[0]->HasChildren());
}

}  // namespace

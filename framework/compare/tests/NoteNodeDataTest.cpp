// Note node data on notes of two test databases: the children of a note, the note
// information, and whole-note merges and deletes under source control, with a stand-in
// hook library that says which notes are watched and refuses marked saves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemFixture.h"
#include "afxdriver.h"
#include "compare/nodes/DIFFNoteInfoNodeData.h"
#include "compare/nodes/DIFFNoteNodeData.h"
#include "compare/nodes/DIFFSideNodeData.h"
#include "compare/nodes/SourceControlCheck.h"
#include "libloaderapi.h"
#include "rivov/extension.h"
#include "rivov/test_controls.h"
#include "win/module.h"

namespace {

constexpr char HOOK_FILE[] = "libkrvcomparefixhook.so";

std::string Text(NOTEHANDLE note, const char* item) {
  char buffer[256] = {};
  const uint16_t length = ItemGetText(note, item, buffer, sizeof buffer);
  return std::string(buffer, length);
}

class NoteNodeData : public ItemFixture {
 protected:
  // A saved note of the left or right database, and its node data.
  NOTEID Saved(NOTEHANDLE note) {
    EXPECT_EQ(NoteSave(note, UPDATE_FORCE), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    return id;
  }
  static std::unique_ptr<CDIFFNoteNodeData> NodeOf(DBHANDLE db, NOTEID id) {
    auto node = std::make_unique<CDIFFNoteNodeData>();
    node->m_db = db;
    node->m_noteId = id;
    return node;
  }
};

TEST_F(NoteNodeData, ChildrenAreTheInformationAndOneChildPerItemName) {
  NOTEHANDLE note = NewNote(m_left);
  Append(note, "Body", TYPE_TEXT, "part one");
  Append(note, "BODY", TYPE_TEXT, "part two");  // one name, whatever its case
  Append(note, "$FILE", TYPE_OBJECT, Words({0, 1, 0}));
  Append(note, "$File", TYPE_OBJECT, Words({0, 2, 0}));
  const NOTEID id = Saved(note);
  auto node = NodeOf(m_left, id);
  NodeDataList children;
  node->BuildChildren(children, 0);
  std::vector<std::string> keys;
  for (const auto& child : children) keys.emplace_back(child->GetKey().GetText());
  EXPECT_EQ(keys, (std::vector<std::string>{"$FILE", "$FILE", "$FLAGS", "$TITLE", "$UPDATEDBY", "BODY",
                                             "Note Information"}));
  EXPECT_EQ(children.back()->GetKind(), NODE_KIND_NOTE_INFO);
  EXPECT_NE(node->GetNoteHandle(), NULLHANDLE);
  children.clear();
  node->ReleaseNote();
  EXPECT_EQ(node->GetNoteHandle(), NULLHANDLE);

  // A note that cannot be opened gives one error child named by the status.
  auto missing = NodeOf(m_left, 0x7FF4);
  missing->BuildChildren(children, 0);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0]->GetKind(), NODE_KIND_PLAIN);
  EXPECT_FALSE(children[0]->HasChildren());
}

// Notes opened ahead are the nodes' own until released; a note that does not open is left
// for the node, which then shows the error itself.
TEST_F(NoteNodeData, NotesOpenedAheadServeTheNodes) {
  NOTEHANDLE note = NewNote(m_left);
  Append(note, "Body", TYPE_TEXT, "left");
  auto left = NodeOf(m_left, Saved(note));
  note = NewNote(m_right);
  Append(note, "Body", TYPE_TEXT, "right");
  auto right = NodeOf(m_right, Saved(note));
  auto missing = NodeOf(m_left, 0x7FF4);
  NOTEHANDLE held = NewNote(m_left);
  auto given = CDIFFNoteNodeData::ForOpenNote(m_left, held);
  CDIFFNullNodeData plain(nullptr);

  CDIFFNoteNodeData::OpenAhead({left.get(), &plain, right.get(), missing.get(), given.get()});
  EXPECT_NE(left->GetNoteHandle(), NULLHANDLE);
  EXPECT_NE(right->GetNoteHandle(), NULLHANDLE);
  EXPECT_EQ(missing->GetNoteHandle(), NULLHANDLE);
  EXPECT_EQ(given->GetNoteHandle(), NULLHANDLE);  // opened only when its children are built
  EXPECT_EQ(Text(right->GetNoteHandle(), "Body"), "right");

  NodeDataList children;
  missing->BuildChildren(children, 0);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_FALSE(children[0]->HasChildren());
  children.clear();
  const NOTEHANDLE ahead = left->GetNoteHandle();
  left->BuildChildren(children, 0);
  EXPECT_EQ(left->GetNoteHandle(), ahead);
  EXPECT_EQ(children.size(), 5u);  // the information, $FLAGS, $TITLE, $UPDATEDBY and Body
  children.clear();
  left->ReleaseNote();
  EXPECT_EQ(left->GetNoteHandle(), NULLHANDLE);
  EXPECT_EQ(NoteClose(ahead), STATUS_INVALID_HANDLE);  // released means closed
  given.reset();
  NOTEID id = 1;
  EXPECT_EQ(NoteHeaderGet(held, NOTE_FIELD_ID, &id), NOERROR);  // the caller's note stays open
}

TEST_F(NoteNodeData, InformationDiffersOnlyInTheExactState) {
  NOTEHANDLE left = NewNote(m_left);
  NOTEHANDLE right = NewNote(m_right);
  Saved(left);
  Saved(right);
  CDIFFNoteInfoNodeData l(nullptr, 1, left, m_left), r(nullptr, 1, right, m_right);
  int32_t exact = 0, significant = 0;
  l.Compare(&r, &exact, &significant, 0);
  EXPECT_EQ(exact, COMPARE_STATE_DIFFERENT);
  EXPECT_EQ(significant, COMPARE_STATE_SAME);
  std::vector<const char*> lines;
  l.GetPropertyLines(lines);
  ASSERT_EQ(lines.size(), 15u);  // no note flags are set; the class flag is one level deeper
  EXPECT_STREQ(lines[0], "##DIFFProperty<<Note ID>>0x0001");
  EXPECT_STREQ(lines[2], "##DIFFProperty<<Class>>");
  EXPECT_STREQ(lines[3], "  Form");
  EXPECT_STREQ(lines[14], "##DIFFProperty<<Is sealed?>>False");
}

// Merges and deletes with the stand-in hook loaded as the platform's extension hook and
// as the source-control library.
class NoteMerge : public NoteNodeData {
 protected:
  void SetUp() override {
    NoteNodeData::SetUp();
    RuntimeTerminate();  // a start reads the hook list afresh
    ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "krvcomparefixhook"), 0);
    ASSERT_EQ(RivovInit(), 0);
    win::SetSharedLibraryName(SOURCE_CONTROL_HOOK_LIBRARY, HOOK_FILE);
    HMODULE hook = LoadLibraryW(SOURCE_CONTROL_HOOK_LIBRARY);
    ASSERT_NE(hook, nullptr);
    m_setWatched = reinterpret_cast<void (*)(uint8_t, STATUS)>(GetProcAddress(hook, "FixHookSetWatched"));
    ASSERT_NE(m_setWatched, nullptr);
    char user[256] = {};
    m_user.assign(user, UserNameGet(user, sizeof user));
    RivovTestSetWorkspaceLoaded(1);  // merges run in the client's windows: refusals are boxes
  }
  void TearDown() override {
    RivovTestSetWorkspaceLoaded(0);
    m_setWatched(0, 0);
    NoteNodeData::TearDown();
    EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "");
    RuntimeTerminate();
  }
  // A saved form of the right side checked out to `owner` (empty: not checked out).
  NOTEID CheckedOutTarget(const std::string& owner) {
    NOTEHANDLE note = NewNote(m_right);
    SetText(note, "Body", "the target");
    SetText(note, CHECK_OUT_OWNER_ITEM, owner);
    SetText(note, "$NOLVACheckOutComment", "working on it");
    SetText(note, "$NOLVACheckOutTime", "2026-12-01 10:00:00");
    SetText(note, "$NOLVATime", "2026-12-01 10:00:01");
    return Saved(note);
  }
  // The source note as the caller of a comparison holds it; one the hook refuses to save
  // stays unsaved.
  std::unique_ptr<CDIFFNoteNodeData> Source(bool refusedOnSave = false) {
    NOTEHANDLE note = NewNote(m_left);
    SetText(note, "Body", "the source");
    if (refusedOnSave)
      SetText(note, "RefuseSave", "yes");
    else
      Saved(note);
    return CDIFFNoteNodeData::ForOpenNote(m_left, note);
  }
  ORIGINATORID OidOf(DBHANDLE db, NOTEID id) {
    ORIGINATORID oid{};
    EXPECT_EQ(NoteInfoById(db, id, &oid, nullptr, nullptr), NOERROR);
    return oid;
  }
  std::string BodyOf(DBHANDLE db, NOTEID id) {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(db, id, 0, &note)) return "<none>";
    const std::string body = Text(note, "Body");
    NoteClose(note);
    return body;
  }

  void (*m_setWatched)(uint8_t, STATUS) = nullptr;
  std::string m_user;
  CScriptedDriver m_driver;
};

TEST_F(NoteMerge, OntoAMissingSideKeepsTheUniversalId) {
  auto left = Source();
  const NOTEID source = left->GetNoteId();
  CDIFFNodeData otherSide;
  otherSide.m_db = m_right;
  CDIFFNullNodeData missing(&otherSide);
  ASSERT_EQ(left->MergeToOther(&missing, 0), NOERROR);
  const ORIGINATORID oid = OidOf(m_left, source);
  NOTEID copied = 0;
  ASSERT_EQ(NoteInfoByUnid(m_right, reinterpret_cast<const UNID*>(&oid), &copied), NOERROR);
  EXPECT_EQ(BodyOf(m_right, copied), "the source");
}

TEST_F(NoteMerge, OntoAWatchedNoteCheckedOutToTheUser) {
  m_setWatched(1, 0);
  const NOTEID target = CheckedOutTarget(m_user);
  const ORIGINATORID before = OidOf(m_right, target);
  auto left = Source();
  auto right = NodeOf(m_right, target);
  ASSERT_EQ(left->MergeToOther(right.get(), 0), NOERROR);
  EXPECT_EQ(BodyOf(m_right, target), "the source");  // same note id
  const ORIGINATORID after = OidOf(m_right, target);
  EXPECT_EQ(std::memcmp(&before, &after, sizeof(UNID)), 0);
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(m_right, target, 0, &note), NOERROR);
  EXPECT_EQ(Text(note, CHECK_OUT_OWNER_ITEM), m_user);
  EXPECT_EQ(Text(note, "$NOLVACheckOutComment"), "working on it");
  EXPECT_EQ(Text(note, "$NOLVATime"), "2026-12-01 10:00:01");
  EXPECT_EQ(ItemInfo(note, CHECK_OUT_DISABLE_ITEM, 13, nullptr, nullptr, nullptr, nullptr), STATUS_ITEM_NOT_FOUND);
  NoteClose(note);
  EXPECT_EQ(m_driver.Finish(), "");
}

TEST_F(NoteMerge, RefusalsChangeNothing) {
  const struct {
    const char* what;
    uint8_t watched;
    STATUS hookAnswer;
    std::string owner;
    bool refusedOnSave;
    KRVSTATUS expected;
    bool box;
  } cases[] = {
      {"checked out to another user", 1, 0, "CN=Somebody Else/O=Elsewhere", false, 0, true},
      {"not checked out", 1, 0, "", false, 0, true},
      {"the hook fails", 1, STATUS_ARGUMENT_INVALID, "", false, STATUS_ARGUMENT_INVALID, false},
      {"the replacement's save refused", 0, 0, "", true, STATUS_UPDATE_REFUSED, false},
  };
  for (const auto& c : cases) {
    m_setWatched(c.watched, c.hookAnswer);
    const NOTEID target = CheckedOutTarget(c.owner);
    const ORIGINATORID before = OidOf(m_right, target);
    if (c.box) m_driver.ExpectBox(IDOK, u"not authorized");
    auto left = Source(c.refusedOnSave);
    auto right = NodeOf(m_right, target);
    EXPECT_EQ(left->MergeToOther(right.get(), 0), c.expected) << c.what;
    EXPECT_EQ(BodyOf(m_right, target), "the target") << c.what;
    const ORIGINATORID after = OidOf(m_right, target);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof(UNID)), 0) << c.what;
    if (c.box) EXPECT_EQ(after.Sequence, before.Sequence) << c.what;  // not even saved once
    if (!c.box) continue;
    // A delete is refused alike.
    m_driver.ExpectBox(IDOK, u"not authorized");
    EXPECT_EQ(right->DeleteOnThisSide(0), 0) << c.what;
    EXPECT_EQ(BodyOf(m_right, target), "the target") << c.what;
  }
  EXPECT_EQ(m_driver.Finish(), "");
}

TEST_F(NoteMerge, DeleteOfAnUnwatchedNote) {
  const NOTEID target = CheckedOutTarget("");
  auto right = NodeOf(m_right, target);
  EXPECT_EQ(right->DeleteOnThisSide(0), NOERROR);
  EXPECT_EQ(BodyOf(m_right, target), "<none>");
}

}  // namespace

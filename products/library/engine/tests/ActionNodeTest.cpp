// Action nodes on real elements: listing, deleting, moving and renaming in both action-bar
// items (or the one there is), copying into shared actions, sharing and unsharing, the
// refusal to delete a shared action still linked, and a rewrite that fails half-way.
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "core/messages/FrameworkMessageIds.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/nodes/AUIActionNode.h"

namespace {

using Titles = std::vector<std::string>;

// Each test writes notes through the fixture, changes them through an AUIActionNode, and then
// reads the action-bar items back by note id, so what is compared is the stored note and not the
// node's memory. Actions are listed as titles in bar order: "Go" is a local action, "Go/S1" one
// that carries shared number 1. Nodes refer to an element by its place in m_db's collection, so an
// element added after the collection was used needs a Load() before it can be looked up.
class ActionNodeTest : public ActionFixture {
 protected:
  void SetUp() override {
    ActionFixture::SetUp();
    m_db = std::make_unique<CHOLBDatabase>(MakeDatabase("forms.nsf", "Forms", ""));
  }
  CKRVNoteSetNode* Element(NOTEID id) { return m_db->GetCollection()->FindById(id); }
  std::unique_ptr<AUIActionNode> Action(NOTEID id, size_t number) {
    std::unique_ptr<AUIActionNode> node;
    // EXPECT and not ASSERT, since a fatal assertion cannot stand in a function that returns a
    // value; a failed Create marks the test failed but does not end it.
    EXPECT_EQ(AUIActionNode::Create(m_db.get(), Element(id), number, &node), NOERROR);
    return node;
  }
  // Reads both action-bar items and expects the same list in each, then returns that one list. An
  // element written with a single item must be read with Actions() instead.
  Titles Both(NOTEID id) {
    Titles both = Actions(m_db->GetHandle(), id, ACTION_BAR_ITEM);
    EXPECT_EQ(Actions(m_db->GetHandle(), id, ACTION_BAR_ITEM_V5), both);
    return both;
  }
  // The counter is the highest shared number handed out so far, so the next action shared into
  // this element gets counter + 1: with counter 1 the next one is S2.
  NOTEID AddShared(const std::vector<TestAction>& actions, uint32_t counter) {
    return AddActionElement(m_db->GetHandle(), "$ACTIONS", actions, WITH_BOTH, SHARED_ACTIONS_FLAGS, counter);
  }
  std::unique_ptr<CHOLBDatabase> m_db;
};

TEST_F(ActionNodeTest, FormWithActionsItemOnly) {
  const DBHANDLE db = m_db->GetHandle();
  // "B" and "C" carry a script and "A" does not, so the script items can be told apart from the
  // action positions as the actions change places.
  const NOTEID form = AddActionElement(db, "Form", {{"A"}, {"B", 0, 0, true}, {"C", 0, 0, true}}, WITH_ACTIONS);
  std::vector<std::unique_ptr<AUIActionNode>> nodes;
  ASSERT_EQ(AUIActionNode::List(m_db.get(), Element(form), &nodes), NOERROR);
  ASSERT_EQ(nodes.size(), 3u);
  // The list goes from A, B, C to A, Bee, C. Renaming shifts no positions, so nodes[2] still
  // stands for "C" when it moves to the front.
  ASSERT_EQ(nodes[1]->SetTitle(CKRVString("Bee")), NOERROR);
  ASSERT_EQ(nodes[2]->Move(0), NOERROR);
  EXPECT_EQ(Actions(db, form, ACTION_BAR_ITEM), (Titles{"C", "A", "Bee"}));
  // A fresh node is made because the move changed which action sits at which number: 1 is now "A",
  // between "C" and "Bee".
  ASSERT_EQ(Action(form, 1)->Delete(), NOERROR);
  EXPECT_EQ(Actions(db, form, ACTION_BAR_ITEM), (Titles{"C", "Bee"}));
  // The rewrites update the item that is there and do not create the other one.
  EXPECT_EQ(Actions(db, form, ACTION_BAR_ITEM_V5), (Titles{"<none>"}));
  // "Bee" kept the source written for "B".
  EXPECT_EQ(Text(db, form, "$$ACTSRC_1"), Script("B"));
  // Two scripted actions remain, so the script items are numbered 0 and 1 and nothing is left
  // under 2.
  EXPECT_TRUE(HasItem(db, form, "$SCRIPTOBJ_0"));
  EXPECT_TRUE(HasItem(db, form, "$SCRIPTOBJ_1"));
  EXPECT_FALSE(HasItem(db, form, "$$ACTSRC_2"));
}

TEST_F(ActionNodeTest, DeleteMoveAndRenameKeepBothItemsAndScripts) {
  const DBHANDLE db = m_db->GetHandle();
  const NOTEID form = AddActionElement(db, "Form", {{"A", 0, 0, true}, {"B", 0, 0, true}, {"C", 0, 0, true}});
  // Deleting the middle action brings "C" down from 2 to 1. Its script items must be renumbered
  // with it, or "C" would pick up the script of "B" and the items numbered 2 would stay behind as
  // orphans.
  ASSERT_EQ(Action(form, 1)->Delete(), NOERROR);
  EXPECT_EQ(Both(form), (Titles{"A", "C"}));
  ExpectScriptsFollow(db, form, {"A", "C"});
  EXPECT_FALSE(HasItem(db, form, "$$ACTSRC_2"));
  EXPECT_FALSE(HasItem(db, form, "$SCRIPTOBJ_2"));

  std::unique_ptr<AUIActionNode> c = Action(form, 1);
  ASSERT_EQ(c->Move(0), NOERROR);
  // The node follows its action: its number is updated by the move, so the same node can be moved
  // and renamed again below.
  EXPECT_EQ(c->GetNumber(), 0u);
  EXPECT_EQ(Both(form), (Titles{"C", "A"}));
  ExpectScriptsFollow(db, form, {"C", "A"});
  // Below 0 and past the last nothing moves.
  ASSERT_EQ(c->Move(-1), NOERROR);
  // With two actions the valid positions are 0 and 1. A position outside them is no error, and "C"
  // is still at 0 when Move(1) takes it back behind "A".
  ASSERT_EQ(c->Move(2), NOERROR);
  ASSERT_EQ(c->Move(1), NOERROR);
  EXPECT_EQ(Both(form), (Titles{"A", "C"}));

  // Titles of both parities, longer and shorter; the record stays whole.
  for (const char* title : {"Odd", "Longer title", "Evened", "X", "C"}) {
    // The lengths run 3, 12, 6, 1 and 1, so whatever follows the title is shifted both ways. Each
    // round starts from the result of the one before, which would let a damaged record show up in
    // a later read.
    ASSERT_EQ(c->SetTitle(CKRVString(title)), NOERROR);
    EXPECT_EQ(Both(form), (Titles{"A", title}));
    CKRVString text;
    // The node that made the change must show the new title itself, without being created again.
    c->GetText(&text, 0);
    EXPECT_STREQ(text, title);
  }
  // The loop ends on "C", so the title again matches the one the script was written for and the
  // check by title works.
  ExpectScriptsFollow(db, form, {"A", "C"});
}

TEST_F(ActionNodeTest, SharedActionsDoNotMove) {
  const NOTEID shared = AddShared({{"One", SHARED, 1}, {"Two", SHARED, 2}}, 2);
  // The call succeeds but changes nothing; both the order and the shared numbers stay.
  ASSERT_EQ(Action(shared, 1)->Move(0), NOERROR);
  EXPECT_EQ(Both(shared), (Titles{"One/S1", "Two/S2"}));
}

TEST_F(ActionNodeTest, CopyOntoADatabaseMakesItsSharedActions) {
  // The form's own counter does not carry over: the new element's starts at 0.
  const NOTEID form = AddActionElement(m_db->GetHandle(), "Form", {{"Go", 0, 0, true}}, WITH_BOTH, "", 5);
  CHOLBDatabase target(MakeDatabase("target.nsf", "Target", ""));
  // A node without an element stands for the database itself. That is what sends the copy into the
  // shared actions, which the target does not have yet.
  AUINode into(&target, AUI_ITEM_ELEMENT);
  CopyOptions options;
  ASSERT_EQ(Action(form, 0)->CopyTo(into, options), NOERROR);
  CKRVNoteSetNode* shared = nullptr;
  ASSERT_EQ(target.GetCollection()->FindByName("$ACTIONS", DESIGN_KIND_SHARED_ACTIONS, nullptr, &shared), NOERROR);
  const NOTEID id = shared->entry->NoteId;
  EXPECT_EQ(Text(target.GetHandle(), id, "$Flags"), SHARED_ACTIONS_FLAGS);
  // S1 and not S6: the form's counter of 5 plays no part.
  EXPECT_EQ(Actions(target.GetHandle(), id, ACTION_BAR_ITEM), (Titles{"Go/S1"}));
  EXPECT_EQ(Actions(target.GetHandle(), id, ACTION_BAR_ITEM_V5), (Titles{"Go/S1"}));
  ExpectScriptsFollow(target.GetHandle(), id, {"Go"});

  // A second copy raises the counter; a copy onto a form is local there.
  ASSERT_EQ(Action(form, 0)->CopyTo(into, options), NOERROR);
  // The same action copied twice is added twice, each with its own number, and the copy asks
  // nothing about the equal title.
  EXPECT_EQ(Actions(target.GetHandle(), id, ACTION_BAR_ITEM), (Titles{"Go/S1", "Go/S2"}));
  const NOTEID other = AddActionElement(target.GetHandle(), "Other", {{"Own"}});
  // "Other" was written after the collection had been searched, so it is loaded again before
  // FindById.
  target.GetCollection()->Load();
  AUINode otherNode(&target, AUI_ITEM_ELEMENT, target.GetCollection()->FindById(other));
  std::unique_ptr<AUIActionNode> linked;
  ASSERT_EQ(AUIActionNode::Create(&target, target.GetCollection()->FindById(id), 0, &linked), NOERROR);
  // The source here is the shared action S1 itself. On the form it arrives without a number, as a
  // local action and not as a link.
  ASSERT_EQ(linked->CopyTo(otherNode, options), NOERROR);
  EXPECT_EQ(Actions(target.GetHandle(), other, ACTION_BAR_ITEM), (Titles{"Own", "Go"}));
  // A group object takes no action.
  AUINode header(&target, AUI_ITEM_GROUP_OBJECT);
  EXPECT_EQ(linked->CopyTo(header, options), MSG_HOLB_ACTION_TARGET_INVALID);
}

TEST_F(ActionNodeTest, LinkedActionWhoseSharedActionIsMissing) {
  AddShared({{"Kept", SHARED, 1}}, 1);
  // The shared-actions element holds number 1 alone, so the link to 7 leads nowhere. The link is
  // resolved by number, which is why "Lost" still has a title to show.
  const NOTEID form = AddActionElement(m_db->GetHandle(), "Form", {{"Kept", SHARED, 1}, {"Lost", SHARED, 7}});
  std::unique_ptr<AUIActionNode> kept = Action(form, 0), lost = Action(form, 1);
  EXPECT_EQ(kept->GetLinkState(), NOERROR);
  EXPECT_EQ(lost->GetLinkState(), MSG_ENTRY_NOT_FOUND);
  const NOTEID other = AddActionElement(m_db->GetHandle(), "Other", {});
  m_db->GetCollection()->Load();
  AUINode into(m_db.get(), AUI_ITEM_ELEMENT, Element(other));
  CopyOptions options;
  // A missing shared action does not fail the copy: the error is logged and the link's own content
  // is copied as a local action.
  ASSERT_EQ(Action(form, 1)->CopyTo(into, options), NOERROR);
  EXPECT_TRUE(Logged(MSG_HOLB_SHARED_ACTION_MISSING, HUI_LEVEL_ERROR));
  EXPECT_EQ(Both(other), (Titles{"Lost"}));
  // Unsharing it keeps its own content, now local.
  ASSERT_EQ(Action(form, 1)->ShareSelectedActions(false, std::make_unique<uint32_t>(0).get()), NOERROR);
  // Unsharing touches the one action it was called for; "Kept" stays linked.
  EXPECT_EQ(Both(form), (Titles{"Kept/S1", "Lost"}));
}

TEST_F(ActionNodeTest, MakeSharedWithAnAnswerForAll) {
  struct Case {
    HUIVALUE answer;
    Titles shared, first, second;
  };
  // The shared action "Go" has number 1 and the counter stands at 1. Yes to all links both forms
  // to S1 and adds nothing. No to all adds each form's action as a new shared one, S2 for the
  // first form and S3 for the second.
  const Case cases[] = {
      {HUI_RESULT_YES_TO_ALL, {"Go/S1"}, {"Go/S1"}, {"Go/S1"}},
      {HUI_RESULT_NO_TO_ALL, {"Go/S1", "Go/S2", "go/S3"}, {"Go/S2"}, {"Go/S3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // A new database for each case, named after the answer, so the shared actions added by one
    // case do not reach the next.
    m_db = std::make_unique<CHOLBDatabase>(MakeDatabase(std::to_string(c.answer) + ".nsf", "Forms", ""));
    const NOTEID shared = AddShared({{"Go", SHARED, 1}}, 1);
    const NOTEID first = AddActionElement(m_db->GetHandle(), "First", {{"Go", 0, 0, true}});
    const NOTEID second = AddActionElement(m_db->GetHandle(), "Second", {{"go"}});
    m_questions.clear();
    m_boxes.clear();
    // One answer is queued for two actions: the second must be settled by the first answer without
    // asking.
    m_answers = {c.answer};
    // SHARE_SEVERAL tells the call that more than one action is being shared, which adds the "to
    // all" buttons. The same variable goes into both calls and carries the first answer to the
    // second.
    uint32_t answers = SHARE_SEVERAL;
    for (NOTEID form : {first, second}) ASSERT_EQ(Action(form, 0)->ShareSelectedActions(true, &answers), NOERROR);
    ASSERT_EQ(m_questions.size(), 1u);
    EXPECT_EQ(m_questions[0],
              "A shared action with that name already exists. Do you want to link to that one instead?");
    EXPECT_EQ(m_boxes[0], HUI_BOX_YES_NO_CANCEL | HUI_BOX_YES_TO_ALL | HUI_BOX_NO_TO_ALL);
    EXPECT_EQ(Both(shared), c.shared);
    EXPECT_EQ(Both(first), c.first);
    // "go" clashes with "Go", so case does not count in the comparison, yet the form keeps its own
    // spelling. The expected text takes just the number from the table: "Go/S3" becomes "go/S3".
    EXPECT_EQ(Both(second), (Titles{"go" + c.second[0].substr(2)}));
    ExpectScriptsFollow(m_db->GetHandle(), first, {"Go"});
  }
}

TEST_F(ActionNodeTest, MakeSharedCancelledAndAlone) {
  const NOTEID form = AddActionElement(m_db->GetHandle(), "Form", {{"Go"}, {"New"}});
  // Without a shared-actions element one is made; a title of its own needs no question.
  uint32_t answers = 0;
  // The first shared action of the database gets number 1, in an element made on the way.
  ASSERT_EQ(Action(form, 1)->ShareSelectedActions(true, &answers), NOERROR);
  EXPECT_TRUE(m_questions.empty());
  EXPECT_EQ(Both(form), (Titles{"Go", "New/S1"}));
  // Cancel leaves the action local and stops the run.
  AddActionElement(m_db->GetHandle(), "Other", {{"New"}});
  m_db->GetCollection()->Load();
  m_answers = {HUI_RESULT_CANCEL};
  std::unique_ptr<AUIActionNode> go = Action(form, 0);
  // "Other" was added last, so it is the last form in note order.
  const NOTEID other = NotesOf(m_db->GetHandle(), NOTE_CLASS_FORM).back();
  ASSERT_EQ(Action(other, 0)->ShareSelectedActions(true, &answers), NOERROR);
  // The run was started without SHARE_SEVERAL, so no "to all" buttons are offered.
  EXPECT_EQ(m_boxes.back(), HUI_BOX_YES_NO_CANCEL);
  // Cancel is no error status. It is passed on as a bit in answers, which a caller looping over
  // several actions hands to the next call.
  EXPECT_TRUE(answers & SHARE_CANCEL);
  EXPECT_EQ(Both(other), (Titles{"New"}));
  // "Go" has no clash and would be shared without a question; the cancel bit still set in answers
  // is what keeps it local.
  ASSERT_EQ(go->ShareSelectedActions(true, &answers), NOERROR);
  EXPECT_EQ(Both(form), (Titles{"Go", "New/S1"}));
}

TEST_F(ActionNodeTest, SharedActionStillLinkedIsNotDeleted) {
  const NOTEID shared = AddShared({{"Go", SHARED, 1, true}}, 1);
  const NOTEID form = AddActionElement(m_db->GetHandle(), "Form", {{"First"}, {"Go", SHARED, 1}});
  // The form's link with number 1 blocks the deletion, and the shared element stays as it was.
  EXPECT_EQ(Action(shared, 0)->Delete(), MSG_HOLB_SHARED_ACTION_LINKED);
  EXPECT_EQ(Both(shared), (Titles{"Go/S1"}));
  std::vector<NOTEID> ids;
  // Asking a local action for its referrers gives a status of its own rather than an empty list.
  EXPECT_EQ(Action(form, 0)->GetReferrers(&ids), MSG_HOLB_NOT_SHARED_ACTION);

  uint32_t answers = 0;
  ASSERT_EQ(Action(form, 1)->ShareSelectedActions(false, &answers), NOERROR);
  EXPECT_EQ(Both(form), (Titles{"First", "Go"}));
  // The form's link was written without a script and the shared action with one, so unsharing must
  // have brought the shared content over to the form.
  ExpectScriptsFollow(m_db->GetHandle(), form, {"Go"});
  // With the link gone nothing refers to S1 and the same deletion succeeds. The element stays,
  // with an empty action bar.
  ASSERT_EQ(Action(shared, 0)->Delete(), NOERROR);
  EXPECT_EQ(Both(shared), Titles{});
}

TEST_F(ActionNodeTest, RewriteFailingInTheSecondItemSavesNothing) {
  const NOTEID form =
      AddActionElement(m_db->GetHandle(), "Form", {{"Go", 0, 0, true}}, WITH_BOTH, "", 0, /*damagedV5=*/true);
  // The title is changed in both items before the note is saved. Reading the damaged second item
  // ends the rewrite, and its status reaches the caller.
  EXPECT_EQ(Action(form, 0)->SetTitle(CKRVString("Renamed")), static_cast<KRVSTATUS>(STATUS_RECORD_PAST_END));
  EXPECT_EQ(Actions(m_db->GetHandle(), form, ACTION_BAR_ITEM), (Titles{"Go"}));
  EXPECT_EQ(Actions(m_db->GetHandle(), form, ACTION_BAR_ITEM_V5), (Titles{"<damaged>"}));
  // A completed rewrite writes this item, as the first test shows. Its absence, like the old title
  // in the first item, proves that the note was not saved half changed.
  EXPECT_FALSE(HasItem(m_db->GetHandle(), form, "$SCRIPTOBJ_0"));
}

}  // namespace

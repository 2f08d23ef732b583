// Undo check-out: an unchanged element only loses its state, a changed one goes back to
// its latest log entry after a question, a deletion entry deletes it after a question of
// its own, and an element without entries cannot be undone.
#include "engine/log/LogWriter.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "OperationsFixture.h"

namespace {

// Runs undo against the fixture's m_orders. m_answers queues replies to the questions, m_questions
// records those asked.
class UndoCheckOutTest : public OperationsFixture {
 protected:
  // Both answers start as not asked, so a reply given in one call never carries over to the next.
  KRVSTATUS Undo(NOTEID id) {
    HUIVALUE first = ANSWER_NOT_ASKED, second = ANSWER_NOT_ASKED;
    return Engine().RevertCheckOut(m_orders, id, &first, &second, nullptr);
  }
  // An element whose log holds one history entry with "Body" = "logged", checked out and
  // changed since.
  NOTEID ChangedSinceLogged(const std::string& title) {
    // The order matters: the check-in writes "logged" into the entry, and only the edit after the
    // second check-out makes the element differ from it.
    const NOTEID id = CheckedOut(Form(title));
    Edit(id, "logged");
    uint32_t options = 0;
    CKRVString comment("v1");
    EXPECT_EQ(Engine().CheckInNote(m_orders, id, &comment, nullptr, &options, nullptr), 0u);
    CheckedOut(id);
    Edit(id, "lost");
    return id;
  }
};

TEST_F(UndoCheckOutTest, UnchangedElementNeedsNoLog) {
  const NOTEID id = CheckedOut(Form("Order"));
  Untouched(id);
  // The log path is broken only after the check-out, so a result of 0 shows that an unchanged
  // element is undone without opening a log.
  Configure({{NOLVA_ITEM_LOG_PATH, std::string("missing.nsf")}});
  EXPECT_EQ(Undo(id), 0u);
  EXPECT_TRUE(StateItems(id).empty());
  EXPECT_TRUE(m_questions.empty());
}

TEST_F(UndoCheckOutTest, ChangedElementGoesBackToItsLatestEntryWhenConfirmed) {
  const NOTEID id = ChangedSinceLogged("Order");
  m_answers.push_back(HUI_RESULT_NO);
  // Declining is no error: the status is 0, and both the edit and the check-out stay.
  EXPECT_EQ(Undo(id), 0u);
  EXPECT_EQ(Text(id, "Body"), "lost");
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), ANN);
  ASSERT_EQ(m_questions.size(), 1u);
  EXPECT_EQ(m_questions[0].text, Message(MSG_NOLVA_UNDO_MODIFIED, "Form Order"));
  EXPECT_EQ(m_questions[0].kind, HUI_MESSAGE_BOX_ALL);
  EXPECT_EQ(m_questions[0].style, 0x3002u);

  EXPECT_EQ(Undo(id), 0u);  // Yes
  EXPECT_EQ(Text(id, "Body"), "logged");
  EXPECT_TRUE(StateItems(id).empty());
}

TEST_F(UndoCheckOutTest, LatestEntryADeletionDeletesOnlyAfterItsOwnYes) {
  // The block adds a deletion entry on top of the check-in entry, so the latest entry is no longer
  // one with a body to restore. Its note handle is released before the undo starts.
  const NOTEID id = ChangedSinceLogged("Order");
  {
    LogDbContext log;
    ASSERT_EQ(Engine().Cache().OpenLog(m_orders, log), 0u);
    CINAPNoteHandle note(Open(id), true);
    ASSERT_EQ(WriteLogDocument(log, note.handle, CKRVString("gone"), nullptr, CKRVString(), nullptr, ANN,
                               NOLVA_LOG_DELETE), 0u);
  }
  // Yes accepts losing the change, No refuses the deletion that follows from the latest entry, so
  // the element must survive.
  m_answers = {HUI_RESULT_YES, HUI_RESULT_NO};
  EXPECT_EQ(Undo(id), 0u);
  EXPECT_TRUE(Exists(id));
  ASSERT_EQ(m_questions.size(), 2u);
  EXPECT_EQ(m_questions[1].text, Message(MSG_NOLVA_UNDO_DELETION, "Form Order"));

  // Both questions come again because Undo starts with fresh answers.
  m_answers = {HUI_RESULT_YES, HUI_RESULT_YES};
  EXPECT_EQ(Undo(id), 0u);
  EXPECT_FALSE(Exists(id));
}

TEST_F(UndoCheckOutTest, ChangedElementWithoutEntriesCannotBeUndone) {
  const NOTEID id = CheckedOut(Form("Order"));
  Edit(id, "changed");
  EXPECT_EQ(Undo(id), 101681u);
  EXPECT_TRUE(Logged(HUI_LEVEL_ERROR, Message(MSG_NOLVA_UNDO_WITHOUT_LOG, "Form Order")));
  // The refused undo leaves the check-out in place and asks nothing.
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), ANN);
  EXPECT_TRUE(m_questions.empty());
}

TEST_F(UndoCheckOutTest, ASetAsksOnceWhenAnsweredYesToAll) {
  const std::vector<NOTEID> ids{ChangedSinceLogged("Order"), ChangedSinceLogged("Invoice")};
  // One reply is queued for two changed elements; the single recorded question proves that it
  // covered the second one too.
  m_answers.push_back(HUI_RESULT_YES_TO_ALL);
  EXPECT_EQ(Engine().RevertCheckOuts(m_orders, Set(ids)), 0u);
  EXPECT_EQ(m_questions.size(), 1u);
  for (NOTEID id : ids) {
    EXPECT_EQ(Text(id, "Body"), "logged");
    EXPECT_TRUE(StateItems(id).empty());
  }
}

}  // namespace

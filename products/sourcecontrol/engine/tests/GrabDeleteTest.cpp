// Grab and delete: taking another designer's element with a logged reason, one's own
// element in a set answered "No to all", template-linked elements, and deletions only of
// elements checked out to the user, logged or not, with each failure of a set reported.
#include "engine/messages/NolvaEngineMessageIds.h"
#include "OperationsFixture.h"

namespace {

// Exercises grabbing and deleting design elements through the engine, one at a time and as a set.
// The helpers pass a comment directly, so the single calls need no dialog, while the set calls
// take scripted answers from m_answers and m_dialogs and leave m_questions and m_captions to
// inspect. Results are then read from three places: the element's own items, the log entries of
// the matching kind, and the lines reported to the host. The user set by SwitchTo decides who
// checks out and who grabs.
class GrabDeleteTest : public OperationsFixture {
 protected:
  // The answer starts as not asked in every call, so nothing carries over from one single grab to
  // the next, unlike a set, where a "to all" answer covers the elements after it.
  KRVSTATUS Grab(NOTEID id, const char* comment, uint32_t options = 0) {
    CKRVString text(comment);
    HUIVALUE answer = ANSWER_NOT_ASKED;
    return Engine().GrabNote(m_orders, id, &text, options, &answer, nullptr);
  }
  KRVSTATUS Delete(NOTEID id, const char* comment, uint32_t options = 0) {
    CKRVString text(comment);
    return Engine().DeleteNote(m_orders, id, &text, options, nullptr);
  }
  int WarningLines() const {
    int count = 0;
    // The comparison adds 1 for a warning line and 0 for one of another level.
    for (const auto& [level, line] : m_lines) count += level == HUI_LEVEL_WARNING;
    return count;
  }
};

TEST_F(GrabDeleteTest, GrabTakesAnotherUsersElementAndLogsFromWhom) {
  const NOTEID id = Form("Order", {{"Body", std::string("Bob's work")}});
  // CheckedOut acts for the current user, so the switch makes Bob the owner before Ann takes over.
  SwitchTo(BOB);
  CheckedOut(id);
  SwitchTo(ANN);
  EXPECT_EQ(Grab(id, "Bob is away"), 0u);
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), ANN);
  EXPECT_EQ(Text(id, "Body"), "Bob's work");
  const std::vector<NOTEID> entries = LogEntries(NOLVA_LOG_GRAB);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(LogText(entries[0], LOG_ITEM_GRABBED_FROM), BOB);
  EXPECT_EQ(LogText(entries[0], LOG_ITEM_COMMENT), "Bob is away");
  // Another user's element with a comment supplied is grabbed without a question.
  EXPECT_TRUE(m_questions.empty());
}

TEST_F(GrabDeleteTest, OwnElementsOfASetAnsweredNoToAllAreSkipped) {
  const std::vector<NOTEID> ids{CheckedOut(Form("One")), CheckedOut(Form("Two")), CheckedOut(Form("Three"))};
  m_answers = {HUI_RESULT_YES, HUI_RESULT_NO_TO_ALL};  // the warning, then the first own element
  CKRVString comment;
  EXPECT_EQ(Engine().GrabRivov(m_orders, Set(ids), &comment), 0u);
  // Three elements of one's own, but two questions: the warning, and the first element's, whose
  // "No to all" also settles the second and third.
  ASSERT_EQ(m_questions.size(), 2u);
  EXPECT_EQ(m_questions[0].text, Message(MSG_NOLVA_GRAB_WARNING));
  EXPECT_EQ(m_questions[1].kind, HUI_MESSAGE_BOX_ALL);
  EXPECT_EQ(m_captions, std::vector<std::string>{Message(MSG_NOLVA_TITLE_GRAB) + " - " +
                                                 Message(MSG_NOLVA_MULTIPLE_NOTES)});
  EXPECT_TRUE(LogEntries(NOLVA_LOG_GRAB).empty());

  m_answers = {HUI_RESULT_NO};
  EXPECT_EQ(Engine().GrabRivov(m_orders, Set(ids), &comment), 101679u);  // the warning declined
  // Declining the warning ends the operation before its comment dialog, so the one caption is
  // still that of the first run.
  EXPECT_EQ(m_captions.size(), 1u);
}

TEST_F(GrabDeleteTest, TemplateLinkedElementsCannotBeGrabbed) {
  // The $Class item ties the form to a template, and with WATCH_LINKED set to "No" such elements
  // are left out of source control.
  const NOTEID id = Form("Order", {{"$Class", std::string("StdOrders")}});
  Configure({{NOLVA_ITEM_WATCH_LINKED, std::string("No")}});
  EXPECT_EQ(Grab(id, "why"), 101679u);
  ASSERT_EQ(m_questions.size(), 1u);
  EXPECT_EQ(m_questions[0].text, Message(MSG_NOLVA_GRAB_LINKED));
  EXPECT_EQ(m_questions[0].style, static_cast<uint32_t>(HUI_BOX_OK));
  // The refusal leaves no check-out state on the element.
  EXPECT_TRUE(StateItems(id).empty());
}

TEST_F(GrabDeleteTest, DeletionOnlyOfElementsCheckedOutToTheUser) {
  struct Case {
    const char* name;
    bool checkedOut;
    uint32_t options;
    KRVSTATUS status;
    size_t logged;
  };
  const Case cases[] = {
      {"not checked out", false, 0, 101680, 0},
      {"logged", true, 0, 0, 1},
      {"without a log entry", true, DELETE_NO_LOG, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NOTEID id = Form(c.name);
    if (c.checkedOut) CheckedOut(id);
    // The log is shared by the cases, so entries are counted relative to this point: the last case
    // starts with the one entry of the case before and must still end with one.
    const size_t entries = LogEntries(NOLVA_LOG_DELETE).size();
    EXPECT_EQ(Delete(id, "obsolete", c.options), c.status);
    // A refused deletion leaves the element in place; a status of 0 means it is gone.
    EXPECT_EQ(Exists(id), c.status != 0);
    EXPECT_EQ(LogEntries(NOLVA_LOG_DELETE).size(), entries + c.logged);
  }
  EXPECT_TRUE(Logged(HUI_LEVEL_WARNING, Message(MSG_NOLVA_NOT_CHECKED_OUT, "Form not checked out")));
}

TEST_F(GrabDeleteTest, ASetDeletionReportsEachFailure) {
  const NOTEID mine = CheckedOut(Form("Order")), free = Form("Invoice");
  constexpr NOTEID MISSING = 0x7FF0;
  CKRVString comment;
  m_dialogs.push_back({HUI_RESULT_OK, "cleanup"});
  // The set returns 0 although two of its three elements fail, so a caller learns of the failures
  // from the warning lines and not from the status.
  EXPECT_EQ(Engine().DeleteRivov(m_orders, Set({mine, free, MISSING}), &comment), 0u);
  EXPECT_FALSE(Exists(mine));
  EXPECT_TRUE(Exists(free));
  ASSERT_EQ(LogEntries(NOLVA_LOG_DELETE).size(), 1u);
  EXPECT_EQ(LogText(LogEntries(NOLVA_LOG_DELETE)[0], LOG_ITEM_COMMENT), "cleanup");
  EXPECT_EQ(WarningLines(), 2);  // the free element by itself, the missing one by the set
  EXPECT_EQ(m_captions, std::vector<std::string>{Message(MSG_NOLVA_TITLE_DELETE) + " - " +
                                                 Message(MSG_NOLVA_MULTIPLE_NOTES)});
}

}  // namespace

// Check in: the logging modes and switches for changed and unchanged elements, keeping an
// element checked out, the check-out comment, signed elements, and sets with the answers
// "to all" and a cancel.
#include <fstream>
#include <iterator>
#include <string>

#include "engine/log/LogWriter.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "OperationsFixture.h"

namespace {

class CheckInTest : public OperationsFixture {
 protected:
  // A form checked out to the user, then changed or left as its check-out left it.
  NOTEID CheckedOut(const std::string& title, bool changed, const char* comment = "") {
    const NOTEID id = OperationsFixture::CheckedOut(Form(title), comment);
    if (changed) Edit(id, "changed");
    return id;
  }
  KRVSTATUS CheckIn(NOTEID id, uint32_t* options, const char* comment = "done") {
    CKRVString text(comment);
    return Engine().CheckInNote(m_orders, id, &text, nullptr, options, nullptr);
  }
  TIMEDATE Time(NOTEID id, const char* item) {
    CINAPNoteHandle note(Open(id), true);
    TIMEDATE time{};
    ItemGetTime(note.handle, item, &time);
    return time;
  }
};

TEST_F(CheckInTest, LoggingModesAndSwitchesDecideWhatIsLogged) {
  struct Case {
    const char* name;
    uint32_t options;
    bool changed;
    HUIVALUE answer;  // to the question, when asked
    bool asked, logged;
    KRVSTATUS status;
  };
  const Case cases[] = {
      {"mode 0, changed", 0, true, 0, false, true, 0},
      {"mode 0, unchanged", 0, false, 0, false, false, 0},
      {"mode 1, unchanged", CHECK_IN_MODE_ALWAYS, false, 0, false, true, 0},
      {"mode 2, unchanged, yes", CHECK_IN_MODE_ASK, false, HUI_RESULT_YES, true, true, 0},
      {"mode 2, unchanged, no", CHECK_IN_MODE_ASK, false, HUI_RESULT_NO, true, false, 0},
      {"mode 2, unchanged, cancel", CHECK_IN_MODE_ASK, false, HUI_RESULT_CANCEL, true, false, 101679},
      {"mode 2, changed", CHECK_IN_MODE_ASK, true, 0, false, true, 0},
      {"mode 3, unchanged", 3, false, 0, false, false, 0},
      {"mode 1 always logs", CHECK_IN_MODE_ALWAYS | CHECK_IN_NEVER_UNCHANGED, false, 0, false, true, 0},
      {"never unchanged", CHECK_IN_MODE_ASK | CHECK_IN_NEVER_UNCHANGED, false, 0, false, false, 0},
      {"never unchanged, changed", CHECK_IN_NEVER_UNCHANGED, true, 0, false, true, 0},
      {"no to all given", CHECK_IN_MODE_ASK | CHECK_IN_NO_TO_ALL, false, 0, false, false, 0},
      {"yes to all given", CHECK_IN_MODE_ASK | CHECK_IN_YES_TO_ALL, false, 0, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NOTEID id = CheckedOut(c.name, c.changed);
    const size_t entries = LogEntries(NOLVA_LOG_HISTORY).size();
    m_questions.clear();
    if (c.asked) m_answers.push_back(c.answer);
    uint32_t options = c.options;
    EXPECT_EQ(CheckIn(id, &options), c.status);
    EXPECT_EQ(m_questions.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(m_questions[0].text, Message(MSG_NOLVA_CHECK_IN_UNCHANGED, ("Form " + std::string(c.name)).c_str()));
    }
    EXPECT_EQ(LogEntries(NOLVA_LOG_HISTORY).size(), entries + (c.logged ? 1 : 0));
    EXPECT_EQ(StateItems(id).empty(), c.status == 0);  // a cancel leaves it checked out
  }
}

TEST_F(CheckInTest, KeepingCheckedOutLogsAndRefreshesTheTimes) {
  const NOTEID id = CheckedOut("Order", true);
  const TIMEDATE stamp = Time(id, SOURCE_CONTROL_TIME_ITEM), since = Time(id, CHECK_OUT_TIME_ITEM);
  uint32_t options = CHECK_IN_KEEP_CHECKED_OUT;
  EXPECT_EQ(CheckIn(id, &options), 0u);
  ASSERT_EQ(LogEntries(NOLVA_LOG_HISTORY).size(), 1u);
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), ANN);
  const TIMEDATE newStamp = Time(id, SOURCE_CONTROL_TIME_ITEM), newSince = Time(id, CHECK_OUT_TIME_ITEM);
  EXPECT_GT(TimeCompare(&newStamp, &stamp), 0);
  EXPECT_GT(TimeCompare(&newSince, &since), 0);
}

TEST_F(CheckInTest, TheCheckOutCommentAndTheDialogComment) {
  const NOTEID id = CheckedOut("Order", true, "fix totals");
  uint32_t options = CHECK_IN_USE_CHECK_OUT_COMMENT;
  EXPECT_EQ(CheckIn(id, &options, "ignored"), 0u);
  ASSERT_EQ(LogEntries(NOLVA_LOG_HISTORY).size(), 1u);
  EXPECT_EQ(LogText(LogEntries(NOLVA_LOG_HISTORY)[0], LOG_ITEM_COMMENT), "fix totals");

  // Asked in the dialog, which offers to keep the element checked out; its answer holds.
  const NOTEID other = CheckedOut("Invoice", true);
  m_dialogs.push_back({HUI_RESULT_OK, "from the dialog", true});
  options = OPTION_ASK_COMMENT;
  EXPECT_EQ(CheckIn(other, &options, ""), 0u);
  EXPECT_EQ(options & OPTION_ASK_COMMENT, 0u);
  EXPECT_EQ(m_captions.back(), Message(MSG_NOLVA_TITLE_CHECK_IN) + " - Invoice");
  EXPECT_EQ(Text(other, CHECK_OUT_OWNER_ITEM), ANN);

  // A mandatory comment missing, and an element not checked out to the user.
  Configure({{NOLVA_ITEM_FORCE_COMMENTS, std::vector<std::string>{"2"}}});
  Edit(other, "changed again");
  options = 0;
  EXPECT_EQ(CheckIn(other, &options, ""), 68967u);
  const NOTEID free = Form("Customer");
  EXPECT_EQ(CheckIn(free, &options), 101680u);
  EXPECT_TRUE(Logged(HUI_LEVEL_WARNING, Message(MSG_NOLVA_NOT_CHECKED_OUT, "Form Customer")));
}

// The entry of a check-in cut short before the element's save stands for that version: the
// next check-in logs no second one, and a version changed since is logged again. Checking
// in an unchanged element again after a completed check-in-and-keep logs it anew.
TEST_F(CheckInTest, AVersionLoggedByACheckInCutShortIsNotLoggedAgain) {
  const NOTEID id = CheckedOut("Order", true);
  const auto writeEntry = [&] {
    LogDbContext log;
    ASSERT_EQ(Engine().Cache().OpenLog(m_orders, log), 0u);
    CINAPNoteHandle note(Open(id), true);
    ASSERT_EQ(WriteLogDocument(log, note.handle, CKRVString("cut short"), nullptr, CKRVString(), nullptr, ANN,
                               NOLVA_LOG_HISTORY),
              0u);
  };
  writeEntry();
  uint32_t options = CHECK_IN_KEEP_CHECKED_OUT;
  EXPECT_EQ(CheckIn(id, &options), 0u);
  EXPECT_EQ(LogEntries(NOLVA_LOG_HISTORY).size(), 1u);
  options = CHECK_IN_MODE_ALWAYS | CHECK_IN_KEEP_CHECKED_OUT;
  EXPECT_EQ(CheckIn(id, &options), 0u);
  EXPECT_EQ(LogEntries(NOLVA_LOG_HISTORY).size(), 2u);

  writeEntry();
  Edit(id, "changed after");
  options = 0;
  EXPECT_EQ(CheckIn(id, &options), 0u);
  EXPECT_EQ(LogEntries(NOLVA_LOG_HISTORY).size(), 4u);
  EXPECT_TRUE(StateItems(id).empty());
}

// Without its log database a check-in says which database and why, in a box and on the
// console, before any comment is asked; the element stays checked out.
TEST_F(CheckInTest, ACheckInWithoutItsLogSaysWhichAndWhy) {
  const NOTEID id = CheckedOut("Order", true);
  Configure({{NOLVA_ITEM_LOG_PATH, std::string("gone.nsf")}});
  uint32_t options = OPTION_ASK_COMMENT;
  EXPECT_EQ(CheckIn(id, &options), MSG_NOLVA_LOG_MISSING | STATUS_REPORTED_BIT);
  const std::string said = Message(MSG_NOLVA_LOG_UNUSABLE, "gone.nsf", Message(MSG_NOLVA_LOG_MISSING).c_str());
  EXPECT_TRUE(Logged(HUI_LEVEL_ERROR, said));
  std::ifstream console(data_dir_.File("console.log"));
  const std::string lines((std::istreambuf_iterator<char>(console)), std::istreambuf_iterator<char>());
  EXPECT_NE(lines.find(said + "\n"), std::string::npos) << lines;
  EXPECT_TRUE(m_captions.empty());
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), ANN);
}

TEST_F(CheckInTest, ASignedElementIsSignedAgain) {
  const NOTEID id = Form("Order");
  {
    CINAPNoteHandle note(Open(id), true);
    ASSERT_EQ(NoteSign(note.handle), NOERROR);
    ASSERT_EQ(NoteSave(note.handle, 0), NOERROR);
  }
  CKRVString comment;
  ASSERT_EQ(Engine().CheckOutNote(m_orders, id, &comment, nullptr, 0), 0u);
  Edit(id, "changed");
  uint32_t options = 0;
  EXPECT_EQ(CheckIn(id, &options), 0u);
  CINAPNoteHandle note(Open(id), true);
  int isSigned = 0, isSealed = 0;
  ASSERT_EQ(NoteSignedState(note.handle, &isSigned, &isSealed), NOERROR);
  EXPECT_TRUE(isSigned);
  EXPECT_EQ(NoteSignatureVerify(note.handle, nullptr, nullptr, 0, nullptr), NOERROR);
}

TEST_F(CheckInTest, ASetCarriesTheAnswersToAllAndStopsOnCancel) {
  struct Case {
    const char* name;
    HUIVALUE answer;
    size_t logged;
    KRVSTATUS status;
    bool cleared;
  };
  const Case cases[] = {
      {"Yes to all", HUI_RESULT_YES_TO_ALL, 3, 0, true},
      {"No to all", HUI_RESULT_NO_TO_ALL, 0, 0, true},
      {"Cancel", HUI_RESULT_CANCEL, 0, 101679, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NOTEID> ids;
    for (const char* title : {"One", "Two", "Three"}) ids.push_back(CheckedOut(std::string(c.name) + title, false));
    const size_t entries = LogEntries(NOLVA_LOG_HISTORY).size();
    m_questions.clear();
    m_answers.push_back(c.answer);
    CKRVString comment("set");
    EXPECT_EQ(Engine().CheckInRivov(m_orders, Set(ids), &comment), c.status);
    ASSERT_EQ(m_questions.size(), 1u);  // asked once, offering the answers to all
    EXPECT_EQ(m_questions[0].kind, HUI_MESSAGE_BOX_ALL);
    EXPECT_EQ(m_questions[0].style, 0x3003u);
    EXPECT_EQ(LogEntries(NOLVA_LOG_HISTORY).size(), entries + c.logged);
    for (NOTEID id : ids) EXPECT_EQ(StateItems(id).empty(), c.cleared);
  }
  EXPECT_EQ(m_captions.back(), Message(MSG_NOLVA_TITLE_CHECK_IN) + " - " + Message(MSG_NOLVA_MULTIPLE_NOTES));
}

}  // namespace

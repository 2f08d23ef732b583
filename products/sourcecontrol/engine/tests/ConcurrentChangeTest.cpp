// Check out, check in, undo and grab when another designer changes the element while the
// user answers a dialog or a question (as another process would, through a handle of its
// own): none of them writes over the other's hold; held by the other, the operation says
// by whom, and a grab takes the element as it is now.
#include <functional>

#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/state/OwnerItems.h"
#include "OperationsFixture.h"

namespace {

class ConcurrentChangeTest : public OperationsFixture {
 protected:
  // Bob's hold written with a handle of its own (empty: the element checked in).
  void HoldAs(NOTEID id, const char* user) {
    NOTEHANDLE note = Open(id);
    WriteOwnerItems(note, *user ? OWNER_ME : OWNER_NONE, OWNER_WRITE_FORCE, user);
    EXPECT_EQ(NoteSave(note, UPDATE_INTERNAL), NOERROR);
    NoteClose(note);
  }
  // Runs `meanwhile` once, at the first request of this kind.
  void At(uint16_t kind, std::function<void()> meanwhile) {
    m_onRequest = [this, kind, meanwhile](uint16_t asked) {
      if (asked != kind) return;
      const std::function<void()> act = meanwhile;  // this lambda goes with the slot
      m_onRequest = nullptr;
      act();
    };
  }
  // An element of Ann's with a history entry, changed since (undo then asks first).
  NOTEID ChangedSinceLogged() {
    const NOTEID id = CheckedOut(Form("Order"));
    Edit(id, "logged");
    uint32_t options = CHECK_IN_KEEP_CHECKED_OUT;
    CKRVString comment("v1");
    EXPECT_EQ(Engine().CheckInNote(m_orders, id, &comment, nullptr, &options, nullptr), 0u);
    Edit(id, "changed");
    return id;
  }
};

TEST_F(ConcurrentChangeTest, NoOperationWritesOverAHoldTakenMeanwhile) {
  const std::string heldByBob = Message(MSG_NOLVA_CHECKED_OUT_TO, "Form Order", BOB);
  struct Case {
    const char* what;
    std::function<NOTEID()> element;
    uint16_t during;  // the request during which Bob acts
    const char* bob;  // what Bob's hold becomes
    std::function<KRVSTATUS(NOTEID)> operation;
    KRVSTATUS status;
    int level;        // of the line naming Bob (0: none)
    const char* owner;
  };
  const Case cases[] = {
      {"check out", [&] { return Form("Order"); }, HUI_RUN_FUNCTION, BOB,
       [&](NOTEID id) {
         CKRVString comment;
         return Engine().CheckOutNote(m_orders, id, &comment, nullptr, OPTION_ASK_COMMENT);
       },
       STATUS_UPDATE_REFUSED | STATUS_REPORTED_BIT, HUI_LEVEL_ERROR, BOB},
      {"check in", [&] { return CheckedOut(Form("Order")); }, HUI_RUN_FUNCTION, BOB,
       [&](NOTEID id) {
         CKRVString comment;
         uint32_t options = OPTION_ASK_COMMENT | CHECK_IN_MODE_ALWAYS;
         return Engine().CheckInNote(m_orders, id, &comment, nullptr, &options, nullptr);
       },
       STATUS_UPDATE_REFUSED | STATUS_REPORTED_BIT, HUI_LEVEL_ERROR, BOB},
      {"undo", [&] { return ChangedSinceLogged(); }, HUI_MESSAGE_BOX_ALL, BOB,
       [&](NOTEID id) {
         HUIVALUE first = ANSWER_NOT_ASKED, second = ANSWER_NOT_ASKED;
         return Engine().RevertCheckOut(m_orders, id, &first, &second, nullptr);
       },
       MSG_NOLVA_BAD_STATE | STATUS_REPORTED_BIT, HUI_LEVEL_WARNING, BOB},
      {"grab",
       [&] {
         const NOTEID id = Form("Order");
         HoldAs(id, BOB);
         return id;
       },
       HUI_RUN_FUNCTION, "",
       [&](NOTEID id) {
         CKRVString reason;
         HUIVALUE answer = ANSWER_NOT_ASKED;
         return Engine().GrabNote(m_orders, id, &reason, OPTION_ASK_COMMENT, &answer, nullptr);
       },
       0, 0, ANN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NOTEID id = c.element();
    At(c.during, [&] { HoldAs(id, c.bob); });
    m_lines.clear();
    EXPECT_EQ(c.operation(id), c.status);
    EXPECT_EQ(m_onRequest, nullptr);  // Bob acted
    EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), c.owner);
    if (c.level) EXPECT_TRUE(Logged(c.level, heldByBob));
    ASSERT_EQ(NoteDelete(m_orders, id, 0), NOERROR);
  }
}

}  // namespace

// The source-control operations with the hook loaded: their own saves pass it, and what
// the hook keeps (the stored state of the owner's element) is what they expect.
#include "engine/dialogs/NolvaEngineDialogIds.h"
#include "engine/log/LogLookup.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "HookFixture.h"
#include "SourceControlHook.h"

namespace {

class EngineWithHook : public HookFixture {
 protected:
  KRVSTATUS CheckIn(NOTEID id, uint32_t options) {
    CKRVString comment("done");
    return Engine().CheckInNote(m_orders, id, &comment, nullptr, &options, nullptr);
  }
};

TEST_F(EngineWithHook, CheckOutCheckInUndoAndGrabPassTheHook) {
  Start(KIT_TYPE_CLIENT);
  const NOTEID id = Unheld("Order");
  CheckedOut(id);
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), ANN);
  Edit(id, "v1");
  EXPECT_EQ(CheckIn(id, 0), 0u);
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), "");
  EXPECT_EQ(LogEntries(NOLVA_LOG_HISTORY).size(), 1u);

  CheckedOut(id);
  HUIVALUE first = ANSWER_NOT_ASKED, second = ANSWER_NOT_ASKED;
  EXPECT_EQ(Engine().RevertCheckOut(m_orders, id, &first, &second, nullptr), 0u);
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), "");

  const NOTEID bobs = HeldBy(BOB, "Bobs");
  CKRVString reason("needed");
  HUIVALUE answer = ANSWER_NOT_ASKED;
  EXPECT_EQ(Engine().GrabNote(m_orders, bobs, &reason, 0, &answer, nullptr), 0u);
  EXPECT_EQ(Text(bobs, CHECK_OUT_OWNER_ITEM), ANN);
}

TEST_F(EngineWithHook, ARollBackKeepsOnesOwnElementCheckedOutAndRefusesAnothers) {
  Start(KIT_TYPE_CLIENT);
  LogDbContext log;
  ASSERT_EQ(Engine().Cache().OpenLog(m_orders, log), 0u);
  const NOTEID id = Form("Order");
  Edit(id, "v1");
  ASSERT_EQ(CheckIn(id, CHECK_IN_KEEP_CHECKED_OUT), 0u);
  const NOTEID entry = LogEntries(NOLVA_LOG_HISTORY).back();
  Edit(id, "v2");
  EXPECT_EQ(Engine().RollBackToEntry(log, id, entry), 0u);
  EXPECT_EQ(Text(id, "Body"), "v1");
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), ANN);

  NOTEHANDLE note = Open(id);
  WriteOwnerItems(note, OWNER_ME, OWNER_WRITE_FORCE, BOB);
  ASSERT_EQ(NoteSave(note, UPDATE_INTERNAL), NOERROR);
  NoteClose(note);
  m_driver.ExpectBox(IDOK, Wide(Message(MSG_NOLVA_CHECKED_OUT_TO, "Form Order", BOB)));
  EXPECT_NE(Engine().RollBackToEntry(log, id, entry), 0u);
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), BOB);
}

// A recovered element is a new one to the hook: it comes back checked out to whoever
// recovered it.
TEST_F(EngineWithHook, ARecoveredElementComesBackCheckedOutToItsRecoverer) {
  Start(KIT_TYPE_CLIENT);
  const NOTEID id = Form("Order");
  Edit(id, "v1");
  const UNID unid = Unid(id);
  m_driver.ExpectDialog(IDD_NOLVA_COMMENT, [](CDialogHandle& d) {
    d.Type(IDC_NOLVA_COMMENT, u"obsolete");
    d.Click(IDOK);
  });
  ASSERT_EQ(NoteDelete(m_orders, id, 0), NOERROR);
  const NOTEID deletion = LogEntries(NOLVA_LOG_DELETE).at(0);
  SwitchTo(BOB);
  LogDbContext log;
  ASSERT_EQ(Engine().Cache().OpenLog(m_orders, log), 0u);
  EXPECT_EQ(Engine().RecoverFromEntry(log, deletion), 0u);
  NOTEID recovered = 0;
  ASSERT_EQ(NoteIdByUnid(m_orders, &unid, 0, &recovered, nullptr), NOERROR);
  EXPECT_EQ(Text(recovered, "Body"), "v1");
  EXPECT_EQ(Text(recovered, CHECK_OUT_OWNER_ITEM), BOB);
  EXPECT_EQ(LogEntries(NOLVA_LOG_DELETE).size(), 1u);
}

// Data documents are watched, and the data view is missing and cannot be made (a later
// hook refuses it): no version.
TEST_F(EngineWithHook, NoVersionWhenTheDataViewCannotBeMade) {
  m_addins = "nhknolva,nhknolvarefix";
  Start(KIT_TYPE_CLIENT, {{NOLVA_ITEM_WATCH_DATA, std::string("Yes")}});
  ASSERT_EQ(EnvironmentSetText("HookFixRefuseTitle", "($KRVData)"), NOERROR);
  EXPECT_EQ(Engine().MakeVersion(m_orders, CKRVString("V"), CKRVString("c"), 0, 0),
            MSG_NOLVA_VERSION_NOT_SAVED | STATUS_REPORTED_BIT);
  EXPECT_TRUE(Logged(HUI_LEVEL_ERROR, Message(MSG_NOLVA_VERSION_NOT_SAVED)));
  EXPECT_TRUE(LogEntries(NOLVA_LOG_LABEL).empty());
}

}  // namespace

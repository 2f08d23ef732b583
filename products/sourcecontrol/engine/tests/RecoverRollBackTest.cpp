// Recovery and roll-back from chosen log entries: a deleted element back with its universal
// id and its history, an element rolled back keeping only its check-out time, and entries
// of a newer client refused.
#include "engine/messages/NolvaEngineMessageIds.h"
#include "OperationsFixture.h"

namespace {

class RecoverRollBackTest : public OperationsFixture {
 protected:
  void SetUp() override {
    OperationsFixture::SetUp();
    ASSERT_EQ(Engine().Cache().OpenLog(m_orders, m_logContext), 0u);
  }
  // Changes the element and checks it in, kept checked out; the new entry's id.
  NOTEID Logged(NOTEID id, const std::string& body) {
    Edit(id, body);
    uint32_t options = CHECK_IN_KEEP_CHECKED_OUT;
    CKRVString comment(body.c_str());
    EXPECT_EQ(Engine().CheckInNote(m_orders, id, &comment, nullptr, &options, &m_logContext), 0u);
    return LogEntries(NOLVA_LOG_HISTORY).back();
  }
  size_t History(NOTEHANDLE element) {
    CINAPTableHandle table;
    EXPECT_EQ(CollectHistoryIds(m_logContext, &table.handle, element, false), 0u);
    table.owns = table.handle != NULLHANDLE;
    return table.owns ? IdTableCount(table.handle) : 0;
  }
  // The format version the entry says it was written in ("2" is this client's).
  void SetClientVersion(NOTEID entry, const char* version) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(m_log, entry, 0, &note), NOERROR);
    ASSERT_EQ(ItemSetText(note, LOG_ITEM_CLIENT_VERSION, version, 1), NOERROR);
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }

  LogDbContext m_logContext;
};

TEST_F(RecoverRollBackTest, ADeletedElementComesBackWithItsUniversalIdAndHistory) {
  const NOTEID id = Form("Order");
  CheckedOut(id);
  Logged(id, "v1");
  const UNID unid = Unid(id);
  CKRVString comment("obsolete");
  ASSERT_EQ(Engine().DeleteNote(m_orders, id, &comment, 0, &m_logContext), 0u);
  const NOTEID deletion = LogEntries(NOLVA_LOG_DELETE).at(0);

  SetClientVersion(deletion, "3");
  EXPECT_EQ(Engine().RecoverFromEntry(m_logContext, deletion), MSG_NOLVA_LOG_TOO_NEW);
  NOTEID recovered = 0;
  EXPECT_NE(NoteIdByUnid(m_orders, &unid, 0, &recovered, nullptr), NOERROR);

  SetClientVersion(deletion, "2");
  EXPECT_EQ(Engine().RecoverFromEntry(m_logContext, deletion), 0u);
  CINAPNoteHandle note;
  ASSERT_EQ(NoteIdByUnid(m_orders, &unid, 0, &recovered, &note.handle), NOERROR);
  note.owns = true;
  EXPECT_EQ(Text(recovered, "Body"), "v1");
  EXPECT_TRUE(StateItems(recovered).empty());
  EXPECT_EQ(History(note.handle), 2u);  // the history entry and the deletion
}

TEST_F(RecoverRollBackTest, RollingBackKeepsOnlyTheCheckOutTime) {
  const NOTEID id = Form("Order");
  CheckedOut(id);
  const NOTEID first = Logged(id, "v1");
  const NOTEID second = Logged(id, "v2");
  Edit(id, "v3");
  TIMEDATE since{};
  {
    CINAPNoteHandle note(Open(id), true);
    ASSERT_TRUE(ItemGetTime(note.handle, CHECK_OUT_TIME_ITEM, &since));
  }
  SetClientVersion(second, "3");
  EXPECT_EQ(Engine().RollBackToEntry(m_logContext, id, second), MSG_NOLVA_LOG_TOO_NEW);
  EXPECT_EQ(Text(id, "Body"), "v3");

  EXPECT_EQ(Engine().RollBackToEntry(m_logContext, id, first), 0u);
  EXPECT_EQ(Text(id, "Body"), "v1");
  EXPECT_EQ(StateItems(id), std::vector<std::string>{CHECK_OUT_TIME_ITEM});
  CINAPNoteHandle note(Open(id), true);
  TIMEDATE kept{};
  ASSERT_TRUE(ItemGetTime(note.handle, CHECK_OUT_TIME_ITEM, &kept));
  EXPECT_EQ(TimeCompare(&kept, &since), 0);
}

}  // namespace

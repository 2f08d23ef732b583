// The hook's decisions on saves and deletions of the controlled database, through the
// platform, on a client (boxes answered by the script) and on a server (console lines).
#include <utility>

#include "core/about/SuiteLibraryProtocol.h"
#include "engine/dialogs/NolvaEngineDialogIds.h"
#include "HookFixture.h"
#include "libloaderapi.h"
#include "hook/messages/HookMessageIds.h"
#include "NoteUpdateHandling.h"
#include "SourceControlHook.h"

namespace {

constexpr int CLIENT = KIT_TYPE_CLIENT;
constexpr int SERVER = KIT_TYPE_SERVER;

using NoteUpdate = HookFixture;

// The first save after the start already finds the configuration.
TEST_F(NoteUpdate, ANewElementIsCheckedOutToItsCreator) {
  Start(CLIENT);
  const NOTEID id = Form("Order");
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), ANN);
}

// Reading the configuration opens its documents, which come back through the hook.
TEST_F(NoteUpdate, AConfigurationDatabaseTheHookSeesIsReadWithoutDeadlock) {
  m_configOutOfControl = false;
  Start(CLIENT);
  EXPECT_EQ(Text(Form("Order"), CHECK_OUT_OWNER_ITEM), ANN);
}

TEST_F(NoteUpdate, ANewElementIsRefusedWithoutTheAddPermission) {
  Start(CLIENT, {{NOLVA_AUTH_ITEMS[NOLVA_ACTION_ADD], std::vector<std::string>{BOB}}});
  m_driver.ExpectBox(IDOK, Wide(Message(MSG_NOLVA_NOT_AUTHORIZED)));
  EXPECT_EQ(SaveNewForm("Invoice"), HOOK_REFUSED);
}

// A server restarting its tasks within the refresh interval: the new start reads the
// configuration as it is now, not as the previous start had it. The hook stays in the
// process meanwhile, loaded by name as every comparison asks it whether a note is watched.
TEST_F(NoteUpdate, ARestartedRuntimeEnforcesTheConfigurationAsItIsNow) {
  Start(CLIENT);
  HMODULE byName = LoadLibraryW(u"nhknolva.dll");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(Text(Form("Order"), CHECK_OUT_OWNER_ITEM), ANN);
  UpdateDocument(m_config, m_configId,
                 Configuration({{NOLVA_AUTH_ITEMS[NOLVA_ACTION_ADD], std::vector<std::string>{BOB}}}));
  Restart();
  m_driver.ExpectBox(IDOK, Wide(Message(MSG_NOLVA_NOT_AUTHORIZED)));
  EXPECT_EQ(SaveNewForm("Invoice"), HOOK_REFUSED);
  FreeLibrary(byName);
}

TEST_F(NoteUpdate, TheOwnersSaveKeepsTheStoredStateItems) {
  Start(CLIENT);
  const NOTEID id = Form("Order");
  NOTEHANDLE note = Open(id);
  ItemSetText(note, CHECK_OUT_OWNER_ITEM, "CN=Someone", 10);
  ItemSetText(note, "$NOLVAExtra", "kept", 4);
  EXPECT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), ANN);
  EXPECT_EQ(Text(id, "$NOLVAExtra"), "kept");
}

// A rich-text source-control item is not copied: the owner's save is refused, silently.
TEST_F(NoteUpdate, TheOwnersSaveIsRefusedWhenAStoredStateItemIsRichText) {
  Start(CLIENT);
  const NOTEID id = Form("Order");
  NOTEHANDLE stored = Open(id);
  const char record[] = {0x01, 0x00, 0x06, 0x00};
  ASSERT_EQ(ItemAppend(stored, 0, "$NOLVANotes", 11, TYPE_COMPOSITE, record, sizeof record), NOERROR);
  ASSERT_EQ(NoteSave(stored, UPDATE_INTERNAL), NOERROR);
  NoteClose(stored);
  EXPECT_EQ(SaveText(id, "Body", "changed"), HOOK_REFUSED);
  EXPECT_EQ(Text(id, "Body"), "");
  EXPECT_TRUE(m_driver.Boxes().empty());
}

class HeldByAnother : public HookFixture, public testing::WithParamInterface<int> {};

TEST_P(HeldByAnother, ASaveIsRefusedNamingTheOwner) {
  const int kit = GetParam();
  Start(kit);
  const NOTEID id = HeldBy(BOB, "Order");
  const std::string refusal = Message(MSG_NOLVA_CHECKED_OUT_TO, "Form Order", BOB);
  if (kit == CLIENT) m_driver.ExpectBox(IDOK, Wide(refusal));
  EXPECT_EQ(SaveText(id, "Body", "changed"), HOOK_REFUSED);
  EXPECT_EQ(Text(id, "Body"), "");
  EXPECT_EQ(ConsoleLog().find(refusal) != std::string::npos, kit == SERVER);
}

INSTANTIATE_TEST_SUITE_P(ClientAndServer, HeldByAnother, testing::Values(CLIENT, SERVER));

// The operations' own saves: on an element nobody else holds, untested.
TEST_F(NoteUpdate, AnInternalSaveOfAnElementNobodyElseHoldsPassesUntested) {
  Start(CLIENT);
  for (const NOTEID id : {Unheld("Order"), HeldBy(ANN, "Invoice")}) {
    EXPECT_EQ(SaveText(id, "Body", "changed", UPDATE_INTERNAL), NOERROR);
    EXPECT_EQ(Text(id, "Body"), "changed");
  }
  EXPECT_TRUE(m_driver.Boxes().empty());
}

// An internal save over another user's hold takes the element: that is a grab, only for
// those the configuration lets grab. (One of a version read before the other took it the
// platform refuses; see the race of two check-outs.)
TEST_F(NoteUpdate, AnInternalSaveTakesAnElementOnlyAsAGrab) {
  Start(CLIENT, {{NOLVA_AUTH_ITEMS[NOLVA_ACTION_GRAB], std::vector<std::string>{ANN}}});
  const NOTEID anns = HeldBy(ANN, "Order");
  SwitchTo(BOB);
  NOTEHANDLE note = Open(anns);
  WriteOwnerItems(note, OWNER_ME, OWNER_WRITE_FORCE, BOB);
  m_driver.ExpectBox(IDOK, Wide(Message(MSG_NOLVA_CHECKED_OUT_TO, "Form Order", ANN)));
  EXPECT_EQ(NoteSave(note, UPDATE_INTERNAL), HOOK_REFUSED);
  NoteClose(note);
  EXPECT_EQ(Text(anns, CHECK_OUT_OWNER_ITEM), ANN);
  SwitchTo(ANN);
  const NOTEID bobs = HeldBy(BOB, "Invoice");
  CKRVString reason("needed");
  HUIVALUE answer = ANSWER_NOT_ASKED;
  EXPECT_EQ(Engine().GrabNote(m_orders, bobs, &reason, 0, &answer, nullptr), 0u);
  EXPECT_EQ(Text(bobs, CHECK_OUT_OWNER_ITEM), ANN);
  // The grab's own entry stands: the hook writes no second one.
  const std::vector<NOTEID> grabs = LogEntries(NOLVA_LOG_GRAB);
  ASSERT_EQ(grabs.size(), 1u);
  EXPECT_EQ(LogText(grabs[0], LOG_ITEM_COMMENT), "needed");
}

TEST_F(NoteUpdate, OnAClientASaveOfAnUnheldElementAsksToCheckItOut) {
  Start(CLIENT);
  const NOTEID id = Unheld("Order");
  const std::u16string question = Wide(Message(MSG_HOOK_ASK_CHECK_OUT, "Form Order"));
  m_driver.ExpectBox(IDNO, question);
  EXPECT_EQ(SaveText(id, "Body", "refused"), HOOK_REFUSED);
  EXPECT_EQ(Text(id, "Body"), "");
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), "");
  m_driver.ExpectBox(IDYES, question);
  EXPECT_EQ(SaveText(id, "Body", "taken"), NOERROR);
  EXPECT_EQ(Text(id, "Body"), "taken");
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), ANN);
}

// While the user is asked whether to check an element out, another designer takes it: the
// user's Yes finds it held and says by whom, and the other's hold stays.
TEST_F(NoteUpdate, AnElementTakenWhileTheUserIsAskedIsRefusedNamingItsHolder) {
  // Answers the first box after Bob took the element, as another process would.
  class TakingDriver : public CScriptedDriver {
   public:
    std::function<void()> take;
    int ShowMessageBox(const BoxRequest& request) override {
      if (take) std::exchange(take, nullptr)();
      return CScriptedDriver::ShowMessageBox(request);
    }
  };
  Start(CLIENT);
  const NOTEID id = Unheld("Order");
  TakingDriver driver;
  driver.take = [&] {
    NOTEHANDLE note = Open(id);
    WriteOwnerItems(note, OWNER_ME, OWNER_WRITE_FORCE, BOB);
    EXPECT_EQ(NoteSave(note, UPDATE_INTERNAL), NOERROR);
    NoteClose(note);
  };
  driver.ExpectBox(IDYES, Wide(Message(MSG_HOOK_ASK_CHECK_OUT, "Form Order")));
  driver.ExpectBox(IDOK, Wide(Message(MSG_NOLVA_CHECKED_OUT_TO, "Form Order", BOB)));
  EXPECT_EQ(SaveText(id, "Body", "mine"), HOOK_REFUSED);
  EXPECT_EQ(driver.Finish(), "");
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), BOB);
  EXPECT_EQ(Text(id, "Body"), "");
}

TEST_F(NoteUpdate, OnAClientASaveOfAnOlderVersionOfAnUnheldElementIsRefused) {
  Start(CLIENT);
  const NOTEID id = Unheld("Order");
  NOTEHANDLE older = Open(id);
  m_driver.ExpectBox(IDYES);
  ASSERT_EQ(SaveText(id, "Body", "newer"), NOERROR);
  NOTEHANDLE release = Open(id);
  WriteOwnerItems(release, OWNER_NONE, OWNER_WRITE_FORCE, ANN);
  ASSERT_EQ(NoteSave(release, UPDATE_INTERNAL), NOERROR);
  NoteClose(release);
  m_driver.ExpectBox(IDOK, Wide(Message(MSG_HOOK_OLDER_VERSION, "Form Order")));
  ItemSetText(older, "Body", "older", 5);
  EXPECT_EQ(NoteSave(older, 0), HOOK_REFUSED);
  NoteClose(older);
  EXPECT_EQ(Text(id, "Body"), "newer");
}

TEST_F(NoteUpdate, OnAServerASaveOfAnUnheldElementIsRefusedWithoutAQuestion) {
  Start(SERVER);
  const NOTEID id = Unheld("Order");
  EXPECT_EQ(SaveText(id, "Body", "changed"), HOOK_REFUSED);
  EXPECT_NE(ConsoleLog().find(Message(MSG_NOLVA_NOT_CHECKED_OUT, "Form Order")), std::string::npos);
  EXPECT_TRUE(m_driver.Boxes().empty());
}

// A server without a name of its own: no configuration names its databases, so nothing is
// enforced, and its start-up lines say why.
TEST_F(NoteUpdate, AServerWithoutANameEnforcesNothingAndSaysWhyAtStartUp) {
  m_serverName = "";
  Start(SERVER);
  EXPECT_EQ(SaveText(Unheld("Order"), "Body", "changed"), NOERROR);
  EXPECT_NE(ConsoleLog().find("Nolva Server Hook: Source control is not enforced: rivov.ini sets no ServerName"),
            std::string::npos)
      << ConsoleLog();
}

// Taking an element out of control: only its owner may, and the saved note loses its state.
TEST_F(NoteUpdate, TakingAnElementOutOfControlNeedsItsOwner) {
  Start(CLIENT);
  const NOTEID others = HeldBy(BOB, "Bobs");
  m_driver.ExpectBox(IDOK, Wide(Message(MSG_NOLVA_CHECKED_OUT_TO, "Form Bobs", BOB)));
  EXPECT_EQ(SaveText(others, CHECK_OUT_DISABLE_ITEM, CHECK_OUT_DISABLE_VALUE), HOOK_REFUSED);
  const NOTEID own = Form("Mine");
  EXPECT_EQ(SaveText(own, CHECK_OUT_DISABLE_ITEM, CHECK_OUT_DISABLE_VALUE), NOERROR);
  EXPECT_EQ(Text(own, CHECK_OUT_OWNER_ITEM), "");
  EXPECT_EQ(Text(own, CHECK_OUT_DISABLE_ITEM), CHECK_OUT_DISABLE_VALUE);
}

TEST_F(NoteUpdate, OnAServerADeletionIsLoggedForItsUser) {
  Start(SERVER);
  const NOTEID id = Form("Order");
  EXPECT_EQ(NoteDelete(m_orders, id, 0), NOERROR);
  EXPECT_FALSE(Exists(id));
  const std::vector<NOTEID> entries = LogEntries(NOLVA_LOG_DELETE);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(LogText(entries[0], LOG_ITEM_USER), ANN);
}

// Nobody can give the comment on a server.
TEST_F(NoteUpdate, OnAServerADeletionWithAMandatoryCommentIsRefused) {
  Start(SERVER, {{NOLVA_ITEM_FORCE_COMMENT_ON, std::string("Yes")},
                 {NOLVA_ITEM_FORCE_COMMENTS, std::vector<std::string>{"4"}}});
  const NOTEID forced = Form("Forced");
  EXPECT_EQ(NoteDelete(m_orders, forced, 0), HOOK_COMMENT_MISSING);
  EXPECT_TRUE(Exists(forced));
  EXPECT_NE(ConsoleLog().find(Message(MSG_NOLVA_COMMENT_MANDATORY)), std::string::npos);
}

TEST_F(NoteUpdate, OnAClientADeletionAsksForTheCommentAndLogsItOnce) {
  Start(CLIENT);
  const NOTEID id = Form("Order");
  m_driver.ExpectDialog(IDD_NOLVA_COMMENT, [](CDialogHandle& d) {
    d.Type(IDC_NOLVA_COMMENT, u"no longer needed");
    d.Click(IDOK);
  });
  EXPECT_EQ(NoteDelete(m_orders, id, 0), NOERROR);
  EXPECT_FALSE(Exists(id));
  const std::vector<NOTEID> entries = LogEntries(NOLVA_LOG_DELETE);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(LogText(entries[0], LOG_ITEM_COMMENT), "no longer needed");
}

// A later hook refuses the deletion the source-control hook logged; the retry is not
// logged again and asks for no second comment.
TEST_F(NoteUpdate, ASecondPassOfADeletionIsNotLoggedAgain) {
  m_addins = "nhknolva,nhknolvarefix";
  Start(CLIENT);
  const NOTEID id = Form("Order");
  const auto setRefusal = [&](bool refuse) {
    NOTEHANDLE note = Open(id);
    if (refuse) ItemSetText(note, "RefuseDelete", "1", 1);
    else ItemDelete(note, "RefuseDelete", 12);
    ASSERT_EQ(NoteSave(note, UPDATE_INTERNAL), NOERROR);
    NoteClose(note);
  };
  setRefusal(true);
  m_driver.ExpectDialog(IDD_NOLVA_COMMENT, [](CDialogHandle& d) {
    d.Type(IDC_NOLVA_COMMENT, u"first pass");
    d.Click(IDOK);
  });
  EXPECT_EQ(NoteDelete(m_orders, id, 0), STATUS_UPDATE_REFUSED);
  ASSERT_TRUE(Exists(id));
  EXPECT_EQ(Text(id, HOOK_NOTE_LOGGED_ITEM), "1");
  EXPECT_EQ(LogEntries(NOLVA_LOG_DELETE).size(), 1u);
  setRefusal(false);
  EXPECT_EQ(NoteDelete(m_orders, id, 0), NOERROR);
  EXPECT_FALSE(Exists(id));
  const std::vector<NOTEID> entries = LogEntries(NOLVA_LOG_DELETE);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(LogText(entries[0], LOG_ITEM_COMMENT), "first pass");
}

TEST_F(NoteUpdate, WhileSuspendedDeletionsAreNotLogged) {
  Start(SERVER);
  DbClose(rivov::testkit::CreateDatabase("names.nsf"));
  ASSERT_EQ(PingHook(HOOK_MARKER_SOURCE_CONTROL, HOOK_REQUEST_TOGGLE_SUSPEND), HOOK_REPLY_DONE);
  EXPECT_EQ(NoteDelete(m_orders, Form("Order"), 0), NOERROR);
  EXPECT_TRUE(LogEntries(NOLVA_LOG_DELETE).empty());
  ASSERT_EQ(PingHook(HOOK_MARKER_SOURCE_CONTROL, HOOK_REQUEST_TOGGLE_SUSPEND), HOOK_REPLY_DONE);
  EXPECT_EQ(NoteDelete(m_orders, Form("Other"), 0), NOERROR);
  EXPECT_EQ(LogEntries(NOLVA_LOG_DELETE).size(), 1u);
}

}  // namespace

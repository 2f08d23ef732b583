// The session with the source-control hook loaded (a server, where every deletion of a
// watched element is logged unless the hook is suspended): suspended while the window runs
// and active after it, also when the window ends by an exception or when the data
// directory has no address book; and the window's removal of every user's state.
#include <filesystem>
#include <stdexcept>

#include "HookFixture.h"
#include "nolva/mainwindow/SourceControlItemsRemoval.h"
#include "nolva/session/SourceControlSession.h"

namespace {

class SessionWithHook : public HookFixture {
 protected:
  size_t Deletions() { return LogEntries(NOLVA_LOG_DELETE).size(); }
  // A form deleted; whether the hook logged it.
  bool DeletionLogged() {
    const size_t before = Deletions();
    EXPECT_EQ(NoteDelete(m_orders, Form("Order"), 0), NOERROR);
    return Deletions() > before;
  }
  void RunSession(const std::function<void()>& inWindow) {
    DBHANDLE db = NULLHANDLE;
    ASSERT_EQ(DbOpenByPath("orders.nsf", &db), NOERROR);
    SourceControlSession session(Engine(), db, 0);
    session.Run([&](SourceControlSession&) -> INT_PTR {
      inWindow();
      return IDOK;
    });
  }
};

TEST_F(SessionWithHook, SuspendedWhileTheWindowRunsAndActiveAfterItWhateverEndsIt) {
  enum Ending { CLOSED, THROWN, NO_ADDRESS_BOOK };
  struct Case {
    Ending ending;
    bool loggedInWindow;
  };
  // Without an address book the suspend reaches the hook all the same, and the resume
  // does after the address book appeared meanwhile.
  const Case cases[] = {{CLOSED, false}, {THROWN, false}, {NO_ADDRESS_BOOK, false}};
  for (const Case& c : cases) {
    Start(KIT_TYPE_SERVER);
    if (c.ending != NO_ADDRESS_BOOK) DbClose(rivov::testkit::CreateDatabase("names.nsf"));
    bool loggedInWindow = false;
    auto inWindow = [&] {
      loggedInWindow = DeletionLogged();
      if (c.ending == NO_ADDRESS_BOOK) DbClose(rivov::testkit::CreateDatabase("names.nsf"));
      if (c.ending == THROWN) throw std::runtime_error("window failed");
    };
    if (c.ending == THROWN) EXPECT_THROW(RunSession(inWindow), std::runtime_error);
    else RunSession(inWindow);
    EXPECT_EQ(loggedInWindow, c.loggedInWindow) << c.ending;
    EXPECT_TRUE(DeletionLogged()) << c.ending;
    Stop();
  }
}

// "Remove Nolva! Items" with the hook loaded: another user's element is taken before it is
// cleared, so the hook lets the removal through.
TEST_F(SessionWithHook, TheRemovalClearsOtherUsersElementsToo) {
  Start(KIT_TYPE_CLIENT);
  const NOTEID bobs = HeldBy(BOB, "Bobs"), anns = Form("Anns");
  EXPECT_EQ(RemoveSourceControlState(Engine(), m_orders), 0u);
  EXPECT_TRUE(StateItems(bobs).empty());
  EXPECT_TRUE(StateItems(anns).empty());
  EXPECT_TRUE(m_driver.Boxes().empty());
}

}  // namespace

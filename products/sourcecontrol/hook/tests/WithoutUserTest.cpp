// The hook in a process without a user, the rivov tool saving and deleting elements of the
// controlled database on a client: no dialog, never waiting, a server's path (the deletion
// logged without a comment, a mandatory one refused with its message, an element nobody
// holds refused as not checked out, without a question) and no check-out left behind. And on a client
// with a user, a deletion that does not happen leaves the element as it was.
#include <pwd.h>
#include <unistd.h>

#include "engine/dialogs/NolvaEngineDialogIds.h"
#include "HookFixture.h"
#include "NoteUpdateHandling.h"
#include "SourceControlHook.h"
#include "tool_run.h"

namespace {

class WithoutUser : public HookFixture {
 protected:
  // The tool's user: the login name, as the platform names a process that switched no ID.
  static std::string ToolUser() {
    const passwd* entry = getpwuid(getuid());
    return std::string("CN=") + (entry ? entry->pw_name : "user");
  }
  // `rivov VERB orders.nsf NOTEID ARGUMENTS`, in a process of its own; a tool that waits
  // for an answer is stopped after a minute (exit 124).
  ToolRun Tool(const char* verb, NOTEID id, const std::string& arguments = "") {
    char noteId[16];
    std::snprintf(noteId, sizeof noteId, "%X", static_cast<unsigned>(id));
    const std::string command = "timeout 60 '" + TestProgramFolder() + "/rivov' " + verb + " orders.nsf " + noteId;
    return RunTool(command + " " + arguments, data_dir_.path(), data_dir_.File("tool.err"));
  }
  ToolRun DeleteWithTool(NOTEID id) { return Tool("delete", id); }
  NOTEID HeldByTool(const std::string& title) { return HeldBy(ToolUser().c_str(), title); }
};

TEST_F(WithoutUser, TheToolDeletesItsOwnElementWithoutAComment) {
  Start(KIT_TYPE_CLIENT);
  const NOTEID id = HeldByTool("Order");
  const ToolRun run = DeleteWithTool(id);
  EXPECT_EQ(run.code, 0) << run.Printed();
  EXPECT_FALSE(Exists(id));
  const std::vector<NOTEID> entries = LogEntries(NOLVA_LOG_DELETE);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(LogText(entries[0], LOG_ITEM_USER), ToolUser());
  EXPECT_EQ(LogText(entries[0], LOG_ITEM_COMMENT), "");
}

// Refused, saying why, and the element kept as it was: nobody can give a mandatory
// comment, and an element nobody holds is not checked out for the tool.
TEST_F(WithoutUser, TheToolsDeletionIsRefusedSayingWhy) {
  const FixtureItems mandatory{{NOLVA_ITEM_FORCE_COMMENT_ON, std::string("Yes")},
                               {NOLVA_ITEM_FORCE_COMMENTS, std::vector<std::string>{"4"}}};
  const struct {
    FixtureItems config;
    bool heldByTool;
    std::string why;
  } cases[] = {
      {mandatory, true, Message(MSG_NOLVA_COMMENT_MANDATORY)},
      {{}, false, Message(MSG_NOLVA_NOT_CHECKED_OUT, "Form Order")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Start(KIT_TYPE_CLIENT, c.config);
    const NOTEID id = c.heldByTool ? HeldByTool("Order") : Unheld("Order");
    const std::string owner = Text(id, CHECK_OUT_OWNER_ITEM);
    const ToolRun run = DeleteWithTool(id);
    EXPECT_EQ(run.code, 1) << run.Printed();
    EXPECT_TRUE(Exists(id));
    EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), owner);
    EXPECT_EQ(Text(id, HOOK_NOTE_LOGGED_ITEM), "");
    EXPECT_TRUE(LogEntries(NOLVA_LOG_DELETE).empty());
    EXPECT_NE(ConsoleLog().find(c.why), std::string::npos) << ConsoleLog();
    Stop();
  }
}

// The tool's output says who holds the element it could not change.
TEST_F(WithoutUser, TheToolsRefusalNamesTheHolder) {
  const char* const commands[][2] = {{"set", "Body changed"}, {"delete", ""}};
  for (const auto& [verb, arguments] : commands) {
    SCOPED_TRACE(verb);
    Start(KIT_TYPE_CLIENT);
    const NOTEID id = HeldBy(ANN, "Order");
    const ToolRun run = Tool(verb, id, arguments);
    EXPECT_EQ(run.code, 1) << run.Printed();
    EXPECT_NE(run.err.find(Message(MSG_NOLVA_CHECKED_OUT_TO, "Form Order", ANN)), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Update refused"), std::string::npos) << run.err;
    EXPECT_TRUE(Exists(id));
    EXPECT_EQ(Text(id, "Body"), "");
    Stop();
  }
}

// Nobody answers the question whether to check it out: the tool's save is refused.
TEST_F(WithoutUser, TheToolsSaveOfAnElementNobodyHoldsIsRefusedWithoutAQuestion) {
  Start(KIT_TYPE_CLIENT);
  const NOTEID id = Unheld("Order");
  const ToolRun run = Tool("set", id, "Body changed");
  EXPECT_EQ(run.code, 1) << run.Printed();
  EXPECT_EQ(Text(id, "Body"), "");
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), "");
  EXPECT_NE(ConsoleLog().find(Message(MSG_NOLVA_NOT_CHECKED_OUT, "Form Order")), std::string::npos) << ConsoleLog();
  EXPECT_EQ(ConsoleLog().find("Would you like to check it out?"), std::string::npos) << ConsoleLog();
}

// A user deleting an element nobody holds: the element is taken for the deletion only when
// the deletion goes on; cancelled, it stays as it was.
TEST_F(WithoutUser, ADeletionThatDoesNotHappenLeavesTheElementUnheld) {
  Start(KIT_TYPE_CLIENT);
  const NOTEID id = Unheld("Order");
  m_driver.ExpectDialog(IDD_NOLVA_COMMENT, [](CDialogHandle& d) { d.Click(IDCANCEL); });
  EXPECT_EQ(NoteDelete(m_orders, id, 0), HOOK_COMMENT_FAILED);
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), "");
  EXPECT_EQ(Text(id, HOOK_NOTE_LOGGED_ITEM), "");
  EXPECT_TRUE(LogEntries(NOLVA_LOG_DELETE).empty());

  m_driver.ExpectDialog(IDD_NOLVA_COMMENT, [](CDialogHandle& d) {
    d.Type(IDC_NOLVA_COMMENT, u"retired");
    d.Click(IDOK);
  });
  EXPECT_EQ(NoteDelete(m_orders, id, 0), NOERROR);
  EXPECT_FALSE(Exists(id));
  const std::vector<NOTEID> entries = LogEntries(NOLVA_LOG_DELETE);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(LogText(entries[0], LOG_ITEM_COMMENT), "retired");
}

}  // namespace

// Another user's program saving elements with the internal update flag, as the
// source-control operations save theirs, in a process of its own: over someone else's hold
// only a grab by a user the configuration lets grab goes through, logged as the window's
// grab is; every other such save is refused naming the holder, and changes nothing.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/log/LogItems.h"
#include "HookFixture.h"
#include "SourceControlHook.h"
#include "tool_run.h"

namespace {

class InternalSave : public HookFixture {
 protected:
  ToolRun Save(const char* user, NOTEID id, const char* kind) {
    char noteId[16];
    std::snprintf(noteId, sizeof noteId, "%X", static_cast<unsigned>(id));
    return RunTool("./nhknolva_save_child '" + IdFile(user) + "' pw orders.nsf " + noteId + " " + kind,
                   data_dir_.path(), data_dir_.File("save.err"));
  }
};

TEST_F(InternalSave, OverAnotherUsersHoldOnlyAnAllowedGrabPassesAndIsLogged) {
  const struct {
    const char* saver;
    bool saverMayGrab;
    const char* kind;
    bool passes;
  } cases[] = {
      {ANN, true, "content", true},   {ANN, true, "release", true},   {ANN, true, "take", true},
      {BOB, true, "content", false},  {BOB, true, "release", false},  {BOB, true, "take", true},
      {BOB, false, "content", false}, {BOB, false, "release", false}, {BOB, false, "take", false},
  };
  Start(KIT_TYPE_CLIENT);
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.saver) + " " + c.kind + (c.saverMayGrab ? " may grab" : " may not grab"));
    const std::vector<std::string> grabbers = c.saverMayGrab ? std::vector<std::string>{ANN, BOB}
                                                             : std::vector<std::string>{ANN};
    Configure(Configuration({{NOLVA_AUTH_ITEMS[NOLVA_ACTION_GRAB], grabbers}}));
    const std::string title = "Order" + std::to_string(++round);
    const NOTEID id = HeldBy(ANN, title);
    const size_t grabsBefore = LogEntries(NOLVA_LOG_GRAB).size();
    const std::vector<std::string> state = StateItems(id);

    const ToolRun run = Save(c.saver, id, c.kind);
    EXPECT_EQ(run.out, "status: " + std::to_string(c.passes ? NOERROR : HOOK_REFUSED) + "\n") << run.err;
    const std::vector<NOTEID> grabs = LogEntries(NOLVA_LOG_GRAB);
    const bool grabbed = c.passes && c.saver == BOB;
    ASSERT_EQ(grabs.size(), grabsBefore + (grabbed ? 1 : 0));
    if (grabbed) {
      EXPECT_EQ(LogText(grabs.back(), LOG_ITEM_USER), BOB);
      EXPECT_EQ(LogText(grabs.back(), LOG_ITEM_GRABBED_FROM), ANN);
    }
    if (!c.passes) {
      EXPECT_NE(run.err.find(Message(MSG_NOLVA_CHECKED_OUT_TO, ("Form " + title).c_str(), ANN)), std::string::npos)
          << run.err;
      EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), ANN);
      EXPECT_EQ(StateItems(id), state);
      EXPECT_EQ(Text(id, "Body"), "");
    }
  }
}

}  // namespace

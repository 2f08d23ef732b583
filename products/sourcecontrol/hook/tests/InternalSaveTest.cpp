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
    const char* kind;
    bool passes;
  } cases[] = {
      {ANN, "content", true}, {ANN, "release", true}, {ANN, "take", true},
      {BOB, "content", false}, {BOB, "release", false}, {BOB, "take", true},
  };
  for (const bool bobMayGrab : {true, false}) {
    const std::vector<std::string> grabbers =
        bobMayGrab ? std::vector<std::string>{ANN, BOB} : std::vector<std::string>{ANN};
    Start(KIT_TYPE_CLIENT, {{NOLVA_AUTH_ITEMS[NOLVA_ACTION_GRAB], grabbers}});
    int round = 0;
    for (const auto& c : cases) {
      const bool passes = c.passes && (c.saver == ANN || bobMayGrab);
      SCOPED_TRACE(std::string(c.saver) + " " + c.kind + (bobMayGrab ? ", Bob may grab" : ", only Ann may grab"));
      const std::string title = "Order" + std::to_string(++round);
      const NOTEID id = HeldBy(ANN, title);
      const size_t grabsBefore = LogEntries(NOLVA_LOG_GRAB).size();
      const std::vector<std::string> state = StateItems(id);

      const ToolRun run = Save(c.saver, id, c.kind);
      EXPECT_EQ(run.out, "status: " + std::to_string(passes ? NOERROR : HOOK_REFUSED) + "\n") << run.err;
      const std::vector<NOTEID> grabs = LogEntries(NOLVA_LOG_GRAB);
      const bool grabbed = passes && c.saver == BOB;
      ASSERT_EQ(grabs.size(), grabsBefore + (grabbed ? 1 : 0));
      if (grabbed) {
        EXPECT_EQ(LogText(grabs.back(), LOG_ITEM_USER), BOB);
        EXPECT_EQ(LogText(grabs.back(), LOG_ITEM_GRABBED_FROM), ANN);
        EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), BOB);
      }
      if (!passes) {
        EXPECT_NE(run.err.find(Message(MSG_NOLVA_CHECKED_OUT_TO, ("Form " + title).c_str(), ANN)), std::string::npos)
            << run.err;
        EXPECT_EQ(StateItems(id), state);
        EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), ANN);
        EXPECT_EQ(Text(id, "Body"), "");
      }
    }
    Stop();
  }
}

}  // namespace

// The timing store: timer event streams into call trees with line times, and the end of a
// run reading the bind-events setting.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "SamrelFixture.h"
#include "common/LSProfileApp.h"
#include "core/settings/SuiteSettings.h"
#include "data_dir.h"

namespace {

using samrel_test::Clock;
using samrel_test::Picture;

// Enter, eXit, Line, Reset.
struct Event {
  char kind;
  char procedure = 0;
  int32_t line = 0;
};

struct StreamCase {
  const char* name;
  std::vector<Event> events;
  const char* tree;  // every step of the clock is 10 ticks
};

// Enter and line events use module id 1, and the letter's character code serves as the procedure
// id.
void Play(CLSProfileApp& profile, const std::vector<Event>& events) {
  for (const Event& event : events) {
    const auto procedure = static_cast<uint32_t>(event.procedure);
    switch (event.kind) {
      case 'E': profile.EnterFunction(1, procedure); break;
      case 'X': profile.ExitFunction(); break;
      case 'L': profile.LineEvent(1, procedure, event.line); break;
      case 'R': profile.ResetData(); break;
    }
  }
}

TEST(ProfileData, EventStreamsGiveTheirCallTrees) {
  const StreamCase cases[] = {
      {"line time includes the callee, the last line runs to the exit",
       {{'E', 'A'}, {'L', 'A', 3}, {'L', 'A', 5}, {'E', 'B'}, {'X'}, {'L', 'A', 6}, {'X'}},
       "^A#90{3:1/10,5:1/30,6:1/10}(B#10)"},
      {"a line with no call open enters its procedure", {{'L', 'C', 4}, {'X'}}, "^C#30{4:1/10}"},
      {"two calls of one procedure are two records", {{'E', 'A'}, {'E', 'B'}, {'X'}, {'E', 'B'}, {'X'}, {'X'}},
       "^A#50(B#10 B#10)"},
      {"a line entered twice counts twice", {{'E', 'A'}, {'L', 'A', 2}, {'L', 'A', 2}, {'X'}}, "^A#50{2:2/20}"},
      {"exits with no call open are ignored", {{'X'}, {'E', 'A'}, {'X'}, {'X'}}, "^A#10"},
      {"an open call is kept with elapsed 0", {{'E', 'A'}, {'E', 'B'}, {'L', 'B', 1}, {'X'}}, "^A#0(B#30{1:1/10})"},
      {"a reset forgets open calls too", {{'E', 'A'}, {'E', 'B'}, {'R'}, {'X'}, {'L', 'C', 4}, {'X'}},
       "^C#30{4:1/10}"},
  };
  for (const StreamCase& c : cases) {
    // A new store and a new clock per case, so open calls and readings of one stream do not reach
    // the next.
    CLSProfileApp profile("nhksamrel", "", 0, Clock());
    Play(profile, c.events);
    EXPECT_EQ(Picture(profile.data.GetRootCalls()), c.tree) << c.name;
  }
}

TEST(ProfileData, ModuleIdsAreRecordedAsMapped) {
  CLSProfileApp profile("nhksamrel", "", 0, Clock());
  profile.moduleIdMap[1] = 9;
  profile.EnterFunction(1, 'A');
  profile.LineEvent(2, 'B', 1);
  profile.ExitFunction();
  // A has been closed by now, so this line event enters C itself; the call is left open and still
  // counts as the second root, with id 1 mapped to 9 on this path as well.
  profile.LineEvent(1, 'C', 1);
  const FunctionCallList& roots = profile.data.GetRootCalls();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0].moduleId, 9u);
  EXPECT_TRUE(roots[0].children.empty()) << "the line event belongs to the open call";
  EXPECT_EQ(roots[1].moduleId, 9u);
}

class ProfileRunEnd : public rivov::testkit::PlatformTest {};

TEST_F(ProfileRunEnd, BindEventsFilterFollowsTheSetting) {
  struct Case {
    const char* name;
    int32_t stored;  // INI_MISSING_INT: no file at all
    int32_t filter;
  };
  const Case cases[] = {
      {"no settings file reads 0", INI_MISSING_INT, 0},
      {"0 turns the filter off", 0, 0},
      {"1 keeps it", 1, 1},
  };
  for (const Case& c : cases) {
    // Clears the value of the previous round; when there is no file yet, remove does not treat
    // that as an error.
    std::filesystem::remove(data_dir_.File(SUITE_INI_FILE_NAME));
    if (c.stored != INI_MISSING_INT) {
      // WriteReport reads the setting, so it must be stored before that call.
      ASSERT_EQ(WriteIniInt("Samrel", "FilterBindEvents", c.stored), 0u);
    }
    CLSProfileApp profile("nhksamrel", "", 0x20, Clock());
    // The ids start from 5 so that the check below can tell that WriteReport set them back to
    // PROFILE_TIMER_UNKNOWN.
    profile.lineTimerId = profile.functionTimerId = profile.timerClassId = 5;
    EXPECT_TRUE(profile.WriteReport(nullptr, true)) << c.name;
    EXPECT_EQ(profile.filterBindEvents, c.filter) << c.name;
    EXPECT_EQ(profile.enabled, 1) << c.name;
    EXPECT_EQ(profile.mode, 0x20) << c.name;
    EXPECT_EQ(profile.lineTimerId + profile.functionTimerId + profile.timerClassId, 3 * PROFILE_TIMER_UNKNOWN);
  }
}

}  // namespace

// A designer's check-in, in a process of its own, cut short after its log entry was
// written (its save refused by a later hook, or the process killed at a random moment,
// round after round), then checked in again: each version of the element is logged exactly
// once and the element ends checked in.
#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "HookFixture.h"
#include "tool_run.h"

namespace {

constexpr int ROUNDS = 16;
constexpr auto READY_WAIT = std::chrono::seconds(60);

class InterruptedCheckIn : public HookFixture {
 protected:
  // The log's entries (history entries only, here), as another process reads them.
  int LogDocuments() {
    const ToolRun run = RunTool("./rivov list log.nsf", data_dir_.path(), data_dir_.File("list.err"));
    int count = 0;
    for (size_t at = run.out.find(" document "); at != std::string::npos; at = run.out.find(" document ", at + 1))
      ++count;
    return count;
  }
  static constexpr std::chrono::microseconds NEVER{-1};
  // Ann's check-in in a process of its own, killed `killAfter` after it was told to go
  // (never when negative); how long it ran.
  std::chrono::microseconds CheckInKilledAfter(NOTEID id, int round, std::chrono::microseconds killAfter) {
    char noteId[16];
    std::snprintf(noteId, sizeof noteId, "%X", static_cast<unsigned>(id));
    const std::string ready = data_dir_.File("ready" + std::to_string(round));
    const std::string go = data_dir_.File("go" + std::to_string(round));
    const pid_t pid = SpawnChild("nhknolva_operation_child",
                                 {"nhknolva_operation_child", IdFile(ANN), "pw", "orders.nsf", noteId, ready, go,
                                  "check-in"},
                                 data_dir_.path(), data_dir_.File("child.out"));
    EXPECT_TRUE(WaitForChildFile(pid, ready, READY_WAIT));
    const auto start = std::chrono::steady_clock::now();
    std::ofstream(go) << "go";
    if (killAfter.count() >= 0) {
      std::this_thread::sleep_for(killAfter);
      kill(pid, SIGKILL);
    }
    WaitForChild(pid);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  }
};

TEST_F(InterruptedCheckIn, EachVersionIsLoggedOnceWhereverTheCheckInWasCut) {
  Start(KIT_TYPE_CLIENT);
  const NOTEID id = Form("Order");  // checked out to Ann, its creator
  Edit(id, "revision 0");
  const auto whole = CheckInKilledAfter(id, 0, NEVER);
  ASSERT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), "");
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int64_t> moment(0, whole.count());
  for (int round = 1; round <= ROUNDS; ++round) {
    SCOPED_TRACE(round);
    CheckedOut(id);
    Edit(id, "revision " + std::to_string(round));
    CheckInKilledAfter(id, round, std::chrono::microseconds(moment(random)));
    if (!Text(id, CHECK_OUT_OWNER_ITEM).empty()) CheckInKilledAfter(id, round + ROUNDS, NEVER);
    EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), "");
    EXPECT_EQ(LogDocuments(), round + 1);
  }
}

TEST_F(InterruptedCheckIn, AVersionLoggedBeforeTheSaveFailedIsNotLoggedAgain) {
  m_addins = "nhknolva,nhknolvarefix";
  Start(KIT_TYPE_CLIENT);
  const NOTEID id = Form("Order");
  UpdateDocument(m_orders, id, {{"Body", std::string("revision 1")}, {"RefuseInternalSave", std::string("1")}});
  CheckInKilledAfter(id, 0, NEVER);
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), ANN);
  EXPECT_EQ(LogDocuments(), 1);
  // The refusal lifted by an internal save, which leaves the element's revision as it was.
  NOTEHANDLE note = Open(id);
  ItemDelete(note, "RefuseInternalSave", 18);
  ASSERT_EQ(NoteSave(note, UPDATE_INTERNAL), NOERROR);
  NoteClose(note);
  CheckInKilledAfter(id, 1, NEVER);
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), "");
  EXPECT_EQ(LogDocuments(), 1);
}

}  // namespace

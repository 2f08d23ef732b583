// A designer's check-in killed at a random moment, round after round, then checked in
// again: whatever the moment, each version of the element is logged exactly once and the
// element ends checked in.
#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "engine/log/LogItems.h"
#include "HookFixture.h"

namespace {

constexpr int ROUNDS = 16;
constexpr auto READY_WAIT = std::chrono::seconds(60);

class InterruptedCheckIn : public HookFixture {
 protected:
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
  const auto whole = CheckInKilledAfter(id, 0, std::chrono::microseconds(-1));
  ASSERT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), "");
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int64_t> moment(0, whole.count());
  for (int round = 1; round <= ROUNDS; ++round) {
    SCOPED_TRACE(round);
    CheckedOut(id);
    Edit(id, "revision " + std::to_string(round));
    CheckInKilledAfter(id, round, std::chrono::microseconds(moment(random)));
    if (!Text(id, CHECK_OUT_OWNER_ITEM).empty()) {
      CKRVString comment("again");
      uint32_t options = 0;
      EXPECT_EQ(Engine().CheckInNote(m_orders, id, &comment, nullptr, &options, nullptr), 0u);
    }
    EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), "");
    EXPECT_EQ(LogEntries(NOLVA_LOG_HISTORY).size(), static_cast<size_t>(round + 1));
  }
}

}  // namespace

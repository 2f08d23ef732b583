// Two designers' processes, the hook loaded in each, checking out one element at the same
// moment, round after round: exactly one takes it, and the other is told who holds it.
#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

#include "ChildProcess.h"
#include "HookFixture.h"

namespace {

constexpr int ROUNDS = 20;
constexpr auto READY_WAIT = std::chrono::seconds(60);

class CheckOutRace : public HookFixture {
 protected:
  struct Designer {
    const char* user;
    std::string ready, output;
    pid_t pid = -1;
  };
  // Starts the designer's process on the element; its output goes to a file.
  void Spawn(Designer& designer, NOTEID id, const std::string& go) {
    char noteId[16];
    std::snprintf(noteId, sizeof noteId, "%X", static_cast<unsigned>(id));
    designer.pid = SpawnChild("nhknolva_operation_child",
                              {"nhknolva_operation_child", IdFile(designer.user), "pw", "orders.nsf", noteId,
                               designer.ready, go, "check-out"},
                              data_dir_.path(), designer.output);
    ASSERT_GT(designer.pid, 0);
  }
  // Whether the designer said it is ready before it ended or a minute passed.
  static bool Ready(Designer& designer) { return WaitForChildFile(designer.pid, designer.ready, READY_WAIT); }
  static std::string Output(Designer& designer) {
    WaitForChild(designer.pid);
    designer.pid = -1;
    std::stringstream text;
    text << std::ifstream(designer.output).rdbuf();
    return text.str();
  }
};

TEST_F(CheckOutRace, OfTwoSimultaneousCheckOutsExactlyOneTakesTheElement) {
  Start(KIT_TYPE_CLIENT);
  for (int round = 0; round < ROUNDS; ++round) {
    SCOPED_TRACE(round);
    const std::string title = "Order" + std::to_string(round);
    const NOTEID id = Unheld(title);
    const std::string go = data_dir_.File("go" + std::to_string(round));
    Designer designers[] = {{ANN}, {BOB}};
    for (Designer& designer : designers) {
      const std::string name = std::string(designer.user).substr(3, 3) + std::to_string(round);
      designer.ready = data_dir_.File(name + ".ready");
      designer.output = data_dir_.File(name + ".out");
      Spawn(designer, id, go);
    }
    bool ready = true;
    for (Designer& designer : designers) ready = Ready(designer) && ready;
    std::ofstream(go) << "go";  // also lets a designer go when the other failed
    const std::string outputs[] = {Output(designers[0]), Output(designers[1])};
    ASSERT_TRUE(ready) << outputs[0] << outputs[1];
    const bool first = outputs[0].find("status: 0\n") != std::string::npos;
    const bool second = outputs[1].find("status: 0\n") != std::string::npos;
    ASSERT_NE(first, second) << outputs[0] << outputs[1];
    const Designer& winner = designers[first ? 0 : 1];
    const std::string& loser = outputs[first ? 1 : 0];
    EXPECT_NE(loser.find("status: 33350\n"), std::string::npos) << loser;
    EXPECT_NE(loser.find("line: " + Message(MSG_NOLVA_CHECKED_OUT_TO, ("Form " + title).c_str(), winner.user)),
              std::string::npos)
        << loser;
    EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), winner.user);
  }
}

}  // namespace

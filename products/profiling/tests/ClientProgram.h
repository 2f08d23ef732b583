// The hook's client program (nlrivov, built beside the tests) started on a data directory
// with the profiling hook loaded, told one command at a time what to do with a note of a
// database; the hook in it serves the control channel the viewer talks to.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>

#include "rivov/rivov.h"
#include "viewer/DbsamrelApp.h"

namespace samrel_test {

// Waits up to five seconds for `condition`.
inline bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 250 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return condition();
}

class ClientProgram {
 public:
  ClientProgram(const std::string& folder, const char* database, NOTEID id) : m_answer(folder + "/answer") {
    const std::string programs = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    const std::string command = "cd '" + folder + "' && RIVOV_DATA='" + folder + "' '" + programs + "/nlrivov' " +
                                database + " " + std::to_string(id) + " answer";
    m_program = popen(command.c_str(), "w");
  }
  ~ClientProgram() {
    if (m_program) End();
  }
  ClientProgram(const ClientProgram&) = delete;
  ClientProgram& operator=(const ClientProgram&) = delete;
  bool Started() const { return m_program != nullptr; }
  // Whether the hook in the program serves the control queue within five seconds.
  static bool ControlQueueServed() {
    return WaitFor([] {
      MQHANDLE queue = 0;
      const bool open = QueueOpen(SAMREL_CONTROL_QUEUE, 0, &queue) == NOERROR;
      if (open) QueueClose(queue);
      return open;
    });
  }

  // The answer to `command`, or -1 when none came in time.
  int64_t Tell(const char* command) {
    std::filesystem::remove(m_answer);
    std::fprintf(m_program, "%s\n", command);
    std::fflush(m_program);
    if (!WaitFor([&] { return std::filesystem::exists(m_answer); })) return -1;
    int64_t answer = -1;
    std::ifstream(m_answer) >> answer;
    return answer;
  }
  // Ends the program; whether it ended normally.
  bool End() {
    std::fputs("quit\n", m_program);
    const int status = pclose(m_program);
    m_program = nullptr;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  std::string m_answer;
  FILE* m_program = nullptr;
};

}  // namespace samrel_test

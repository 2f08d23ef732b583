// The process table of the hook.
#include "hook/ProcessRules.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings/SuiteSettings.h"
#include "core/string/LmbcsText.h"
#include "rivov/runtime.h"

namespace {

// Task names (first character of the program dropped, upper-cased) and what they get; the
// rivov tool's command that runs an agent.
constexpr char kClientTask[] = "LRIVOV";
constexpr char kPingTask[] = "IVOV2";
constexpr char kToolTask[] = "IVOV";
constexpr char kRunAgentCommand[] = "run-agent";
constexpr char kAgentManagerTask[] = "AMGR";
// The server tasks profiled when the setting names none, the token that names none, and
// the agent manager's option that runs agents.
constexpr const char* kDefaultServerTasks[] = {"AMGR", "HTTP"};
constexpr char kServerToken[] = "SERVER";
constexpr char kRunAgentsOption[] = "-e";
constexpr char kSamrelSection[] = "Samrel";
constexpr char kProfileTasksKey[] = "ProfileTasks";
// The task name as the platform gives it, and the command line read.
enum : uint16_t { TASK_NAME_BUFFER = 257, COMMAND_LINE_BUFFER = 4096 };

bool Same(const std::string& left, const std::string& right) {
  return SameText(left.c_str(), static_cast<uint32_t>(left.size()), right.c_str(),
                  static_cast<uint32_t>(right.size()), COMPARE_TEXT_NOCASE);
}

std::vector<std::string> ServerTasks() {
  std::vector<std::string> tasks;
  CKRVString setting;
  if (ReadIniString(kSamrelSection, kProfileTasksKey, &setting)) {
    const std::string text = setting.GetText();
    size_t start = 0;
    while (start <= text.size()) {
      const size_t comma = std::min(text.find(',', start), text.size());
      const std::string token = text.substr(start, comma - start);
      if (!token.empty() && token != kServerToken) tasks.push_back(token);
      start = comma + 1;
    }
  }
  if (tasks.empty()) tasks.assign(std::begin(kDefaultServerTasks), std::end(kDefaultServerTasks));
  return tasks;
}

HookProcess ClassifyServerTask(const std::string& task) {
  for (const std::string& listed : ServerTasks()) {
    if (!Same(listed, task)) continue;
    char commandLine[COMMAND_LINE_BUFFER] = {};
    CommandLineGet(commandLine, sizeof commandLine);
    if (Same(task, kAgentManagerTask) && !std::strstr(commandLine, kRunAgentsOption)) return HookProcess::None;
    return HookProcess::Server;
  }
  return HookProcess::None;
}

// The word after the program on the command line.
std::string FirstArgument() {
  char commandLine[COMMAND_LINE_BUFFER] = {};
  CommandLineGet(commandLine, sizeof commandLine);
  std::istringstream words(commandLine);
  std::string program, argument;
  words >> program >> argument;
  return argument;
}

HookProcess ClassifyClientTask(const std::string& task) {
  if (Same(task, kClientTask)) return HookProcess::Client;
  if (Same(task, kPingTask)) return HookProcess::PingOnly;
  if (Same(task, kToolTask)) return FirstArgument() == kRunAgentCommand ? HookProcess::Client : HookProcess::None;
  return HookProcess::Desktop;
}

}  // namespace

HookProcess ClassifyHookProcess() {
  char name[TASK_NAME_BUFFER] = {};
  TaskNameGet(name, sizeof name);
  const std::string task = name;
  return KitType() == KIT_TYPE_SERVER ? ClassifyServerTask(task) : ClassifyClientTask(task);
}

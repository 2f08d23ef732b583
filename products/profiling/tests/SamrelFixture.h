// Shared pieces of the profiling tests: a clock that steps 10 ticks a reading, records and
// hand-made call trees, a one-line picture of a call tree to compare against, and where the
// windows' pictures go.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/FunctionCall.h"
#include "common/ProfileClock.h"
#include "common/ProfiledModule.h"
#include "screenshots.h"

namespace samrel_test {

constexpr int64_t kStep = 10;

class StepClock : public IProfileClock {
 public:
  explicit StepClock(int64_t ticksPerSecond = 1000) : m_ticksPerSecond(ticksPerSecond) {}
  int64_t Now() override { return m_now += kStep; }
  int64_t TicksPerSecond() override { return m_ticksPerSecond; }

 private:
  int64_t m_now = 0;
  int64_t m_ticksPerSecond;
};

inline std::unique_ptr<IProfileClock> Clock(int64_t ticksPerSecond = 1000) {
  return std::make_unique<StepClock>(ticksPerSecond);
}

// A procedure record of module 1 (procedure ids are letters in the pictures).
inline std::unique_ptr<ProfiledModule> Module(uint32_t procedure, const char* database = "apps.nsf",
                                              const char* name = nullptr) {
  auto module = std::make_unique<ProfiledModule>();
  module->key = {1, procedure};
  module->databasePath.AssignCString(database);
  module->noteId = 0x210A;
  module->recordIndex = 2;
  module->procedureFlags = 0x8001;
  for (uint8_t i = 0; i < PROFILED_DB_ID_BYTES; ++i) module->databaseId[i] = static_cast<uint8_t>(0xA0 + i);
  for (uint8_t i = 0; i < PROFILED_NOTE_TIME_BYTES; ++i) module->noteTime[i] = static_cast<uint8_t>(0x10 + i);
  module->itemName.AssignCString("$ScriptLib_O");
  module->noteTitle.AssignCString("Library");
  module->procedureName.AssignCString(name ? name : std::string(1, static_cast<char>(procedure)).c_str());
  module->moduleName.AssignCString("Library");
  return module;
}

// A finished call of procedure `procedure` of module 1.
inline CFunctionCall Call(char procedure, int64_t elapsed, FunctionCallList children = {},
                          std::initializer_list<std::pair<int32_t, LineTimes>> lines = {}) {
  CFunctionCall call(1, static_cast<uint32_t>(procedure));
  call.elapsed = elapsed;
  call.children = std::move(children);
  for (const auto& [line, times] : lines) call.lines[line] = times;
  return call;
}

// A list owning the given records or calls, in order.
template <class... Items>
std::vector<std::common_type_t<Items...>> Owned(Items... items) {
  std::vector<std::common_type_t<Items...>> list;
  (list.push_back(std::move(items)), ...);
  return list;
}

// "A#90{3:1/10,5:1/30}(B#10)": procedure, elapsed, lines count/ticks, children; a root call
// that began on an empty stack is marked "^".
inline std::string Picture(const FunctionCallList& calls) {
  std::string text;
  for (const auto& call : calls) {
    if (!text.empty()) text += " ";
    text += (call.root ? "^" : "") + std::string(1, static_cast<char>(call.procedureId)) + "#" +
            std::to_string(call.elapsed);
    if (!call.lines.empty()) {
      std::string lines;
      for (const auto& [line, times] : call.lines)
        lines += (lines.empty() ? "" : ",") + std::to_string(line) + ":" + std::to_string(times.count) + "/" +
                 std::to_string(times.ticks);
      text += "{" + lines + "}";
    }
    if (!call.children.empty()) text += "(" + Picture(call.children) + ")";
  }
  return text;
}

}  // namespace samrel_test

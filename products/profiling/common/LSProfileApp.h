// CLSProfileApp: one profiling run as the hook knows it: its settings (mode, filter
// databases, the bind-events filter), the timer indices cached while a module is
// instrumented, the module-id map, the instrumentation messages and the timing store.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "common/ProfileData.h"
#include "core/string/KRVString.h"

// A timer index not yet found in the module being instrumented.
constexpr int32_t PROFILE_TIMER_UNKNOWN = -1;

class CLSProfileApp {
 public:
  CLSProfileApp(const char* moduleName, const char* serverName, int32_t baseFlags,
                std::unique_ptr<IProfileClock> clock);
  virtual ~CLSProfileApp() = default;
  CLSProfileApp(const CLSProfileApp&) = delete;
  CLSProfileApp& operator=(const CLSProfileApp&) = delete;

  // Timer events. A procedure's module id is recorded as the map says; a line event with
  // no call open first enters the procedure.
  virtual void EnterFunction(uint32_t moduleId, uint32_t procedureId);
  virtual void ExitFunction();
  virtual void LineEvent(uint32_t moduleId, uint32_t procedureId, int32_t line);

  // Forgets the records, the calls (open ones too) and the messages.
  void ResetData();
  // Ends the run: sets `enabled` from `enable`, reads the bind-events setting, forgets the timer indices
  // and, given a path, writes the snapshot. False only when the file was not written.
  bool WriteReport(const char* path, bool enable);

  // The store and the run's settings, as the hook fills them while instrumenting.
  CProfileData data;
  CKRVString moduleName;
  CKRVString serverName;
  std::vector<CKRVString> filterDatabases;
  int32_t lineTimerId = PROFILE_TIMER_UNKNOWN;
  int32_t functionTimerId = PROFILE_TIMER_UNKNOWN;
  int32_t timerClassId = PROFILE_TIMER_UNKNOWN;
  int32_t filterBindEvents = 1;
  uint8_t enabled = 0;
  int32_t mode;
  std::map<uint32_t, uint32_t> moduleIdMap;
  std::vector<CKRVString> messages;

 private:
  // The filter databases as the written records name them (network paths on a server).
  std::vector<CKRVString> WrittenFilterPaths() const;
};

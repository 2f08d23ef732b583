/*
 * Passes timer events on to the timing store under mapped module ids, and ends a run by writing
 * the store, the filter paths and the messages to a snapshot.
 */
#include "common/LSProfileApp.h"

#include "core/settings/SuiteSettings.h"
#include "rivov/names.h"

namespace {

// The suite's settings of the profiler, and the size of one built network path.
constexpr char SAMREL_SECTION[] = "Samrel";
constexpr char FILTER_BIND_EVENTS_KEY[] = "FilterBindEvents";
constexpr size_t NET_PATH_BUFFER = 1024;

}  // namespace

CLSProfileApp::CLSProfileApp(const char* moduleName, const char* serverName, int32_t baseFlags,
                             std::unique_ptr<IProfileClock> clock)
    : data(std::move(clock)), moduleName(moduleName), serverName(serverName), mode(baseFlags) {}

void CLSProfileApp::EnterFunction(uint32_t moduleId, uint32_t procedureId) {
  // An id missing from the map is recorded unchanged: with only 5 mapped to 9, 5 becomes 9 and 7
  // stays 7.
  const auto mapped = moduleIdMap.find(moduleId);
  data.Enter(mapped == moduleIdMap.end() ? moduleId : mapped->second, procedureId);
}

void CLSProfileApp::ExitFunction() { data.Exit(); }

void CLSProfileApp::LineEvent(uint32_t moduleId, uint32_t procedureId, int32_t line) {
  // The ids matter only here; with a call open, the line goes to that call whatever they say.
  if (!data.HasOpenCall()) EnterFunction(moduleId, procedureId);
  data.Line(line);
}

void CLSProfileApp::ResetData() {
  data.Clear();
  messages.clear();
}

bool CLSProfileApp::WriteReport(const char* path, bool enable) {
  enabled = enable ? 1 : 0;
  // A zero setting turns the filter off; any other value leaves the field as it was.
  if (ReadIniInt(SAMREL_SECTION, FILTER_BIND_EVENTS_KEY) == 0) filterBindEvents = 0;
  // Comes before the path check, so a run ended without a snapshot forgets them too.
  lineTimerId = functionTimerId = timerClassId = PROFILE_TIMER_UNKNOWN;
  if (!path) return true;
  return data.WriteSnapshotFile(path, WrittenFilterPaths(), messages);
}

std::vector<CKRVString> CLSProfileApp::WrittenFilterPaths() const {
  if (serverName.IsEmpty()) return filterDatabases;
  std::vector<CKRVString> paths;
  for (const CKRVString& database : filterDatabases) {
    char built[NET_PATH_BUFFER] = {};
    // A failed build falls back to the database's own path, so the result keeps one path per
    // database, in order.
    const bool ok = PathBuildNetwork(nullptr, serverName, database, built, sizeof built) == NOERROR;
    paths.emplace_back(ok ? built : database.GetText());
  }
  return paths;
}

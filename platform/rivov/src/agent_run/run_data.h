// An agent's run data: the object of the database's object store its $AssistRunInfo
// names (run information, run log, universal id of the agent's run-data note), laid out
// so that both the analyzer's reader and the link extractor's offsets find their parts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rivov/agent.h"

namespace rivov::agent {

struct RunData {
  AGENT_RUN_INFO info{};
  std::string log;
  UNID dataNote{};
  bool hasDataNote = false;
};

// The object's bytes, and back: false for an object that is short, does not have five
// entries, or whose entries do not fit it.
std::vector<uint8_t> RunDataObject(const RunData& data);
bool ReadRunDataObject(const uint8_t* bytes, size_t size, RunData* data);

// Stores `info` and `log` as the agent's run data: the run-data note is made on the first
// run, the object replaced, $AssistRunInfo pointed at it, and both notes written with
// internal saves of the platform's own reads (no note-open hook sees them).
STATUS WriteRunData(DBHANDLE db, NOTEID agent, const AGENT_RUN_INFO& info, const std::string& log);

}  // namespace rivov::agent

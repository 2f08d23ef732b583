// The agent data notes no agent of the database names: their note ids and sizes.
#pragma once
#include <vector>

#include "report/LinkReportWriter.h"
#include "run/DBLinkCheck.h"

// Searches the agent notes (class 0x0200) for data notes whose universal id is not in
// `agentDataIds`; the search's status.
KRVSTATUS CollectOrphanedAgentData(DBHANDLE database, const std::vector<UnidValue>& agentDataIds,
                                   std::vector<AgentDataEntry>* entries);

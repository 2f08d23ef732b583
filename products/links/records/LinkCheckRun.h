// LinkCheckRun: what the checks of one run share and only the run's thread touches: the
// servers found unreachable, the replica ids found nowhere, the run's URL probes, the
// field filter and what the field checks learnt of each form. A new run starts with none
// of them, so a server that was down, a replica made since or a changed form is seen.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "fields/FieldFilter.h"
#include "fields/FormCaches.h"
#include "url/UrlProbePool.h"

typedef std::array<uint8_t, 8> ReplicaIdValue;

struct LinkCheckRun {
  // `urlConcurrency` probe workers (1: probes run serially on the run's thread).
  explicit LinkCheckRun(uint32_t urlConcurrency = URL_CONCURRENCY_DEFAULT)
      : probes(std::make_unique<UrlProbePool>(urlConcurrency)) {}

  // Locations that did not open, and the status each answered (same index).
  std::vector<CKRVString> skippedServers;
  std::vector<KRVSTATUS> skippedStatuses;
  std::vector<ReplicaIdValue> missingReplicaIds;
  std::unique_ptr<UrlProbePool> probes;
  // The field checks' filter (read once per run) and their form caches.
  FieldFilterList fieldFilter;
  FormFieldCache formFields;
  FormKeywordCache formKeywords;
};

// The hook's settings, read once per loaded hook: which databases are covered and how many
// update snapshots of a note are kept.
#pragma once
#include <cstdint>

#include "common/SnapshotFilePatterns.h"

struct SnapshotHookConfig {
  SnapshotFilePatterns patterns;
  int32_t bufferDepth = 0;
};

// Reads the settings on the first call (the hook's installation, before any callback can
// run) and answers them afterwards; null only when they are not available.
const SnapshotHookConfig* LoadSnapshotHookConfig();

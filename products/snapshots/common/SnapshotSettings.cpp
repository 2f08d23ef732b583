/*
 * Turns the configured snapshot depth into one of at least 1.
 */
#include "common/SnapshotSettings.h"

#include "core/settings/SuiteSettings.h"

int32_t ReadSnapshotBufferDepth() {
  const int32_t depth = ReadIniInt(TOLMEK_SECTION, TOLMEK_KEY_DEPTH);
  return depth < 1 ? TOLMEK_DEFAULT_DEPTH : depth;
}

/*
 * Caches the hook's settings in a function-local static that is filled once for all threads.
 */
#include "hook/SnapshotHookConfig.h"

#include <memory>
#include <mutex>

#include "common/SnapshotSettings.h"

const SnapshotHookConfig* LoadSnapshotHookConfig() {
  static std::once_flag loaded;
  static std::unique_ptr<SnapshotHookConfig> config;
  std::call_once(loaded, [] {
    auto read = std::make_unique<SnapshotHookConfig>();
    ReadIncludeExcludePatterns(read->patterns, SnapshotPatternForm::AsRead);
    read->bufferDepth = ReadSnapshotBufferDepth();
    // Stored last, so a read that throws leaves the pointer null and call_once runs the lambda
    // again on the next call.
    config = std::move(read);
  });
  return config.get();
}

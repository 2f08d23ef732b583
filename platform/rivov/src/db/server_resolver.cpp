/*
 * Maps server names to data roots through one replaceable function, shared by the whole process.
 */
#include "db/server_resolver.h"

#include <atomic>

#include "environment/data_dir.h"
#include "rivov/status.h"

namespace rivov {

namespace {

STATUS DefaultResolver(const std::string& server, std::string* data_root) {
  if (!server.empty()) return STATUS_SERVER_NOT_FOUND;
  *data_root = DataDir();
  return NOERROR;
}

// Atomic, so a resolver can be installed while other threads resolve paths; each lookup loads the
// pointer once.
std::atomic<ServerResolver> current_resolver{DefaultResolver};

}  // namespace

void SetServerResolver(ServerResolver resolver) { current_resolver = resolver ? resolver : DefaultResolver; }

STATUS ResolveServer(const std::string& server, std::string* data_root) { return current_resolver.load()(server, data_root); }

}  // namespace rivov

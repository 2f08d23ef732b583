// Database paths: "file", "server!!file", "" and "server!!" resolved to a location on
// this machine. A relative path never leaves its server's data root.
#pragma once
#include <string>

#include "rivov/types.h"

namespace rivov {

// Longest path text the calls accept (bytes without the NUL).
constexpr size_t kMaxPathLength = 255;
// Separates the server from the file in a network path.
constexpr const char* kNetworkSeparator = "!!";

// A location's server name is the platform's text (LMBCS); its paths are the file system's
// (UTF-8).
struct DbLocation {
  std::string server;    // "" = this machine
  std::string root;      // the server's data root
  std::string relative;  // below the root, '/'-separated; "" = the root itself
  std::string absolute;  // where it is on disk
};

// Resolves `path` (LMBCS): 274 too long, 275 invalid (".." leaving the root, an absolute path
// on a named server), 2051/2055 for an unreachable server. Names that do not exist with
// the given case are matched without regard to case.
STATUS ResolveDbPath(const char* path, DbLocation* location);

// The canonical text (LMBCS) of a location: "server!!relative" for named servers, else
// the relative path.
std::string CanonicalPath(const DbLocation& location);

}  // namespace rivov

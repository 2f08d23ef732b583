// Database paths: "file", "server!!file", "" and "server!!" resolved to a location on
// this machine. A relative path never leaves its server's data root.
#pragma once
#include <string>

#include "rivov/types.h"

namespace rivov {

// Longest path text the calls accept (bytes without the NUL).
constexpr size_t kMaxPathLength = 255;
// Longest names on disk (UTF-8 bytes): a folder takes the file system's limit for a name
// (NAME_MAX); a file leaves room below it for the names made beside it (SQLite's
// "-journal", the temporary name a database is made under), and a whole path below PATH_MAX.
constexpr size_t kMaxFolderNameBytes = 255;
constexpr size_t kFileNameRoom = 32;
constexpr size_t kMaxFileNameBytes = kMaxFolderNameBytes - kFileNameRoom;
constexpr size_t kMaxAbsolutePathBytes = 4095 - kFileNameRoom;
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

// Resolves `path` (LMBCS): 274 too long (as text, or a name below the root or the whole
// path on disk), 275 invalid (".." leaving the root, an absolute path on a named server),
// 4253 for a control character in the file part, 2051/2055 for an unreachable server.
// Names that do not exist with the given case are matched without regard to case.
STATUS ResolveDbPath(const char* path, DbLocation* location);

// The canonical text (LMBCS) of a location: "server!!relative" for named servers, else
// the relative path.
std::string CanonicalPath(const DbLocation& location);

}  // namespace rivov

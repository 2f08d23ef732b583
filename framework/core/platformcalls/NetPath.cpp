#include "core/platformcalls/NetPath.h"

#include "rivov/names.h"

namespace {

// Sizes of the server and file parts, and of the abbreviated server name.
constexpr uint32_t NET_PART_BUFFER = 1024;
constexpr uint16_t ABBREVIATED_NAME_BUFFER = 255;

// The path rebuilt with its server's abbreviated name; the path itself when it cannot be.
CKRVString RebuiltPath(const CKRVString& path) {
  char server[NET_PART_BUFFER] = {}, file[NET_PART_BUFFER] = {};
  if (PathSplitNetwork(path, nullptr, 0, server, sizeof server, file, sizeof file) != NOERROR) return path;
  char abbreviated[ABBREVIATED_NAME_BUFFER] = {};
  const char* serverName = NameAbbreviate(server, abbreviated, sizeof abbreviated) == NOERROR ? abbreviated : server;
  char rebuilt[NET_PART_BUFFER] = {};
  if (PathBuildNetwork(nullptr, serverName, file, rebuilt, sizeof rebuilt) != NOERROR) return path;
  return CKRVString(rebuilt);
}

}  // namespace

void NormalizeNetPath(CKRVString& out, const CKRVString& path) {
  out = RebuiltPath(path).Replace(CKRVString("\\"), CKRVString("/"));
}

// The absolute form of a data-directory path.
#include "common/DataDirectoryPath.h"

#include "rivov/environment.h"

namespace {

constexpr uint16_t DATA_DIR_BUFFER = 1024;

}  // namespace

std::string DataDirectoryPath(const std::string& relative) {
  char folder[DATA_DIR_BUFFER] = {};
  DataDirGet(folder, sizeof folder);
  return std::string(folder) + "/" + relative;
}

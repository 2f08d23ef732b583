// The console: lines appended to console.log in the data directory, one write per line
// so lines of several threads or processes never interleave.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "environment/data_dir.h"
#include "rivov/runtime.h"

RIVOV_API void ConsoleLogLine(const char* text) {
  const std::string line = std::string(text ? text : "") + "\n";
  const std::string path = rivov::DataDir() + "/console.log";
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  for (size_t written = 0; written < line.size();) {
    const ssize_t n = write(fd, line.data() + written, line.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  close(fd);
}

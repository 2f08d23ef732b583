// Network paths: "server!!file", with an optional "port!!!" in front. The local machine
// is the empty server, whose paths are the file alone.
#include <string>
#include <string_view>

#include "db/db_path.h"
#include "rivov/names.h"
#include "rivov/status.h"

namespace {

// Writes every given output, or blanks them all when one does not fit.
struct Output {
  char* buffer;
  uint32_t size;
};

STATUS WriteAll(std::initializer_list<std::pair<Output, std::string_view>> outputs) {
  bool fits = true;
  for (const auto& [out, text] : outputs)
    if (out.buffer) fits = fits && out.size > text.size();
  for (const auto& [out, text] : outputs) {
    if (!out.buffer || out.size == 0) continue;
    const size_t n = fits ? text.size() : 0;
    text.copy(out.buffer, n);  // an empty view may carry no data pointer at all
    out.buffer[n] = '\0';
  }
  return fits ? NOERROR : STATUS_BUFFER_TOO_SMALL;
}

// A path longer than any call takes is too long, whatever buffers the caller has.
bool TooLong(std::string_view path) { return path.size() > rivov::kMaxPathLength; }

}  // namespace

RIVOV_API STATUS PathBuildNetwork(const char* port, const char* server, const char* file,
                                  char* out, uint32_t out_size) {
  if (!out || out_size == 0) return STATUS_BUFFER_TOO_SMALL;
  std::string path;
  if (server && *server) {
    if (port && *port) path.append(port).append(NETWORK_PORT_SEPARATOR);
    path.append(server).append(NETWORK_PATH_SEPARATOR);
  }
  if (file) path.append(file);
  if (TooLong(path)) {
    WriteAll({{{out, out_size}, ""}});
    return STATUS_PATH_TOO_LONG;
  }
  return WriteAll({{{out, out_size}, path}});
}

RIVOV_API STATUS PathSplitNetwork(const char* path, char* port, uint32_t port_size,
                                  char* server, uint32_t server_size, char* file,
                                  uint32_t file_size) {
  const Output port_out{port, port_size}, server_out{server, server_size},
      file_out{file, file_size};
  if (!path || TooLong(path)) {
    WriteAll({{port_out, ""}, {server_out, ""}, {file_out, ""}});
    return path ? STATUS_PATH_TOO_LONG : STATUS_NETWORK_PATH_INVALID;
  }
  std::string_view rest = path;
  std::string_view port_text, server_text;
  const size_t sep = rest.find(NETWORK_PATH_SEPARATOR);
  if (sep != std::string_view::npos) {
    server_text = rest.substr(0, sep);
    rest.remove_prefix(sep + 2);
    // "port!!!server!!file": the first separator had a third "!".
    if (!rest.empty() && rest.front() == '!') {
      port_text = server_text;
      rest.remove_prefix(1);
      const size_t next = rest.find(NETWORK_PATH_SEPARATOR);
      if (next == std::string_view::npos) {
        WriteAll({{port_out, ""}, {server_out, ""}, {file_out, ""}});
        return STATUS_NETWORK_PATH_INVALID;
      }
      server_text = rest.substr(0, next);
      rest.remove_prefix(next + 2);
    }
  }
  return WriteAll({{port_out, port_text}, {server_out, server_text}, {file_out, rest}});
}

// rivov.ini: "name=value" lines under one "[Rivov]" section. The lines read are kept
// until the file changes (another inode, size or modification time: other processes and
// tests may change it); writes go through a temporary file and a rename so a reader never
// sees half a file.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "environment/data_dir.h"
#include "rivov/environment.h"
#include "rivov/status.h"
#include "runtime/file_stamp.h"
#include "runtime/text_out.h"

namespace {

std::mutex file_lock;  // one writer at a time within the process; guards the kept lines

std::string IniPath() { return rivov::DataDir() + "/rivov.ini"; }

std::optional<rivov::FileStamp> kept_identity;  // of the kept lines, when they may be kept
std::vector<std::string> kept_lines;

// The file's lines; callers hold file_lock.
const std::vector<std::string>& ReadLines() {
  rivov::FileStamp identity = rivov::FileStamp::Of(IniPath());
  if (kept_identity && *kept_identity == identity) return kept_lines;
  kept_lines.clear();
  std::ifstream in(identity.path, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    kept_lines.push_back(std::move(line));
  }
  if (rivov::Settled(identity)) kept_identity = std::move(identity);
  else kept_identity.reset();
  return kept_lines;
}

// The line's value when it sets `name`.
std::optional<std::string> ValueOf(const std::string& line, const char* name) {
  const size_t equals = line.find('=');
  if (equals == std::string::npos || line.empty() || line[0] == ';' || line[0] == '[') return {};
  std::string key = line.substr(0, equals);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  if (strcasecmp(key.c_str(), name) != 0) return {};
  return line.substr(equals + 1);
}

std::optional<std::string> Lookup(const char* name) {
  if (!name || !*name) return {};
  std::lock_guard guard(file_lock);
  for (const std::string& line : ReadLines())
    if (auto value = ValueOf(line, name)) return value;
  return {};
}

bool WriteLines(const std::vector<std::string>& lines) {
  std::error_code error;
  std::filesystem::create_directories(rivov::DataDir(), error);
  const std::string path = IniPath(), temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
    if (!out.flush()) return false;
  }
  std::filesystem::rename(temporary, path, error);
  kept_identity.reset();
  return !error;
}

// A name or value must not be able to add lines or keys of its own.
bool Acceptable(const char* name, const char* value) {
  return name && *name && !std::strpbrk(name, "=\r\n[;") && value && !std::strpbrk(value, "\r\n");
}

}  // namespace

RIVOV_API int EnvironmentGetText(const char* name, char* buffer, uint16_t size) {
  std::optional<std::string> value = Lookup(name);
  rivov::CopyTextOut(value ? *value : "", buffer, size);
  return value ? 1 : 0;
}

RIVOV_API int32_t EnvironmentGetInt(const char* name) {
  std::optional<std::string> value = Lookup(name);
  return value ? static_cast<int32_t>(std::strtol(value->c_str(), nullptr, 10)) : 0;
}

RIVOV_API STATUS EnvironmentSetText(const char* name, const char* value) {
  if (!Acceptable(name, value)) return STATUS_ARGUMENT_INVALID;
  std::lock_guard guard(file_lock);
  std::vector<std::string> lines = ReadLines();
  const std::string setting = std::string(name) + "=" + value;
  bool replaced = false;
  for (std::string& line : lines) {
    if (!replaced && ValueOf(line, name)) {
      line = setting;
      replaced = true;
    }
  }
  if (lines.empty()) lines.push_back("[Rivov]");
  if (!replaced) lines.push_back(setting);
  return WriteLines(lines) ? NOERROR : STATUS_ENVIRONMENT_WRITE;
}

RIVOV_API STATUS EnvironmentSetInt(const char* name, int32_t value) {
  return EnvironmentSetText(name, std::to_string(value).c_str());
}

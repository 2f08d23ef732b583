// The run file is a few lines of text; parts are snapshot files named after the run, the
// time they were written and the program that wrote them. Every file is written whole
// beside its name and renamed over it, so a program killed meanwhile leaves no half file;
// every byte read back is checked.
#include "hook/ClientRunStore.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/SamrelMessageIds.h"
#include "common/SnapshotContents.h"
#include "common/SnapshotFile.h"
#include "core/messages/MessageText.h"

namespace {

// The run file's first line, and its most bytes; the id's digits.
constexpr char kRunFileMark[] = "KORVANE SAMREL RUN 1";
constexpr size_t kRunFileMostBytes = 4096;
constexpr size_t kRunIdDigits = 16;
constexpr int32_t kMostMode = 0xFFFF;
constexpr char kPartExtension[] = ".qvf";

bool IsRunId(const std::string& text) {
  return text.size() == kRunIdDigits &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool ParseMode(const std::string& text, int32_t* mode) {
  if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  *mode = std::stoi(text);
  return *mode <= kMostMode;
}

// The lines of `bytes`, each ended by a line feed; none when the text is not so made.
std::optional<std::vector<std::string>> Lines(const std::vector<uint8_t>& bytes) {
  if (bytes.empty() || bytes.back() != '\n' || std::find(bytes.begin(), bytes.end(), '\0') != bytes.end())
    return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  for (const uint8_t byte : bytes) {
    if (byte != '\n') {
      line += static_cast<char>(byte);
      continue;
    }
    lines.push_back(line);
    line.clear();
  }
  return lines;
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The parts in `folder` (every one when `id` is empty), sorted by name; none when the folder
// cannot be read.
std::vector<std::filesystem::path> PartsIn(const std::string& folder, const std::string& id) {
  std::vector<std::filesystem::path> parts;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::filesystem::path& path = entry->path();
    if (path.extension() == kPartExtension && path.filename().string().rfind(id, 0) == 0) parts.push_back(path);
  }
  std::sort(parts.begin(), parts.end());
  return parts;
}

// A part left out, named in the merged messages.
void LeaveOut(const std::string& path, std::vector<CKRVString>* messages) {
  CKRVString message;
  FormatMessageString(MSG_SAMREL_PART_LEFT_OUT, &message, FileName(path).c_str());
  messages->push_back(message);
}

bool ReadPart(const std::string& path, SnapshotContents* part) {
  std::vector<uint8_t> bytes;
  uint32_t error = 0;
  return ReadSnapshotBytes(path.c_str(), &bytes, &error) == SnapshotStatus::Ok &&
         DecodeSnapshot(bytes.data(), bytes.size(), part) == SnapshotStatus::Ok;
}

}  // namespace

std::string CClientRunStore::NewRunId() {
  std::random_device random;
  const uint64_t value = (static_cast<uint64_t>(random()) << 32) | random();
  char id[kRunIdDigits + 1];
  std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(value));
  return id;
}

CClientRunStore::FileStamp CClientRunStore::Stamp() const {
  std::error_code error;
  FileStamp stamp;
  stamp.time = std::filesystem::last_write_time(RunPath(), error);
  stamp.exists = !error;
  if (stamp.exists) stamp.size = std::filesystem::file_size(RunPath(), error);
  return stamp;
}

bool CClientRunStore::MayHaveChanged() const { return !m_read || Stamp() != *m_read; }

std::optional<ClientRun> CClientRunStore::Read() const {
  m_read = Stamp();
  std::vector<uint8_t> bytes;
  uint32_t error = 0;
  if (ReadSnapshotBytes(RunPath().c_str(), &bytes, &error) != SnapshotStatus::Ok || bytes.size() > kRunFileMostBytes)
    return std::nullopt;
  const std::optional<std::vector<std::string>> lines = Lines(bytes);
  ClientRun run;
  if (!lines || lines->size() != 4 || (*lines)[0] != kRunFileMark || !IsRunId((*lines)[1]) ||
      !ParseMode((*lines)[2], &run.mode))
    return std::nullopt;
  run.id = (*lines)[1];
  run.filter = (*lines)[3];
  return run;
}

bool CClientRunStore::Write(const ClientRun& run) const {
  if (!IsRunId(run.id) || run.filter.find_first_of(std::string("\n\0", 2)) != std::string::npos) return false;
  std::error_code error;
  std::filesystem::create_directories(m_folder, error);
  // Only this user reads what the programs measured.
  std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                               error);
  if (error) return false;
  std::ostringstream text;
  text << kRunFileMark << "\n" << run.id << "\n" << run.mode << "\n" << run.filter << "\n";
  return WriteSnapshotBytes(RunPath().c_str(), text.str());
}

void CClientRunStore::RemoveRun() const {
  std::error_code ignored;
  std::filesystem::remove(RunPath(), ignored);
}

void CClientRunStore::RemoveParts() const {
  std::error_code ignored;
  for (const std::filesystem::path& part : PartsIn(m_folder, "")) std::filesystem::remove(part, ignored);
}

std::string CClientRunStore::NewPartPath(const std::string& id) const {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  char name[96];
  std::snprintf(name, sizeof name, "%s-%020lld-%d%s", id.c_str(),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                static_cast<int>(getpid()), kPartExtension);
  return m_folder + "/" + name;
}

// The first part read sets the counter frequency; a part counted at another one is left
// out rather than mixed in.
bool CClientRunStore::MergeParts(const std::string& id, const char* report, int64_t frequency) const {
  SnapshotContents merged;
  bool anyRead = false;
  for (const std::filesystem::path& file : PartsIn(m_folder, id + "-")) {
    const std::string path = file.string();
    SnapshotContents part;
    if (!ReadPart(path, &part) || (anyRead && part.frequency != merged.frequency)) {
      LeaveOut(path, &merged.messages);
      continue;
    }
    if (!anyRead) merged.frequency = part.frequency;
    anyRead = true;
    for (auto& [key, module] : part.modules) merged.modules.try_emplace(key, std::move(module));
    for (CFunctionCall& call : part.calls) merged.calls.push_back(std::move(call));
    for (CKRVString& message : part.messages) merged.messages.push_back(std::move(message));
  }
  if (!anyRead) merged.frequency = frequency;
  std::vector<const ProfiledModule*> modules;
  for (const auto& [key, module] : merged.modules) modules.push_back(module.get());
  return WriteSnapshotBytes(report, EncodeSnapshot(merged.frequency, modules, merged.calls, merged.messages));
}

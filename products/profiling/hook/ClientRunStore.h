// CClientRunStore: the client's profiling run as the data directory keeps it, so that the
// run outlives the programs of the desktop client: one program starts it, others run the
// profiled agents, a last one finishes it. The folder holds the run (its id, mode and
// filter database) and one part per program that measured something, a snapshot of what
// that program recorded; finishing the run merges the parts into the report.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/string/KRVString.h"

// The folder in the data directory, and its run file.
inline constexpr char CLIENT_RUN_FOLDER[] = "samrelrun";
inline constexpr char CLIENT_RUN_FILE[] = "run";

struct ClientRun {
  std::string id;  // 16 hexadecimal digits, new for every run
  int32_t mode = 0;
  std::string filter;  // the profiled database, empty until set

  friend bool operator==(const ClientRun&, const ClientRun&) = default;
};

class CClientRunStore {
 public:
  // The store in `folder` (made when a run is first written).
  explicit CClientRunStore(std::string folder) : m_folder(std::move(folder)) {}

  // A new run's id.
  static std::string NewRunId();

  // The stored run; none when there is no run file or it is damaged.
  std::optional<ClientRun> Read() const;
  // Whether the run file may have changed since the last Read: a look at its time and size,
  // far cheaper than a Read.
  bool MayHaveChanged() const;
  // Writes the run whole, or not at all: whether it was written.
  bool Write(const ClientRun& run) const;
  // The run file goes (the run has ended for every program); the parts go.
  void RemoveRun() const;
  void RemoveParts() const;

  // A path for a new part of run `id`.
  std::string NewPartPath(const std::string& id) const;
  // Merges the parts of run `id`, in the order they were written, into the snapshot at
  // `report` (`frequency` when there is no part): the records of all, the calls of each in
  // turn, their messages, and a message for each part that could not be read. Whether the
  // report was written.
  bool MergeParts(const std::string& id, const char* report, int64_t frequency) const;

 private:
  std::string RunPath() const { return m_folder + "/" + CLIENT_RUN_FILE; }

  // The run file as the last Read found it.
  struct FileStamp {
    bool exists = false;
    std::filesystem::file_time_type time;
    uintmax_t size = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
  };
  FileStamp Stamp() const;

  std::string m_folder;
  mutable std::optional<FileStamp> m_read;
};

// A database file made under a temporary name in the folder of its final one, and given
// its final name by a rename only when whole, so a kill or a failure never leaves a
// half-made database where a user looks. The temporary name is hidden, listed as no
// database, made exclusively and locked for as long as its maker uses it; one nobody
// holds is left from a run that was killed, and the next creation in its folder removes it.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "rivov/types.h"

namespace rivov {

class StagedName {
 public:
  // Makes an empty file under a new temporary name beside `final_path`, after removing
  // the temporaries of killed runs there. `replace`: Publish may replace a file there.
  static STATUS Make(const std::string& final_path, bool replace, std::unique_ptr<StagedName>* out);
  // Removes the temporary file and its companions unless it was published.
  ~StagedName();
  StagedName(const StagedName&) = delete;
  StagedName& operator=(const StagedName&) = delete;

  const std::string& path() const { return path_; }
  const std::string& final_path() const { return final_path_; }
  // Renames the file, which nothing may hold open, onto its final name: STATUS_DB_EXISTS
  // when that is taken and may not be replaced. Nothing is left under the temporary name.
  STATUS Publish();

 private:
  StagedName(std::string path, std::string final_path, bool replace, int lock)
      : path_(std::move(path)), final_path_(std::move(final_path)), replace_(replace), lock_(lock) {}

  std::string path_;
  std::string final_path_;
  bool replace_;
  int lock_;  // the open file holding the lock; -1 once published
};

// Whether `file_name` (without its folder) is a temporary name of a database in the
// making, or one of its companions.
bool IsStagedName(std::string_view file_name);

// Removes a database file and the files SQLite keeps beside it; STATUS_DB_DELETE_FAILED
// when one of them stays.
STATUS RemoveDatabaseFiles(const std::string& path);

}  // namespace rivov

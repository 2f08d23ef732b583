// Makes the directory with mkdtemp under the system's temporary folder.
#include "scoped_data_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "rivov/environment.h"
#include "rivov/test_controls.h"

namespace rivov::testkit {

ScopedDataDir::ScopedDataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rivov-test-XXXXXX").string();
  if (mkdtemp(pattern.data())) path_ = pattern;
  RivovTestSetDataDir(path_.c_str());
}

ScopedDataDir::~ScopedDataDir() {
  RivovTestSetDataDir(nullptr);
  std::error_code error;
  if (!path_.empty()) std::filesystem::remove_all(path_, error);
}

}  // namespace rivov::testkit

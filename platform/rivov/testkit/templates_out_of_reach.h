// The suite's installed templates out of reach while it lives: a template look-up then
// finds only what the data directory holds, as on a machine where they are missing.
#pragma once
#include "rivov/test_controls.h"
#include "scoped_data_dir.h"

namespace rivov::testkit {

class TemplatesOutOfReach {
 public:
  explicit TemplatesOutOfReach(const ScopedDataDir& dataDir) { RivovTestSetTemplatesFolder(dataDir.path().c_str()); }
  ~TemplatesOutOfReach() { RivovTestSetTemplatesFolder(nullptr); }
  TemplatesOutOfReach(const TemplatesOutOfReach&) = delete;
  TemplatesOutOfReach& operator=(const TemplatesOutOfReach&) = delete;
};

}  // namespace rivov::testkit

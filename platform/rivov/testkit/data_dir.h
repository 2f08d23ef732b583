// Test fixtures: a temporary data directory per test, made the platform's data
// directory for the test's duration and removed afterwards.
#pragma once
#include <gtest/gtest.h>

#include "scoped_data_dir.h"

namespace rivov::testkit {

// A test with its own data directory.
class PlatformTest : public ::testing::Test {
 protected:
  ScopedDataDir data_dir_;
};

}  // namespace rivov::testkit

// The fixture of the tests that compile RivovScript through the suite's script front end:
// a fresh database with the front end chosen, and the front end cleared afterwards.
#pragma once
#include <gtest/gtest.h>

#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace objectcode_test {

class ScriptCompileTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(EnvironmentSetText(LS_FRONTEND_VARIABLE, "krvscriptfront"), NOERROR);
    m_db = rivov::testkit::CreateDatabase("objectcode.nsf");
  }
  void TearDown() override {
    DbClose(m_db);
    EnvironmentSetText(LS_FRONTEND_VARIABLE, "");
  }

  DBHANDLE m_db = NULLHANDLE;
};

}  // namespace objectcode_test

// Runs with the suite's script front end and the fixture hook that refuses saves of
// marked notes, both loaded for the test and unloaded after it.
#pragma once
#include "RunFixture.h"
#include "rivov/extension.h"
#include "rivov/script.h"
#include "rivov/status.h"

class ScriptHookFixture : public RunFixture {
 protected:
  // What the hook answers a refused save.
  static constexpr KRVSTATUS kNotAuthorized = 33350;

  void SetUp() override {
    RunFixture::SetUp();
    RuntimeTerminate();  // a start reads the hook list afresh
    ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "daxrfixhook"), 0);
    ASSERT_EQ(EnvironmentSetText(LS_FRONTEND_VARIABLE, "krvscriptfront"), NOERROR);
    ASSERT_EQ(RivovInit(), 0);
  }
  void TearDown() override {
    RunFixture::TearDown();
    EnvironmentSetText(LS_FRONTEND_VARIABLE, "");
    EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "");
    RuntimeTerminate();
  }
};

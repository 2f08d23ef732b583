// The library manager loaded as its callers load it: a data directory with orders.nsf,
// questions answered by the driver's boxes, and the driver checked at the end.
#pragma once
#include "HolbFixture.h"
#include "afxdriver.h"
#include "rivov/test_controls.h"

class HolbEntryFixture : public HolbFixture {
 protected:
  void SetUp() override {
    HolbFixture::SetUp();
    RivovTestSetWorkspaceLoaded(1);  // inside the client: questions are the driver's boxes
    DBHANDLE db = MakeDatabase("orders.nsf", "Orders", "");
    rivov::testkit::AddIconNote(db, "Orders\n\n\n");
    AddNote(db, NOTE_CLASS_FORM, "Customer");
    DbClose(db);
  }
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    RivovTestSetWorkspaceLoaded(0);
  }
  CScriptedDriver m_driver;
};

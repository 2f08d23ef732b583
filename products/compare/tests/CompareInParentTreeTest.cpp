// The shared note comparison: the main compare dialog shows the pair when a side is there
// (never for two missing sides), and the running flag the note payloads read is down
// again afterwards.
#include <gtest/gtest.h>

#include "afxdriver.h"
#include "common/CompareInParentTree.h"
#include "compare/maindialog/MainDialogIds.h"
#include "compare/nodes/DIFFNoteNodeData.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace {

class CompareInParentTreeTest : public rivov::testkit::PlatformTest {};

TEST_F(CompareInParentTreeTest, BuildsThePairOfWhatIsThere) {
  DBHANDLE db = rivov::testkit::CreateDatabase("notes.nsf");
  const NOTEID formId = rivov::testkit::AddDesignNote(db, NOTE_CLASS_FORM, "Order");
  NOTEHANDLE form = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db, formId, 0, &form), NOERROR);
  const struct {
    NOTEHANDLE left, right;
    KRVSTATUS expected;
  } cases[] = {
      {form, form, NOERROR},
      {form, NULLHANDLE, NOERROR},
      {NULLHANDLE, form, NOERROR},
      {NULLHANDLE, NULLHANDLE, STATUS_ARGUMENT_INVALID},
  };
  for (const auto& c : cases) {
    CScriptedDriver driver;
    if (c.expected == NOERROR) driver.ExpectDialog(IDD_DIFF_MAIN, [](CDialogHandle& d) { d.Click(IDOK); });
    EXPECT_EQ(CompareInParentTree(c.left, c.right, "Left", nullptr), c.expected);
    EXPECT_EQ(NoteCompareRunning, 0);
    EXPECT_EQ(driver.Finish(), "");
  }
  NoteClose(form);
  DbClose(db);
}

}  // namespace

// Comparing an element with its previous version: nothing to compare for an element never
// logged, and the main compare dialog over the element and its latest log copy.
#include "afxdriver.h"
#include "compare/maindialog/MainDialogIds.h"
#include "nolva/compare/CompareWithPrevious.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "OperationsFixture.h"

namespace {

class CompareWithPreviousTest : public OperationsFixture {
 protected:
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    OperationsFixture::TearDown();
  }
  CScriptedDriver m_driver;
};

TEST_F(CompareWithPreviousTest, ANeverLoggedElementHasNothingToCompare) {
  const NOTEID id = Form("Order");
  EXPECT_EQ(CompareWithPrevious(Engine(), m_orders, id), 0u);
  EXPECT_TRUE(Logged(HUI_LEVEL_ERROR, Message(MSG_NOLVA_NOTE_IS_NEW)));
}

TEST_F(CompareWithPreviousTest, ALoggedElementOpensTheMainDialogWithBothCaptions) {
  const NOTEID id = CheckedOut(Form("Order"));
  Edit(id, "logged");
  CKRVString comment;
  uint32_t options = CHECK_IN_KEEP_CHECKED_OUT;
  ASSERT_EQ(Engine().CheckInNote(m_orders, id, &comment, nullptr, &options, nullptr), 0u);
  Edit(id, "current");

  std::u16string left, right;
  m_driver.ExpectDialog(IDD_DIFF_MAIN, [&](CDialogHandle& dialog) {
    left = dialog.Text(IDC_DIFF_LEFT_ITEM);
    right = dialog.Text(IDC_DIFF_RIGHT_ITEM);
    dialog.Click(IDOK);
  });
  EXPECT_EQ(CompareWithPrevious(Engine(), m_orders, id), 0u);
  EXPECT_EQ(left, u" Current Version");
  EXPECT_EQ(right, u" Previous Version");
  EXPECT_TRUE(m_lines.empty());
}

}  // namespace

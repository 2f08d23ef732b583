// The small controls the suite's dialogs share: wait cursors.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "afxwin.h"
#include "core/controls/WaitCursor.h"

namespace {

// Records the application's wait-cursor calls.
class CRecordingApp : public CWinApp {
 public:
  CRecordingApp() : CWinApp(u"Test") {}
  void DoWaitCursor(int code) override {
    m_calls.push_back(code);
    CWinApp::DoWaitCursor(code);
  }
  std::vector<int> m_calls;
};

TEST(WaitCursor, NestedCursorsKeepTheWaitCursorUntilBothAreGone) {
  CRecordingApp app;
  {
    std::unique_ptr<CICPLWaitCursorImpl> outer = std::make_unique<CICPLWindowsWaitCursor>();
    {
      std::unique_ptr<CICPLWaitCursorImpl> inner = std::make_unique<CICPLWindowsWaitCursor>();
      inner->Restore();
      EXPECT_EQ(AfxGetWaitCursorDepth(), 2);
    }
    EXPECT_EQ(AfxGetWaitCursorDepth(), 1);
    EXPECT_EQ(app.GetWaitCursorCount(), 1);
  }
  EXPECT_EQ(AfxGetWaitCursorDepth(), 0);
  EXPECT_EQ(app.m_calls, (std::vector<int>{1, 1, 0, -1, -1}));
}

TEST(WaitCursor, EndWaitCursorGlobalEndsALevelBegunOnTheApplication) {
  CRecordingApp app;
  app.BeginWaitCursor();
  app.BeginWaitCursor();
  EndWaitCursorGlobal();
  EXPECT_EQ(app.GetWaitCursorCount(), 1);
  EndWaitCursorGlobal();
  EXPECT_EQ(AfxGetWaitCursorDepth(), 0);
}

TEST(WaitCursor, WithoutAnApplicationTheLayerKeepsTheLevel) {
  ASSERT_EQ(AfxGetApp(), nullptr);
  {
    CICPLWindowsWaitCursor cursor;
    EXPECT_EQ(AfxGetWaitCursorDepth(), 1);
  }
  EXPECT_EQ(AfxGetWaitCursorDepth(), 0);
  EndWaitCursorGlobal();  // nothing to end: no crash, no level below zero
  EXPECT_EQ(AfxGetWaitCursorDepth(), 0);
}

}  // namespace

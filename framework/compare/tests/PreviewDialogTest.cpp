// The preview dialog over two forms: the views scrolling together, "Expand Tabbed tables"
// unchecked at every opening and offered from release 5 on, a resize that keeps the
// layout and a toggle that lays the forms out again; opening a form pair from the trees.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "afxdriver.h"
#include "compare/maindialog/DIFFNMainDialog.h"
#include "compare/maindialog/DIFFNPreviewDialog.h"
#include "compare/nodes/DIFFNoteNodeData.h"
#include "compare/options/CompareOptions.h"
#include "fixture_notes.h"
#include "render/editors/DesignEditorFactory.h"
#include "rivov/compound_text.h"
#include "DialogTestSupport.h"
#include "FormDialogFixture.h"

namespace {

// Runs the preview dialog modally under a driver and checks it from inside. Each test first
// registers a callback with ExpectDialog, then starts the dialog; the callback runs while the
// dialog is open, reads and operates its controls, and ends with a click on IDOK so that the modal
// call returns. The preview flags live in the shared compare options, so a value left by one
// preview is still there when the next one opens. The two helpers read a view's laid-out size and
// scroll position, which are how the tests tell a new layout from mere scrolling.
class PreviewDialog : public FormDialogFixture {
 protected:
  static CSize ScrollSize(CDialogHandle& d, UINT id) {
    // FromHandlePermanent finds the object the dialog itself attached to the control. FromHandle
    // could hand back a temporary plain CWnd, and the cast to CPreview would then be invalid.
    return static_cast<CPreview*>(CWnd::FromHandlePermanent(d.Item(id)))->GetTotalSize();
  }
  static CPoint Position(CDialogHandle& d, UINT id) {
    return static_cast<CPreview*>(CWnd::FromHandlePermanent(d.Item(id)))->GetScrollPosition();
  }
};

TEST_F(PreviewDialog, ViewsScrollTogetherAndOnlyTheExpandBoxLaysTheFormsOutAgain) {
  auto left = Editor(Form(m_left, "Order", 80));
  auto right = Editor(Form(m_right, "Invoice", 90));
  GetCompareOptions().m_previewFlags = PREVIEW_EXPAND_TABBED_TABLES;  // left on by an earlier preview
  CDIFFNPreviewDialog dialog(left.get(), right.get(), CKRVString("Before"), CKRVString("After"));
  dialog.m_platformMajor = 5;
  m_driver.ExpectDialog(IDD_DIFF_PREVIEW, [&](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_DIFF_LEFT_SESSION), u" Before");
    EXPECT_EQ(d.CheckState(IDC_DIFF_EXPAND_TABBED), 0);
    EXPECT_EQ(GetCompareOptions().m_previewFlags & PREVIEW_EXPAND_TABBED_TABLES, 0u);
    EXPECT_TRUE(d.IsEnabled(IDC_DIFF_EXPAND_TABBED));
    const CSize laidOut = ScrollSize(d, IDC_DIFF_RIGHT_PREVIEW);
    ASSERT_GT(laidOut.cy, 0);

    // One scroll starts in the left view and the other in the right, so the coupling is tested in
    // both directions.
    const struct {
      const char* what;
      UINT from;
      std::function<bool()> scroll;
    } scrolls[] = {
        {"bar", IDC_DIFF_LEFT_PREVIEW, [&] { return d.UseScrollBar(d.Item(IDC_DIFF_LEFT_PREVIEW), SB_VERT, SB_PAGEDOWN); }},
        {"wheel", IDC_DIFF_RIGHT_PREVIEW, [&] { return d.Wheel(d.Item(IDC_DIFF_RIGHT_PREVIEW), -WHEEL_DELTA); }},
    };
    for (const auto& s : scrolls) {
      // The old position is kept to prove that the view moved; two views both still at the top
      // would also compare equal.
      const CPoint before = Position(d, s.from);
      ASSERT_TRUE(s.scroll()) << s.what;
      EXPECT_NE(Position(d, s.from), before) << s.what;
      EXPECT_EQ(Position(d, IDC_DIFF_LEFT_PREVIEW), Position(d, IDC_DIFF_RIGHT_PREVIEW)) << s.what;
    }
    EXPECT_TRUE(d.Screenshot(ScreenshotPath("preview_dialog.png")));

    // A narrower window keeps the layout; the box lays the forms out at the new width.
    CWnd* window = CWnd::FromHandle(d.Hwnd());
    CRect rect;
    window->GetWindowRect(&rect);
    // SWP_NOMOVE and SWP_NOZORDER make the call ignore the zero position and the null window, so
    // only the width changes, to half.
    window->SetWindowPos(nullptr, 0, 0, rect.Width() / 2, rect.Height(), SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(ScrollSize(d, IDC_DIFF_RIGHT_PREVIEW), laidOut);
    ASSERT_TRUE(d.Check(IDC_DIFF_EXPAND_TABBED, 1));
    EXPECT_EQ(GetCompareOptions().m_previewFlags & PREVIEW_EXPAND_TABBED_TABLES, PREVIEW_EXPAND_TABBED_TABLES);
    EXPECT_NE(ScrollSize(d, IDC_DIFF_RIGHT_PREVIEW), laidOut);
    d.Click(IDOK);
  });
  dialog.DoModal();
}

TEST_F(PreviewDialog, ExpandBoxNeedsRelease5AndAMissingSideDrawsNothing) {
  auto left = Editor(Form(m_left, "Order", 3));
  // The values lie on both sides of the limit: 4 and 0 leave the box disabled, 5 enables it.
  for (const uint16_t major : {uint16_t{4}, uint16_t{0}, uint16_t{5}}) {
    CDIFFNPreviewDialog dialog(left.get(), nullptr, CKRVString("Before"), CKRVString(""));
    dialog.m_platformMajor = major;
    m_driver.ExpectDialog(IDD_DIFF_PREVIEW, [&](CDialogHandle& d) {
      EXPECT_EQ(d.IsEnabled(IDC_DIFF_EXPAND_TABBED), major >= 5) << major;
      EXPECT_EQ(dialog.GetView(false).GetEditor(), nullptr);
      EXPECT_EQ(ScrollSize(d, IDC_DIFF_RIGHT_PREVIEW), CSize(0, 0));
      d.Click(IDOK);
    });
    dialog.DoModal();
  }
}

TEST_F(PreviewDialog, EnterOnAFormPairOpensItsPreview) {
  NOTEHANDLE left = Form(m_left, "Order", 2);
  NOTEHANDLE right = Form(m_right, "Order", 3);
  CDIFFParentTree session;
  session.Initialize(false);
  NoteCompareRunning = 1;
  ASSERT_EQ(session.BuildRootPair(left, right, 0, "Before", "After"), NOERROR);
  m_driver.ExpectDialog(IDD_DIFF_MAIN, [&](CDialogHandle& d) {
    // The preview opens from within the key press below, while the main dialog is still running,
    // so its callback has to be registered before the key is sent.
    m_driver.ExpectDialog(IDD_DIFF_PREVIEW, [](CDialogHandle& preview) {
      EXPECT_EQ(preview.Text(IDC_DIFF_RIGHT_SESSION), u" After");
      for (UINT view : {UINT{IDC_DIFF_LEFT_PREVIEW}, UINT{IDC_DIFF_RIGHT_PREVIEW}})
        EXPECT_GT(ScrollSize(preview, view).cy, 0) << view;
      preview.Click(IDOK);
    });
    CTreeCtrl* tree = static_cast<CTreeCtrl*>(CWnd::FromHandlePermanent(d.Item(IDC_DIFF_LEFT_TREE)));
    const HTREEITEM root = tree->GetRootItem();
    // The click selects the root pair, so that Return acts on it.
    ASSERT_TRUE(d.ClickTreeItem(IDC_DIFF_LEFT_TREE, root));
    ASSERT_TRUE(d.PressKey(IDC_DIFF_LEFT_TREE, VK_RETURN));
    d.Click(IDOK);
  });
  session.RunMainDialog();
  session.DeleteNode(TVI_ROOT);
}

}  // namespace

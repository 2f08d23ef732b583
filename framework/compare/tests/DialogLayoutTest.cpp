// Every dialog the comparison shows, at the size it opens with and, when it can be resized,
// at the smallest size it allows: no two visible controls overlap, and the text panes show
// their values whole. The screenshots are kept for a visual check.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "afxdriver.h"
#include "compare/dialogs/DIFFFilterDialog.h"
#include "compare/dialogs/DIFFNPSheetReport.h"
#include "compare/dialogs/DIFFNTextDialog.h"
#include "compare/dialogs/DIFFNewDbDialog.h"
#include "compare/dialogs/DIFFRichEditCtrl.h"
#include "compare/lines/PropertyLineList.h"
#include "compare/maindialog/DIFFNHelpDialog.h"
#include "compare/maindialog/DIFFNMainDialog.h"
#include "compare/maindialog/DIFFNPreviewDialog.h"
#include "compare/options/CompareOptions.h"
#include "core/hostui/HostUICallback.h"
#include "core/opendb/OpenFileDialog.h"
#include "DialogTestSupport.h"
#include "FormDialogFixture.h"

namespace {

class DialogLayout : public FormDialogFixture {
 protected:
  void SetUp() override {
    FormDialogFixture::SetUp();
    // The options are shared by the whole process, and dialogs may show them; defaults keep the
    // layout independent of tests that ran earlier.
    GetCompareOptions().Reset();
  }

  // Checks the dialog as it opened and, with a smallest size, resized to it; `more` checks
  // what else must show at each size.
  void ExpectApart(CDialogHandle& d, const std::string& name, SIZE smallest = {},
                   const std::function<void(const std::string&)>& more = {}) {
    // Runs once per size. The screenshot is taken before the overlap check and nothing here
    // aborts, so a failing layout still leaves its picture. Comparing with an empty list makes a
    // failure print the overlapping controls.
    const auto check = [&](const std::string& shot) {
      EXPECT_TRUE(d.Screenshot(ScreenshotPath((shot + ".png").c_str())));
      EXPECT_EQ(d.OverlappingControls(), std::vector<std::string>{}) << shot << "\n" << d.Describe();
      if (more) more(shot);
    };
    check(name);
    // A zero width stands for a dialog of fixed size, which is checked only as it opened.
    if (smallest.cx == 0) return;
    // The flags make the call ignore the null window and the zero position, so only the size
    // changes.
    CWnd::FromHandle(d.Hwnd())->SetWindowPos(nullptr, 0, 0, smallest.cx, smallest.cy, SWP_NOMOVE | SWP_NOZORDER);
    check(name + "-smallest");
  }
};

TEST_F(DialogLayout, NoTwoControlsOfAnyDialogOverlap) {
  // Lasts for the whole test, so a message box asked by a dialog reaches the scripted driver
  // instead of waiting for a user.
  CKRVHostUIScope host(&BoxesThroughDriver);
  NOTEHANDLE left = Form(m_left, "Order", 2);
  NOTEHANDLE right = Form(m_right, "Order", 3);
  auto leftEditor = Editor(left), rightEditor = Editor(right);

  // Property lines as the node data write them, values long enough to need their room.
  PropertyLineList lines;
  lines.AddCentreLine((std::string(CENTRE_LINE_MARKER) + "Form: Order" + LABEL_END_MARKER).c_str());
  for (const char* label : {"Name", "Field type", "Help description"})
    lines.AddLine((std::string(PROPERTY_LINE_MARKER) + label + LABEL_END_MARKER + "$FIELDNAME_TYPE").c_str());
  std::vector<const char*> shown = lines.HandOut();

  // The text panes show each value's end inside them.
  const auto valuesShow = [](CDialogHandle& d) {
    // The returned check keeps a reference to the dialog handle, so it may run only while the
    // handler that received the handle is still active.
    return [&d](const std::string& shot) {
      for (UINT pane : {UINT{IDC_DIFF_LEFT_PANE}, UINT{IDC_DIFF_RIGHT_PANE}}) {
        HWND window = d.Item(pane);
        RECT client{};
        GetClientRect(window, &client);
        for (uptr_t line = 1; line < 4; ++line) {
          // Takes the position after the line's last character and then asks for its x coordinate.
          // If that lies left of the limit, the whole value does too.
          const sptr_t end = SendMessage(window, SCI_GETLINEENDPOSITION, line, 0);
          // The limit leaves the width of a vertical scroll bar free at the right edge, so a value
          // that just touches the edge fails.
          EXPECT_LT(SendMessage(window, SCI_POINTXFROMPOSITION, 0, end), client.right - GetSystemMetrics(SM_CXVSCROLL))
              << shot << ": line " << line << " of pane " << pane;
        }
      }
    };
  };

  // A template of 0 marks the property sheet, which is handled separately below, and an empty size
  // marks a dialog that is not resized. Each open function returns only when its dialog has
  // closed.
  const struct {
    const char* name;
    UINT templateId;
    SIZE smallest;
    std::function<void()> open;
  } dialogs[] = {
      {"main", IDD_DIFF_MAIN, {MAIN_DIALOG_MIN_WIDTH, MAIN_DIALOG_MIN_HEIGHT},
       [&] {
         CDIFFParentTree session;
         session.Initialize(true);
         NoteCompareRunning = 1;
         ASSERT_EQ(session.BuildRootPair(left, right, 0, "Before", "After"), NOERROR);
         // The tree must be built before the dialog runs and is removed only after it has closed,
         // since the dialog shows its nodes.
         session.RunMainDialog();
         session.DeleteNode(TVI_ROOT);
       }},
      {"text", IDD_DIFF_TEXT_COMPARE, {TEXT_DIALOG_MIN_WIDTH, TEXT_DIALOG_MIN_HEIGHT},
       [&] {
         CDIFFNTextDialog dialog(shown.data(), lines.GetCount(), shown.data(), lines.GetCount(), CKRVString("Item: Order"),
                                 CKRVString("Item: Order"), CKRVString("Left Db"), CKRVString("Right Db"));
         dialog.DoModal();
       }},
      {"preview", IDD_DIFF_PREVIEW, {},
       [&] {
         CDIFFNPreviewDialog dialog(leftEditor.get(), rightEditor.get(), CKRVString("Before"), CKRVString("After"));
         dialog.DoModal();
       }},
      {"help", IDD_DIFF_PREVIEW, {},
       [&] {
         CDIFFNHelpDialog dialog(leftEditor.get());
         dialog.DoModal();
       }},
      {"smart-filter", IDD_DIFF_SMART_FILTER, {},
       [&] {
         CDIFFFilterDialog dialog;
         dialog.DoModal();
       }},
      {"new-database", IDD_DIFF_NEW_DATABASE, {},
       [&] {
         CDIFFNewDbDialog dialog(CKRVString("Varix Reports"), 96);
         dialog.DoModal();
       }},
      {"report-sheet", 0, {},
       [&] {
         CDIFFNPSheetReport sheet(u"Report", CKRVString("Nightly"));
         sheet.DoModal();
       }},
  };
  for (const auto& dialog : dialogs) {
    // Registered before open is called, because the modal loop starts inside that call and leaves
    // no later chance. The handler's references stay valid, as it runs within the same round of
    // the loop.
    m_driver.ExpectDialog(dialog.templateId, [&](CDialogHandle& d) {
      const bool text = dialog.templateId == IDD_DIFF_TEXT_COMPARE;
      if (dialog.templateId != 0) {
        ExpectApart(d, dialog.name, dialog.smallest, text ? valuesShow(d) : std::function<void(const std::string&)>{});
        d.Click(text ? IDCANCEL : IDOK);
        return;
      }
      // The report sheet: each page, and the report database chooser of the first.
      auto* sheet = static_cast<CPropertySheet*>(CWnd::FromHandlePermanent(d.Hwnd()));
      // Counting down leaves page 0 active at the end, which is the page holding the button
      // clicked below.
      for (int page = 2; page >= 0; --page) {
        ASSERT_TRUE(sheet->SetActivePage(page));
        ExpectApart(d, "report-page-" + std::to_string(page));
      }
      // The chooser opens modally from within the click, so its expectation has to be queued
      // first, while the sheet's own handler is still running.
      m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [&](CDialogHandle& chooser) {
        ExpectApart(chooser, "report-chooser");
        chooser.Click(IDCANCEL);
      });
      // The button belongs to the page window and not to the sheet, so the page is wrapped in a
      // handle of its own.
      CDialogHandle(sheet->GetActivePage()->GetSafeHwnd()).Click(IDC_DIFF_SELECT_DATABASE);
      d.Click(IDCANCEL);
    });
    dialog.open();
  }
}

}  // namespace

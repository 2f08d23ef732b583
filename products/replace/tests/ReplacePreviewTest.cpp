// The replace window over a form's preview in a note pass: the preview is scrolled to the
// match the editor shows.
#include <gtest/gtest.h>

#include <string>

#include "RunFixture.h"
#include "afxdriver.h"
#include "compare/tests/DialogTestSupport.h"
#include "replace/DAXRNReplaceDialog.h"

namespace {

// Each test queues its dialog script on m_driver before it starts the search. The script then runs
// while the window is open, and TearDown requires Finish to return an empty string before the base
// fixture is torn down.
class ReplacePreview : public RunFixture {
 protected:
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    RunFixture::TearDown();
  }
  CScriptedDriver m_driver;
};

TEST_F(ReplacePreview, TheFormPreviewIsScrolledToTheMatch) {
  NOTEHANDLE note = NewNote(NOTE_CLASS_FORM);
  EXPECT_EQ(ItemSetText(note, "$TITLE", "Orders", 6), NOERROR);
  const rivov::testkit::RichTextBody body = rivov::testkit::StartRichTextBody(note, "$Body", "Normal", "Arial", 0x21);
  // The text "old" occurs just once, in paragraph 70 of 80, so the preview can show it only after
  // scrolling down. A preview left at its top would keep scroll position 0 and fail the check in
  // the script.
  for (int line = 0; line < 80; ++line) {
    const std::string paragraph = line == 70 ? "the old text" : "line " + std::to_string(line);
    EXPECT_EQ(CompoundTextAddParagraph(body.builder, body.style, FONT_ID_DEFAULT, paragraph.data(),
                                       static_cast<uint32_t>(paragraph.size()), nullptr),
              NOERROR);
  }
  EXPECT_EQ(CompoundTextClose(body.builder), NOERROR);
  NOTEID id = SaveAndClose(note);
  Search("old", "new", SEARCH_MODE_FIND);
  m_driver.ExpectDialog(IDD_DAXR_REPLACE, [](CDialogHandle& d) {
    HWND preview = d.Item(IDC_DAXR_PREVIEW);
    ASSERT_NE(preview, nullptr);
    EXPECT_GT(GetScrollPos(preview, SB_VERT), 0);
    // From top to bottom the order must be preview, location line, editor, with no overlap.
    const RECT pane = d.Rect(IDC_DAXR_PREVIEW);
    EXPECT_LT(pane.bottom, d.Rect(IDC_DAXR_LOCATION).top);
    EXPECT_LE(d.Rect(IDC_DAXR_LOCATION).bottom, d.Rect(IDC_DAXR_EDITOR).top);
    EXPECT_TRUE(d.Screenshot(ScreenshotPath("replace_window_preview.png")));
    // Find Next passes the only match without replacing it, which ends the window and leaves the
    // note unchanged.
    d.Click(IDC_DAXR_FIND_NEXT);
  });
  EXPECT_EQ(SearchNote(m_db, 0, &id, &m_run), 0u);
  EXPECT_EQ(m_run.noteChanged, 0);
}

}  // namespace

// File and font dialogs through the box service: the request is recorded, the script's
// answer comes back without a window, and Cancel leaves the caller's records alone.
#include <gtest/gtest.h>

#include <cstring>

#include "afxdlgs.h"
#include "afxdriver.h"

namespace {

// Flags the font dialogs of the products use: screen fonts, initialised from the LOGFONT,
// effects, size limits, font must exist, no script selection, no vertical fonts.
constexpr DWORD kProductFontFlags = 0x01812141;

LOGFONTW MakeFont(const char16_t* face, LONG height, LONG weight, BYTE italic) {
  // Clearing the record first matters to SameFont, which compares raw bytes, including the part of
  // the face name after its end.
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfItalic = italic;
  font.lfCharSet = 1;
  font.lfPitchAndFamily = 0x30;
  // Copies the characters without a terminator; the cleared record supplies it. The face must
  // therefore be shorter than LF_FACESIZE.
  std::memcpy(font.lfFaceName, face, std::char_traits<char16_t>::length(face) * sizeof(char16_t));
  return font;
}

bool SameFont(const LOGFONTW& a, const LOGFONTW& b) { return std::memcmp(&a, &b, sizeof(LOGFONTW)) == 0; }

class CommonDialogsTest : public ::testing::Test {
 protected:
  // Runs after each test of the fixture and fails it if the script was not followed. Finish hands
  // over the report and clears it, so a test that provokes failures calls Finish itself
  // beforehand.
  void TearDown() override { EXPECT_EQ(m_driver.Finish(), ""); }
  CScriptedDriver m_driver;
};

TEST_F(CommonDialogsTest, FileDialogRecordsTheRequestAndAnswersTheScriptedPath) {
  // The profile viewer's flags: read-only box hidden, overwrite prompt, file must exist.
  CFileDialog dialog(TRUE, u".qvf", u"report.qvf", 0x1007,
                     u"Profile reports (*.qvf)|*.qvf|All files (*.*)|*.*||");
  dialog.m_ofn.lpstrTitle = u"Open Profile";
  dialog.m_ofn.lpstrInitialDir = u"/srv/rivov/data";
  // The scripted path has no extension on its last part, but its folder 2026.01 contains a dot.
  // Searching the whole path for a dot would wrongly find an extension there.
  m_driver.ExpectFileDialog(u"/srv/rivov/data/2026.01/monthly");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // The default extension joins a name without one, not a dotted folder.
  EXPECT_EQ(dialog.GetPathName(), u"/srv/rivov/data/2026.01/monthly.qvf");
  EXPECT_EQ(dialog.GetFileName(), u"monthly.qvf");
  EXPECT_EQ(dialog.GetFileTitle(), u"monthly");
  EXPECT_EQ(dialog.GetFileExt(), u"qvf");
  ASSERT_EQ(m_driver.FileDialogs().size(), 1u);
  const FileDialogRequest& asked = m_driver.FileDialogs()[0];
  EXPECT_TRUE(asked.open);
  EXPECT_EQ(asked.title, u"Open Profile");
  using Filters = std::vector<std::pair<std::u16string, std::u16string>>;
  // The filter string is a run of label and pattern pairs separated by bars, and the double bar
  // ends it, so four pieces make two pairs.
  EXPECT_EQ(asked.filters, (Filters{{u"Profile reports (*.qvf)", u"*.qvf"}, {u"All files (*.*)", u"*.*"}}));
  EXPECT_EQ(asked.filterIndex, 0);
  // The dialog was constructed with ".qvf"; the request carries the extension without its dot.
  EXPECT_EQ(asked.defaultExtension, u"qvf");
  EXPECT_EQ(asked.initialName, u"report.qvf");
  EXPECT_EQ(asked.initialFolder, u"/srv/rivov/data");
  EXPECT_EQ(asked.flags, 0x1007u);
}

TEST_F(CommonDialogsTest, SaveDialogKeepsAnExtensionGivenAndCancelKeepsTheName) {
  CFileDialog save(FALSE, u"NSF", u"names.nsf", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"Databases|*.nsf;*.ntf||");
  m_driver.ExpectFileDialog(u"/data/copy.ntf");
  ASSERT_EQ(save.DoModal(), IDOK);
  // The path already ends in .ntf, so the default extension NSF is not added.
  EXPECT_EQ(save.GetPathName(), u"/data/copy.ntf");
  EXPECT_FALSE(m_driver.FileDialogs()[0].open);
  CFileDialog cancelled(FALSE, u"NSF", u"names.nsf");
  // An empty path stands for the user pressing Cancel.
  m_driver.ExpectFileDialog(u"");
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(cancelled.GetPathName(), u"names.nsf");
  EXPECT_TRUE(m_driver.FileDialogs()[1].filters.empty());
  // Cancel and failure both make the dialog return without a file. An error code of zero is what
  // marks this one as a cancel.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(CommonDialogsTest, APathLongerThanTheCallersBufferFailsAndLeavesIt) {
  char16_t file[8] = u"old";
  OPENFILENAMEW request{};
  request.lStructSize = sizeof(request);
  request.lpstrFile = file;
  // Counted in characters with the terminator, so a path of at most 7 fits and the scripted one
  // does not.
  request.nMaxFile = 8;
  m_driver.ExpectFileDialog(u"/a/much/longer/path");
  EXPECT_FALSE(GetOpenFileNameW(&request));
  EXPECT_EQ(CommDlgExtendedError(), (DWORD)FNERR_BUFFERTOOSMALL);
  EXPECT_EQ(std::u16string(file), u"old");
  // A wrong structure size is refused before the driver is asked. No second answer is queued for
  // it, and the count of requests below stays at 1.
  request.lStructSize = 0;
  EXPECT_FALSE(GetOpenFileNameW(&request));  // asks nothing
  EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_STRUCTSIZE);
  EXPECT_EQ(m_driver.FileDialogs().size(), 1u);
}

TEST_F(CommonDialogsTest, FontDialogAnswersTheScriptedFontAndColourWithinTheSizeLimits) {
  const LOGFONTW record = MakeFont(u"Arial", -13, FW_NORMAL, 0);
  struct Case {
    LONG chosenHeight;
    LONG expectedHeight;
    int expectedTenths;
  };
  // 9 points fits the range; 12 points is brought down to its top.
  for (Case c : {Case{-12, -12, 90}, Case{-16, -12, 90}}) {
    CFontDialog dialog(&record, kProductFontFlags);
    dialog.m_cf.rgbColors = 0x00000080;
    dialog.m_cf.nSizeMin = 0;
    dialog.m_cf.nSizeMax = 9;
    // At 96 dpi a height of -12 is 12 * 72 / 96 = 9 points, or 90 tenths. The second case picks
    // -16, which is 12 points, and the limit of 9 brings it back to -12.
    m_driver.ExpectFontDialog(MakeFont(u"Courier New", c.chosenHeight, FW_BOLD, 1), 0x00FF0000);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    LOGFONTW chosen{};
    dialog.GetCurrentFont(&chosen);
    // Comparing the whole record shows that the limit changes the height and leaves face, weight
    // and italic as chosen.
    EXPECT_TRUE(SameFont(chosen, MakeFont(u"Courier New", c.expectedHeight, FW_BOLD, 1)));
    EXPECT_EQ(dialog.GetFaceName(), u"Courier New");
    EXPECT_EQ(dialog.GetSize(), c.expectedTenths);
    EXPECT_EQ(dialog.GetColor(), 0x00FF0000u);
    EXPECT_TRUE(dialog.IsBold() && dialog.IsItalic());
  }
  // The request holds what the caller passed in, not the answer: the font is still Arial and the
  // colour the one set in m_cf.
  const FontDialogRequest& asked = m_driver.FontDialogs()[0];
  EXPECT_TRUE(SameFont(asked.font, record));
  EXPECT_EQ(asked.color, 0x00000080u);
  EXPECT_EQ(asked.flags, kProductFontFlags);
  EXPECT_EQ(asked.sizeMin, 0);
  EXPECT_EQ(asked.sizeMax, 9);
}

TEST_F(CommonDialogsTest, CancelledFontDialogKeepsTheCallersRecord) {
  LOGFONTW record = MakeFont(u"Arial", -13, FW_NORMAL, 0);
  // The request points at record itself, so a copy is needed to tell whether the dialog wrote to
  // it.
  const LOGFONTW before = record;
  CHOOSEFONTW request{};
  request.lStructSize = sizeof(request);
  request.lpLogFont = &record;
  request.Flags = kProductFontFlags;
  request.rgbColors = 0x00123456;
  m_driver.ExpectFontDialogCancel();
  EXPECT_FALSE(ChooseFontW(&request));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_TRUE(SameFont(record, before));
  EXPECT_EQ(request.rgbColors, 0x00123456u);
}

TEST_F(CommonDialogsTest, UnexpectedDialogsFailTheScriptAndAreCancelled) {
  CFileDialog file(TRUE);
  EXPECT_EQ(file.DoModal(), IDCANCEL);
  CFontDialog font;
  EXPECT_EQ(font.DoModal(), IDCANCEL);
  // Taking the report here leaves nothing for the check in TearDown, which would otherwise fail
  // this test for the two dialogs it opens on purpose.
  std::string report = m_driver.Finish();
  EXPECT_NE(report.find("unexpected file dialog"), std::string::npos) << report;
  EXPECT_NE(report.find("unexpected font dialog"), std::string::npos) << report;
}

// Without a script and without a display nobody can answer: the dialogs come back
// cancelled at once instead of waiting.
TEST(CommonDialogsWithoutScript, OffscreenDialogsAreCancelled) {
  // The test uses no fixture because a living driver would answer the dialogs. This also checks
  // that earlier tests left none behind.
  ASSERT_EQ(CScriptedDriver::Current(), nullptr);
  CFileDialog file(TRUE, u"nsf", u"names.nsf");
  EXPECT_EQ(file.DoModal(), IDCANCEL);
  EXPECT_EQ(file.GetPathName(), u"names.nsf");
  LOGFONTW record = MakeFont(u"Arial", -13, FW_NORMAL, 0);
  CFontDialog font(&record);
  EXPECT_EQ(font.DoModal(), IDCANCEL);
  EXPECT_TRUE(SameFont(font.m_lf, record));
}

}  // namespace

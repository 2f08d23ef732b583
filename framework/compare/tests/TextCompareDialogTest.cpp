// The side-by-side text dialog: alignment into blocks and the differences it steps to,
// the lines the panes show, and the dialog driven offscreen as a user drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "afxdriver.h"
#include "compare/diff/LineDiff.h"
#include "compare/dialogs/CompareDialogIds.h"
#include "compare/dialogs/DIFFList2.h"
#include "compare/dialogs/DIFFNTextDialog.h"
#include "compare/dialogs/DIFFRichEditCtrl.h"
#include "compare/dialogs/TextCompareFonts.h"
#include "compare/lines/PropertyLineList.h"
#include "compare/options/CompareOptions.h"
#include "core/hostui/HostUICallback.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/WideText.h"
#include "data_dir.h"
#include "DialogTestSupport.h"

namespace {

// Property lines of one side, written as the node data write them.
class Side {
 public:
  // The depth is set before the line is added because the list indents by its current depth, two
  // blanks per level: Property(1, "Field", "B") is stored as "  ##DIFFProperty<<Field>>B".
  Side& Property(int depth, const char* label, const char* value) {
    m_list.SetDepth(depth);
    m_list.AddLine((std::string(PROPERTY_LINE_MARKER) + label + LABEL_END_MARKER + value).c_str());
    return *this;
  }
  Side& Heading(const char* heading) {
    m_list.AddCentreLine((std::string(CENTRE_LINE_MARKER) + heading + LABEL_END_MARKER).c_str());
    return *this;
  }
  // Depth goes back to 0 so that blanks in the text itself are its whole indentation, which the
  // white-space test relies on.
  Side& Plain(const char* text) {
    m_list.SetDepth(0);
    m_list.AddLine(text);
    return *this;
  }
  // The pointer array is kept in the object because callers receive a bare pointer to its data. It
  // stays valid while this Side lives and until the next call to Lines, which replaces the array.
  const char* const* Lines() {
    m_pointers = m_list.HandOut();
    return m_pointers.data();
  }
  int32_t Count() const { return m_list.GetCount(); }

 private:
  // PropertyLineList moves its depth by single steps; SetDepth turns that into an absolute level.
  // Going from 2 to 0 lowers twice, and an equal depth does nothing.
  struct DepthList : PropertyLineList {
    void SetDepth(int depth) {
      while (GetDepth() < depth) RaiseDepth();
      while (GetDepth() > depth) LowerDepth();
    }
  } m_list;
  std::vector<const char*> m_pointers;
};

CDIFFList2 Aligned(Side& left, Side& right) {
  CDIFFList2 list;
  // Exact comparison makes leading blanks count, so lines that differ just in indentation align as
  // changed.
  list.AlignLines(left.Lines(), left.Count(), right.Lines(), right.Count(), WHITESPACE_EXACT);
  return list;
}

// Flattens the blocks into one list of line kinds in display order, so a test can state the whole
// alignment without caring where blocks begin.
std::vector<int> Kinds(const CDIFFList2& list) {
  std::vector<int> kinds;
  for (const auto& block : list.Blocks())
    for (const AlignedLine& line : block->lines) kinds.push_back(line.kind);
  return kinds;
}

TEST(AlignedBlocks, ChangedLinesPairUpAndTheLongerSidesSurplusStandsAlone) {
  Side left, right;
  left.Plain("same").Plain("left 1").Plain("left 2").Plain("left 3").Plain("end");
  right.Plain("same").Plain("right 1").Plain("end");
  const CDIFFList2 list = Aligned(left, right);
  // Three left lines face one right line between the equal ends: the first pair is changed and the
  // two left over stand on the left alone.
  EXPECT_EQ(Kinds(list), (std::vector<int>{ALIGNED_SAME, ALIGNED_CHANGED, ALIGNED_LEFT_ONLY, ALIGNED_LEFT_ONLY, ALIGNED_SAME}));
  // Plain lines without properties or headings gather in a single block, and its range covers the
  // changed line and the surplus together, 1 to 3 with both ends included.
  ASSERT_EQ(list.Blocks().size(), 1u);
  const AlignedBlock& block = *list.Blocks()[0];
  EXPECT_FALSE(block.identical);
  ASSERT_EQ(block.ranges.size(), 1u);
  EXPECT_EQ(block.ranges[0].first, 1);
  EXPECT_EQ(block.ranges[0].last, 3);
  // "left 2" has no partner, which the block marks with a null pointer on the right.
  EXPECT_EQ(block.lines[2].right, nullptr);
}

// A form with two fields; the second field's type differs.
void NestedForm(Side& side, const char* secondType) {
  side.Heading("Form")
      .Property(0, "Name", "Main")
      .Property(0, "Fields", "")
      .Property(1, "Field", "A")
      .Property(2, "Type", "Text")
      .Property(1, "Field", "B")
      .Property(2, "Type", secondType)
      .Property(0, "Other", "x");
}

TEST(AlignedBlocks, HidingIdenticalPropertiesKeepsTheHeadingsOfADifference) {
  Side left, right;
  NestedForm(left, "Number");
  NestedForm(right, "Text");
  CDIFFList2 list = Aligned(left, right);
  // The fill must begin with hiding turned on before IsShown is asked, since the answer depends on
  // that choice.
  list.BeginFill(true);
  std::vector<std::string> shown;
  for (const auto& block : list.Blocks())
    if (list.IsShown(*block)) shown.push_back(block->lines[0].left);
  // The only difference is the type of field B at depth 2. Its parents "Field" B and "Fields" and
  // the form heading stay although they are equal; "Name", field A with its type, and "Other" are
  // dropped.
  EXPECT_EQ(shown, (std::vector<std::string>{"##DIFFCentreLine<<Form>>", "##DIFFProperty<<Fields>>",
                                             "  ##DIFFProperty<<Field>>B", "    ##DIFFProperty<<Type>>Number"}));
}

// One block per line; the changed lines are given by their numbers.
CDIFFList2 ChangedAt(int lineCount, std::vector<int> changed) {
  Side left, right;
  for (int line = 0; line < lineCount; ++line) {
    const std::string label = "P" + std::to_string(line);
    // Labels are the same on both sides and unique within a side, so line n pairs with line n and
    // just its value can differ.
    const bool differs = std::find(changed.begin(), changed.end(), line) != changed.end();
    left.Property(0, label.c_str(), "old");
    right.Property(0, label.c_str(), differs ? "new" : "old");
  }
  return Aligned(left, right);
}

TEST(AlignedBlocks, DifferenceStops) {
  const struct {
    const char* what;
    int lines;
    std::vector<int> changed;
    // The line a step starts from, counted from 0; it may lie just past the last line, as 4 does
    // for four lines.
    int from;
    bool next;
    // The line the step must land on, or -1 if there is nothing to step to.
    int stop;
    bool atTop;
  } cases[] = {
      {"touching ranges: next stops on the first", 6, {2, 3}, 0, true, 2, false},
      {"touching ranges: not again on the second", 6, {2, 3}, 2, true, -1, false},
      {"touching ranges: prev from below stops on the last", 6, {2, 3}, 5, false, 3, false},
      {"touching ranges: prev not again on the first", 6, {2, 3}, 3, false, -1, false},
      {"a difference on line 1 is no next stop", 4, {1}, 0, true, -1, false},
      {"a difference on line 0 is at the top", 4, {0}, 0, true, -1, true},
      {"a difference ending on the last line is no prev stop", 4, {3}, 4, false, -1, false},
      {"identical lines have no stop", 4, {}, 0, true, -1, false},
  };
  for (const auto& c : cases) {
    const CDIFFList2 list = ChangedAt(c.lines, c.changed);
    EXPECT_EQ(list.HasDifferenceAtTop(), c.atTop) << c.what;
    EXPECT_EQ(c.next ? list.NextDifference(c.from) : list.PreviousDifference(c.from), c.stop) << c.what;
  }
}

TEST(PaneLines, LabelsValuesHeadingsAndRawLines) {
  const struct {
    const char* text;
    int kind;
    const char* shown;
    // The style follows the kind: 0 same, 1 changed, 2 left only, 3 right only. Headings add
    // PANE_BOLD_STYLE_OFFSET, so a heading on the right alone has 3 plus the offset.
    int style;
    // True just for a property line whose value is not blank. A value of two blanks still gets the
    // tab character in its text but no tab stop, and a value containing a second ">>" leaves the
    // line raw, marker included.
    bool tabStop;
  } cases[] = {
      {"    ##DIFFProperty<<Font>>Helv", ALIGNED_SAME, "    Font\tHelv\r\n", 0, true},
      {"  ##DIFFProperty<<Font>>  ", ALIGNED_CHANGED, "  Font\t  \r\n", 1, false},
      {"##DIFFProperty<<Formula>>a>>b", ALIGNED_LEFT_ONLY, "##DIFFProperty<<Formula>>a>>b\r\n", 2, false},
      {"##DIFFCentreLine<<Form>>", ALIGNED_RIGHT_ONLY, "Form\r\n", 3 + PANE_BOLD_STYLE_OFFSET, false},
      {"##DIFFCentreLine<<Unclosed", ALIGNED_SAME, "Unclosed\r\n", PANE_BOLD_STYLE_OFFSET, false},
      {"  plain text", ALIGNED_SAME, "  plain text\r\n", 0, false},
  };
  for (const auto& c : cases) {
    // The text and the kind are the whole input, so these cases need no window.
    const PaneLine line = MakePaneLine(c.text, c.kind);
    EXPECT_EQ(line.text, c.shown) << c.text;
    EXPECT_EQ(line.style, c.style) << c.text;
    EXPECT_EQ(line.valueTabStop, c.tabStop) << c.text;
  }
}

TEST(PaneLines, LongLinesAreCutAtAWholeCharacterAndKeepTheirLineEnd) {
  const std::string longLine(1500, 'x');
  // The limit applies to the text without its line end: 1500 characters are cut to
  // PANE_LINE_TEXT_MAX_BYTES and the two bytes of "\r\n" come on top.
  EXPECT_EQ(MakePaneLine(longLine.c_str(), ALIGNED_SAME).text, std::string(PANE_LINE_TEXT_MAX_BYTES, 'x') + "\r\n");

  // A character of several bytes that straddles the limit is left out whole.
  const CKRVString wide = FromWideString(u"\u65E5");
  // If the character took a single byte it could not straddle the limit, and the checks below
  // would prove nothing.
  ASSERT_GT(wide.GetLength(), 1u);
  // One byte is left before the limit, too little for the wide character, so the cut falls back to
  // the end of the prefix.
  const std::string prefix(PANE_LINE_TEXT_MAX_BYTES - 1, 'a');
  const std::string straddling = prefix + wide.GetText() + wide.GetText();
  EXPECT_EQ(MakePaneLine(straddling.c_str(), ALIGNED_SAME).text, prefix + "\r\n");
  // Here the wide character ends exactly on the limit and must be kept whole; just the "zzz"
  // behind it is cut.
  const std::string fitting = std::string(PANE_LINE_TEXT_MAX_BYTES - wide.GetLength(), 'a') + wide.GetText() + "zzz";
  EXPECT_EQ(MakePaneLine(fitting.c_str(), ALIGNED_SAME).text, fitting.substr(0, PANE_LINE_TEXT_MAX_BYTES) + "\r\n");
}

// The dialog on two sides, driven by a script; the dialog stays reachable for the script.
class TextCompareDialog : public rivov::testkit::PlatformTest {
 protected:
  // The dialog writes the user's choices into the shared compare options, so they are reset to
  // keep one test's choice out of the next.
  void SetUp() override { GetCompareOptions().Reset(); }
  void TearDown() override { EXPECT_EQ(m_driver.Finish(), ""); }

  // Runs the dialog modally and returns its result. The script is registered before DoModal,
  // because it runs inside that call; the host scope sends message boxes to the driver for the
  // same span.
  INT_PTR Run(Side& left, Side& right, CScriptedDriver::DialogScript script) {
    CKRVHostUIScope host(&BoxesThroughDriver);
    CDIFFNTextDialog dialog(left.Lines(), left.Count(), right.Lines(), right.Count(), CKRVString("Form: Main"),
                            CKRVString("Form: Main (2)"), CKRVString("Left Db"), CKRVString("Right Db"));
    // Set before DoModal so the script can reach the dialog, and cleared afterwards because the
    // dialog is a local object that ends with this function.
    m_dialog = &dialog;
    m_driver.ExpectDialog(IDD_DIFF_TEXT_COMPARE, std::move(script));
    const INT_PTR result = dialog.DoModal();
    m_dialog = nullptr;
    return result;
  }
  // Usable just from within a script, as m_dialog is null outside Run.
  sptr_t Send(UINT pane, unsigned int message, uptr_t wParam = 0, sptr_t lParam = 0) {
    return m_dialog->GetPane(pane).SendScintilla(message, wParam, lParam);
  }
  int Caret(UINT pane) { return m_dialog->GetPane(pane).CaretLine(); }
  // Reads the style of the first character of the line, which stands for the whole line.
  int StyleAtLine(UINT pane, int line) {
    return static_cast<int>(Send(pane, SCI_GETSTYLEAT, static_cast<uptr_t>(Send(pane, SCI_POSITIONFROMLINE, line))));
  }
  static std::string UiFonts() {
    CKRVString value;
    ReadIniString(COMPARE_SETTINGS_SECTION, COMPARE_UI_FONTS_KEY, &value);
    return value.GetText();
  }

  CScriptedDriver m_driver;
  // Not owned; it points to the local dialog of Run while that runs.
  CDIFFNTextDialog* m_dialog = nullptr;
};

TEST_F(TextCompareDialog, IdenticalListsOfferNoStepAndHideToEmptyPanes) {
  Side left, right;
  for (Side* side : {&left, &right}) side->Heading("Form").Property(0, "Name", "Main").Property(1, "Width", "12");
  const INT_PTR result = Run(left, right, [&](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_DIFF_LEFT_ITEM), u" Form: Main");
    EXPECT_EQ(d.Text(IDC_DIFF_RIGHT_SESSION), u" Right Db");
    EXPECT_FALSE(d.IsEnabled(IDC_DIFF_NEXT_DIFF));
    EXPECT_FALSE(d.IsEnabled(IDC_DIFF_PREV_DIFF));
    EXPECT_EQ(Caret(IDC_DIFF_LEFT_PANE), 0);
    // The panes show the text without markers, with a tab between label and value.
    EXPECT_EQ(d.Text(IDC_DIFF_LEFT_PANE), u"Form\r\nName\tMain\r\n  Width\t12\r\n");
    d.Check(IDC_DIFF_HIDE_IDENTICAL, 1);
    // Nothing differs, so even the heading has no difference to lead to and is hidden with the
    // rest.
    EXPECT_EQ(d.Text(IDC_DIFF_LEFT_PANE), u"");
    EXPECT_EQ(d.Text(IDC_DIFF_RIGHT_PANE), u"");
    EXPECT_EQ(m_dialog->GetBlocks().DisplayedLineCount(), 0);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  // The choice is kept in the options although the dialog was cancelled.
  EXPECT_TRUE(GetCompareOptions().m_displayFlags & DISPLAY_HIDE_IDENTICAL_PROPERTIES);
}

TEST_F(TextCompareDialog, ThreeLeftLinesAgainstOneFaceEmptyLinesInTheirStyles) {
  Side left, right;
  left.Heading("Form").Property(2, "Font", "Helv").Plain("left 1").Plain("left 2").Plain("left 3").Property(0, "End", "x");
  right.Heading("Form").Property(2, "Font", "Helv").Plain("right 1").Property(0, "End", "x");
  Run(left, right, [&](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_DIFF_LEFT_PANE), u"Form\r\n    Font\tHelv\r\nleft 1\r\nleft 2\r\nleft 3\r\nEnd\tx\r\n");
    EXPECT_EQ(d.Text(IDC_DIFF_RIGHT_PANE), u"Form\r\n    Font\tHelv\r\nright 1\r\n\r\n\r\nEnd\tx\r\n");
    EXPECT_EQ(Send(IDC_DIFF_LEFT_PANE, SCI_GETLINECOUNT), Send(IDC_DIFF_RIGHT_PANE, SCI_GETLINECOUNT));
    // Heading, changed, left-only and same lines; the value's tab stop on property lines.
    for (UINT pane : {IDC_DIFF_LEFT_PANE, IDC_DIFF_RIGHT_PANE}) {
      EXPECT_EQ(StyleAtLine(pane, 0), PANE_BOLD_STYLE_OFFSET);
      EXPECT_EQ(StyleAtLine(pane, 2), 1);
      EXPECT_EQ(StyleAtLine(pane, 5), 0);
      EXPECT_EQ(Send(pane, SCI_GETNEXTTABSTOP, 1, 0), m_dialog->GetPane(pane).GetValueTabStop());
      EXPECT_EQ(Send(pane, SCI_GETNEXTTABSTOP, 2, 0), 0);
    }
    // The value column moves with the pane's width, never past its usual place.
    CWnd* window = CWnd::FromHandle(d.Hwnd());
    // Stays 0 for the first, full-screen width, which has nothing to compare with; the second pass
    // then checks that the narrower window pulled the stop closer.
    sptr_t wider = 0;
    for (const int width : {GetSystemMetrics(SM_CXFULLSCREEN), TEXT_DIALOG_MIN_WIDTH}) {
      window->SetWindowPos(nullptr, 0, 0, width, 400, SWP_NOMOVE | SWP_NOZORDER);
      const sptr_t stop = Send(IDC_DIFF_RIGHT_PANE, SCI_GETNEXTTABSTOP, 1, 0);
      EXPECT_EQ(stop, m_dialog->GetPane(IDC_DIFF_RIGHT_PANE).GetValueTabStop());
      EXPECT_LE(stop, PANE_VALUE_TAB_STOP);
      if (wider) EXPECT_LT(stop, wider) << "nearer in a narrower pane";
      wider = stop;
    }
    EXPECT_EQ(StyleAtLine(IDC_DIFF_LEFT_PANE, 3), 2);
    // Style 2 marks lines on the left alone, shown in green.
    EXPECT_EQ(Send(IDC_DIFF_LEFT_PANE, SCI_STYLEGETFORE, 2), 0x008000);
    // The first difference is shown at once; there is none after or before it.
    EXPECT_EQ(Caret(IDC_DIFF_LEFT_PANE), 2);
    EXPECT_EQ(Caret(IDC_DIFF_RIGHT_PANE), 2);
    // The changed line and the two surplus lines after it form one difference, so there is no
    // further stop.
    EXPECT_FALSE(d.IsEnabled(IDC_DIFF_NEXT_DIFF));
    EXPECT_FALSE(d.IsEnabled(IDC_DIFF_PREV_DIFF));
    EXPECT_TRUE(d.Screenshot(ScreenshotPath("text_compare.png")));
    d.Click(IDCANCEL);
  });
}

TEST_F(TextCompareDialog, StepsThroughDifferencesWithButtonsMenusAndCoupledScrolling) {
  Side left, right;
  for (int line = 0; line < 200; ++line) {
    const std::string label = "P" + std::to_string(line);
    const bool changed = line == 3 || line == 4 || line == 6 || line == 150;
    left.Property(0, label.c_str(), "old");
    right.Property(0, label.c_str(), changed ? "new" : "old");
  }
  Run(left, right, [&](CDialogHandle& d) {
    EXPECT_EQ(Caret(IDC_DIFF_LEFT_PANE), 3);
    EXPECT_FALSE(d.IsEnabled(IDC_DIFF_PREV_DIFF));
    d.Click(IDC_DIFF_NEXT_DIFF);  // 4 touches 3: no stop of its own
    EXPECT_EQ(Caret(IDC_DIFF_LEFT_PANE), 6);
    EXPECT_EQ(Caret(IDC_DIFF_RIGHT_PANE), 6);
    d.Click(IDC_DIFF_NEXT_DIFF);
    EXPECT_EQ(Caret(IDC_DIFF_LEFT_PANE), 150);
    // The target line is shown with two lines of context above it, 150 - 2 = 148, and the other
    // pane must scroll to the same place.
    EXPECT_EQ(Send(IDC_DIFF_LEFT_PANE, SCI_GETFIRSTVISIBLELINE), 148);
    EXPECT_EQ(Send(IDC_DIFF_RIGHT_PANE, SCI_GETFIRSTVISIBLELINE), 148);
    EXPECT_FALSE(d.IsEnabled(IDC_DIFF_NEXT_DIFF));
    d.Click(IDC_DIFF_PREV_DIFF);
    EXPECT_EQ(Caret(IDC_DIFF_LEFT_PANE), 6);
    d.Click(IDC_DIFF_PREV_DIFF);  // coming from below, the run 3-4 stops on 4 only
    EXPECT_EQ(Caret(IDC_DIFF_LEFT_PANE), 4);

    // The context menu's commands reach the dialog.
    m_driver.ExpectMenu(ID_DIFF_CONTEXT_NEXT_DIFF);
    d.RightClick(d.Item(IDC_DIFF_RIGHT_PANE), POINT{20, 20});
    EXPECT_EQ(Caret(IDC_DIFF_LEFT_PANE), 6);

    // The wheel over one pane scrolls both.
    d.Wheel(d.Item(IDC_DIFF_LEFT_PANE), -WHEEL_DELTA * 4);
    const sptr_t first = Send(IDC_DIFF_LEFT_PANE, SCI_GETFIRSTVISIBLELINE);
    // Without this check two panes that had both stayed at the top would pass the comparison
    // below.
    EXPECT_GT(first, 0);
    EXPECT_EQ(Send(IDC_DIFF_RIGHT_PANE, SCI_GETFIRSTVISIBLELINE), first);
    d.Click(IDCANCEL);
  });
}

TEST_F(TextCompareDialog, WhiteSpaceChoiceRebuildsTheAlignment) {
  Side left, right;
  left.Property(0, "Name", "Main").Plain("    indented").Property(0, "End", "x");
  right.Property(0, "Name", "Main").Plain("indented").Property(0, "End", "x");
  Run(left, right, [&](CDialogHandle& d) {
    CMenu* menu = m_dialog->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->GetMenuState(ID_DIFF_WHITESPACE_NONE, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(StyleAtLine(IDC_DIFF_LEFT_PANE, 1), 1);
    d.ChooseMenuCommand(ID_DIFF_WHITESPACE_LEADING);
    EXPECT_EQ(GetCompareOptions().m_whitespace, WHITESPACE_SETTING_LEADING);
    EXPECT_TRUE(menu->GetMenuState(ID_DIFF_WHITESPACE_LEADING, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(menu->GetMenuState(ID_DIFF_WHITESPACE_NONE, MF_BYCOMMAND) & MF_CHECKED);
    // The line has turned from changed to same without reopening the dialog, and with it the one
    // difference is gone.
    EXPECT_EQ(StyleAtLine(IDC_DIFF_LEFT_PANE, 1), 0);
    EXPECT_FALSE(d.IsEnabled(IDC_DIFF_NEXT_DIFF));
    d.Click(IDCANCEL);
  });
}

TEST_F(TextCompareDialog, FontsRoundTripAndAColourOutsideThePaletteComesBackBlack) {
  // Four records of five fields each. In the first, the 3 gives bold and italic and the 12 is the
  // size; in the second, the 4 is the colour index that the test later expects to find as 0.
  const std::string stored =
      "48;Courier New;3;2;12;34;Arial;0;4;9;0;Times New Roman;4;1;10;49;Verdana;8;0;11;";
  // The value must be stored before Run, so that the dialog finds it when it loads its fonts.
  ASSERT_EQ(WriteIniString(COMPARE_SETTINGS_SECTION, COMPARE_UI_FONTS_KEY, CKRVString(stored.c_str())), NOERROR);
  Side left, right;
  left.Property(0, "Name", "old");
  right.Property(0, "Name", "new");
  Run(left, right, [&](CDialogHandle& d) {
    const FontRecord& normal = m_dialog->GetFonts()[TEXT_FONT_NORMAL];
    EXPECT_EQ(std::u16string(normal.LogFont.lfFaceName), u"Courier New");
    EXPECT_EQ(normal.LogFont.lfWeight, FW_BOLD);
    EXPECT_TRUE(normal.LogFont.lfItalic);
    EXPECT_EQ(Send(IDC_DIFF_LEFT_PANE, SCI_STYLEGETBOLD, 0), 1);
    EXPECT_EQ(Send(IDC_DIFF_LEFT_PANE, SCI_STYLEGETSIZE, 0), 12);

    // The current font is handed back unchanged, so the colour is the one thing this choice
    // alters.
    LOGFONTW chosen = m_dialog->GetFonts()[TEXT_FONT_DIFFERENCE].LogFont;
    m_driver.ExpectFontDialog(chosen, RGB(1, 2, 3));
    d.ChooseMenuCommand(ID_DIFF_FONT_DIFFERENCE);
    EXPECT_EQ(Send(IDC_DIFF_LEFT_PANE, SCI_STYLEGETFORE, 1), RGB(1, 2, 3));
    d.Click(IDCANCEL);
  });
  // Every field comes back as stored but the difference colour, which has no index.
  EXPECT_EQ(UiFonts(), "48;Courier New;3;2;12;34;Arial;0;0;9;0;Times New Roman;4;1;10;49;Verdana;8;0;11;");

  // A second dialog loads what the first one saved: index 0, which is black.
  Run(left, right, [&](CDialogHandle& d) {
    EXPECT_EQ(m_dialog->GetFonts()[TEXT_FONT_DIFFERENCE].Color, 0u);
    EXPECT_EQ(Send(IDC_DIFF_LEFT_PANE, SCI_STYLEGETFORE, 1), 0);
    // Restoring the defaults forgets the stored value; closing writes the defaults.
    m_driver.ExpectBox(IDYES, u"Restore font properties back to defaults?");
    d.ChooseMenuCommand(ID_DIFF_FONT_RESTORE);
    // The stored value is gone right after the command, while the open dialog already uses the
    // default red for differences.
    EXPECT_EQ(UiFonts(), "");
    EXPECT_EQ(m_dialog->GetFonts()[TEXT_FONT_DIFFERENCE].Color, 0x0000FFu);
    EXPECT_EQ(Send(IDC_DIFF_LEFT_PANE, SCI_STYLEGETFORE, 1), 0x0000FF);
    d.Click(IDCANCEL);
  });
  TextCompareFonts defaults;
  DefaultTextCompareFonts(defaults);
  TextCompareFonts loaded;
  LoadTextCompareFonts(loaded);
  // Loading after the close must give the default colours for every font record.
  for (int record = 0; record < TEXT_FONT_COUNT; ++record) EXPECT_EQ(loaded[record].Color, defaults[record].Color);
}

TEST_F(TextCompareDialog, EscapeInAPaneClosesTheDialog) {
  Side left, right;
  left.Property(0, "Name", "old");
  right.Property(0, "Name", "new");
  // The script clicks nothing, so the key pressed in the pane has to end the modal dialog by
  // itself, with the same result as Cancel.
  EXPECT_EQ(Run(left, right, [](CDialogHandle& d) { d.PressKey(IDC_DIFF_LEFT_PANE, VK_ESCAPE); }), IDCANCEL);
}

}  // namespace

// The main window's opening and closing: a fresh user's view of it, the start element in
// either view, the saved placement taken or ignored, every setting written at closing and
// read back at the next opening, and the font dialog, its Cancel and the default fonts.
#include "core/controls/DialogUtilities.h"
#include "MainWindowFixture.h"
#include "nolva/messages/NolvaMessageIds.h"

namespace {

// Gives the tests three forms, created in SetUp before any window opens, and keeps their note ids.
// The expected counts rest on them: three rows in the list, and five items in the tree, where the
// root and the forms item are added. Another form here would change both.
class MainWindowTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    Configure(Configuration({{NOLVA_ITEM_WATCH_LINKED, std::string("No")}}));
    m_order = Form("Order");
    m_invoice = Form("Invoice");
    m_customer = Form("Customer");
  }
  NOTEID m_order = 0, m_invoice = 0, m_customer = 0;
};

TEST_F(MainWindowTest, AFreshUserSeesTheListWithTheDefaults) {
  // Open returns after the window has been left through Exit, so what the script sees is the live
  // window, and the settings read after the call are those written at closing.
  Open([&](CDialogHandle& d, CNOLVANMainDialog& window) {
    EXPECT_TRUE(d.IsVisible(IDC_NOLVA_ELEMENT_LIST));
    EXPECT_FALSE(d.IsVisible(IDC_NOLVA_ELEMENT_TREE));
    EXPECT_EQ(d.Text(IDC_NOLVA_CAPTION), u"Orders / Local");
    EXPECT_EQ(Names(d).size(), 3u);
    // Tooltips on, linked elements hidden, case not ignored, no removal command, list view.
    EXPECT_TRUE(Checked(d, ID_NOLVA_TOOLTIPS));
    EXPECT_TRUE(Checked(d, ID_NOLVA_HIDE_LINKED));
    EXPECT_TRUE(d.IsEnabled(IDC_NOLVA_ELEMENT_LIST));
    EXPECT_FALSE(Checked(d, ID_NOLVA_IGNORE_CASE));
    EXPECT_FALSE(Checked(d, ID_NOLVA_CATEGORIZED_VIEW));
    // Checked is false for a missing command as well as an unchecked one, so absence needs
    // MenuState itself: -1 is a command the menu lacks, 0 one that is there, unchecked and not
    // greyed.
    EXPECT_EQ(MenuState(d, ID_NOLVA_REMOVE_ITEMS), -1);
    EXPECT_TRUE(window.Settings().ignoreAccents);
    EXPECT_FALSE(window.Settings().useNameAsAlias);
    // Every column but Language sized to its title; sorted by Type.
    for (int column = 0; column < ELEMENT_COLUMN_COUNT; ++column) {
      // Both sides are truth values, so one line asks for a width above zero in the shown columns
      // and for exactly zero in Language.
      EXPECT_EQ(d.ColumnWidth(IDC_NOLVA_ELEMENT_LIST, column) > 0, column != ELEMENT_COLUMN_LANGUAGE) << column;
      EXPECT_EQ(Checked(d, NOLVA_COLUMN_COMMANDS[column]), column != ELEMENT_COLUMN_LANGUAGE) << column;
    }
    EXPECT_EQ(window.List().SortColumn(), ELEMENT_COLUMN_TYPE);
    // A COLORREF holds blue in its high colour byte and red in its low one: 0x00FF0000 is pure
    // blue, and 0x00287F7F has red 7F, green 7F and blue 28.
    const COLORREF colours[] = {0x00000000, 0x00FF0000, 0x00287F7F};
    for (int record = 0; record < ELEMENT_FONT_COUNT; ++record) {
      EXPECT_EQ(window.Settings().fonts[record].Color, colours[record]);
      // A negative height is the character height in pixels: 9 points at 96 dpi are 9 * 96 / 72 =
      // 12.
      EXPECT_EQ(window.Settings().fonts[record].LogFont.lfHeight, -12);
      EXPECT_EQ(window.Settings().fonts[record].LogFont.lfWeight, FW_NORMAL);
    }
    EXPECT_TRUE(d.OverlappingControls().empty());
    EXPECT_TRUE(d.Screenshot(Shot("nolva-main-list.png")));
    // Switching to the tree comes last, after the list has been checked and captured; it is also
    // what makes the tree view key read 1 after closing.
    d.ChooseMenuCommand(ID_NOLVA_CATEGORIZED_VIEW);
    window.Tree().Expand(window.Tree().GetChildItem(window.Tree().Root()), TVE_EXPAND);
    EXPECT_TRUE(d.Screenshot(Shot("nolva-main-tree.png")));
  });
  // Every key is written at closing.
  EXPECT_EQ(Setting(NOLVA_KEY_TOOLTIPS), "1");
  EXPECT_EQ(Setting(NOLVA_KEY_HIDE_LINKED), "1");
  EXPECT_EQ(Setting(NOLVA_KEY_IGNORE_ACCENTS), "1");
  EXPECT_EQ(Setting(NOLVA_KEY_IGNORE_CASE), "0");
  EXPECT_EQ(Setting(NOLVA_KEY_USE_NAME), "0");
  // Hidden columns are saved by index, and Language, the last of nine, is number 8.
  EXPECT_EQ(Setting(NOLVA_KEY_HIDDEN_COLUMNS), "8");
  EXPECT_EQ(Setting(NOLVA_KEY_COLUMN_ORDER), "0,1,2,3,4,5,6,7,8");
  // Compares the last two characters, so the final width must be a bare 0; a width of 10 would end
  // in "10" and fail.
  EXPECT_EQ(Setting(NOLVA_KEY_COLUMN_WIDTHS).substr(Setting(NOLVA_KEY_COLUMN_WIDTHS).size() - 2), ",0");
  // Three records of five fields, in the order normal, modified, linked. The third field holds the
  // style (1 bold, 2 italic, 8 strikeout) and the fifth the size in points, here 9 for the height
  // of -12 seen above.
  EXPECT_EQ(Setting(NOLVA_KEY_UI_FONTS), "48;Helv;0;0;9;48;Helv;0;4;9;48;Helv;0;16;9;");
  EXPECT_EQ(ReadIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_TREE_VIEW), 1);
}

// At the first opening every shown column is as wide as its texts and title, together
// within the list, where a comment too long for it is what gives way; the widths the user
// then sets are kept.
TEST_F(MainWindowTest, AtTheFirstOpeningTheColumnsShowTheirTextsWithinTheList) {
  // A comment of 200 letters is wider than the list, which forces the opening to shorten a column.
  CheckedOut(m_order, std::string(200, 'c').c_str());
  int userType = 0;
  Open([&](CDialogHandle& d, CNOLVANMainDialog& window) {
    CNOLVAListCtrl& list = window.List();
    CRect client;
    list.GetClientRect(&client);
    int total = 0;
    std::vector<int> widths;
    for (int column = 0; column < ELEMENT_COLUMN_COUNT; ++column)
      total += widths.emplace_back(list.GetColumnWidth(column));
    EXPECT_LE(total, client.Width());
    EXPECT_EQ(widths[ELEMENT_COLUMN_LANGUAGE], 0);
    // Stops before Language, which is hidden at width 0. It is also the last column, and the
    // header autosize stretches a last column over the space left instead of measuring it.
    for (int column = 0; column < ELEMENT_COLUMN_LANGUAGE; ++column) {
      // Lets the control work out the full width, the larger of the title and the widest text, as
      // the yardstick for the width the window chose.
      list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
      const int whole = list.GetColumnWidth(column);
      // Puts the opening width back, since the drag below is checked against it: the Type column
      // must end 40 pixels wider than it was at opening.
      list.SetColumnWidth(column, widths[static_cast<size_t>(column)]);
      if (column == ELEMENT_COLUMN_COMMENT) EXPECT_LT(widths[static_cast<size_t>(column)], whole);
      else EXPECT_EQ(widths[static_cast<size_t>(column)], whole) << column;
    }
    ASSERT_TRUE(d.DragDivider(IDC_NOLVA_ELEMENT_LIST, ELEMENT_COLUMN_TYPE, 40));
    userType = list.GetColumnWidth(ELEMENT_COLUMN_TYPE);
    EXPECT_EQ(userType, widths[ELEMENT_COLUMN_TYPE] + 40);
  });
  // A second window over the saved widths: it must take the user's width and not fit the column to
  // its texts again.
  Open([&](CDialogHandle&, CNOLVANMainDialog& window) {
    EXPECT_EQ(window.List().GetColumnWidth(ELEMENT_COLUMN_TYPE), userType);
  });
}

// No label of the tree is cut, also one drawn in a wider font than the others.
TEST_F(MainWindowTest, TheTreeShowsWholeLabelsInTheirOwnFonts) {
  // The second record differs from the others in style 1 and size 11 against 9, so a label
  // measured in the common font would come out too narrow. It is set before Open because the
  // window reads its fonts when it opens.
  Set(NOLVA_KEY_UI_FONTS, "34;Arial;0;0;9;34;Arial;1;4;11;34;Arial;0;16;9;");  // Modified: bold, larger
  Set(NOLVA_KEY_TREE_VIEW, "1");
  CheckedOut(m_customer);
  Edit(m_customer, "changed");
  Open([&](CDialogHandle&, CNOLVANMainDialog& window) {
    CNOLVAUITree& tree = window.Tree();
    HDC dc = ::GetDC(tree.GetSafeHwnd());
    int labels = 0;
    for (HTREEITEM item = tree.Root(); item; item = tree.NextInPreOrder(item)) {
      // Expands the parents and scrolls to the item; GetItemRect fails for an item that is not
      // visible, and the assertion below would end the walk.
      tree.EnsureVisible(item);
      const ANOLVAUITreeNode* node = tree.NodeOf(item);
      // Items without a node have no element label to build, so their own text is measured.
      const std::u16string label = node ? ElementNodeLabel(*node) : std::u16string(tree.GetItemText(item).GetString());
      HFONT font = CreateFontIndirectW(&window.Settings().fonts[ElementRowFont(tree.RowOf(item))].LogFont);
      HGDIOBJ before = SelectObject(dc, font);
      SIZE drawn{};
      GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &drawn);
      // The old font goes back into the device context first, because a font must not be deleted
      // while it is selected.
      SelectObject(dc, before);
      DeleteObject(font);
      CRect rect;
      // TRUE asks for the rectangle of the text alone; the whole line would be wide enough for
      // nearly any label and prove nothing.
      ASSERT_TRUE(tree.GetItemRect(item, &rect, TRUE));
      EXPECT_GE(rect.Width(), drawn.cx) << FromWideString(label).GetText();
      ++labels;
    }
    ::ReleaseDC(tree.GetSafeHwnd(), dc);
    EXPECT_EQ(labels, 5);  // the root, the forms and three elements
  });
}

TEST_F(MainWindowTest, TheStartElementIsSelectedInEitherView) {
  Open([&](CDialogHandle& d, CNOLVANMainDialog&) { EXPECT_EQ(SelectedNames(d), std::vector<std::string>{"Invoice"}); },
       m_invoice);
  // Set after the first opening, not before: closing that window writes this key too and would
  // replace the value.
  Set(NOLVA_KEY_TREE_VIEW, "1");
  Open(
      [&](CDialogHandle& d, CNOLVANMainDialog& window) {
        EXPECT_TRUE(d.IsVisible(IDC_NOLVA_ELEMENT_TREE));
        EXPECT_TRUE(Checked(d, ID_NOLVA_CATEGORIZED_VIEW));
        std::vector<NOTEID> checked;
        // The tree marks the start element with a check instead of a selection. Items without a
        // row, such as the root, are passed over, and comparing the whole vector shows that no
        // other element is checked.
        for (HTREEITEM item = window.Tree().Root(); item; item = window.Tree().NextInPreOrder(item))
          if (window.Tree().RowOf(item) && window.Tree().GetCheck(item))
            checked.push_back(window.Tree().RowOf(item)->noteId);
        EXPECT_EQ(checked, std::vector<NOTEID>{m_customer});
      },
      m_customer);
}

TEST_F(MainWindowTest, TheSavedPlacementIsTakenOnlyWhenItParsesAndLiesOnTheScreen) {
  struct Case {
    const char* saved;
    bool taken;
    bool maximised;
  };
  // The numbers are top, left, bottom, right and the maximised flag: "10,20,300,400,1" means top
  // 10, left 20, bottom 300, right 400, maximised. In "300,400,10,20,0" the bottom lies above the
  // top.
  const Case cases[] = {
      {"10,20,300,400,1", true, true},
      {"10,20,300,400,0", true, false},
      {"-5000,-5000,-4000,-4000,0", false, false},  // off the virtual screen
      {"10,20,300", false, false},                  // too few numbers
      {"300,400,10,20,0", false, false},            // a negative size
  };
  for (const Case& c : cases) {
    // Set again for each case, since the window opened for the case before saved its own placement
    // at closing.
    Set(WINDOW_PLACEMENT_KEY, c.saved);
    Open([&](CDialogHandle& d, CNOLVANMainDialog&) {
      WINDOWPLACEMENT placement{};
      placement.length = sizeof placement;
      ASSERT_TRUE(GetWindowPlacement(d.Hwnd(), &placement));
      // The normal position is the restored rectangle even while the window is maximised, so one
      // comparison serves both accepted cases.
      const RECT& normal = placement.rcNormalPosition;
      // The right edge keeps the window's smallest width.
      const bool at = normal.left == 20 && normal.top == 10 && normal.right >= 400 && normal.bottom == 300;
      EXPECT_EQ(at, c.taken) << c.saved;
      EXPECT_EQ(placement.showCmd == SW_SHOWMAXIMIZED, c.maximised) << c.saved;
      EXPECT_FALSE(GetWindowLongPtrW(d.Hwnd(), GWL_STYLE) & WS_MINIMIZEBOX);
    });
  }
}

TEST_F(MainWindowTest, EverySettingWrittenAtClosingIsReadBackAtTheNextOpening) {
  LOGFONTW chosen{};
  chosen.lfHeight = -16;
  chosen.lfWeight = FW_BOLD;
  // Eight characters are the seven of the name and its closing zero.
  std::copy_n(u"Courier", 8, chosen.lfFaceName);
  // Each command turns a default round: tooltips off, case ignored, linked elements shown, Alias
  // hidden, Language shown. A setting that was not saved would therefore show its default at the
  // next opening and fail.
  Open([&](CDialogHandle& d, CNOLVANMainDialog&) {
    d.ChooseMenuCommand(ID_NOLVA_TOOLTIPS);
    d.ChooseMenuCommand(ID_NOLVA_IGNORE_CASE);
    d.ChooseMenuCommand(ID_NOLVA_HIDE_LINKED);
    d.ChooseMenuCommand(NOLVA_COLUMN_COMMANDS[ELEMENT_COLUMN_ALIAS]);
    d.ChooseMenuCommand(NOLVA_COLUMN_COMMANDS[ELEMENT_COLUMN_LANGUAGE]);
    // Moves the title 400 pixels to the left, far enough to displace column 0 from the front; the
    // next opening checks just that, not the full order.
    d.DragColumnTitle(IDC_NOLVA_ELEMENT_LIST, ELEMENT_COLUMN_OWNER, -400);
    // The expected answer is queued before the command, because the font dialog is modal and runs
    // inside it.
    m_driver.ExpectFontDialog(chosen, RGB(255, 0, 0));
    d.ChooseMenuCommand(ID_NOLVA_MODIFIED_FONT);
    MoveWindow(d.Hwnd(), 30, 40, 700, 500, TRUE);
  });
  Open([&](CDialogHandle& d, CNOLVANMainDialog& window) {
    EXPECT_FALSE(Checked(d, ID_NOLVA_TOOLTIPS));
    EXPECT_TRUE(Checked(d, ID_NOLVA_IGNORE_CASE));
    EXPECT_FALSE(Checked(d, ID_NOLVA_HIDE_LINKED));
    EXPECT_FALSE(Checked(d, NOLVA_COLUMN_COMMANDS[ELEMENT_COLUMN_ALIAS]));
    EXPECT_TRUE(Checked(d, NOLVA_COLUMN_COMMANDS[ELEMENT_COLUMN_LANGUAGE]));
    EXPECT_EQ(d.ColumnWidth(IDC_NOLVA_ELEMENT_LIST, ELEMENT_COLUMN_ALIAS), 0);
    EXPECT_GT(d.ColumnWidth(IDC_NOLVA_ELEMENT_LIST, ELEMENT_COLUMN_LANGUAGE), 0);
    EXPECT_NE(d.ColumnOrder(IDC_NOLVA_ELEMENT_LIST).front(), 0);
    const FontRecord& modified = window.Settings().fonts[ELEMENT_FONT_MODIFIED];
    EXPECT_EQ(std::u16string(modified.LogFont.lfFaceName), u"Courier");
    EXPECT_EQ(modified.LogFont.lfWeight, FW_BOLD);
    EXPECT_EQ(modified.Color, RGB(255, 0, 0));
    RECT rect{};
    GetWindowRect(d.Hwnd(), &rect);
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.top, 40);
  });
  // Alias, column 1, is now the single hidden one; Language's 8 has left the list.
  EXPECT_EQ(Setting(NOLVA_KEY_HIDDEN_COLUMNS), "1");
}

TEST_F(MainWindowTest, TheFontDialogOffersZeroToNinePointsAndCancelKeepsTheRecord) {
  Open([&](CDialogHandle& d, CNOLVANMainDialog& window) {
    // A copy, not a reference, so that the check after Cancel compares with the state before the
    // dialog.
    const FontRecord before = window.Settings().fonts[ELEMENT_FONT_LINKED];
    m_driver.ExpectFontDialogCancel();
    d.ChooseMenuCommand(ID_NOLVA_LINKED_FONT);
    // Asserted, not just expected, because back() on an empty vector is undefined.
    ASSERT_EQ(m_driver.FontDialogs().size(), 1u);
    const FontDialogRequest& request = m_driver.FontDialogs().back();
    EXPECT_EQ(request.flags, 0x01812141u);
    EXPECT_EQ(request.sizeMin, 0);
    EXPECT_EQ(request.sizeMax, 9);
    EXPECT_EQ(request.color, before.Color);
    EXPECT_EQ(request.owner, d.Hwnd());
    EXPECT_EQ(window.Settings().fonts[ELEMENT_FONT_LINKED].Color, before.Color);
  });
}

TEST_F(MainWindowTest, RestoreDefaultFontsEmptiesTheKeyWhenTheUserAgrees) {
  Set(NOLVA_KEY_UI_FONTS, "34;Courier;1;2;14;34;Courier;3;4;12;34;Courier;0;5;10;");
  Open([&](CDialogHandle& d, CNOLVANMainDialog& window) {
    EXPECT_EQ(std::u16string(window.Settings().fonts[ELEMENT_FONT_NORMAL].LogFont.lfFaceName), u"Courier");
    EXPECT_EQ(window.Settings().fonts[ELEMENT_FONT_NORMAL].LogFont.lfWeight, FW_BOLD);
    // One No is queued for the first of the two questions; the second finds no queued answer and
    // goes through as agreed.
    m_answers.push_back(HUI_RESULT_NO);
    d.ChooseMenuCommand(ID_NOLVA_RESTORE_FONTS);
    EXPECT_EQ(window.Settings().fonts[ELEMENT_FONT_NORMAL].LogFont.lfWeight, FW_BOLD);
    // After No both the record in the window and the saved text stay; the ten characters compared
    // are "34;Courier".
    EXPECT_EQ(Setting(NOLVA_KEY_UI_FONTS).substr(0, 10), "34;Courier");
    d.ChooseMenuCommand(ID_NOLVA_RESTORE_FONTS);
    EXPECT_EQ(Setting(NOLVA_KEY_UI_FONTS), "<none>");  // empty
    // The defaults apply to the open window at once, without a new opening.
    EXPECT_EQ(window.Settings().fonts[ELEMENT_FONT_NORMAL].LogFont.lfWeight, FW_NORMAL);
    EXPECT_EQ(window.Settings().fonts[ELEMENT_FONT_MODIFIED].Color, 0x00FF0000u);
  });
  EXPECT_EQ(Asked(MSG_NOLVA_RESTORE_FONTS_ASK), 2);
}

// Needs no session or window, as it calls the parser directly. Three records of five fields make
// fifteen; ten or sixteen are refused, and a missing last semicolon is accepted.
TEST(MainWindowFontText, FifteenFieldsOrNothing) {
  struct Case {
    const char* text;
    bool taken;
  };
  const Case cases[] = {
      {"34;Arial;2;1;12;34;Arial;0;2;10;18;Courier;8;3;9;", true},
      {"34;Arial;2;1;12;34;Arial;0;2;10;18;Courier;8;3;9", true},  // no closing ";"
      {"34;Arial;2;1;12;34;Arial;0;2;10;", false},                 // two records
      {"34;Arial;2;1;12;34;Arial;0;2;10;18;Courier;8;3;9;7;", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // New settings for each case, so that a refused text can be seen to leave the default colour,
    // even when its first two records were well formed.
    MainWindowSettings settings;
    EXPECT_EQ(ParseUIFonts(c.text, settings.fonts), c.taken) << c.text;
    if (!c.taken) {
      EXPECT_EQ(settings.fonts[ELEMENT_FONT_MODIFIED].Color, NOLVA_DEFAULT_FONT_COLOURS[ELEMENT_FONT_MODIFIED]);
      continue;
    }
    EXPECT_EQ(std::u16string(settings.fonts[ELEMENT_FONT_LINKED].LogFont.lfFaceName), u"Courier");
    // Style 8 in the third record is strikeout, and style 2 in the first is italic.
    EXPECT_EQ(settings.fonts[ELEMENT_FONT_LINKED].LogFont.lfStrikeOut, 1);
    EXPECT_EQ(settings.fonts[ELEMENT_FONT_NORMAL].LogFont.lfItalic, 1);
    // Made again from the records, the text is the one read (with its closing ";").
    EXPECT_EQ(std::string(FormatUIFonts(settings.fonts).GetText()),
              "34;Arial;2;1;12;34;Arial;0;2;10;18;Courier;8;3;9;");
  }
}

}  // namespace

// The main window's commands over a controlled database: check out, undo and grab with no,
// one and two elements selected; check in, delete, recover and make version; history and
// the comparison with the previous version; the check-out comment; the views kept across a
// switch and a refresh; the selection commands and keys; a column hidden from the header's
// popup; and removing every source-control item, which needs the grab right.
#include <filesystem>

#include "CompositeRecordBuilder.h"
#include "compare/maindialog/MainDialogIds.h"
#include "core/items/SourceControlItemNames.h"
#include "design/indexviews/IndexViews.h"
#include "directory_fixture.h"
#include "engine/config/NOLVAConfigInfo.h"
#include "engine/dialogs/NolvaEngineDialogIds.h"
#include "engine/log/LogItems.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/state/OwnerItems.h"
#include "MainWindowFixture.h"
#include "nolva/dialogs/NolvaDialogIds.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "richtext/records/HotspotLayout.h"

namespace {

// Runs the main window's commands against a controlled database of three forms and reads the
// outcome back from the notes, the log, the recorded messages and the settings. SetUp configures
// the database and makes the forms, and Hold gives a form a known holder before the window opens.
// A test then acts inside the callback passed to Open and checks what was stored once Open has
// returned. Expected dialogs, menus and answers are queued before the step that needs them,
// because they are met while that step is still running.
class MainCommandsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    Configure(Configuration({{NOLVA_ITEM_WATCH_LINKED, std::string("No")}}));
    // Id() depends on this order: Customer is 0, Invoice 1, Order 2. A braced list is evaluated
    // left to right, so the forms are also created in it.
    m_ids = {Form("Customer"), Form("Invoice"), Form("Order")};
  }
  // The element held by `user` (nobody for null): its state items gone, then checked out.
  void Hold(NOTEID id, const char* user) {
    // The state is cleared first, so nothing is left of an earlier holder when a test calls this
    // repeatedly on one form. With a null user the work ends here and the form belongs to nobody.
    RemoveStateItemsCallback(m_orders, id, ANN);
    if (!user) return;
    // The check-out is made as the current user, so the fixture becomes the holder for that call
    // and then Ann again, whom the window's commands are expected to act for.
    SwitchTo(user);
    CheckedOut(id);
    SwitchTo(ANN);
  }
  std::string Owner(NOTEID id) { return Text(id, CHECK_OUT_OWNER_ITEM); }
  // Whatever is not Customer or Invoice gives index 2, so this is for the three forms of SetUp
  // only. A form that a test adds, such as Address, has to be reached by the NOTEID that Form
  // returned.
  NOTEID Id(const std::string& name) const { return m_ids[name == "Customer" ? 0 : name == "Invoice" ? 1 : 2]; }

  // A subform reference to `name` in the element's "$Body".
  void AddSubformReference(NOTEID id, const std::string& name) {
    const std::string bytes =
        composite_test::Records({composite_test::Paragraph(), composite_test::HotspotBegin(HOTSPOT_SUBFORM, 0, name),
                                 composite_test::HotspotEnd()});
    // The base class is named because plain Open here is the one that runs the window with a
    // callback; this one opens a note by its id.
    CINAPNoteHandle note(OperationsFixture::Open(id), true);
    // The 5 is the length of "$Body" and must follow the name if it changes. The value's length
    // comes from size(), as binary records may contain zero bytes.
    ASSERT_EQ(ItemAppend(note.handle, 0, "$Body", 5, TYPE_COMPOSITE, bytes.data(), static_cast<uint32_t>(bytes.size())),
              NOERROR);
    ASSERT_EQ(NoteSave(note.handle, 0), NOERROR);
  }

  // The titles of the suite's index views in the database.
  std::vector<std::string> IndexViews() {
    std::vector<std::string> titles;
    // The callback captures nothing, so that it can be passed as a plain function pointer; it
    // reaches `titles` through the `out` argument, which is the &titles given after it.
    // SEARCH_SUMMARY is what supplies the summary that $TITLE is read from.
    DbSearch(
        m_orders, NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_DESIGN, nullptr,
        [](void* out, const SEARCH_MATCH* match, const void* summary) -> STATUS {
          char title[64] = {};
          // The order matters: deleted notes and those without a summary drop out before the title
          // is read, and the title is read before its first character is tested. "($KRVDesign)" is
          // collected, while a view titled "All Orders" would not be.
          if (!(match->ID & NOTEID_DELETED_FLAG) && summary &&
              SummaryValueGetText(summary, "$TITLE", title, sizeof title) && title[0] == '(')
            static_cast<std::vector<std::string>*>(out)->push_back(title);
          return NOERROR;
        },
        &titles, nullptr);
    return titles;
  }

  std::vector<NOTEID> m_ids;  // Customer, Invoice, Order
};

// Each row sets all three forms to the same holder, runs one command on a selection and then
// compares all three owners, so a command that touches an unselected form fails too. For example,
// grabbing "Order" when Bob holds everything must leave Order with Ann, Customer and Invoice with
// Bob, and one comment dialog shown.
TEST_F(MainCommandsTest, CheckOutUndoAndGrabOnNoneOneAndTwoElements) {
  struct Case {
    UINT command;
    const char* holder;  // of every element before
    std::vector<std::string> selected;
    const char* after;  // the selected elements' owner after
    // Two selected elements still count 1, since one comment is asked for the whole selection.
    size_t commentDialogs;
  };
  // In the rows with an empty selection `after` is not compared with anything; there the check is
  // that every form keeps its holder.
  const Case cases[] = {
      {ID_NOLVA_CHECK_OUT, nullptr, {}, "", 0},
      {ID_NOLVA_CHECK_OUT, nullptr, {"Invoice"}, ANN, 1},
      {ID_NOLVA_CHECK_OUT, nullptr, {"Invoice", "Order"}, ANN, 1},
      {ID_NOLVA_UNDO_CHECK_OUT, ANN, {}, ANN, 0},
      {ID_NOLVA_UNDO_CHECK_OUT, ANN, {"Customer"}, "", 0},
      {ID_NOLVA_UNDO_CHECK_OUT, ANN, {"Customer", "Order"}, "", 0},
      {ID_NOLVA_GRAB, BOB, {}, BOB, 0},
      {ID_NOLVA_GRAB, BOB, {"Order"}, ANN, 1},
      {ID_NOLVA_GRAB, BOB, {"Invoice", "Order"}, ANN, 1},
  };
  for (const Case& c : cases) {
    for (NOTEID id : m_ids) Hold(id, c.holder);
    // Cleared for each row so that the count below belongs to this row alone. m_lines is left to
    // accumulate, because it must stay empty through all rows.
    m_captions.clear();
    Open([&](CDialogHandle& d, CNOLVANMainDialog&) {
      SelectNames(d, c.selected);
      EXPECT_EQ(SelectedNames(d).size(), c.selected.size());
      d.ChooseMenuCommand(c.command);
      // The selection survives the refresh that ends the command.
      EXPECT_EQ(SelectedNames(d).size(), c.selected.size());
    });
    const std::string label = std::to_string(c.command) + " on " + std::to_string(c.selected.size());
    EXPECT_EQ(m_captions.size(), c.commentDialogs) << label;
    for (const std::string& name : {std::string("Customer"), std::string("Invoice"), std::string("Order")}) {
      const bool selected = std::find(c.selected.begin(), c.selected.end(), name) != c.selected.end();
      // A form that was not selected must still have its starting owner, which reads as "" when
      // nobody held it.
      EXPECT_EQ(Owner(Id(name)), selected ? c.after : (c.holder ? c.holder : "")) << label << ": " << name;
    }
    // front() is reached only when the check fails, and then m_lines has at least one entry.
    EXPECT_TRUE(m_lines.empty()) << label << ": " << m_lines.front().second;
  }
}

TEST_F(MainCommandsTest, CheckInDeleteRecoverAndMakeVersion) {
  Hold(Id("Invoice"), ANN);
  Hold(Id("Order"), ANN);
  Edit(Id("Invoice"), "changed");
  Open([&](CDialogHandle& d, CNOLVANMainDialog&) {
    // The " *" marks a held element that was changed; it has to disappear once the change is
    // checked in.
    EXPECT_EQ(Names(d)[static_cast<size_t>(RowOf(d, "Invoice"))], "Invoice *");
    SelectNames(d, {"Invoice"});
    // Answers the comment dialog of the check-in; the same text is looked for in the log's history
    // entry at the end.
    m_dialogs.push_back({HUI_RESULT_OK, "checked in"});
    d.ChooseMenuCommand(ID_NOLVA_CHECK_IN);
    EXPECT_EQ(Names(d)[static_cast<size_t>(RowOf(d, "Invoice"))], "Invoice");
    SelectNames(d, {"Order"});
    d.ChooseMenuCommand(ID_NOLVA_DELETE);
    EXPECT_EQ(RowOf(d, "Order"), -1);
    // Registered before the command, as the dialog runs inside ChooseMenuCommand. Row 0 is the
    // deleted Order, the only deletion in the log.
    m_driver.ExpectDialog(IDD_NOLVA_RECOVER, [](CDialogHandle& recover) {
      recover.ClickCell(IDC_NOLVA_LIST, 0, 0);
      recover.Click(IDOK);
    });
    d.ChooseMenuCommand(ID_NOLVA_RECOVER);
    // RowOf gives -1 for an absent element, so this asks only that Order is back, not where it is
    // listed.
    EXPECT_GE(RowOf(d, "Order"), 0);
    m_driver.ExpectDialog(IDD_NOLVA_VERSION, [](CDialogHandle& version) {
      version.Type(IDC_NOLVA_VERSION_LABEL, u"V1");
      version.Click(IDOK);
    });
    d.ChooseMenuCommand(ID_NOLVA_MAKE_VERSION);
  });
  EXPECT_EQ(Owner(Id("Invoice")), "");
  const std::vector<NOTEID> history = LogEntries(NOLVA_LOG_HISTORY);
  ASSERT_FALSE(history.empty());
  EXPECT_EQ(LogText(history.front(), LOG_ITEM_COMMENT), "checked in");
  EXPECT_EQ(LogEntries(NOLVA_LOG_DELETE).size(), 1u);
  EXPECT_FALSE(LogEntries(NOLVA_LOG_LABEL).empty());
  for (const auto& [level, line] : m_lines) ADD_FAILURE() << level << ": " << line;
}

// Sets up the three cases the comparison tells apart: Customer is held by nobody, Invoice is held
// but unchanged, and Order is held with a logged version that differs from its present content.
TEST_F(MainCommandsTest, HistoryByMenuAndDoubleClickAndTheComparisonWithThePrevious) {
  Hold(Id("Invoice"), ANN);
  Hold(Id("Order"), ANN);
  Edit(Id("Order"), "logged");
  CKRVString comment;
  // Without this option the check-in would release Order, and the comparison would then end in the
  // "not checked out" message as it does for Customer.
  uint32_t options = CHECK_IN_KEEP_CHECKED_OUT;
  ASSERT_EQ(Engine().CheckInNote(m_orders, Id("Order"), &comment, nullptr, &options, nullptr), 0u);
  Edit(Id("Order"), "current");
  Open([&](CDialogHandle& d, CNOLVANMainDialog&) {
    const auto closeHistory = [](CDialogHandle& history) { history.Click(IDCANCEL); };
    SelectNames(d, {"Order"});
    m_driver.ExpectDialog(IDD_NOLVA_HISTORY, closeHistory);
    d.ChooseMenuCommand(ID_NOLVA_HISTORY);
    // Queued a second time because the double click opens the history again.
    m_driver.ExpectDialog(IDD_NOLVA_HISTORY, closeHistory);
    d.DoubleClickCell(IDC_NOLVA_ELEMENT_LIST, RowOf(d, "Order"), ELEMENT_COLUMN_NAME);
    // Nobody holds Customer; Invoice is unchanged; Order changed since its check-in.
    SelectNames(d, {"Customer"});
    // No dialog is expected here or for Invoice: both end in a message, counted after the window
    // has closed.
    d.ChooseMenuCommand(ID_NOLVA_COMPARE_PREVIOUS);
    SelectNames(d, {"Invoice"});
    d.ChooseMenuCommand(ID_NOLVA_COMPARE_PREVIOUS);
    SelectNames(d, {"Order"});
    m_driver.ExpectDialog(IDD_DIFF_MAIN, [](CDialogHandle& compare) { compare.Click(IDOK); });
    d.ChooseMenuCommand(ID_NOLVA_COMPARE_PREVIOUS);
  });
  EXPECT_EQ(Asked(MSG_NOLVA_NOT_CHECKED_OUT, "Customer"), 1);
  EXPECT_EQ(Asked(MSG_NOLVA_NOT_DIFFERENT), 1);
}

TEST_F(MainCommandsTest, TheCheckOutCommentIsShownAndChangedOnEverySelectedElement) {
  Hold(Id("Invoice"), ANN);
  Hold(Id("Order"), ANN);
  Open([&](CDialogHandle& d, CNOLVANMainDialog&) {
    SelectNames(d, {"Invoice", "Order"});
    // One answer for two elements: the dialog is shown once and its text goes to both.
    m_dialogs.push_back({HUI_RESULT_OK, "both reviewed"});
    d.ChooseMenuCommand(ID_NOLVA_CHECK_OUT_COMMENT);
    EXPECT_EQ(SelectedNames(d).size(), 2u);
  });
  EXPECT_EQ(Text(Id("Invoice"), CHECK_OUT_COMMENT_ITEM), "both reviewed");
  EXPECT_EQ(Text(Id("Order"), CHECK_OUT_COMMENT_ITEM), "both reviewed");
}

TEST_F(MainCommandsTest, TheViewsKeepTheSelectionAcrossASwitchAndARefresh) {
  Open([&](CDialogHandle& d, CNOLVANMainDialog& window) {
    SelectNames(d, {"Invoice", "Order"});
    // The command is a toggle: this one shows the tree, and the second one further down returns to
    // the list, which is why the saved setting ends as 0.
    d.ChooseMenuCommand(ID_NOLVA_CATEGORIZED_VIEW);
    CNOLVAUITree& tree = window.Tree();
    std::vector<std::string> checked;
    // Items that stand for a kind have no row and are skipped before their check state is asked
    // for. The walk goes in display order, so the comparison also covers the order of the names.
    for (HTREEITEM item = tree.Root(); item; item = tree.NextInPreOrder(item))
      if (tree.RowOf(item) && tree.GetCheck(item)) checked.push_back(FromWideString(tree.RowOf(item)->name).GetText());
    EXPECT_EQ(checked, (std::vector<std::string>{"Invoice", "Order"}));
    // The caret element and the expanded kind survive a refresh.
    HTREEITEM forms = tree.GetChildItem(tree.Root());
    HTREEITEM customer = tree.GetChildItem(forms);
    tree.SelectItem(customer);
    d.ChooseMenuCommand(ID_NOLVA_REFRESH);
    // Handles are fetched again rather than kept across the refresh, and the selected element is
    // recognised by its note id.
    forms = tree.GetChildItem(tree.Root());
    EXPECT_TRUE(d.TreeExpanded(IDC_NOLVA_ELEMENT_TREE, forms));
    // Guards the dereference on the next line. Inside this callback a failed ASSERT leaves only
    // the callback, so the checks after Open still run.
    ASSERT_NE(tree.RowOf(tree.GetSelectedItem()), nullptr);
    EXPECT_EQ(tree.RowOf(tree.GetSelectedItem())->noteId, Id("Customer"));
    EXPECT_EQ(GetFocus(), tree.GetSafeHwnd());
    d.ChooseMenuCommand(ID_NOLVA_CATEGORIZED_VIEW);
    EXPECT_EQ(SelectedNames(d), (std::vector<std::string>{"Invoice", "Order"}));
    // A refresh in the list keeps the selection, the focused row and the focus.
    const int focused = d.FocusedRow(IDC_NOLVA_ELEMENT_LIST);
    d.ChooseMenuCommand(ID_NOLVA_REFRESH);
    EXPECT_EQ(SelectedNames(d), (std::vector<std::string>{"Invoice", "Order"}));
    EXPECT_EQ(d.FocusedRow(IDC_NOLVA_ELEMENT_LIST), focused);
    EXPECT_EQ(GetFocus(), d.Item(IDC_NOLVA_ELEMENT_LIST));
  });
  EXPECT_EQ(ReadIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_TREE_VIEW), 0);
}

TEST_F(MainCommandsTest, BothReportsAreWrittenFromTheWindow) {
  std::filesystem::copy_file(REPORT_TEMPLATE_FILE, data_dir_.File("vezezed.izi"));
  // Made before the window opens so that the change report has V1 to start from.
  ASSERT_EQ(Engine().MakeVersion(m_orders, CKRVString("V1"), CKRVString("first"), 0, 0), 0u);
  Hold(Id("Invoice"), ANN);
  Open([&](CDialogHandle& d, CNOLVANMainDialog&) {
    m_driver.ExpectDialog(IDD_NOLVA_REPORT, [&](CDialogHandle& report) {
      report.Type(IDC_NOLVA_REPORT_PATH, u"reports.nsf");
      // Nested because the title is asked while the report dialog handles its OK. It is asked only
      // for a new database, so the second report, which goes to the same file, expects no such
      // dialog.
      m_driver.ExpectDialog(IDD_NOLVA_NEW_DB, [](CDialogHandle& title) { title.Click(IDOK); });
      report.Click(IDOK);
    });
    d.ChooseMenuCommand(ID_NOLVA_CHECKOUT_REPORT);
    m_driver.ExpectDialog(IDD_NOLVA_CHANGE_REPORT, [](CDialogHandle& change) {
      EXPECT_EQ(change.Text(IDC_NOLVA_REPORT_PATH), u"reports.nsf");  // the last report's database
      change.SelectText(IDC_NOLVA_REPORT_UP_TO, u"Current");
      change.SelectText(IDC_NOLVA_REPORT_FROM, u"V1");
      change.Click(IDOK);
    });
    d.ChooseMenuCommand(ID_NOLVA_CHANGE_REPORT);
  });
  // The two messages differ by whether the report's database had to be created: the check-out
  // report makes reports.nsf and the change report adds to it.
  EXPECT_EQ(Asked(MSG_NOLVA_REPORT_CREATED_NEW, "reports.nsf"), 1);
  EXPECT_EQ(Asked(MSG_NOLVA_REPORT_CREATED, "reports.nsf"), 1);
  for (const auto& [level, line] : m_lines) ADD_FAILURE() << level << ": " << line;
}

TEST_F(MainCommandsTest, ARefreshKeepsTheListsTopRow) {
  // With the three forms of SetUp this gives 43 elements, meant to be more than the list can show
  // at once.
  for (int extra = 0; extra < 40; ++extra) Form("Extra " + std::to_string(extra));
  Open([&](CDialogHandle& d, CNOLVANMainDialog& window) {
    window.List().EnsureVisible(RowCount(d) - 1, FALSE);
    const int top = window.List().GetTopIndex();
    // If the list were not scrolled, a refresh that jumps back to the first row would pass
    // unnoticed.
    ASSERT_GT(top, 0);
    d.ChooseMenuCommand(ID_NOLVA_REFRESH);
    EXPECT_EQ(window.List().GetTopIndex(), top);
  });
}

TEST_F(MainCommandsTest, SelectAllDependenciesCtrlThenADeleteAndHideColumn) {
  // The "U" flag makes Address a subform, so it is listed under another type than Order and
  // follows it when the dependencies are selected. It is also the fourth element in the counts
  // below.
  Form("Address", {{"$Flags", std::string("U")}});
  AddSubformReference(Id("Order"), "Address");
  Hold(Id("Invoice"), ANN);
  Open([&](CDialogHandle& d, CNOLVANMainDialog& window) {
    d.ChooseMenuCommand(ID_NOLVA_SELECT_ALL);
    EXPECT_EQ(SelectedNames(d).size(), 4u);
    SelectNames(d, {"Order"});
    d.ChooseMenuCommand(ID_NOLVA_SELECT_DEPENDENCIES);
    EXPECT_EQ(SelectedNames(d), (std::vector<std::string>{"Order", "Address"}));  // sorted by type
    // A alone selects nothing more; Ctrl then A selects every row.
    SelectNames(d, {"Invoice"});
    d.PressKey(IDC_NOLVA_ELEMENT_LIST, 'A');
    EXPECT_EQ(SelectedNames(d).size(), 1u);
    d.PressKey(IDC_NOLVA_ELEMENT_LIST, VK_CONTROL);
    d.PressKey(IDC_NOLVA_ELEMENT_LIST, 'A');
    EXPECT_EQ(SelectedNames(d).size(), 4u);
    // Delete removes the selection through the session: Invoice only, as only it is held.
    SelectNames(d, {"Invoice"});
    d.PressKey(IDC_NOLVA_ELEMENT_LIST, VK_DELETE);
    EXPECT_EQ(RowOf(d, "Invoice"), -1);
    // "Hide Column" of the header's popup hides the column under the click.
    RECT header{};
    GetWindowRect(window.List().Header().GetSafeHwnd(), &header);
    RECT owner{};
    window.List().Header().GetItemRect(ELEMENT_COLUMN_OWNER, &owner);
    // The header's rectangle is in screen coordinates and the column's is relative to the header,
    // so they are added. With the header at 100 and the column from 200 to 300, x is 100 + 250 =
    // 350. The 3 keeps the point just inside the header's top edge.
    const POINT at{header.left + (owner.left + owner.right) / 2, header.top + 3};
    m_driver.ExpectMenu(ID_NOLVA_HIDE_COLUMN);
    // The message names the list as the window clicked, so only the point says that the click was
    // on the header and on which column.
    SendMessage(d.Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(d.Item(IDC_NOLVA_ELEMENT_LIST)),
                MAKELPARAM(at.x, at.y));
    d.Wait(50);  // the chosen command is posted
    // A hidden column keeps its index and has width 0.
    EXPECT_EQ(d.ColumnWidth(IDC_NOLVA_ELEMENT_LIST, ELEMENT_COLUMN_OWNER), 0);
    EXPECT_FALSE(Checked(d, NOLVA_COLUMN_COMMANDS[ELEMENT_COLUMN_OWNER]));
  });
  EXPECT_FALSE(Exists(Id("Invoice")));
}

TEST_F(MainCommandsTest, ClientInfoWithAChangeClosesTheWindowAndTheSessionChecksAgain) {
  AddressBookFixture book;
  book.Add("Location", {{"Name", {"Office"}}});
  // The part before the comma has to match both the Location document's name and the ending of the
  // NOLVAConfigDbOffice setting below.
  ASSERT_EQ(EnvironmentSetText("LOCATION", "Office,CN=Ann Lee/O=Acme"), NOERROR);
  Set("NOLVAConfigDbOffice", "config.nsf");
  m_answers = {HUI_RESULT_NO};  // source control stays off for the location now disabled
  const int openings = Open([&](CDialogHandle& d, CNOLVANMainDialog&) {
    m_driver.ExpectDialog(IDD_NOLVA_CLIENT_INFO, [](CDialogHandle& info) {
      info.ClickCell(IDC_NOLVA_CLIENT_LOCATIONS, 0, 1);
      info.Select(IDC_NOLVA_CLIENT_EDIT_COMBO, 2);  // "Nolva! is disabled for this location."
      info.PressKey(IDC_NOLVA_CLIENT_EDIT_COMBO, VK_RETURN);
      info.Click(IDC_NOLVA_CLIENT_APPLY);
      info.Click(IDOK);
    });
    d.ChooseMenuCommand(ID_NOLVA_CLIENT_INFO);
  });
  // The window is opened once only: after the change the session asks about the disabled location,
  // and the answer No keeps it from opening again.
  EXPECT_EQ(openings, 1);
  EXPECT_EQ(Asked(MSG_NOLVA_LOCATION_DISABLED_ASK), 1);
}

TEST_F(MainCommandsTest, RemovalNeedsTheGrabRightAndThenLeavesNoStateAndNoIndexViews) {
  Set(NOLVA_KEY_ENABLE_REMOVAL, "1");
  Hold(Id("Invoice"), BOB);
  Hold(Id("Order"), ANN);
  NOTEID designView = 0, dataView = 0;
  // Both index views are made to exist beforehand so that the removal has something to delete; the
  // design view's id is kept to tell the old view from a new one.
  ASSERT_EQ(FindDesignView(m_orders, &designView, 0), 0u);
  ASSERT_EQ(FindDataView(m_orders, &dataView), 0u);
  // Only Bob may grab: Ann is refused and everything stays.
  Configure(Configuration({{NOLVA_ITEM_WATCH_LINKED, std::string("No")},
                           {NOLVA_AUTH_ITEMS[NOLVA_ACTION_GRAB], std::vector<std::string>{BOB}}}));
  Open([&](CDialogHandle& d, CNOLVANMainDialog&) { d.ChooseMenuCommand(ID_NOLVA_REMOVE_ITEMS); });
  EXPECT_TRUE(Logged(HUI_LEVEL_ERROR, Message(MSG_NOLVA_NOT_AUTHORIZED)));
  EXPECT_EQ(Owner(Id("Invoice")), BOB);
  // A refused removal must leave the setting at 1, so that the command is still offered in the
  // second round.
  EXPECT_EQ(ReadIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_ENABLE_REMOVAL), 1);

  // Everyone may grab: every state item and both index views go, and the command with them.
  Configure(Configuration({{NOLVA_ITEM_WATCH_LINKED, std::string("No")},
                           {NOLVA_AUTH_ITEMS[NOLVA_ACTION_GRAB], std::vector<std::string>{}}}));
  // Drops the refusal logged in the first round, which would otherwise fail the check for an empty
  // log below.
  m_lines.clear();
  Open([&](CDialogHandle& d, CNOLVANMainDialog&) {
    EXPECT_EQ(MenuState(d, ID_NOLVA_REMOVE_ITEMS), 0);
    d.ChooseMenuCommand(ID_NOLVA_REMOVE_ITEMS);
  });
  for (const auto& [level, line] : m_lines) ADD_FAILURE() << level << ": " << line;
  for (NOTEID id : m_ids) EXPECT_TRUE(StateItems(id).empty()) << id;
  // The data view is gone; the design view was made anew by the refresh that followed.
  EXPECT_EQ(IndexViews(), (std::vector<std::string>{"($KRVDesign)"}));
  NOTEID view = 0;
  // FIND_VIEW_NO_CREATE makes this a pure lookup, so the view found is the one the window left and
  // not one made by the test.
  EXPECT_EQ(FindDesignView(m_orders, &view, FIND_VIEW_NO_CREATE), 0u);
  // A different id shows that the old design view was really deleted and not just left in place.
  EXPECT_NE(view, designView);
  // State 0 above means present and enabled, while -1 means the menu no longer has the command.
  Open([&](CDialogHandle& d, CNOLVANMainDialog&) { EXPECT_EQ(MenuState(d, ID_NOLVA_REMOVE_ITEMS), -1); });
}

}  // namespace

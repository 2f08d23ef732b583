// The main window's commands over real databases, chosen from the menu bar as a user
// does: opening libraries and databases (directly, from the recent lists, the used
// libraries, the inheriting databases), copy and paste, the dependency scan, the
// design-refresh prohibition, unlinking, synchronising, the copy-history log, comparing
// two elements, and the clipboard emptied at Exit.
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "compare/maindialog/MainDialogIds.h"
#include "core/opendb/OpenFileDialog.h"
#include "core/settings/SuiteSettings.h"
#include "engine/copy/Clipboard.h"
#include "engine/dialogs/HolbDialogIds.h"
#include "holb/ASearchDialog.h"
#include "winbase.h"

namespace {

using Texts = std::vector<std::string>;

// Each test body is a script that Run executes while the modal window is open; what follows Run
// sees the state left after Exit. A command that asks something waits for its dialog or box, so
// the answers are queued with the driver beforehand, in the order of the questions. Results are
// read from the panes' counts, from the log, and from the databases and the clipboard through
// separate handles. Notes a test needs are added before Run, so that the window finds them when it
// opens the files.
class MainCommandsTest : public MainWindowFixture {
 protected:
  // The open-database dialog answered with a file of the data directory.
  void ExpectOpenDialog(const std::u16string& file) {
    // The answer runs when the dialog opens, after this method has returned, so the file name is
    // captured by value. One call answers one dialog.
    m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [file](CDialogHandle& open) {
      open.Type(IDC_KRV_OPEN_FILE_NAME, file);
      open.Click(IDOK);
    });
  }
  // The server dialog answered with this machine.
  void ExpectLocalServer() {
    m_driver.ExpectDialog(IDD_HOLB_CHOOSE_SERVER, [](CDialogHandle& server) {
      server.Type(IDC_HOLB_SERVER_COMBO, u"Local");
      server.Click(IDOK);
    });
  }
  // The focused pane decides what some commands work on: Copy is enabled with the Library pane
  // focused and not with the Database pane.
  static void Focus(CDialogHandle& d, UINT pane) { ::SetFocus(d.Item(pane)); }
  // Searches the rows of the list box, whose item data is the node, and not the tree as Find does.
  // Only a node that has a row is found, so the pane must be expanded first.
  static int IndexOf(AHolbrineTree& pane, const std::string& text) {
    for (int index = 0; index < pane.GetCount(); ++index)
      if (NodeText(reinterpret_cast<ATreeNode*>(pane.GetItemData(index))) == text) return index;
    return -1;
  }
  static void Caret(AHolbrineTree& pane, const std::string& text) { pane.SetCaretIndex(IndexOf(pane, text), TRUE); }
  // A text item of the named form of a database.
  std::string FormItem(const char* path, const char* form, const char* item) {
    // A handle of its own reads what is stored, whatever the window shows. EXPECT is used because
    // ASSERT returns without a value and does not compile in a function that returns a string.
    DBHANDLE db = NULLHANDLE;
    EXPECT_EQ(DbOpenByPath(path, &db), NOERROR);
    std::string value = "<no form>";
    for (NOTEID id : NotesOf(db, NOTE_CLASS_FORM))
      if (Text(db, id, FIELD_TITLE) == form) value = Text(db, id, item);
    DbClose(db);
    return value;
  }
  // Returns 0 also when the clipboard cannot be opened or listed. The listing is tried only after
  // a successful open, as || stops at the first failure.
  static size_t ClipboardNotes() {
    CINAPDbHandle clipboard;
    std::vector<NOTEID> ids;
    if (OpenClipboard(false, &clipboard) != NOERROR || ListClipboardNotes(clipboard.handle, &ids) != NOERROR) return 0;
    return ids.size();
  }
};

TEST_F(MainCommandsTest, OpeningLibrariesAndDatabases) {
  Run("orders.nsf", [&](CDialogHandle& d, CHOLBNMainDialog& window) {
    // The second pass is the duplicate: it must log the refusal and leave the count at 1.
    for (int time = 0; time < 2; ++time) {
      ExpectOpenDialog(u"stdlib.ntf");
      EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_OPEN_LIBRARY));
    }
    EXPECT_EQ(window.GetLibraryPane().GetDatabaseCount(), 1u);
    EXPECT_TRUE(LogHas(window, "A library with this name is already open."));
    ExpectOpenDialog(u"orders.nsf");
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_OPEN_DATABASE));
    EXPECT_EQ(window.GetDatabasePane().GetDatabaseCount(), 1u);
    // The text begins in the middle of the quoted path, so the folder of the test's data does not
    // matter.
    EXPECT_TRUE(LogHas(window, "orders.nsf' is already open."));
  });
}

// The filter kept by the window comes back in the dialog; Clear Filter ends it.
TEST_F(MainCommandsTest, FilterAndClearFilter) {
  Run(nullptr, [&](CDialogHandle& d, CHOLBNMainDialog& window) {
    window.GetLibraryPane().OpenDatabase("stdlib.ntf", false, false);
    m_driver.ExpectDialog(IDD_HOLB_FILTER, [](CDialogHandle& filter) {
      filter.Type(IDC_HOLB_FILTER_FIRST_TERM, u"Invoice");
      filter.Click(IDOK);
    });
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_FILTER));
    EXPECT_EQ(window.CommandCheck(HOLB_CMD_FILTER), 1);
    EXPECT_TRUE(LogHas(window, "Finished Searching"));
    // This dialog is cancelled: it must show the term kept from the first one and leave the filter
    // in force for Clear Filter to end.
    m_driver.ExpectDialog(IDD_HOLB_FILTER, [](CDialogHandle& filter) {
      EXPECT_EQ(filter.Text(IDC_HOLB_FILTER_FIRST_TERM), u"Invoice");
      filter.Click(IDCANCEL);
    });
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_FILTER));
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_CLEAR_FILTER));
    EXPECT_EQ(window.CommandCheck(HOLB_CMD_FILTER), 0);
    EXPECT_FALSE(window.IsCommandEnabled(HOLB_CMD_CLEAR_FILTER));
  });
}

// A recent entry that fails is reported; the Database list drops it, the Library list
// keeps it.
TEST_F(MainCommandsTest, RecentFilesThatFail) {
  const std::string file = DataFile(SUITE_INI_FILE_NAME);
  const std::u16string profile(file.begin(), file.end());
  WritePrivateProfileStringW(u"HolbrineRecentDatabases", u"file1", u"missing.nsf", profile.c_str());
  WritePrivateProfileStringW(u"HolbrineRecentDatabases", u"file2", u"orders.nsf", profile.c_str());
  WritePrivateProfileStringW(u"HolbrineRecentLibraries", u"file1", u"gone.ntf", profile.c_str());
  Run(nullptr, [&](CDialogHandle& d, CHOLBNMainDialog& window) {
    // The command's id stands for the first entry. Once missing.nsf has failed and been dropped,
    // orders.nsf moves from second to first place, so the same id opens it the next time.
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_RECENT_DATABASE));
    EXPECT_TRUE(LogHas(window, "opening database 'missing.nsf'."));
    CRecentFileList& databases = *window.GetDatabasePane().GetRecentFileList();
    EXPECT_EQ(std::u16string(databases[0].GetString()), u"orders.nsf");
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_RECENT_DATABASE));
    EXPECT_EQ(window.GetDatabasePane().GetDatabaseCount(), 1u);

    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_RECENT_LIBRARY));
    EXPECT_TRUE(LogHas(window, "opening database 'gone.ntf'."));
    EXPECT_EQ(std::u16string((*window.GetLibraryPane().GetRecentFileList())[0].GetString()), u"gone.ntf");
  });
}

// The menu's Paste asks about inheritance, Ctrl then V does not; Exit empties the clipboard.
TEST_F(MainCommandsTest, CopyAndPaste) {
  Run("orders.nsf", [&](CDialogHandle& d, CHOLBNMainDialog& window) {
    window.GetLibraryPane().OpenDatabase("stdlib.ntf", false, false);
    SelectOnly(window.GetLibraryPane(), {"Invoice"});
    Focus(d, IDC_HOLB_LIBRARY_PANE);
    EXPECT_FALSE(window.IsCommandEnabled(HOLB_CMD_PASTE));
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_COPY));
    EXPECT_EQ(ClipboardNotes(), 1u);
    SelectOnly(window.GetDatabasePane(), {"Orders (Local)"});
    Caret(window.GetDatabasePane(), "Orders (Local)");
    Focus(d, IDC_HOLB_DATABASE_PANE);
    // inheritOnCopy is on, yet the menu's Paste still asks. No leaves the pasted Invoice without
    // $Class, which is checked after Run.
    m_driver.ExpectBox(IDNO, u"would you like 'Form Invoice' to inherit its design from library 'StdLib'?");
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_PASTE));
    EXPECT_TRUE(LogHas(window, "Copying elements..."));

    SelectOnly(window.GetLibraryPane(), {"Address"});
    Focus(d, IDC_HOLB_LIBRARY_PANE);
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_COPY));
    Focus(d, IDC_HOLB_DATABASE_PANE);
    // No box is queued for the keys, so this paste must go through without a question, and Address
    // must end with the $Class StdLib.
    d.PressKey(IDC_HOLB_DATABASE_PANE, VK_CONTROL);
    d.PressKey(IDC_HOLB_DATABASE_PANE, 'V');
  });
  EXPECT_EQ(FormItem("orders.nsf", "Invoice", "$Class"), "<none>");
  EXPECT_EQ(FormItem("orders.nsf", "Address", "$Class"), "StdLib");
  EXPECT_EQ(ClipboardNotes(), 0u);
}

// A drag from the Library pane onto the database copies with what the element depends on.
TEST_F(MainCommandsTest, DropCopiesWithDependencies) {
  Run("orders.nsf", [&](CDialogHandle& d, CHOLBNMainDialog& window) {
    ALibraryView& library = window.GetLibraryPane();
    library.OpenDatabase("stdlib.ntf", false, false);
    // Address is not selected, so finding it in the target afterwards shows that the drag followed
    // the subform reference of Order Form.
    SelectOnly(library, {"Order Form"});
    CRect from, to;
    library.GetItemRect(IndexOf(library, "Order Form"), &from);
    window.GetDatabasePane().GetItemRect(IndexOf(window.GetDatabasePane(), "Orders (Local)"), &to);
    EXPECT_TRUE(d.Drag(library.m_hWnd, from.CenterPoint(), window.GetDatabasePane().m_hWnd, to.CenterPoint()));
    // Without the wait the script could reach Exit before that command has run.
    d.Wait(50);  // the drop command is posted
  });
  EXPECT_EQ(FormItem("orders.nsf", "Order Form", "$Class"), "StdLib");
  EXPECT_EQ(FormItem("orders.nsf", "Address", "$Class"), "StdLib");
}

// The scan counts what the database misses and copies what the libraries have on Yes.
TEST_F(MainCommandsTest, DependencyScanCountsThenCopies) {
  const NOTEID needs = AddNote(m_target, NOTE_CLASS_FORM, "Needs");
  // Address is in stdlib.ntf and Nowhere is in no library, which gives the numbers expected below:
  // 2 missing, 1 found.
  AddSubformReferences(m_target, needs, {"Address", "Nowhere"});
  Run("orders.nsf", [&](CDialogHandle& d, CHOLBNMainDialog& window) {
    window.GetLibraryPane().OpenDatabase("stdlib.ntf", false, false);
    SelectOnly(window.GetDatabasePane(), {"Orders (Local)"});
    m_driver.ExpectBox(IDYES, u"1 element(s) missing from the database have been found in the libraries view.");
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_SCAN_DEPENDENCIES));
    EXPECT_TRUE(LogHas(window, "The scan found 2 missing project element(s). 1 of these were found in libraries."));
    EXPECT_TRUE(LogHas(window, "Done."));
  });
  EXPECT_EQ(FormItem("orders.nsf", "Address", "$Class"), "StdLib");
}

// Prohibiting the selected element, allowing all after the question, unlinking.
TEST_F(MainCommandsTest, RefreshProhibitionAndUnlink) {
  // The link is in the note before Run, so Unlink has a $Class to remove; Customer and Product
  // have none.
  AddNote(m_target, NOTE_CLASS_FORM, "Linked", {{"$Class", "StdLib"}});
  Run("orders.nsf", [&](CDialogHandle& d, CHOLBNMainDialog& window) {
    SelectOnly(window.GetDatabasePane(), {"Customer"});
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_PROHIBIT_SELECTED));
    EXPECT_TRUE(LogHas(window, "Updating 'No refresh' flag of selected elements..."));
    EXPECT_EQ(FormItem("orders.nsf", "Customer", "$Flags"), "P");
    SelectOnly(window.GetDatabasePane(), {"Product"});
    m_driver.ExpectBox(IDNO, u"Set 'No refresh' flag for all design elements in 'Orders'?");
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_PROHIBIT_ALL));
    EXPECT_NE(FormItem("orders.nsf", "Product", "$Flags"), "P");
    // Product is still the one selected, so Customer losing its P shows that the command goes
    // beyond the selection.
    m_driver.ExpectBox(IDYES, u"Remove 'No refresh' flag for all design elements in 'Orders'?");
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_ALLOW_ALL));
    EXPECT_NE(FormItem("orders.nsf", "Customer", "$Flags"), "P");

    SelectOnly(window.GetDatabasePane(), {"Linked"});
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_UNLINK_SELECTED));
  });
  EXPECT_EQ(FormItem("orders.nsf", "Linked", "$Class"), "<none>");
}

// The database inherits from StdLib, whose file is found and opened, while the form Foreign names
// a library that no file provides. The missing one must not keep the other from opening, and its
// log line names the element that asks for it.
TEST_F(MainCommandsTest, UsedLibrariesOpenedOrReported) {
  AddNote(m_target, NOTE_CLASS_FORM, "Foreign", {{"$Class", "NoSuchLib"}});
  Run("orders.nsf", [&](CDialogHandle& d, CHOLBNMainDialog& window) {
    SelectOnly(window.GetDatabasePane(), {"Orders (Local)"});
    ExpectLocalServer();
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_OPEN_USED_LIBRARIES));
    EXPECT_EQ(window.GetLibraryPane().GetDatabaseCount(), 1u);
    EXPECT_TRUE(LogHas(window, "Orders/Form Foreign: Library 'NoSuchLib' cannot be found."));
  });
}

// Templates built on the selected libraries' templates: one already open is reported and
// the others found are still opened; a template nothing inherits from is reported.
TEST_F(MainCommandsTest, InheritedDatabasesAtBothLevels) {
  // In the icon's text the third line is the template's own name and the fourth the one it
  // inherits from. These three have only the fourth, Lonely below only the third.
  for (const char* path : {"aaa.ntf", "branch.ntf", "zzz.ntf"}) {
    DBHANDLE db = MakeDatabase(path, path, "", "StdLib");
    rivov::testkit::AddIconNote(db, std::string(path) + "\n\n\nStdLib");
    DbClose(db);
  }
  DBHANDLE lonely = MakeDatabase("lonely.ntf", "Lonely", "Lonely");
  rivov::testkit::AddIconNote(lonely, "Lonely\n\nLonely\n");
  AddNote(lonely, NOTE_CLASS_FORM, "Alone");
  DbClose(lonely);
  AddNote(m_target, NOTE_CLASS_FORM, "Borrowed", {{"$Class", "Lonely"}});
  Run("orders.nsf", [&](CDialogHandle& d, CHOLBNMainDialog& window) {
    ALibraryView& library = window.GetLibraryPane();
    ADatabaseView& databases = window.GetDatabasePane();
    library.OpenDatabase("stdlib.ntf", false, false);
    library.OpenDatabase("lonely.ntf", false, false);
    // orders.nsf is removed so that the count starts at none. branch.ntf is open beforehand and
    // the search adds aaa.ntf and zzz.ntf, so the final count is 1 + 2 = 3.
    databases.RemoveAllDatabases();
    databases.OpenDatabase("branch.ntf", false, false);
    SelectOnly(library, {"Standard Library (Local)", "Lonely (Local)"});
    ExpectLocalServer();
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_OPEN_INHERITED_DATABASES));
    EXPECT_TRUE(LogHas(window, "branch.ntf' was found. This database is already open."));
    EXPECT_TRUE(LogHas(window, "There are no databases that inherit from the template 'Lonely' on 'Local'."));
    EXPECT_EQ(databases.GetDatabaseCount(), 3u);

    // Element level: a form of orders.nsf inherits from Lonely; No asks nothing more.
    databases.RemoveAllDatabases();
    SelectOnly(library, {"Alone"});
    m_driver.ExpectBox(IDNO, u"This may take a while.");
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_OPEN_INHERITED_ELEMENTS));
    EXPECT_EQ(databases.GetDatabaseCount(), 0u);
    // The answers are queued in the order of the questions, the warning first and the server
    // second. The 1 database then opened is orders.nsf, through its form Borrowed.
    m_driver.ExpectBox(IDYES, u"This may take a while.");
    ExpectLocalServer();
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_OPEN_INHERITED_ELEMENTS));
    EXPECT_EQ(databases.GetDatabaseCount(), 1u);
  });
}

// Setting the log asks three things in turn: the path, whether to create the missing database, and
// its title. It is set before the copy, so that the copy can be recorded.
TEST_F(MainCommandsTest, CopyHistoryAndSynchronize) {
  Run("orders.nsf", [&](CDialogHandle& d, CHOLBNMainDialog& window) {
    m_driver.ExpectDialog(IDD_HOLB_HISTORY_LOG, [](CDialogHandle& log) {
      log.Type(IDC_HOLB_LOG_PATH, u"history.nsf");
      log.Click(IDOK);
    });
    m_driver.ExpectBox(IDYES, u"The database does not exist. Do you want to create it?");
    m_driver.ExpectDialog(IDD_HOLB_NEW_DATABASE, [](CDialogHandle& title) { title.Click(IDOK); });
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_SET_HISTORY_LOG));
    EXPECT_TRUE(LogHas(window, "The Copy History will be recorded in"));

    window.GetLibraryPane().OpenDatabase("stdlib.ntf", false, false);
    SelectOnly(window.GetLibraryPane(), {"Invoice"});
    SelectOnly(window.GetDatabasePane(), {"Orders (Local)"});
    d.Wait(100);  // the tool bar takes the new selection's states on idle time
    EXPECT_TRUE(d.ClickToolButton(AFX_IDW_TOOLBAR, HOLB_CMD_COPY_INHERITED));
    EXPECT_EQ(FormItem("orders.nsf", "Invoice", "$Class"), "StdLib");

    SelectOnly(window.GetDatabasePane(), {"Orders (Local)"});
    m_driver.ExpectDialog(IDD_HOLB_SYNC_OPTIONS, [](CDialogHandle& sync) {
      sync.Type(IDC_HOLB_SYNC_SERVER, u"Local");
      sync.Click(IDOK);
    });
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_SYNCHRONIZE));
    EXPECT_TRUE(LogHas(window, "Starting Sync..."));
    EXPECT_TRUE(LogHas(window, "Done."));
  });
  EXPECT_NE(FormItem("orders.nsf", "Address", FIELD_TITLE), "<no form>");  // brought by the synchronisation
  // One document stands in the log for the whole run, though a copy and a synchronisation both
  // took place.
  DBHANDLE log = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("history.nsf", &log), NOERROR);
  EXPECT_EQ(NotesOf(log, NOTE_CLASS_DOCUMENT).size(), 1u);
  DbClose(log);
}

// Two elements compare, also in one pane; three do nothing.
TEST_F(MainCommandsTest, CompareTwoElements) {
  Run("orders.nsf", [&](CDialogHandle& d, CHOLBNMainDialog& window) {
    SelectOnly(window.GetDatabasePane(), {"Customer", "Product"});
    m_driver.ExpectDialog(IDD_DIFF_MAIN, [](CDialogHandle& compare) { compare.Close(); });
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_COMPARE));
    window.GetLibraryPane().OpenDatabase("stdlib.ntf", false, false);
    SelectOnly(window.GetLibraryPane(), {"Invoice"});
    EXPECT_FALSE(window.IsCommandEnabled(HOLB_CMD_COMPARE));
    // WM_COMMAND goes straight to the window, past the disabled menu entry. No compare dialog is
    // queued, so the handler itself must do nothing while three elements are selected.
    window.SendMessage(WM_COMMAND, HOLB_CMD_COMPARE);
  });
}

}  // namespace

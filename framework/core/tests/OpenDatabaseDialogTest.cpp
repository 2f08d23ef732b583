// The open-database dialog driven as a user would: servers, "Other...", directories in
// and out, typed names and paths; the chooser's hidden entries and the products'
// database argument.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "afxdriver.h"
#include "commdlg.h"
#include "core/hostui/HostUICallback.h"
#include "core/opendb/DataExchange.h"
#include "core/opendb/OpenFileChooser.h"
#include "core/opendb/OpenFileDialog.h"
#include "core/opendb/ServerDialog.h"
#include "data_dir.h"
#include "directory_fixture.h"
#include "rivov/rivov.h"
#include "screenshots.h"

namespace {

std::string Str(const CKRVString& text) { return std::string(text.GetText(), text.GetLength()); }

// Boxes the dialog shows through the host callback.
std::vector<std::string> g_boxes;
// Answers OK to whatever it is asked, so no box waits for a user while a test runs. The texts are
// kept for the tests to count.
HUIVALUE RecordBoxes(uint16_t kind, HUIVALUE a, HUIVALUE) {
  if (kind == HUI_MESSAGE_BOX) g_boxes.emplace_back(reinterpret_cast<const char*>(a));
  return HUI_RESULT_OK;
}

// The tests need the file and not the handle, so the handle is closed at once.
void MakeDatabase(const std::string& path, const std::string& title) { DbClose(rivov::testkit::CreateDatabase(path, title)); }

// This machine: Alpha, Beta, a template, the directories "apps" and "mail.FT" (an index)
// and "srv", the data directory of the server Srv/Org; the mail server is Srv/Org, whose
// directory also knows Far/Org.
class OpenDatabaseDialog : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    // The folders come first because databases are created inside "apps" and "srv" further down.
    for (const char* folder : {"apps", "mail.FT", "srv"}) std::filesystem::create_directories(data_dir_.File(folder));
    {
      // The braces around the two address books end their lifetime before the other databases are
      // made.
      AddressBookFixture book;
      book.AddServer("CN=Srv/O=Org", "srv");
      AddressBookFixture serverBook("srv/names.nsf");
      serverBook.AddServer("CN=Srv/O=Org", "");
      serverBook.AddServer("CN=Far/O=Org", "");
    }
    MakeDatabase("alpha.nsf", "Alpha");
    MakeDatabase("beta.nsf", "Beta");
    MakeDatabase("apps/deep.nsf", "Deep");
    MakeDatabase("srv/remote.nsf", "Remote");
    DBHANDLE db = rivov::testkit::CreateDatabase("std.ntf", "Standard");
    char info[DB_INFO_SIZE] = {};
    // The info buffer starts out empty and is handed to DbInfoSet as a whole, so the title is
    // filled in again next to the class.
    DbInfoFieldSet(info, sizeof info, INFOFIELD_TITLE, "Standard");
    DbInfoFieldSet(info, sizeof info, INFOFIELD_CLASS, "StdTemplate");
    DbInfoSet(db, info);
    DbClose(db);
    EnvironmentSetText("MailServer", "CN=Srv/O=Org");
    g_boxes.clear();
  }
  // Any text that Finish returns fails the test, even if its own checks passed.
  void TearDown() override { EXPECT_EQ(m_driver.Finish(), ""); }

  // The titles the database list shows, in order, and the selected one.
  static std::vector<std::string> Titles(CDialogHandle& d) {
    // FromHandlePermanent gives the dialog's own list object, which makes the cast valid;
    // FromHandle could hand back a temporary CWnd that is no list box. It is null for a handle MFC
    // has no object for, and the titles are then empty.
    auto* list = static_cast<CDbDirectoryListBox*>(CWnd::FromHandlePermanent(d.Item(IDC_KRV_OPEN_DATABASES)));
    std::vector<std::string> titles;
    for (int i = 0; list && i < list->GetCount(); ++i) titles.push_back(Str(list->Entry(i)->Title));
    return titles;
  }
  static std::string SelectedTitle(CDialogHandle& d) {
    auto* list = static_cast<CDbDirectoryListBox*>(CWnd::FromHandlePermanent(d.Item(IDC_KRV_OPEN_DATABASES)));
    // Without a selection GetCurSel returns -1; a missing entry is turned into an empty title.
    const DbDirectoryEntry* entry = list ? list->Entry(list->GetCurSel()) : nullptr;
    return entry ? Str(entry->Title) : "";
  }
  // Rows move with the sort order, so tests look a row up by its title. The answer is -1 if the
  // title is absent.
  static int IndexOf(CDialogHandle& d, const std::string& title) {
    const auto titles = Titles(d);
    for (size_t i = 0; i < titles.size(); ++i)
      if (titles[i] == title) return static_cast<int>(i);
    return -1;
  }

  // Runs the chooser; its result, server and file.
  std::tuple<bool, std::string, std::string> Choose() {
    // Must be in place before DoModal, since the dialog reports errors through the host callback
    // while it runs.
    CKRVHostUIScope host(&RecordBoxes);
    CINAPOpenFileDialog chooser;
    chooser.Title = CKRVString("Pick a database");
    const bool chosen = chooser.DoModal();
    // Server and File are returned after a cancel too, so the tests that cancel look at the first
    // element alone.
    return {chosen, Str(chooser.Server), Str(chooser.File)};
  }

  CScriptedDriver m_driver;
};

// "Address book" is names.nsf. It comes first here, so the dialog opens with that file name in its
// field.
const std::vector<std::string> kLocalTop = {"Address book", "Alpha", "Beta", "Standard", "apps", "srv"};

TEST_F(OpenDatabaseDialog, OpensOnTheLocalTopLevelAndEntersADirectory) {
  // The lambda is merely stored at this point. It runs when Choose, at the end of the test, opens
  // the dialog, so the expectation has to be set up before that call.
  m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [&](CDialogHandle& d) {
    // Control id 0 stands for the dialog itself, so this reads the title that Choose set.
    EXPECT_EQ(d.Text(0), u"Pick a database");
    EXPECT_EQ(d.Selection(IDC_KRV_OPEN_SERVER), 0);
    EXPECT_EQ(d.ItemText(IDC_KRV_OPEN_SERVER, 0), u"Local");
    EXPECT_EQ(d.ItemText(IDC_KRV_OPEN_SERVER, d.Count(IDC_KRV_OPEN_SERVER) - 1), u"Other...");
    // Databases, templates, directories; the full-text index is hidden.
    EXPECT_EQ(Titles(d), kLocalTop);
    EXPECT_EQ(d.Text(IDC_KRV_OPEN_FILE_NAME), u"names.nsf");
    EXPECT_TRUE(d.IsEnabled(IDC_KRV_OPEN_BROWSE));
    d.Select(IDC_KRV_OPEN_DATABASES, IndexOf(d, "apps"));
    EXPECT_EQ(d.Text(IDC_KRV_OPEN_FILE_NAME), u"apps");
    // OK on a directory lists its contents and keeps the dialog open; on a database it ends the
    // dialog.
    d.Click(IDOK);
    EXPECT_EQ(Titles(d), std::vector<std::string>{"Deep"});
    EXPECT_EQ(d.Text(IDC_KRV_OPEN_FILE_NAME), u"apps\\deep.nsf");
    EXPECT_TRUE(d.Screenshot(ScreenshotPath("open_database.png")));

    // Resizing keeps the buttons at the right edge and the fields as wide as the rest.
    const RECT browse = d.Rect(IDC_KRV_OPEN_BROWSE), edit = d.Rect(IDC_KRV_OPEN_FILE_NAME);
    // The button's width is taken before the resize and used afterwards, so the checks also fail
    // if the button is stretched.
    const int B = browse.right - browse.left;
    // The flags make the call ignore the position and the order, leaving the size. That size
    // includes the frame, so the client area is read back for W and H.
    SetWindowPos(d.Hwnd(), nullptr, 0, 0, 640, 520, SWP_NOMOVE | SWP_NOZORDER);
    RECT client{};
    GetClientRect(d.Hwnd(), &client);
    const int W = client.right, H = client.bottom;
    EXPECT_EQ(d.Rect(IDC_KRV_OPEN_BROWSE).left, W - B - 8);
    EXPECT_EQ(d.Rect(IDOK).left, W - B - 8);
    EXPECT_EQ(d.Rect(IDOK).top, 8);
    const RECT list = d.Rect(IDC_KRV_OPEN_DATABASES), field = d.Rect(IDC_KRV_OPEN_FILE_NAME);
    EXPECT_EQ(list.left, 8);
    // The 26 is made up of 8 at the left edge, 8 at the right edge and a gap of 10: the list ends
    // at W - B - 18 and the buttons begin at W - B - 8.
    EXPECT_EQ(list.right - list.left, W - B - 26);
    EXPECT_EQ(field.right - field.left, W - B - 26);
    // The field ends 12 above the lower edge of the client area, so it moves down with the window.
    EXPECT_EQ(field.bottom, H - 8 - 4);
    EXPECT_LE(field.bottom - field.top, edit.bottom - edit.top);
    // A double click on a database both selects it and accepts the dialog.
    d.DoubleClick(IDC_KRV_OPEN_DATABASES, 0);
  });
  // The field showed the path with a backslash; the chosen file comes back with a forward slash.
  EXPECT_EQ(Choose(), std::make_tuple(true, std::string(""), std::string("apps/deep.nsf")));
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(OpenDatabaseDialog, OtherServerCancelledFallsBackToLocalAndChosenListsIt) {
  m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [&](CDialogHandle& d) {
    const int other = d.Count(IDC_KRV_OPEN_SERVER) - 1;
    // Choosing "Other..." opens the server dialog inside the Select call, so its script has to be
    // queued before that call.
    m_driver.ExpectDialog(IDD_KRV_CHOOSE_SERVER, [](CDialogHandle& s) { s.Click(IDCANCEL); });
    d.Select(IDC_KRV_OPEN_SERVER, other);
    // The cancelled dialog leaves "Other..." selected nowhere: the box returns to row 0, Local.
    EXPECT_EQ(d.Selection(IDC_KRV_OPEN_SERVER), 0);
    EXPECT_EQ(Titles(d), kLocalTop);

    m_driver.ExpectDialog(IDD_KRV_CHOOSE_SERVER, [](CDialogHandle& s) {
      EXPECT_EQ(s.ItemText(IDC_KRV_SERVER_LIST, 0), u"Local");
      EXPECT_EQ(s.Selection(IDC_KRV_SERVER_LIST), 0);
      s.DoubleClick(IDC_KRV_SERVER_LIST, 2);  // Far/Org: known, but served from nowhere here
    });
    d.Select(IDC_KRV_OPEN_SERVER, d.Count(IDC_KRV_OPEN_SERVER) - 1);
    EXPECT_EQ(d.Text(IDC_KRV_OPEN_SERVER), u"Far/Org");
    // The server that cannot be listed produces one box, yet its name stays in the server field.
    EXPECT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(Titles(d), kLocalTop);  // the failed listing left the list alone

    m_driver.ExpectDialog(IDD_KRV_CHOOSE_SERVER, [](CDialogHandle& s) {
      s.Select(IDC_KRV_SERVER_LIST, 1);
      s.Click(IDOK);
    });
    // The row of "Other..." is worked out again, because a server chosen before may have been
    // added to the list.
    d.Select(IDC_KRV_OPEN_SERVER, d.Count(IDC_KRV_OPEN_SERVER) - 1);
    EXPECT_EQ(d.Text(IDC_KRV_OPEN_SERVER), u"Srv/Org");
    EXPECT_EQ(Titles(d), (std::vector<std::string>{"Address book", "Remote"}));
    d.Select(IDC_KRV_OPEN_DATABASES, 1);
    d.Click(IDOK);
  });
  // The server comes back in its short form, and the file name is relative to that server.
  EXPECT_EQ(Choose(), std::make_tuple(true, std::string("Srv/Org"), std::string("remote.nsf")));
}

TEST_F(OpenDatabaseDialog, ParentDirectoryEmptyNameAndTypedServer) {
  m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [&](CDialogHandle& d) {
    // "apps\.." lists the top level with "apps" selected.
    d.Type(IDC_KRV_OPEN_FILE_NAME, u"apps\\..");
    d.Click(IDOK);
    EXPECT_EQ(Titles(d), kLocalTop);
    // Going up selects the directory that was left, and its name goes into the file field.
    EXPECT_EQ(SelectedTitle(d), "apps");
    EXPECT_EQ(d.Text(IDC_KRV_OPEN_FILE_NAME), u"apps");

    // Typing a server forgets the listing; "Open" with no file name lists that server.
    d.Type(IDC_KRV_OPEN_SERVER, u"Srv/Org");
    EXPECT_EQ(d.Count(IDC_KRV_OPEN_DATABASES), 0);
    EXPECT_EQ(d.Text(IDC_KRV_OPEN_FILE_NAME), u"");
    // Open stays enabled without a file name here, because its next click lists the typed server.
    // With a listing already shown, an empty name disables it, as the next test checks.
    EXPECT_TRUE(d.IsEnabled(IDOK));
    d.Click(IDOK);
    EXPECT_EQ(Titles(d), (std::vector<std::string>{"Address book", "Remote"}));

    // A file name without a directory on that server.
    d.Type(IDC_KRV_OPEN_FILE_NAME, u"remote.nsf");
    d.Click(IDOK);
  });
  EXPECT_EQ(Choose(), std::make_tuple(true, std::string("Srv/Org"), std::string("remote.nsf")));
}

TEST_F(OpenDatabaseDialog, DriveLetterSwitchesToLocalAndTypeAheadWraps) {
  m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [&](CDialogHandle& d) {
    d.Type(IDC_KRV_OPEN_SERVER, u"Srv/Org");
    d.Click(IDOK);
    d.Type(IDC_KRV_OPEN_FILE_NAME, u"C:\\data\\none.nsf");
    d.Click(IDOK);
    // A path with a drive letter lies on this machine, so the dialog leaves Srv/Org and lists the
    // local top level. The file then fails to open, which shows one box and keeps both the dialog
    // and the typed path.
    EXPECT_EQ(d.Selection(IDC_KRV_OPEN_SERVER), 0);
    EXPECT_EQ(Titles(d), kLocalTop);
    EXPECT_EQ(d.Text(IDC_KRV_OPEN_FILE_NAME), u"C:\\data\\none.nsf");
    EXPECT_EQ(g_boxes.size(), 1u);  // the path does not open

    // An empty file name disables "Open".
    d.Type(IDC_KRV_OPEN_FILE_NAME, u"");
    EXPECT_FALSE(d.IsEnabled(IDOK));

    // Letters jump to the next title that begins with them, wrapping, never to itself.
    d.Select(IDC_KRV_OPEN_DATABASES, 0);
    // Starting at "Address book", 'a' goes to "Alpha". 'A' goes past "Beta" and "Standard" to
    // "apps", so case does not matter. The next 'a' wraps round to "Address book", and 'z' matches
    // nothing and leaves the selection alone.
    const std::pair<char, const char*> typed[] = {{'a', "Alpha"}, {'A', "apps"}, {'a', "Address book"}, {'z', "Address book"}};
    for (const auto& [key, title] : typed) {
      SendMessage(d.Item(IDC_KRV_OPEN_DATABASES), WM_CHAR, key, 0);
      EXPECT_EQ(SelectedTitle(d), title) << key;
    }
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(std::get<0>(Choose()), false);
}

TEST_F(OpenDatabaseDialog, BrowseStartsFromTheTypedNameAndAChosenFileIsLocal) {
  m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [&](CDialogHandle& d) {
    d.Select(IDC_KRV_OPEN_SERVER, 1);
    // Row 1 must really be selected first; otherwise the return to row 0 further down would prove
    // nothing.
    ASSERT_EQ(d.Selection(IDC_KRV_OPEN_SERVER), 1);
    d.Type(IDC_KRV_OPEN_FILE_NAME, u"apps\\old.nsf");
    // Cancelled: nothing changes.
    m_driver.ExpectFileDialog(u"");
    d.Click(IDC_KRV_OPEN_BROWSE);
    EXPECT_EQ(d.Text(IDC_KRV_OPEN_FILE_NAME), u"apps\\old.nsf");
    EXPECT_EQ(d.Selection(IDC_KRV_OPEN_SERVER), 1);
    // Chosen: the full path on this machine.
    m_driver.ExpectFileDialog(u"C:\\data\\picked.nsf");
    d.Click(IDC_KRV_OPEN_BROWSE);
    EXPECT_EQ(d.Text(IDC_KRV_OPEN_FILE_NAME), u"C:\\data\\picked.nsf");
    EXPECT_EQ(d.Selection(IDC_KRV_OPEN_SERVER), 0);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(std::get<0>(Choose()), false);
  ASSERT_EQ(m_driver.FileDialogs().size(), 2u);
  // The first request is the cancelled one, made while the typed name was still in the field; that
  // name is what initialName is checked against.
  const FileDialogRequest& asked = m_driver.FileDialogs()[0];
  EXPECT_TRUE(asked.open);
  EXPECT_EQ(asked.title, u"Choose a Rivov database or template file");
  using Filter = std::pair<std::u16string, std::u16string>;
  EXPECT_EQ(asked.filters, (std::vector<Filter>{{u"Rivov Databases", u"*.NSF"}, {u"Rivov Templates", u"*.NTF"}, {u"All Files", u"*.*"}}));
  EXPECT_EQ(asked.defaultExtension, u"NSF");
  EXPECT_EQ(asked.initialName, u"apps\\old.nsf");
  // The mask picks out two flags, so the dialog may set others without failing the test.
  EXPECT_EQ(asked.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
}

TEST_F(OpenDatabaseDialog, ArgumentOpensOrAsks) {
  CKRVString path("untouched");
  // No dialog is expected here, so a null argument has to return false without asking.
  EXPECT_FALSE(OpenDatabaseFromArgument(nullptr, &path));
  // The name ends at the closing quote, so " -x" is not part of it.
  ASSERT_TRUE(OpenDatabaseFromArgument(u"\"alpha.nsf\" -x", &path));
  EXPECT_EQ(Str(path), "alpha.nsf");
  // Without a closing quote the name runs to the end of the argument. The "!!" separates the
  // server from the file.
  ASSERT_TRUE(OpenDatabaseFromArgument(u"\"CN=Srv/O=Org!!remote.nsf", &path));
  EXPECT_EQ(Str(path), "CN=Srv/O=Org!!remote.nsf");

  // Not a database (a folder neither), or nothing given: the chooser asks.
  for (const char16_t* notADatabase : {u"missing.nsf", u"\"apps\"", u"\"\\\""}) {
    m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [](CDialogHandle& d) {
      EXPECT_EQ(d.Text(0), u"Open...");
      d.Click(IDCANCEL);
    });
    EXPECT_FALSE(OpenDatabaseFromArgument(notADatabase, &path));
    // Cancelling leaves the path from the last successful call in place.
    EXPECT_EQ(Str(path), "CN=Srv/O=Org!!remote.nsf");
  }
  // Accepting at once takes the entry selected on opening, and a local file has no server in front
  // of its path.
  m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [](CDialogHandle& d) { d.Click(IDOK); });
  ASSERT_TRUE(OpenDatabaseFromArgument(u"\"\"", &path));
  EXPECT_EQ(Str(path), "names.nsf");
}

TEST(OpenFileChooser, IndexDirectoriesAreHiddenAndPathsBuilt) {
  CINAPOpenFileDialog chooser;
  struct Case {
    int32_t kind;
    const char* title;
    bool shown;
  };
  const Case cases[] = {
      {DB_ENTRY_DIRECTORY, "mail.FT", false}, {DB_ENTRY_DIRECTORY, "mail.ft", true},
      {DB_ENTRY_DATABASE, "odd.FT", true},    {DB_ENTRY_DIRECTORY, "FT", true},
      {DB_ENTRY_DIRECTORY, ".FT", false},
  };
  // An entry is hidden when it is a directory and its title ends in ".FT" in capitals. So
  // "mail.ft" is shown, "FT" without the dot is shown, and a title that is nothing but ".FT" is
  // hidden.
  for (const Case& c : cases) {
    DbDirectoryEntry entry;
    entry.Kind = c.kind;
    entry.Title = CKRVString(c.title);
    EXPECT_EQ(chooser.ShowEntry(entry), c.shown) << c.title;
  }
  CKRVString path;
  chooser.Server = CKRVString("Srv/Org");
  chooser.File = CKRVString("a.nsf");
  chooser.GetPath(&path);
  EXPECT_EQ(Str(path), "Srv/Org!!a.nsf");
  // The file set above is kept. With no server the path is the bare file name, without the "!!".
  chooser.Server = CKRVString();
  chooser.GetPath(&path);
  EXPECT_EQ(Str(path), "a.nsf");
}

}  // namespace

namespace {

// Returns a unique_ptr because AddEntry takes the entry over; from then on the list has to free
// it.
std::unique_ptr<DbDirectoryEntry> Entry(int32_t kind, const char* title, const char* name) {
  auto entry = std::make_unique<DbDirectoryEntry>();
  entry->Kind = kind;
  entry->Title = CKRVString(title);
  entry->Name = CKRVString(name);
  return entry;
}

// Whether any pixel right of the image column differs from the background.
bool DrawsText(CDbDirectoryListBox& list, int index, CImageList* images) {
  HDC screen = ::GetDC(nullptr);
  CBitmap bitmap;
  // The bitmap is modelled on the screen because a new memory DC holds a monochrome one, and a
  // bitmap made to match that would have no colours.
  bitmap.CreateCompatibleBitmap(CDC::FromHandle(screen), 200, 20);
  ::ReleaseDC(nullptr, screen);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* previous = dc.SelectObject(&bitmap);
  // The scan below takes white as empty ground, so DrawItem has to fill the row with this colour
  // for a row without text to count as blank.
  dc.SetBkColor(RGB(255, 255, 255));
  list.SetLook(images, 20);
  // DrawItem is called directly, so the structure a window would receive is filled by hand. Fields
  // left at zero mean a row that is neither selected nor focused.
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_LISTBOX;
  item.itemID = static_cast<UINT>(index);
  item.itemData = list.GetItemData(index);
  item.hDC = dc.GetSafeHdc();
  item.rcItem = RECT{0, 0, 200, 20};
  list.DrawItem(&item);
  bool text = false;
  for (int y = 0; y < 20; ++y)
    for (int x = DB_LIST_TEXT_X; x < 200; ++x) text = text || dc.GetPixel(x, y) != RGB(255, 255, 255);
  // The earlier bitmap goes back in so that the test's own one is no longer selected when it is
  // deleted.
  dc.SelectObject(previous);
  return text;
}

}  // namespace

TEST(DbDirectoryListBox, KindThenTitleThenNameAndParentShowsNoTitle) {
  CDbDirectoryListBox list;
  // With LBS_SORT the list places the entries itself. They are added out of order on purpose, the
  // parent first.
  list.SetModelStyle(LBS_OWNERDRAWFIXED | LBS_SORT);
  list.AddEntry(Entry(DB_ENTRY_PARENT, "..", ".."));
  list.AddEntry(Entry(DB_ENTRY_DIRECTORY, "zeta", "zeta"));
  list.AddEntry(Entry(DB_ENTRY_DATABASE, "beta", "c.nsf"));
  list.AddEntry(Entry(DB_ENTRY_TEMPLATE, "Tpl", "t.ntf"));
  list.AddEntry(Entry(DB_ENTRY_DATABASE, "alpha", "b.nsf"));
  list.AddEntry(Entry(DB_ENTRY_DIRECTORY, "Apps", "apps"));
  list.AddEntry(Entry(DB_ENTRY_DATABASE, "Alpha", "a.nsf"));
  std::vector<std::string> order;
  for (int i = 0; i < list.GetCount(); ++i) order.push_back(Str(list.Entry(i)->Name));
  // "alpha" and "Alpha" are equal without case, so the names decide and a.nsf comes before b.nsf.
  // The kind ranks above the title: "Tpl" precedes "Apps", and the parent is last although ".."
  // would sort first as text.
  EXPECT_EQ(order, (std::vector<std::string>{"a.nsf", "b.nsf", "c.nsf", "t.ntf", "apps", "zeta", ".."}));

  // MFC looks resources up in the current module state, so this has to come before the image list
  // is loaded from the bitmap IDB_KRV_ENTRY_KINDS.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CImageList images;
  ASSERT_TRUE(images.Create(IDB_KRV_ENTRY_KINDS, ENTRY_KIND_IMAGE_WIDTH, 0, ENTRY_KIND_IMAGE_MASK));
  EXPECT_TRUE(DrawsText(list, 0, &images));
  // Row 6 is the parent entry. It has a title, "..", but the list must not draw it.
  EXPECT_FALSE(DrawsText(list, 6, &images));
  list.ResetContent();  // frees the entries
  EXPECT_EQ(list.Entry(0), nullptr);
}

// The recent-file list: order and limits, the profile it lives in, the names it shows and
// the menu items it makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "afxadv.h"

namespace {

// Checks a CRecentFileList through what a caller can observe: its slots, the ini file, the display
// names and a popup menu. The helper here copies the slots to plain strings, so one comparison
// covers order and content, empty slots included. Each test builds its own list; the profile test
// also needs a CWinApp, because the list reads and writes through the application's profile.
std::vector<std::u16string> Entries(CRecentFileList& list) {
  std::vector<std::u16string> entries;
  for (int i = 0; i < list.GetSize(); ++i) entries.push_back(list[i].str());
  return entries;
}

TEST(RecentFileList, NewestFirstWithoutRepeatsWithinItsSize) {
  CRecentFileList list(100, u"Recent", u"file%d", 3);
  // A match ignores case and the kind of slash, and the newer spelling wins: A.NSF takes the place
  // of a.nsf at the front, and DIR\D.nsf that of dir/d.nsf. By then b.nsf has dropped off the
  // three slots, and the empty path has added nothing.
  for (LPCWSTR path : {u"a.nsf", u"b.nsf", u"c.nsf", u"A.NSF", u"dir/d.nsf", u"", u"DIR\\D.nsf"}) list.Add(path);
  EXPECT_EQ(Entries(list), (std::vector<std::u16string>{u"DIR\\D.nsf", u"A.NSF", u"c.nsf"}));
  list.Remove(0);
  list.Remove(7);  // out of range: nothing
  EXPECT_EQ(Entries(list), (std::vector<std::u16string>{u"A.NSF", u"c.nsf", u""}));
}

TEST(RecentFileList, KeptInTheApplicationsProfile) {
  // The process id keeps concurrent runs out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("mfc_recent_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::u16string file = CString::FromUtf8((dir / "korvane.ini").string()).str();
  CWinApp app(u"Holbrine");
  app.m_pszProfileName = file.c_str();
  // Stands for a longer list saved earlier: only two entries are written below, so WriteList has
  // to remove file3 too, which the default "gone" then shows.
  app.WriteProfileString(u"HolbrineRecentLibraries", u"file3", u"stale.ntf");
  {
    CRecentFileList list(100, u"HolbrineRecentLibraries", u"file%d", 4);
    list.Add(u"old.ntf");
    list.Add(u"srv!!lib.ntf");
    list.WriteList();
  }
  EXPECT_EQ(app.GetProfileString(u"HolbrineRecentLibraries", u"file1"), u"srv!!lib.ntf");
  EXPECT_EQ(app.GetProfileString(u"HolbrineRecentLibraries", u"file2"), u"old.ntf");
  EXPECT_EQ(app.GetProfileString(u"HolbrineRecentLibraries", u"file3", u"gone"), u"gone");
  CRecentFileList read(100, u"HolbrineRecentLibraries", u"file%d", 4);
  read.ReadList();
  EXPECT_EQ(Entries(read), (std::vector<std::u16string>{u"srv!!lib.ntf", u"old.ntf", u"", u""}));
  std::filesystem::remove_all(dir);
}

TEST(RecentFileList, DisplayNamesAreShortenedAroundTheFileName) {
  CRecentFileList list(100, u"Recent", u"file%d", 5, 20);
  // Newest first, so orders.nsf ends at index 3 and index 4 stays empty. With a limit of 20
  // characters, the 29 of the orders path shrink to 17, while the bare name of 27 is given whole
  // or, without atLeastName, left empty.
  for (LPCWSTR path : {u"c:\\data\\apps\\sales\\orders.nsf", u"c:\\data\\short.nsf", u"a_very_long_file_name_x.nsf",
                       u"c:\\data\\sub\\here.nsf"})
    list.Add(path);
  const struct {
    int index;
    LPCWSTR folder;
    BOOL atLeastName;
    BOOL shown;
    std::u16string name;
  } cases[] = {
      {3, nullptr, TRUE, TRUE, u"c:\\...\\orders.nsf"},
      {2, nullptr, TRUE, TRUE, u"c:\\data\\short.nsf"},
      {1, nullptr, TRUE, TRUE, u"a_very_long_file_name_x.nsf"},
      {1, nullptr, FALSE, TRUE, u""},
      {0, u"C:\\Data", TRUE, TRUE, u"sub\\here.nsf"},
      {4, nullptr, TRUE, FALSE, u""},
  };
  for (const auto& c : cases) {
    CString name;
    const int folderLength = c.folder ? static_cast<int>(std::char_traits<char16_t>::length(c.folder)) : 0;
    EXPECT_EQ(list.GetDisplayName(name, c.index, c.folder, folderLength, c.atLeastName), c.shown) << c.index;
    EXPECT_EQ(name.str(), c.name) << c.index;
  }
}

TEST(RecentFileList, MenuItemsAreNumberedAndReplacedOnEachUpdate) {
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 1, u"&Open");
  menu.AppendMenu(MF_STRING, 100, u"Recent Libraries");
  menu.AppendMenu(MF_STRING, 2, u"E&xit");
  auto texts = [&menu] {
    std::vector<std::u16string> items;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
      CString text;
      menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
      items.push_back(text.str() + u"#" + CString::FromInt(menu.GetMenuItemID(i)).str());
    }
    return items;
  };
  CRecentFileList list(100, u"Recent", u"file%d", 4);
  // UpdateMenu moves m_nIndex to the last item it made, so each call starts from a new command at
  // position 1; two files give 2.
  auto update = [&] {
    CCmdUI command;
    command.m_nID = 100;
    command.m_nIndex = 1;
    command.m_pMenu = &menu;
    list.UpdateMenu(&command);
    return command.m_nIndex;
  };
  EXPECT_EQ(update(), 1u);
  EXPECT_EQ(menu.GetMenuState(100, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  list.Add(u"one.nsf");
  list.Add(u"R&D.nsf");
  EXPECT_EQ(update(), 2u);
  EXPECT_EQ(texts(), (std::vector<std::u16string>{u"&Open#1", u"&1 R&&D.nsf#100", u"&2 one.nsf#101", u"E&xit#2"}));
  // The second entry moves to index 0 once the first is gone. The update then has to drop both
  // file items and bring back the text that id 100 had at first.
  list.Remove(0);
  list.Remove(0);
  update();
  EXPECT_EQ(texts(), (std::vector<std::u16string>{u"&Open#1", u"Recent Libraries#100", u"E&xit#2"}));
}

}  // namespace

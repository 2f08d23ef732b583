// Databases and folders named beyond ASCII, as files a user put there carry them (UTF-8):
// the open-database dialog shows their titles and names as a user reads them, enters the
// folder, and the chosen path opens; a database the exports create from a template
// under such a name is a file of that name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "afxdriver.h"
#include "core/hostui/HostUICallback.h"
#include "core/opendb/OpenFileChooser.h"
#include "core/opendb/OpenFileDialog.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace {

std::string Str(const CKRVString& text) { return std::string(text.GetText(), text.GetLength()); }

// The platform's text (LMBCS) of UTF-8 text.
std::string Lmbcs(const std::string& utf8) {
  char text[512] = {};
  const uint32_t length =
      TextTranslate(TRANSLATE_UTF8_TO_LMBCS, utf8.data(), static_cast<uint32_t>(utf8.size()), text, sizeof text);
  return std::string(text, length);
}

HUIVALUE NoBoxes(uint16_t kind, HUIVALUE, HUIVALUE) {
  EXPECT_NE(kind, HUI_MESSAGE_BOX);
  return HUI_RESULT_OK;
}

class DatabaseNames : public rivov::testkit::PlatformTest {
 protected:
  // A database with a form, moved to `name` as the file system names it.
  void PutDatabase(const std::string& name, const std::string& title) {
    DBHANDLE db = rivov::testkit::CreateDatabase("made.nsf", Lmbcs(title));
    rivov::testkit::AddDesignNote(db, NOTE_CLASS_FORM, "Main");
    DbClose(db);
    std::filesystem::rename(data_dir_.File("made.nsf"), data_dir_.File(name));
  }
  static std::vector<std::string> Titles(CDialogHandle& d) {
    auto* list = static_cast<CDbDirectoryListBox*>(CWnd::FromHandlePermanent(d.Item(IDC_KRV_OPEN_DATABASES)));
    std::vector<std::string> titles;
    for (int i = 0; list && i < list->GetCount(); ++i) titles.push_back(Str(list->Entry(i)->Title));
    return titles;
  }

  CScriptedDriver m_driver;
};

TEST_F(DatabaseNames, TheOpenDialogListsEntersAndOpensThemAsNamed) {
  std::filesystem::create_directories(data_dir_.File("\u00dcber Ordner"));
  PutDatabase("biblioth\u00e8que.ntf", "Biblioth\u00e8que");
  PutDatabase("\u00dcber Ordner/\u65e5\u672c \u8868.nsf", "\u8868");

  m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [&](CDialogHandle& d) {
    EXPECT_EQ(Titles(d), (std::vector<std::string>{Lmbcs("Biblioth\u00e8que"), Lmbcs("\u00dcber Ordner")}));
    d.Select(IDC_KRV_OPEN_DATABASES, 0);
    EXPECT_EQ(d.Text(IDC_KRV_OPEN_FILE_NAME), u"biblioth\u00e8que.ntf");
    d.Select(IDC_KRV_OPEN_DATABASES, 1);
    d.Click(IDOK);
    EXPECT_EQ(Titles(d), std::vector<std::string>{Lmbcs("\u8868")});
    EXPECT_EQ(d.Text(IDC_KRV_OPEN_FILE_NAME), u"\u00dcber Ordner\\\u65e5\u672c \u8868.nsf");
    d.Click(IDOK);
  });
  CKRVHostUIScope host(&NoBoxes);
  CINAPOpenFileDialog chooser;
  ASSERT_TRUE(chooser.DoModal());
  CKRVString path;
  chooser.GetPath(&path);
  EXPECT_EQ(Str(path), Lmbcs("\u00dcber Ordner/\u65e5\u672c \u8868.nsf"));
  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath(path.GetText(), &db), NOERROR);
  DbClose(db);
  EXPECT_EQ(m_driver.Finish(), "");
}

TEST_F(DatabaseNames, ADatabaseMadeFromATemplateIsAFileOfItsName) {
  PutDatabase("mod\u00e8le \u8868.ntf", "Mod\u00e8le");
  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(CreateDatabaseFromTemplate(Lmbcs("Berichte/Pr\u00fcfung \u8868.nsf").c_str(), Lmbcs("Pr\u00fcfung").c_str(),
                                       Lmbcs("mod\u00e8le \u8868.ntf").c_str(), &db),
            NOERROR);
  char info[DB_INFO_SIZE] = {}, title[DB_INFO_FIELD_MAX + 1] = {};
  EXPECT_EQ(DbInfoGet(db, info, sizeof info), NOERROR);
  DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
  EXPECT_EQ(title, Lmbcs("Pr\u00fcfung"));
  uint32_t forms = 0;
  EXPECT_EQ(DbNoteCount(db, NOTE_CLASS_FORM, &forms), NOERROR);
  EXPECT_EQ(forms, 1u);
  DbClose(db);
  EXPECT_TRUE(std::filesystem::is_regular_file(data_dir_.File("Berichte/Pr\u00fcfung \u8868.nsf")));
}

}  // namespace

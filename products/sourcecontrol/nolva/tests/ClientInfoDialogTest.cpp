// The client-information dialog: the address book's locations sorted with the current one
// selected and their settings shown, the in-place choice of a setting, "Apply" writing the
// settings, what "Close" answers, and the forced configuration location.
#include <string>
#include <vector>

#include "afxdriver.h"
#include "core/opendb/DbDirectoryListBox.h"
#include "core/opendb/OpenFileDialog.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/WideText.h"
#include "DialogTestSupport.h"
#include "directory_fixture.h"
#include "engine/config/ConfigLocation.h"
#include "nolva/dialogs/NOLVANClientInfoDialog.h"
#include "nolva/dialogs/NolvaDialogIds.h"
#include "OperationsFixture.h"

namespace {

// SetUp gives three locations three different states, a test scripts the user's actions through
// m_driver, and Run opens the dialog and returns its answer. Tests then read the settings again,
// since what the list shows becomes a stored setting only through "Apply". The choices offered in
// a row are prompt, disabled and choose a database, counted from 0. A row whose text is none of
// these shows its own text first, which moves each choice down by one.
enum : int { DISABLED_CHOICE = 1 };

class ClientInfoDialogTest : public OperationsFixture {
 protected:
  void SetUp() override {
    OperationsFixture::SetUp();
    AddressBookFixture book;
    // The mixed case is deliberate input for sorting: "home" comes first when case is ignored and
    // last in byte order.
    for (const char* name : {"Travel", "home", "Office"}) book.Add("Location", {{"Name", {name}}});
    book.AddPerson({"CN=Ann Lee/O=Acme"});
    // The configuration database of the fixture, now the current location's.
    m_configPath = GetConfigDatabasePath(m_orders);
    ASSERT_FALSE(m_configPath.IsEmpty());
    // The part before the comma names the current location, which makes Office the row to be
    // selected.
    ASSERT_EQ(EnvironmentSetText("LOCATION", "Office,CN=Ann Lee/O=Acme"), NOERROR);
    // The location's name is the end of the key, so each location has a setting of its own.
    ASSERT_EQ(WriteIniString(NOLVA_SETTINGS_SECTION, "NOLVAConfigDbOffice", m_configPath), 0u);
    ASSERT_EQ(WriteIniString(NOLVA_SETTINGS_SECTION, "NOLVAConfigDbTravel", CKRVString("travel-config.nsf")), 0u);
    ASSERT_EQ(SetLocationEnabled("home", false), 0u);
  }
  void TearDown() override {
    // The driver returns its complaints as text, so anything but an empty string fails the test.
    EXPECT_EQ(m_driver.Finish(), "");
    OperationsFixture::TearDown();
  }
  // Reads the cells in the order shown, which lets the tests check sorting; an emptied list gives
  // an empty vector.
  static std::vector<std::u16string> Column(const CDialogHandle& d, int column) {
    std::vector<std::u16string> texts;
    const auto rows = static_cast<int>(SendMessage(d.Item(IDC_NOLVA_CLIENT_LOCATIONS), LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) texts.push_back(d.CellText(IDC_NOLVA_CLIENT_LOCATIONS, row, column));
    return texts;
  }
  // Opens the in-place choice on the row, picks the entry and ends the edit with Enter.
  static void Choose(CDialogHandle& d, int row, int entry) {
    // Column 1 holds the setting. The entry index counts the row's own text when that heads the
    // choices.
    d.ClickCell(IDC_NOLVA_CLIENT_LOCATIONS, row, 1);
    d.Select(IDC_NOLVA_CLIENT_EDIT_COMBO, entry);
    d.PressKey(IDC_NOLVA_CLIENT_EDIT_COMBO, VK_RETURN);
  }
  // Reads the stored setting directly, so the checks do not rely on what the dialog displays.
  static std::string Setting(const char* key) {
    CKRVString value;
    ReadIniString(NOLVA_SETTINGS_SECTION, key, &value);
    return value.GetText();
  }
  INT_PTR Run(const CScriptedDriver::DialogScript& script) {
    // The script must be registered first, because the call below returns only once the dialog has
    // been closed.
    m_driver.ExpectDialog(IDD_NOLVA_CLIENT_INFO, script);
    return RunClientInfoDialog(Engine(), m_orders);
  }

  CKRVString m_configPath;
  CScriptedDriver m_driver;
};

TEST_F(ClientInfoDialogTest, LocationsSortedWithTheCurrentOneSelectedAndTheirSettings) {
  EXPECT_EQ(Run([&](CDialogHandle& d) {
              EXPECT_EQ(d.Text(IDC_NOLVA_CLIENT_LOCATION), u"Office");
              EXPECT_EQ(Column(d, 0), (std::vector<std::u16string>{u"home", u"Office", u"Travel"}));
              EXPECT_EQ(Column(d, 1), (std::vector<std::u16string>{u"Nolva! is disabled for this location.",
                                                                    ToWideString(m_configPath), u"travel-config.nsf"}));
              EXPECT_EQ(d.Text(IDC_NOLVA_CLIENT_CONFIG_DB), ToWideString(m_configPath));
              // Row 1 is Office in the sorted order home, Office, Travel.
              EXPECT_EQ(d.SelectedRows(IDC_NOLVA_CLIENT_LOCATIONS), std::vector<int>{1});
              // Nothing has been changed yet, so there is nothing to apply.
              EXPECT_FALSE(d.IsEnabled(IDC_NOLVA_CLIENT_APPLY));
              EXPECT_EQ(d.Text(IDC_NOLVA_CLIENT_LOG_DB), u"log.nsf");
              EXPECT_TRUE(d.Screenshot(ScreenshotPath("nolva-client-info.png")));
              d.ClickColumnHeader(IDC_NOLVA_CLIENT_LOCATIONS, 0);  // byte order: capitals first
              EXPECT_EQ(Column(d, 0), (std::vector<std::u16string>{u"Office", u"Travel", u"home"}));
              d.ClickColumnHeader(IDC_NOLVA_CLIENT_LOCATIONS, 1);
              EXPECT_EQ(Column(d, 0), (std::vector<std::u16string>{u"home", u"Office", u"Travel"}));
              d.Click(IDOK);
            }),
            IDOK);
}

TEST_F(ClientInfoDialogTest, TheCurrentLocationDisabledAndAppliedClosesWithFive) {
  EXPECT_EQ(Run([](CDialogHandle& d) {
              d.ClickCell(IDC_NOLVA_CLIENT_LOCATIONS, 0, 1);  // its text is a choice: nothing added
              // Row 0 is home, whose text is already the disabled choice, so the three choices
              // stand alone.
              EXPECT_EQ(d.Count(IDC_NOLVA_CLIENT_EDIT_COMBO), 3);
              EXPECT_EQ(d.ItemText(IDC_NOLVA_CLIENT_EDIT_COMBO, 0), u"Nolva! will prompt for Configuration.");
              d.PressKey(IDC_NOLVA_CLIENT_EDIT_COMBO, VK_ESCAPE);
              d.ClickCell(IDC_NOLVA_CLIENT_LOCATIONS, 1, 1);
              // Office shows a path, which is added in front: 1 + 3 = 4 entries.
              EXPECT_EQ(d.Count(IDC_NOLVA_CLIENT_EDIT_COMBO), 4);
              EXPECT_TRUE(d.Screenshot(ScreenshotPath("nolva-client-info-combo.png")));
              // Index 2: the path is 0, prompting 1 and disabling 2.
              d.Select(IDC_NOLVA_CLIENT_EDIT_COMBO, DISABLED_CHOICE + 1);
              d.PressKey(IDC_NOLVA_CLIENT_EDIT_COMBO, VK_RETURN);
              EXPECT_EQ(Column(d, 1)[1], u"Nolva! is disabled for this location.");
              EXPECT_TRUE(d.IsEnabled(IDC_NOLVA_CLIENT_APPLY));
              d.ClickCell(IDC_NOLVA_CLIENT_LOCATIONS, 2, 1);
              EXPECT_EQ(d.ItemText(IDC_NOLVA_CLIENT_EDIT_COMBO, 0), u"travel-config.nsf");  // its own text first
              // Escape ends the edit without a change, so Travel keeps its setting through the
              // Apply that follows.
              d.PressKey(IDC_NOLVA_CLIENT_EDIT_COMBO, VK_ESCAPE);
              d.Click(IDC_NOLVA_CLIENT_APPLY);
              EXPECT_FALSE(d.IsEnabled(IDC_NOLVA_CLIENT_APPLY));
              d.Click(IDOK);
            }),
            CLIENT_INFO_CURRENT_CHANGED);
  EXPECT_TRUE(IsLocationDisabled("Office"));
  EXPECT_FALSE(IsLocationDisabled("Travel"));
  EXPECT_EQ(Setting("NOLVAConfigDbTravel"), "travel-config.nsf");
  // Disabling a location also leaves its configuration path empty.
  EXPECT_EQ(Setting("NOLVAConfigDbOffice"), "");
}

TEST_F(ClientInfoDialogTest, ClosingWithoutApplyAnswersOneAndChangesNothing) {
  EXPECT_EQ(Run([](CDialogHandle& d) {
              Choose(d, 1, DISABLED_CHOICE + 1);  // after the row's own text
              d.Click(IDOK);
            }),
            IDOK);
  // The choice was made in the list but never applied, so the stored state is as SetUp left it.
  EXPECT_FALSE(IsLocationDisabled("Office"));
}

TEST_F(ClientInfoDialogTest, AChosenConfigurationDatabaseBecomesTheRowsSetting) {
  EXPECT_EQ(Run([&](CDialogHandle& d) {
              // Registered before the choice is made, because selecting the entry opens this
              // second dialog from within the first one's script.
              m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [&](CDialogHandle& chooser) {
                EXPECT_EQ(chooser.Text(0), u"Select Configuration Database...");
                // FromHandlePermanent finds just objects attached to their window and gives null
                // otherwise. The loop below then stays empty, and the comparison of titles fails
                // instead of the test crashing.
                auto* list = static_cast<CDbDirectoryListBox*>(
                    CWnd::FromHandlePermanent(chooser.Item(IDC_KRV_OPEN_DATABASES)));
                std::vector<std::string> titles;
                for (int i = 0; list && i < list->GetCount(); ++i) titles.emplace_back(list->Entry(i)->Title.GetText());
                EXPECT_EQ(titles, std::vector<std::string>{"Nolva! Configuration"});  // not the log nor orders
                chooser.Type(IDC_KRV_OPEN_FILE_NAME, ToWideString(m_configPath));
                chooser.Click(IDOK);
              });
              d.ClickCell(IDC_NOLVA_CLIENT_LOCATIONS, 2, 1);
              d.Select(IDC_NOLVA_CLIENT_EDIT_COMBO, 3);  // Travel: its own text first, then the three choices
              // The chosen path reaches the row without Enter being pressed in the choice box.
              EXPECT_EQ(Column(d, 1)[2], ToWideString(m_configPath));
              d.Click(IDC_NOLVA_CLIENT_APPLY);
              d.Click(IDOK);
            }),
            IDOK);
  EXPECT_EQ(Setting("NOLVAConfigDbTravel"), m_configPath.GetText());
}

TEST_F(ClientInfoDialogTest, AForcedLocationDisablesAndEmptiesTheListUntilUnchecked) {
  ASSERT_EQ(WriteIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_FORCE_CONFIG_LOCATION, CKRVString("1")), 0u);
  EXPECT_EQ(Run([](CDialogHandle& d) {
              EXPECT_EQ(d.CheckState(IDC_NOLVA_CLIENT_FORCE), BST_CHECKED);
              EXPECT_FALSE(d.IsEnabled(IDC_NOLVA_CLIENT_LOCATIONS));
              EXPECT_TRUE(Column(d, 0).empty());
              d.Check(IDC_NOLVA_CLIENT_FORCE, BST_UNCHECKED);
              EXPECT_TRUE(d.IsEnabled(IDC_NOLVA_CLIENT_LOCATIONS));
              // Unchecking fills the emptied list again with the three locations.
              EXPECT_EQ(Column(d, 0).size(), 3u);
              d.Click(IDOK);
            }),
            IDOK);
  // Apply was not clicked: unchecking the box and closing is expected to be enough to lift the
  // forced location.
  EXPECT_FALSE(IsConfigLocationForced());
}

}  // namespace

// The library manager's small dialogs under the scripted driver: what each shows, disables
// and hides, its refusals (which keep it open) and what it returns. Each leaves a
// screenshot in the screenshots folder.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "ChooserListing.h"
#include "DialogTestSupport.h"
#include "afxdriver.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/opendb/DbDirectoryListBox.h"
#include "core/opendb/OpenFileDialog.h"
#include "core/string/WideText.h"
#include "directory_fixture.h"
#include "engine/copy/CopyOptions.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/dialogs/APropertyDialog.h"
#include "engine/dialogs/CHOLBNNewGroupObjDlg.h"
#include "engine/dialogs/CHOLBNNewReportDlg.h"
#include "engine/dialogs/CHOLBNOpenUsedLibsDlg.h"
#include "engine/dialogs/CHOLBNewDbDlg.h"
#include "engine/dialogs/CHOLBSyncDlg.h"
#include "engine/dialogs/CVerifyCopyDlg.h"
#include "engine/dialogs/HolbDialogIds.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/nodes/AUIActionNode.h"

namespace {

// Turns each char into one UTF-16 unit, which is right for ASCII text and would garble multi-byte
// characters.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Runs real dialogs against scripts. A test registers what it expects first and calls DoModal
// afterwards, since DoModal does not return until the script has closed the dialog. Checks inside
// a script run during that call.
class HolbDialogsTest : public ActionFixture {
 protected:
  void SetUp() override {
    ActionFixture::SetUp();
    // Supplies the one server name, Srv/Org, that the server lists show besides Local.
    EnvironmentSetText("MailServer", "CN=Srv/O=Org");
  }
  void TearDown() override { EXPECT_EQ(m_driver.Finish(), ""); }

  // Expects the dialog, runs the script and saves its screenshot first.
  void Expect(UINT id, const char* shot, CScriptedDriver::DialogScript script) {
    // The script is copied, but shot is kept as a bare pointer, so its text must live until
    // DoModal has returned. The picture is taken before the script changes anything.
    m_driver.ExpectDialog(id, [shot, script](CDialogHandle& d) {
      EXPECT_TRUE(d.Screenshot(ScreenshotPath(shot)));
      script(d);
    });
  }
  // Tells a refused OK from an accepted one: after a refusal the window still exists and is
  // visible.
  static bool IsOpen(CDialogHandle& d) { return IsWindow(d.Hwnd()) && IsWindowVisible(d.Hwnd()); }

  // While it lives, message boxes go to BoxesThroughDriver, which lets a script answer them with
  // ExpectBox.
  CKRVHostUIScope m_boxes{&BoxesThroughDriver};
  CScriptedDriver m_driver;
};

// ---- 103: properties ----

class PropertyDialogTest : public HolbDialogsTest {
 protected:
  void SetUp() override {
    HolbDialogsTest::SetUp();
    const DBHANDLE db = MakeDatabase("orders.nsf", "Orders", "OrderLib", "StdLib");
    rivov::testkit::AddIconNote(db, "Orders\n\nOrderLib\nStdLib");
    AddNote(db, NOTE_CLASS_FORM, "Main", {{"$Class", "StdLib"}, {"$Comment", "First"}});
    AddActionElement(db, "Bar", {{"Print", 0, 0, false}});
    // Opened after the notes are written, so the form and the action element are in the database
    // from the start.
    m_db = std::make_unique<CHOLBDatabase>(db);
  }
  // Gives null for an unknown name; the tests here ask for names that SetUp created.
  CKRVNoteSetNode* Element(const char* name) {
    CKRVNoteSetNode* node = nullptr;
    m_db->GetCollection()->FindByName(name, DESIGN_KIND_NONE, nullptr, &node);
    return node;
  }
  std::unique_ptr<CHOLBDatabase> m_db;
};

// A control as the user sees it: "hidden", "on" (shown, enabled) or "off" (shown, disabled).
std::string Look(CDialogHandle& d, UINT id) {
  // Visibility is asked first, so a hidden control is reported as hidden whether or not it is
  // enabled.
  if (!d.IsVisible(id)) return "hidden";
  return d.IsEnabled(id) ? "on" : "off";
}

// An element has no template name to show, and the database has neither a refresh switch nor a
// comment to edit. Locked title and read-only modes hide both buttons, so the script leaves
// through Close, which must count as cancelling in each case.
TEST_F(PropertyDialogTest, ControlsShownDisabledAndHiddenByNodeAndMode) {
  std::unique_ptr<AUIActionNode> action;
  ASSERT_EQ(AUIActionNode::Create(m_db.get(), Element("Bar"), 0, &action), NOERROR);
  // The first node is given no element and so stands for the database.
  AUINode database(m_db.get(), AUI_ITEM_ELEMENT), element(m_db.get(), AUI_ITEM_ELEMENT, Element("Main"));
  const UINT controls[] = {IDC_HOLB_TITLE,   IDC_HOLB_INHERIT_FROM, IDC_HOLB_TEMPLATE_NAME,
                           IDC_HOLB_TEMPLATE_LABEL, IDC_HOLB_PROHIBIT_REFRESH, IDC_HOLB_COMMENT,
                           IDC_HOLB_SAVE,    IDC_HOLB_CANCEL};
  struct Case {
    const char* name;  // also the screenshot's
    AUINode* node;
    uint32_t mode;
    std::vector<std::string> looks;  // in the order of `controls`
    std::u16string title;
    std::u16string inheritFrom;
    std::u16string comment;
  };
  const Case cases[] = {
      {"element", &element, 0, {"on", "on", "hidden", "hidden", "on", "on", "on", "on"}, u"Main", u"StdLib", u"First"},
      {"database", &database, 0, {"on", "on", "on", "on", "off", "off", "on", "on"}, u"Orders", u"StdLib", u""},
      {"action_title_locked", action.get(), AUI_PROPERTY_TITLE_LOCKED,
       {"off", "off", "hidden", "hidden", "off", "off", "hidden", "hidden"}, u"Print", u"", u""},
      {"element_read_only", &element, AUI_PROPERTY_READ_ONLY,
       {"off", "off", "hidden", "hidden", "off", "off", "hidden", "hidden"}, u"Main", u"StdLib", u"First"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A named string, because Expect keeps the pointer until the dialog below has run.
    const std::string shot = std::string("holb_property_") + c.name + ".png";
    Expect(IDD_HOLB_PROPERTY, shot.c_str(), [&](CDialogHandle& d) {
      std::vector<std::string> looks;
      for (UINT id : controls) looks.push_back(Look(d, id));
      EXPECT_EQ(looks, c.looks);
      EXPECT_EQ(d.Text(IDC_HOLB_FILE_PATH), u"orders.nsf");
      EXPECT_EQ(d.Text(IDC_HOLB_TITLE), c.title);
      EXPECT_EQ(d.Text(IDC_HOLB_INHERIT_FROM), c.inheritFrom);
      EXPECT_EQ(d.Text(IDC_HOLB_COMMENT), c.comment);
      EXPECT_TRUE(d.OverlappingControls().empty());
      d.Close();
    });
    APropertyDialog dialog(*c.node, c.mode);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
}

// Saves an element, then the database, then cancels. The element's results are read from the
// stored note and from the entry in memory, as both have to follow a save.
TEST_F(PropertyDialogTest, SaveAppliesTheChangedTexts) {
  AUINode element(m_db.get(), AUI_ITEM_ELEMENT, Element("Main"));
  Expect(IDD_HOLB_PROPERTY, "holb_property_save.png", [](CDialogHandle& d) {
    EXPECT_EQ(d.CheckState(IDC_HOLB_PROHIBIT_REFRESH), 0);
    d.Type(IDC_HOLB_TITLE, u"Entry");
    d.Type(IDC_HOLB_INHERIT_FROM, u"stdlib");  // only the case differs: kept
    d.Type(IDC_HOLB_COMMENT, u"Checked");
    d.Check(IDC_HOLB_PROHIBIT_REFRESH, 1);
    d.Click(IDC_HOLB_SAVE);
  });
  EXPECT_EQ(APropertyDialog(element, 0).DoModal(), IDOK);
  const NOTEID id = element.GetElement()->entry->NoteId;
  EXPECT_EQ(Text(m_db->GetHandle(), id, FIELD_TITLE), "Entry");
  EXPECT_EQ(Text(m_db->GetHandle(), id, "$Comment"), "Checked");
  // Typing "stdlib" over "StdLib" must not rewrite the class; the old spelling stays.
  EXPECT_EQ(Text(m_db->GetHandle(), id, "$Class"), "StdLib");
  EXPECT_TRUE(element.IsRefreshProhibited());
  EXPECT_STREQ(element.GetElement()->entry->Comment, "Checked");

  AUINode database(m_db.get(), AUI_ITEM_ELEMENT);
  Expect(IDD_HOLB_PROPERTY, "holb_property_database_save.png", [](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_HOLB_TEMPLATE_NAME), u"OrderLib");
    d.Type(IDC_HOLB_TEMPLATE_NAME, u"SalesLib");
    d.Type(IDC_HOLB_INHERIT_FROM, u"BaseLib");
    d.Click(IDC_HOLB_SAVE);
  });
  EXPECT_EQ(APropertyDialog(database, 0).DoModal(), IDOK);
  EXPECT_STREQ(m_db->GetTemplateName(), "SalesLib");
  EXPECT_STREQ(m_db->GetInheritsFrom(), "BaseLib");
  // The title was not touched in the dialog, and changing its neighbours in the information field
  // must leave it alone.
  EXPECT_STREQ(m_db->GetTitle(), "Orders");

  Expect(IDD_HOLB_PROPERTY, "holb_property_cancel.png", [](CDialogHandle& d) {
    d.Type(IDC_HOLB_TEMPLATE_NAME, u"Dropped");
    d.Click(IDC_HOLB_CANCEL);
  });
  EXPECT_EQ(APropertyDialog(database, 0).DoModal(), IDCANCEL);
  // Still the name from the earlier save, so text typed before Cancel is dropped.
  EXPECT_STREQ(m_db->GetTemplateName(), "SalesLib");
}

// ---- 105 and 123: servers ----

TEST_F(HolbDialogsTest, ServerChooserListsLocalLastAndRefusesAnEmptyChoice) {
  CKRVString caption;
  LoadMessageString(MSG_HOLB_OPEN_USED_LIBRARIES, &caption);
  Expect(IDD_HOLB_CHOOSE_SERVER, "holb_choose_server.png", [this](CDialogHandle& d) {
    EXPECT_EQ(d.Text(0), u"Open Used Libraries");
    const int count = d.Count(IDC_HOLB_SERVER_COMBO);
    // A failed assertion inside a script leaves just the script, not the test.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(d.ItemText(IDC_HOLB_SERVER_COMBO, 0), u"Srv/Org");
    EXPECT_EQ(d.ItemText(IDC_HOLB_SERVER_COMBO, count - 1), u"Local");
    // Nothing is selected yet, so this OK has to be refused; the same button works after the
    // selection below.
    d.Click(IDOK);
    EXPECT_TRUE(IsOpen(d));
    d.Select(IDC_HOLB_SERVER_COMBO, count - 1);
    d.Click(IDOK);
  });
  CHOLBNOpenUsedLibsDlg dialog(caption);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_STREQ(dialog.m_server, "Local");
}

// The constructor argument says whether there are templates. Without them the five switches are
// disabled while the server list is still filled.
TEST_F(HolbDialogsTest, SyncOptionsAclExcludesRolesAndSwitchesNeedTemplates) {
  const UINT switches[] = {IDC_HOLB_SYNC_OPTIONS, IDC_HOLB_SYNC_ACL, IDC_HOLB_SYNC_ROLES, IDC_HOLB_SYNC_REPLICATION,
                           IDC_HOLB_SYNC_FORMULA};
  Expect(IDD_HOLB_SYNC_OPTIONS, "holb_sync_options_no_templates.png", [&](CDialogHandle& d) {
    for (UINT id : switches) EXPECT_FALSE(d.IsEnabled(id)) << id;
    EXPECT_EQ(d.ItemText(IDC_HOLB_SYNC_SERVER, d.Count(IDC_HOLB_SYNC_SERVER) - 1), u"Local");
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(CHOLBSyncDlg(false).DoModal(), IDCANCEL);

  CHOLBSyncDlg dialog(true);
  Expect(IDD_HOLB_SYNC_OPTIONS, "holb_sync_options.png", [&](CDialogHandle& d) {
    for (UINT id : switches) EXPECT_TRUE(d.IsEnabled(id)) << id;
    // Each click toggles. ACL on disables the roles switch, ACL off frees it again, and roles on
    // then disables ACL, so the dialog ends with rolesOnly set and acl clear.
    d.Click(IDC_HOLB_SYNC_ACL);
    EXPECT_FALSE(d.IsEnabled(IDC_HOLB_SYNC_ROLES));
    d.Click(IDC_HOLB_SYNC_ACL);
    EXPECT_TRUE(d.IsEnabled(IDC_HOLB_SYNC_ROLES));
    d.Click(IDC_HOLB_SYNC_ROLES);
    EXPECT_FALSE(d.IsEnabled(IDC_HOLB_SYNC_ACL));
    d.Check(IDC_HOLB_SYNC_OPTIONS, 1);
    d.Check(IDC_HOLB_SYNC_FORMULA, 1);
    // The switches alone are not enough: without a server the dialog stays open.
    d.Click(IDOK);
    EXPECT_TRUE(IsOpen(d));  // no server yet
    EXPECT_TRUE(d.Type(IDC_HOLB_SYNC_SERVER, u"Srv/Org"));
    EXPECT_EQ(d.Text(IDC_HOLB_SYNC_SERVER), u"Srv/Org");
    d.Click(IDOK);
    EXPECT_FALSE(IsOpen(d));
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  const HolbSyncChoices& choices = dialog.m_choices;
  EXPECT_STREQ(choices.server, "Srv/Org");
  EXPECT_TRUE(choices.settings.databaseOptions);
  EXPECT_FALSE(choices.settings.acl);
  EXPECT_TRUE(choices.settings.rolesOnly);
  EXPECT_FALSE(choices.settings.replicationSettings);
  EXPECT_TRUE(choices.replicationFormula);
}

// ---- 108: a group object's name ----

TEST_F(HolbDialogsTest, GroupObjectNameMustNotBeEmpty) {
  CHOLBNNewGroupObjDlg dialog;
  Expect(IDD_HOLB_NEW_GROUP_OBJECT, "holb_new_group_object.png", [this](CDialogHandle& d) {
    // Registered before the click, because the box opens and is answered while Click is still
    // running.
    m_driver.ExpectBox(IDOK, u"Please enter the Group Object name.");
    d.Click(IDOK);
    EXPECT_TRUE(IsOpen(d));
    // After the refusal the focus is back in the field that needs text.
    EXPECT_EQ(GetFocus(), d.Item(IDC_HOLB_GROUP_OBJECT_NAME));
    d.Type(IDC_HOLB_GROUP_OBJECT_NAME, u"Sales");
    d.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_STREQ(dialog.m_name, "Sales");
}

// ---- 110: the copy-history log ----

TEST_F(HolbDialogsTest, HistoryLogPresetChosenEmptiedAndRefused) {
  std::filesystem::create_directories(data_dir_.File("archive"));
  // Has no log categories, so the chooser must leave it out. The folder is listed, since it could
  // contain a log.
  DbClose(MakeDatabase("plain.nsf", "Plain", ""));
  DBHANDLE log = rivov::testkit::CreateDatabase("history.nsf", "History");
  // The second line holds the categories; they are what gets this database into the chooser.
  DbInfoSet(log, "History\nLogs, KRVLogs\n\n");
  DbClose(log);

  // The text before "!!" goes to the server field and the rest to the path field.
  CHOLBNNewReportDlg chosen(CKRVString("Srv/Org!!old/log.nsf"));
  Expect(IDD_HOLB_HISTORY_LOG, "holb_history_log.png", [this](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_HOLB_LOG_SERVER), u"Srv/Org");
    EXPECT_EQ(d.Text(IDC_HOLB_LOG_PATH), u"old/log.nsf");
    // The chooser opens from within the dialog, so its script has to be registered before the
    // Select button is clicked.
    m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [](CDialogHandle& chooser) {
      EXPECT_EQ(chooser.Text(0), u"Select Report Database");
      EXPECT_EQ(ListedDatabaseTitles(chooser), (std::vector<std::string>{"History", "archive"}));
      chooser.Type(IDC_KRV_OPEN_FILE_NAME, u"history.nsf");
      chooser.Click(IDOK);
    });
    d.Click(IDC_HOLB_LOG_SELECT);
    // The chosen file is local, so the server that was preset is cleared instead of being joined
    // to the new path.
    EXPECT_EQ(d.Text(IDC_HOLB_LOG_SERVER), u"");
    EXPECT_EQ(d.Text(IDC_HOLB_LOG_PATH), u"history.nsf");
    // 300 characters are too long for a database path. The dialog refuses them and stays open for
    // a correction.
    d.Type(IDC_HOLB_LOG_PATH, Wide(std::string(300, 'p')));
    m_driver.ExpectBox(IDOK, u"Unable to construct a valid path to the database.");
    d.Click(IDOK);
    EXPECT_TRUE(IsOpen(d));
    d.Type(IDC_HOLB_LOG_PATH, u"history.nsf");
    d.Click(IDOK);
  });
  ASSERT_EQ(chosen.DoModal(), IDOK);
  EXPECT_STREQ(chosen.m_networkPath, "history.nsf");
  EXPECT_EQ(chosen.m_status, NOERROR);

  // Emptying the path is a valid answer. It ends with IDOK and an empty network path, and m_status
  // says that the copy history is off.
  CHOLBNNewReportDlg none(CKRVString("history.nsf"));
  Expect(IDD_HOLB_HISTORY_LOG, "holb_history_log_none.png", [](CDialogHandle& d) {
    d.Type(IDC_HOLB_LOG_PATH, u"");
    d.Click(IDOK);
  });
  ASSERT_EQ(none.DoModal(), IDOK);
  EXPECT_STREQ(none.m_networkPath, "");
  EXPECT_EQ(none.m_status, MSG_COPY_HISTORY_DISABLED);
}

// ---- 112: the name clash ----

TEST_F(HolbDialogsTest, NameClashForOneElementOffersNoSkipNorApplyToAll) {
  Expect(IDD_HOLB_NAME_CLASH, "holb_name_clash_one.png", [](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_HOLB_CLASH_ELEMENT), u"Form: Main");
    // With one element there is nothing to apply an answer to later, so the box is hidden and the
    // window shortened: its client area ends above the box but below the Add button.
    EXPECT_FALSE(d.IsVisible(IDC_HOLB_CLASH_ALL));
    EXPECT_FALSE(d.IsEnabled(IDC_HOLB_CLASH_SKIP));
    RECT client{};
    GetClientRect(d.Hwnd(), &client);
    EXPECT_LE(client.bottom, d.Rect(IDC_HOLB_CLASH_ALL).top);
    EXPECT_GT(client.bottom, d.Rect(IDC_HOLB_CLASH_ADD).bottom);
    d.Click(IDC_HOLB_CLASH_REPLACE);
  });
  EXPECT_EQ(AskClashWithDialog(CKRVString("Form: Main"), false), CLASH_REPLACE);
}

// The check box turns each button's answer into its _ALL form. Cancel gives 0 even with the box
// checked, so callers can tell it from the three choices.
TEST_F(HolbDialogsTest, NameClashForSeveralElementsAnswersTheBitsOfEachButton) {
  struct Case {
    UINT button;
    int applyToAll;
    uint32_t bits;
  };
  const Case cases[] = {
      {IDC_HOLB_CLASH_ADD, 0, CLASH_ADD},         {IDC_HOLB_CLASH_ADD, 1, CLASH_ADD_ALL},
      {IDC_HOLB_CLASH_REPLACE, 0, CLASH_REPLACE}, {IDC_HOLB_CLASH_REPLACE, 1, CLASH_REPLACE_ALL},
      {IDC_HOLB_CLASH_SKIP, 0, CLASH_SKIP},       {IDC_HOLB_CLASH_SKIP, 1, CLASH_SKIP_ALL},
      {IDCANCEL, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.button) + (c.applyToAll ? " for all" : ""));
    Expect(IDD_HOLB_NAME_CLASH, "holb_name_clash_several.png", [&](CDialogHandle& d) {
      EXPECT_TRUE(d.IsVisible(IDC_HOLB_CLASH_ALL));
      EXPECT_TRUE(d.IsEnabled(IDC_HOLB_CLASH_SKIP));
      EXPECT_TRUE(d.OverlappingControls().empty());
      d.Check(IDC_HOLB_CLASH_ALL, c.applyToAll);
      d.Click(c.button);
    });
    EXPECT_EQ(AskClashWithDialog(CKRVString("View: All"), true), c.bits);
  }
}

// ---- 133: a new database's title ----

TEST_F(HolbDialogsTest, NewDatabaseTitleLimitFollowsThePlatformRelease) {
  // 33 characters are one title with two outcomes: refused for major release 4, accepted for 5.
  const std::u16string title33 = Wide(std::string(33, 't'));
  struct Case {
    uint16_t major;
    std::u16string title;
    std::u16string refusal;  // empty: accepted
  };
  const Case cases[] = {
      {5, u"", u"Please enter a database title."},
      {4, title33, u"Database title you given is too long, please rename the title."},
      {5, title33, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.major);
    CHOLBNewDbDlg dialog(CKRVString("Stavel Copy History"), c.major);
    Expect(IDD_HOLB_NEW_DATABASE, "holb_new_database.png", [&](CDialogHandle& d) {
      EXPECT_EQ(d.Text(IDC_HOLB_TITLE), u"Stavel Copy History");
      d.Type(IDC_HOLB_TITLE, c.title);
      if (!c.refusal.empty()) m_driver.ExpectBox(IDOK, c.refusal);
      d.Click(IDOK);
      // A refusal leaves the dialog open, so the script must cancel or DoModal would not return.
      if (!c.refusal.empty()) {
        EXPECT_TRUE(IsOpen(d));
        d.Click(IDCANCEL);
      }
    });
    EXPECT_EQ(dialog.DoModal(), c.refusal.empty() ? IDOK : IDCANCEL);
    if (c.refusal.empty()) EXPECT_EQ(ToWideString(dialog.m_title), title33);
  }
}

// SetLog first asks whether to create the missing file and then calls askTitle for its title.
// Without the hook set here, the title dialog would not be the one that is asked.
TEST_F(HolbDialogsTest, NewHistoryLogTitledThroughTheDialog) {
  CHolbHistory history;
  history.askTitle = AskHistoryTitleWithDialog;
  m_driver.ExpectBox(IDYES, u"The database does not exist. Do you want to create it?");
  Expect(IDD_HOLB_NEW_DATABASE, "holb_new_history_log.png", [](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_HOLB_TITLE), u"Stavel Copy History");
    d.Type(IDC_HOLB_TITLE, u"Library Log");
    d.Click(IDOK);
  });
  ASSERT_EQ(history.SetLog(CKRVString("librarylog.nsf")), NOERROR);
  char info[DB_INFO_SIZE] = {};
  DbInfoGet(history.GetLog(), info, sizeof info);
  // "Library Log" and the line end make 12 characters; what the information field holds after the
  // title is left unchecked.
  EXPECT_EQ(std::string(info).substr(0, 12), "Library Log\n");
}

}  // namespace

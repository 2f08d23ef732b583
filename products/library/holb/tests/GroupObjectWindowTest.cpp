// Group objects through the main window: made from the Database pane's selection (and
// refused for a group object or two databases), edited in dialog 109 with its member tree
// (missing members asked about, dependencies shown underlined, Revert, refusals on save),
// and recorded in the copy history.
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "compare/report/CopyHistoryDocument.h"
#include "engine/copy/ElementLabels.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/dialogs/HolbDialogIds.h"
#include "holb/CHOLBNEditGrpObjDlg.h"

namespace {

using Texts = std::vector<std::string>;

class GroupObjectWindowTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    const NOTEID main = AddNote(m_target, NOTE_CLASS_FORM, "Main");
    AddSubformReferences(m_target, main, {"Sub"});
    AddNote(m_target, NOTE_CLASS_FORM, "Sub", {{"$Flags", "U"}});
    AddNote(m_target, NOTE_CLASS_INFO, "About Orders");
    // The copy history goes to a log of its own (made on request).
    CHolbHistory history;
    ASSERT_EQ(history.SetLog(CKRVString("history.nsf")), NOERROR);
  }

  // The group object `index` of orders.nsf: its name, then each member's display text.
  static Texts GroupObject(int32_t index) {
    DBHANDLE db = NULLHANDLE;
    EXPECT_EQ(DbOpenByPath("orders.nsf", &db), NOERROR);
    CHOLBDatabase record(db);
    std::vector<CKRVString> list;
    Texts texts;
    if (record.ReadGroupObject(index, &list) != NOERROR) return texts;
    texts.push_back(list.front().GetText());
    for (size_t at = 2; at < list.size(); at += 2) texts.push_back(list[at].GetText());
    return texts;
  }
  // Writes a group object of orders.nsf: the named forms, then members given as id and text.
  static void WriteGroupObject(const std::string& name, const Texts& forms, const Texts& missing = {}) {
    DBHANDLE db = NULLHANDLE;
    ASSERT_EQ(DbOpenByPath("orders.nsf", &db), NOERROR);
    CHOLBDatabase record(db);
    std::vector<CKRVString> list{CKRVString(name.c_str())};
    for (const std::string& form : forms) {
      CKRVNoteSetNode* node = nullptr;
      ASSERT_EQ(record.GetCollection()->FindByName(form.c_str(), DESIGN_KIND_FORM, nullptr, &node), NOERROR);
      list.push_back(EntryUnidText(*node->entry));
      list.emplace_back(("Form " + form).c_str());
    }
    for (const std::string& text : missing) list.emplace_back(text.c_str());
    ASSERT_EQ(record.WriteGroupObject(-1, list), NOERROR);
  }
  // The actions of the history documents, in the order written.
  static Texts HistoryActions() {
    DBHANDLE log = NULLHANDLE;
    EXPECT_EQ(DbOpenByPath("history.nsf", &log), NOERROR);
    Texts actions;
    for (NOTEID id : NotesOf(log, NOTE_CLASS_DOCUMENT)) actions.push_back(Text(log, id, HISTORY_ITEM_ACTION));
    DbClose(log);
    return actions;
  }

  // The member tree of the open editor, its nodes' texts and check marks.
  static AEditGrpObjView& Tree(CDialogHandle& d) {
    return *static_cast<AEditGrpObjView*>(CWnd::FromHandlePermanent(d.Item(IDC_HOLB_MEMBER_TREE)));
  }
  static Texts Checked(CDialogHandle& d) { return Selected(Tree(d)); }
  // Clicks a node of the member tree as the user does.
  static void Click(CDialogHandle& d, const std::string& text) {
    AEditGrpObjView& tree = Tree(d);
    ATreeNode* node = Find(tree, text);
    ASSERT_NE(node, nullptr) << text;
    for (int index = 0; index < tree.GetCount(); ++index)
      if (reinterpret_cast<ATreeNode*>(tree.GetItemData(index)) == node) {
        CRect item;
        tree.GetItemRect(index, &item);
        const POINT at{item.right - 20, item.CenterPoint().y};
        d.PressMouse(tree.m_hWnd, at);
        d.ReleaseMouse(tree.m_hWnd, at);
        return;
      }
    FAIL() << text << " is not shown";
  }
  static bool Underlined(CDialogHandle& d, const std::string& text) {
    return AHolbrineTree::DataOf(Find(Tree(d), text))->GetEntryFlags() & HOLB_ENTRY_DEPENDENCY;
  }
};

TEST_F(GroupObjectWindowTest, CreatedFromTheSelectionUnlessRefused) {
  DBHANDLE other = MakeDatabase("other.nsf", "Other", "");
  rivov::testkit::AddIconNote(other, "Other\n\n\n");
  AddNote(other, NOTE_CLASS_FORM, "Elsewhere");
  DbClose(other);
  Run("orders.nsf", [&](CDialogHandle& d, CHOLBNMainDialog& window) {
    ADatabaseView& pane = window.GetDatabasePane();
    pane.OpenDatabase("other.nsf", false, false);
    // An empty name is refused in the dialog; Cancel makes nothing.
    SelectOnly(pane, {"Customer"});
    m_driver.ExpectDialog(IDD_HOLB_NEW_GROUP_OBJECT, [&](CDialogHandle& name) {
      m_driver.ExpectBox(IDOK, u"Please enter the Group Object name.");
      name.Click(IDOK);
      name.Click(IDCANCEL);
    });
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_CREATE_GROUP_OBJECT));

    SelectOnly(pane, {"Customer", "Elsewhere"});
    m_driver.ExpectBox(IDOK, u"Design elements from more than one database cannot be included in the Group Object.");
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_CREATE_GROUP_OBJECT));

    SelectOnly(pane, {"Customer", "Product"});
    m_driver.ExpectDialog(IDD_HOLB_NEW_GROUP_OBJECT, [](CDialogHandle& name) {
      name.Type(IDC_HOLB_GROUP_OBJECT_NAME, u"Sales");
      name.Click(IDOK);
    });
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_CREATE_GROUP_OBJECT));
    EXPECT_TRUE(LogHas(window, "The Group Object 'Sales' has been created."));
    EXPECT_EQ(window.GetInfoView().GetCurrentTab(), HOLB_PAGE_LOG);
    ASSERT_NE(Find(pane, "Sales"), nullptr);

    SelectOnly(pane, {"Sales", "Customer"});
    m_driver.ExpectBox(IDOK, u"A Group Object cannot be included in the Group Object.");
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_CREATE_GROUP_OBJECT));
  });
  EXPECT_EQ(GroupObject(0), (Texts{"Sales", "Form Customer", "Form Product"}));
  EXPECT_EQ(GroupObject(1), Texts{});
  EXPECT_EQ(HistoryActions(), Texts{HISTORY_ACTION_CREATED});
}

// No keeps a member the database lacks in the saved group object; Yes drops it.
TEST_F(GroupObjectWindowTest, MissingMemberKeptOrDroppedAsAnswered) {
  const Texts gone{"000000000000000000000000000000AB", "Form Gone"};
  WriteGroupObject("Team", {"Customer"}, gone);
  for (const int answer : {IDNO, IDYES}) {
    Run("orders.nsf", [&](CDialogHandle& d, CHOLBNMainDialog& window) {
      SelectOnly(window.GetDatabasePane(), {"Team"});
      m_driver.ExpectBox(answer, u"000000000000000000000000000000AB\nForm Gone\n");
      m_driver.ExpectDialog(IDD_HOLB_EDIT_GROUP_OBJECT, [](CDialogHandle& editor) {
        EXPECT_EQ(Checked(editor), Texts{"Customer"});
        EXPECT_EQ(editor.Text(IDC_HOLB_GROUP_NAME), u"Team");
        EXPECT_FALSE(editor.IsEnabled(IDC_HOLB_GROUP_REVERT));
        editor.Click(IDOK);
      });
      EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_EDIT_GROUP_OBJECT));
    });
    EXPECT_EQ(GroupObject(0), answer == IDNO ? (Texts{"Team", "Form Gone", "Form Customer"})
                                             : (Texts{"Team", "Form Customer"}));
  }
  EXPECT_EQ(HistoryActions(), (Texts{HISTORY_ACTION_EDITED, HISTORY_ACTION_EDITED}));
}

// Clicks check, dependencies are underlined without a check, Revert goes back; a save with
// no check or no name is refused, an 'About' document is left out and the rest saved.
TEST_F(GroupObjectWindowTest, EditorChecksDependenciesRevertAndSave) {
  WriteGroupObject("Team", {"Customer"});
  Run("orders.nsf", [&](CDialogHandle& d, CHOLBNMainDialog& window) {
    SelectOnly(window.GetDatabasePane(), {"Team"});
    m_driver.ExpectDialog(IDD_HOLB_EDIT_GROUP_OBJECT, [&](CDialogHandle& editor) {
      Tree(editor).ExpandAll();
      Click(editor, "Main");
      EXPECT_EQ(Checked(editor), (Texts{"Customer", "Main"}));
      EXPECT_TRUE(editor.IsEnabled(IDC_HOLB_GROUP_REVERT));
      Tree(editor).SendMessage(WM_COMMAND, HOLB_CMD_SELECT_DEPENDENCIES);
      EXPECT_TRUE(Underlined(editor, "Sub"));
      EXPECT_TRUE(Tree(editor).DependenciesShown());
      EXPECT_EQ(Checked(editor), (Texts{"Customer", "Main"}));
      EXPECT_TRUE(editor.Screenshot((Shots() / "holb_group_editor_dependencies.png").string()));
      Tree(editor).SendMessage(WM_COMMAND, HOLB_CMD_DESELECT_DEPENDENCIES);
      EXPECT_FALSE(Underlined(editor, "Sub"));
      EXPECT_EQ(Checked(editor), (Texts{"Customer", "Main"}));

      editor.Click(IDC_HOLB_GROUP_REVERT);
      EXPECT_EQ(Checked(editor), Texts{"Customer"});
      EXPECT_FALSE(editor.IsEnabled(IDC_HOLB_GROUP_REVERT));

      Click(editor, "Customer");
      m_driver.ExpectBox(IDOK, u"Please select design elements to be included in the group object");
      editor.Click(IDOK);
      Click(editor, "Customer");
      Click(editor, "Help About Document");
      editor.Type(IDC_HOLB_GROUP_NAME, u"");
      m_driver.ExpectBox(IDOK, u"Please enter the Group Object name.");
      editor.Click(IDOK);
      EXPECT_TRUE(::IsWindowVisible(editor.Hwnd()));
      editor.Type(IDC_HOLB_GROUP_NAME, u"Customers");
      editor.Click(IDOK);
    });
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_EDIT_GROUP_OBJECT));
    EXPECT_TRUE(LogHas(window, "in the group object."));
    EXPECT_NE(Find(window.GetDatabasePane(), "Customers"), nullptr);
  });
  EXPECT_EQ(GroupObject(0), (Texts{"Customers", "Form Customer"}));
}

}  // namespace

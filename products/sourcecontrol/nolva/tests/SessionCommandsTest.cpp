// The session's commands on the selection of the list: check in and delete of one element
// and of several, the check-out comment viewed and written on every selected element, and
// the check-out and change reports through their dialogs.
#include <filesystem>

#include "core/settings/SuiteSettings.h"
#include "engine/config/ConfigLocation.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/state/OwnerItems.h"
#include "nolva/dialogs/NolvaDialogIds.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "rivov/item.h"
#include "SessionFixture.h"

namespace {

class SessionCommandsTest : public SessionFixture {
 protected:
  // The list's rows of these elements selected, the others not.
  static void Select(ElementsHost& host, const std::vector<std::u16string>& names) {
    for (int index = 0; index < host.list.GetItemCount(); ++index) {
      const std::u16string& name = host.list.RowAt(index)->name;
      const bool wanted = std::find(names.begin(), names.end(), name) != names.end();
      host.list.SetItemState(index, wanted ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
  }
  std::string Owner(NOTEID id) { return Text(id, CHECK_OUT_OWNER_ITEM); }
  // The check-out comment as it is read back (lines joined by CR LF).
  std::string Comment(NOTEID id) {
    CINAPNoteHandle note(Open(id), true);
    CKRVString text;
    ReadCheckOutComment(note.handle, &text);
    return text.GetText();
  }
  void WithReportTemplate() { std::filesystem::copy_file(REPORT_TEMPLATE_FILE, data_dir_.File("vezezed.izi")); }
  std::string ReportSetting() {
    CKRVString path;
    ReadIniString(NOLVA_SETTINGS_SECTION, "NOLVAReportFile", &path);
    return path.GetText();
  }
};

TEST_F(SessionCommandsTest, CheckInOfOneElementAndOfSeveral) {
  const NOTEID alpha = CheckedOut(Form("Alpha"), "fixing");
  const NOTEID beta = CheckedOut(Form("Beta"));
  const NOTEID gamma = CheckedOut(Form("Gamma"));
  ElementsHost host;
  auto session = ShownSession(host);
  // One: its own comment dialog, and the question for an element that did not change.
  Select(host, {u"Alpha"});
  session->CheckInSelected();
  EXPECT_EQ(Owner(alpha), "");
  EXPECT_EQ(Asked(MSG_NOLVA_CHECK_IN_UNCHANGED, "Form Alpha"), 1);
  ASSERT_EQ(m_captions.size(), 1u);
  EXPECT_NE(m_captions[0].find("Alpha"), std::string::npos);
  // Several: one comment for the set.
  m_captions.clear();
  Select(host, {u"Beta", u"Gamma"});
  session->CheckInSelected();
  EXPECT_EQ(Owner(beta), "");
  EXPECT_EQ(Owner(gamma), "");
  ASSERT_EQ(m_captions.size(), 1u);
  EXPECT_NE(m_captions[0].find(Message(MSG_NOLVA_MULTIPLE_NOTES)), std::string::npos);
  EXPECT_TRUE(m_lines.empty());
}

TEST_F(SessionCommandsTest, DeleteOfOneElementAndOfSeveral) {
  const NOTEID alpha = CheckedOut(Form("Alpha"));
  const NOTEID beta = CheckedOut(Form("Beta"));
  const NOTEID gamma = CheckedOut(Form("Gamma"));
  ElementsHost host;
  auto session = ShownSession(host);
  Select(host, {u"Alpha"});
  session->DeleteSelected();
  EXPECT_FALSE(Exists(alpha));
  EXPECT_EQ(LogEntries(NOLVA_LOG_DELETE).size(), 1u);
  EXPECT_EQ(session->RefreshElements(false, false), 0u);
  Select(host, {u"Beta", u"Gamma"});
  session->DeleteSelected();
  EXPECT_FALSE(Exists(beta));
  EXPECT_FALSE(Exists(gamma));
  EXPECT_EQ(LogEntries(NOLVA_LOG_DELETE).size(), 3u);
  EXPECT_EQ(m_captions.size(), 2u);
}

TEST_F(SessionCommandsTest, TheCheckOutCommentIsShownAndWrittenOnEverySelectedElement) {
  const NOTEID alpha = CheckedOut(Form("Alpha"), "Fixing");
  const NOTEID beta = CheckedOut(Form("Beta"), "other");
  Form("Free");
  ElementsHost host;
  auto session = ShownSession(host);
  // An element of the selection not checked out: said so, no dialog.
  Select(host, {u"Alpha", u"Free"});
  session->EditCheckOutComment(alpha);
  EXPECT_EQ(Asked(MSG_NOLVA_COMMENT_NOT_CHECKED_OUT, "Form Free"), 1);
  EXPECT_TRUE(m_captions.empty());
  // One element, the comment changed only in letter case: nothing written.
  Select(host, {u"Alpha"});
  m_dialogs = {{HUI_RESULT_OK, "fixing"}};
  session->EditCheckOutComment(alpha);
  ASSERT_EQ(m_captions.size(), 1u);
  EXPECT_EQ(m_captions[0], Message(MSG_NOLVA_VIEW_EDIT_COMMENT) + " - Form Alpha");
  EXPECT_EQ(Comment(alpha), "Fixing");
  // Several: the new comment on each, a text list of its lines.
  Select(host, {u"Alpha", u"Beta"});
  m_dialogs = {{HUI_RESULT_OK, "line one\r\nline two"}};
  session->EditCheckOutComment(alpha);
  const std::string lines = "line one\r\nline two";
  EXPECT_EQ(Comment(alpha), lines);
  EXPECT_EQ(Comment(beta), lines);
  // Cancelled: nothing written.
  m_dialogs = {{HUI_RESULT_CANCEL, ""}};
  session->EditCheckOutComment(alpha);
  EXPECT_EQ(Comment(beta), lines);
}

TEST_F(SessionCommandsTest, TheCheckOutReportGoesToTheChosenDatabaseWhichIsRemembered) {
  WithReportTemplate();
  CheckedOut(Form("Alpha"));
  auto session = Session();
  m_driver.ExpectDialog(IDD_NOLVA_REPORT, [&](CDialogHandle& d) {
    d.Type(IDC_NOLVA_REPORT_PATH, u"reports.nsf");
    m_driver.ExpectDialog(IDD_NOLVA_NEW_DB, [](CDialogHandle& title) { title.Click(IDOK); });
    d.Click(IDOK);
  });
  session->CreateCheckoutReport();
  EXPECT_EQ(Asked(MSG_NOLVA_REPORT_CREATED_NEW, "reports.nsf"), 1);
  EXPECT_EQ(ReportSetting(), "reports.nsf");
  // Again into the database now there, proposed from the setting.
  m_driver.ExpectDialog(IDD_NOLVA_REPORT, [](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_NOLVA_REPORT_PATH), u"reports.nsf");
    d.Click(IDOK);
  });
  session->CreateCheckoutReport();
  EXPECT_EQ(Asked(MSG_NOLVA_REPORT_CREATED, "reports.nsf"), 1);
  // A report that fails (no configuration database any more) says so.
  WriteIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_CONFIG_DB, CKRVString(""));
  m_context.Close();
  m_context.Open();
  auto another = Session();
  m_driver.ExpectDialog(IDD_NOLVA_REPORT, [](CDialogHandle& d) { d.Click(IDOK); });
  another->CreateCheckoutReport();
  EXPECT_EQ(Asked(MSG_NOLVA_REPORT_FAILED), 1);
}

TEST_F(SessionCommandsTest, TheChangeReportNeedsLabelsAndSpansTheChosenOnes) {
  WithReportTemplate();
  auto session = Session();
  session->CreateChangeReport();
  EXPECT_EQ(Asked(MSG_NOLVA_NO_LABELS), 1);

  Form("Alpha");
  ASSERT_EQ(Engine().MakeVersion(m_orders, CKRVString("V1"), CKRVString("first"), 0, 0), 0u);
  m_driver.ExpectDialog(IDD_NOLVA_CHANGE_REPORT, [&](CDialogHandle& d) {
    for (UINT box : {IDC_NOLVA_REPORT_WHO, IDC_NOLVA_REPORT_CHECK_IN_TIME, IDC_NOLVA_REPORT_COMMENT,
                     IDC_NOLVA_REPORT_WITH_DIFFERENCE, IDC_NOLVA_REPORT_CHECK_OUT_TIME})
      EXPECT_EQ(d.CheckState(box), BST_CHECKED) << box;
    d.Select(IDC_NOLVA_REPORT_UP_TO, 0);  // the database now
    d.Select(IDC_NOLVA_REPORT_FROM, 0);   // V1
    d.Type(IDC_NOLVA_REPORT_PATH, u"changes.nsf");
    m_driver.ExpectDialog(IDD_NOLVA_NEW_DB, [](CDialogHandle& title) { title.Click(IDOK); });
    d.Click(IDOK);
  });
  session->CreateChangeReport();
  EXPECT_EQ(Asked(MSG_NOLVA_REPORT_CREATED, "changes.nsf"), 1);
  EXPECT_EQ(ReportSetting(), "changes.nsf");
  for (const auto& [level, line] : m_lines) ADD_FAILURE() << level << " " << line;
}

}  // namespace
